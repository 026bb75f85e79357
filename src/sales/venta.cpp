#include "sales/venta.h"

#include "core/registro.h"
#include "core/texto.h"
#include "sales/venta_pendiente.h"
#include "settlement/clientes.h"

#include <QRandomGenerator>
#include <QThread>

#include <climits>
#include <cmath>

namespace corvalo {

EncabezadoBoleto leerEncabezado(const Contexto &ctx) {
    return {ctx.configuracion(QStringLiteral("impresion_datos")).entero(),
            ctx.configuracion(QStringLiteral("empresa")).texto(),
            ctx.configuracion(QStringLiteral("rif")).texto()};
}

void completarBoleto(Boleto &b, double monto, const QDate &fecha, const QString &nombre_moneda,
                     const EncabezadoBoleto &encabezado) {
    b.monto = monto;
    b.fecha = fecha;
    b.nombre_moneda = nombre_moneda;
    b.impresion_datos = encabezado.impresion_datos;
    b.empresa = encabezado.empresa;
    b.rif = encabezado.rif;
}

QString etiquetaMoneda(const Contexto &ctx, int moneda, const QString &mostrada) {
    const int fila = moneda == 2 ? 1 : 0;
    if (fila < ctx.rs_monedas().filas()) {
        const QString etiqueta = ctx.rs_monedas().valor(fila, QStringLiteral("moneda")).texto();
        if (!etiqueta.isEmpty())
            return etiqueta;
    }
    if (!mostrada.isEmpty())
        return mostrada;
    return moneda == 2 ? QStringLiteral("$") : QStringLiteral("BS");
}

QString nombreTabla(TablaBoletos t) {
    return t == TablaBoletos::Marcas ? QStringLiteral("ma_marcas") : QStringLiteral("ma_principal");
}

FormaTabla formaDe(TablaBoletos t) {
    return t == TablaBoletos::Marcas ? FormaTabla{4, 5, 6, 7, 16} : FormaTabla{5, 6, 7, 8, 19};
}

std::optional<ResultadoVenta> grupoDeVenta(Contexto &ctx, const QString &cliente) {
    const auto g = grupoDeCliente(ctx.rs_grupos(), cliente);
    if (!g || g->isEmpty())
        return rechazoVenta(kSinCliente, CampoVenta::Cliente, kTituloSinCliente);
    ctx.sesion.grupo = *g;
    return std::nullopt;
}

std::optional<ResultadoVenta> rechazoPorPendientes(const Contexto &ctx) {
    if (ctx.pendientes.vacio())
        return std::nullopt;
    ResultadoVenta r;
    r.tipo = ResultadoVenta::Tipo::Pendiente;
    r.mensaje = mensajePendientes(ctx.pendientes);
    r.titulo = kTituloPendiente;
    r.icono = Icono::Exclamacion;
    return r;
}

ResultadoVenta rechazoVenta(const QString &mensaje, CampoVenta foco, const QString &titulo) {
    ResultadoVenta r;
    r.tipo = ResultadoVenta::Tipo::Rechazada;
    r.mensaje = mensaje;
    r.titulo = titulo;
    r.foco = foco;
    return r;
}

std::optional<ResultadoVenta> sinConfirmar(Contexto &ctx, const QString &texto) {
    if (ctx.dialogos.pregunta(texto, QStringLiteral("¿Los datos están Correctos?"), Icono::Pregunta))
        return std::nullopt;
    ResultadoVenta r;
    r.tipo = ResultadoVenta::Tipo::Cancelada;
    r.limpiar = true;
    r.foco = CampoVenta::Monto;
    return r;
}

namespace {

// The race check on the settings the context holds.
RevisionCarrera revisarConfiguracion(const Contexto &ctx, const QString &abierta, double carreraTecleada) {
    RevisionCarrera r;
    const double venta = ctx.configuracion(abierta).numero();
    r.fecha = fechaDeTexto(ctx.configuracion(QStringLiteral("fecha")).texto());
    ctx.configuracion(QStringLiteral("cab_max"));
    r.carrera = ctx.configuracion(QStringLiteral("carrera")).numero();
    if (venta == 0 || r.carrera != carreraTecleada)
        r.rechazo = rechazoVenta(QStringLiteral("LA CARRERA SE ENCUENTRA CERRADA"), CampoVenta::Ninguno,
                                 QStringLiteral("VERIFIQUE LA INFORMACION"));
    return r;
}

} // namespace

RevisionCarrera revisarCarrera(Contexto &ctx, const QString &abierta, double carreraTecleada) {
    ctx.abrir_configuracion();
    return revisarConfiguracion(ctx, abierta, carreraTecleada);
}

RevisionCarrera revisarCarrera(Contexto &ctx, const QString &abierta, double carreraTecleada,
                               Resultado configuracion) {
    ctx.ponerConfiguracion(std::move(configuracion));
    return revisarConfiguracion(ctx, abierta, carreraTecleada);
}

ResultadoVenta ventaRegistrada(const Boleto &boleto, int numero, int impresion, ImpresionTickets *impresora) {
    ResultadoVenta ok;
    ok.tipo = ResultadoVenta::Tipo::Registrada;
    ok.limpiar = true;
    ok.foco = CampoVenta::Monto;
    ok.boleto = boleto;
    ok.numero = numero;
    if (impresion == 1 && impresora) {
        try {
            impresora->imprimir(boleto);
        } catch (const std::exception &e) {
            // The customer has paid for a recorded ticket: the screen offers to print it again.
            registrarFalla(lcImpresion(), nullptr, QStringLiteral("CORVALO"),
                           QStringLiteral("imprimir el boleto ") + boleto.nu_boleto, e);
            ok.sinImprimir = true;
            ok.mensaje =
                QStringLiteral("EL BOLETO ") + boleto.nu_boleto + QStringLiteral(" ") + kMensajeSinImprimir;
            ok.titulo = QStringLiteral("IMPRESION DEL BOLETO");
            ok.icono = Icono::Exclamacion;
        }
    }
    return ok;
}

ResultadoVenta conFallaVenta(Contexto &ctx, const std::function<ResultadoVenta(ResultadoVenta &)> &pasos,
                             const QString &mensaje, const QString &titulo, CampoVenta foco) {
    ResultadoVenta hecho;
    try {
        return pasos(hecho);
    } catch (const DbError &e) {
        registrarFalla(lcVentas(), &ctx.sesion, QStringLiteral("CORVALO"),
                       QStringLiteral("venta (fila %1)").arg(hecho.numero), e);
        hecho.conexionAntes = e.conexion() && !hecho.confirmada && !hecho.limpiar && hecho.numero == 0;
    } catch (const std::exception &e) {
        registrarFalla(lcVentas(), &ctx.sesion, QStringLiteral("CORVALO"),
                       QStringLiteral("venta (fila %1)").arg(hecho.numero), e);
    } catch (const FallaVenta &) {
        registrarFalla(lcVentas(), &ctx.sesion, QStringLiteral("CORVALO"),
                       QStringLiteral("venta (fila %1)").arg(hecho.numero),
                       QStringLiteral("falla de la venta"));
    }
    ResultadoVenta falla;
    falla.tipo = ResultadoVenta::Tipo::Fallida;
    falla.mensaje = mensaje;
    falla.titulo = titulo;
    falla.foco = foco;
    falla.limpiar = hecho.limpiar;
    falla.numero = hecho.numero;
    falla.conexionAntes = hecho.conexionAntes;
    return falla;
}

ResultadoVenta procesarVenta(Contexto &ctx, const std::function<ResultadoVenta(ResultadoVenta &)> &pasos,
                             const QString &mensaje, const QString &titulo, CampoVenta foco) {
    if (auto p = rechazoPorPendientes(ctx))
        return *p;
    ResultadoVenta sinConexion;
    sinConexion.tipo = ResultadoVenta::Tipo::Fallida; // the connection message has been shown
    if (!ctx.asegurarCentral())
        return sinConexion;
    ResultadoVenta r = conFallaVenta(ctx, pasos, mensaje, titulo, foco);
    if (r.tipo == ResultadoVenta::Tipo::Fallida && r.conexionAntes) {
        // The connection was found lost before anything was asked or written: opened again
        // once, the sale starts over.
        ctx.abrir_central(ctx.sesion.cadena_central);
        if (!ctx.conexion_central)
            return sinConexion;
        r = conFallaVenta(ctx, pasos, mensaje, titulo, foco);
    }
    return r;
}

double limiteDeTabla(BaseDatos &db, const QString &sql, CupoCaballo &cupo, double caballo) {
    return limiteDeTabla(db.ejecutar(sql), cupo, caballo);
}

double limiteDeTabla(const Resultado &r, CupoCaballo &cupo, double caballo) {
    if (!r.vacio())
        for (int i = 1; i <= 18; ++i)
            cupo[std::size_t(i)] = r.valor(0, QStringLiteral("cab%1").arg(i)).numero();
    const int n = int(caballo);
    if (n < 0 || n > 20 || caballo != n)
        throw FallaVenta{}; // beyond the limits kept for horses 0 to 20
    return cupo[std::size_t(n)];
}

Resultado leerCarrera(BaseDatos &db, double carrera, const QDate &fecha) {
    return db.ejecutar(sentenciaCarrera(db, carrera, fecha));
}

QString sentenciaCarrera(const BaseDatos &db, double carrera, const QDate &fecha) {
    Armado sql(96);
    sql << QLatin1String("SELECT * FROM carreras where  carrera ='") << sqlTexto(db, carrera)
        << QLatin1String("' and fecha  = '") << sqlTexto(db, fechaSql(fecha)) << QLatin1Char('\'');
    return std::move(sql).texto();
}

QString sentenciaInsertarBoleto(const BaseDatos &db, const QStringList &valores, TablaBoletos tabla) {
    // One buffer, sized once: the row is long and built on every sale.
    qsizetype largo = 32;
    for (const QString &v : valores)
        largo += v.size() + 3;
    Armado sql(largo + largo / 8);
    sql << QLatin1String("INSERT INTO `") << nombreTabla(tabla) << QLatin1String("` VALUES (NULL,");
    for (int i = 0; i < valores.size(); ++i)
        sql << QLatin1Char('\'') << sqlTexto(db, valores[i])
            << (i + 1 < valores.size() ? QLatin1String("',") : QLatin1String("');"));
    return std::move(sql).texto();
}

QString sentenciaCodigoYLlaves(const BaseDatos &db, const QString &nu, const Llaves &k,
                               const QString &usuario, int numero) {
    Armado sql(128 + nu.size() + k.llave1.size() + k.llave2.size() + k.llave3.size() + usuario.size());
    sql << QLatin1String("update ma_principal set nu_boleto='") << sqlTexto(db, nu)
        << QLatin1String("',llave1='") << sqlTexto(db, k.llave1) << QLatin1String("',llave2='")
        << sqlTexto(db, k.llave2) << QLatin1String("',llave3='") << sqlTexto(db, k.llave3)
        << QLatin1String("' Where taquilla='") << sqlTexto(db, usuario) << QLatin1String("' and numero = '")
        << sqlTexto(db, QString::number(numero)) << QLatin1String("' limit 1   ");
    return std::move(sql).texto();
}

QString sentenciaCodigo(const BaseDatos &db, TablaBoletos tabla, const QString &nu, const QString &usuario,
                        int numero) {
    return QStringLiteral("update ") + nombreTabla(tabla) + QStringLiteral(" set nu_boleto='") +
           sqlTexto(db, nu) + QStringLiteral("' Where taquilla='") + sqlTexto(db, usuario) +
           QStringLiteral("' and numero = '") + sqlTexto(db, QString::number(numero)) +
           QStringLiteral("' limit 1   ");
}

Resultado filaDeVenta(BaseDatos &db, TablaBoletos tabla, int numero, const QString &usuario) {
    return db.ejecutar(QStringLiteral("SELECT numero,nu_boleto,estatus FROM ") + nombreTabla(tabla) +
                       QStringLiteral(" WHERE numero='") + sqlTexto(db, QString::number(numero)) +
                       QStringLiteral("' AND taquilla='") + sqlTexto(db, usuario) + QStringLiteral("'"));
}

bool cercaDelLimite(const ControlCupo &c) {
    if (c.maximoJugada <= 0)
        return true;
    return c.limite - c.vendido <= kJugadasMargen * c.maximoJugada;
}

QString sentenciaTurnoCupo(const BaseDatos &db, const ControlCupo::Bloqueo &b) {
    Armado sql(160 + b.grupo.size());
    sql << QLatin1String(
               "INSERT INTO venta_cupo_turno (ch,id_juego,id_moneda,carrera,caballo,ventas) VALUES ('")
        << sqlTexto(db, b.grupo) << QLatin1String("','") << sqlTexto(db, QString::number(idJuego(b.juego)))
        << QLatin1String("','") << sqlTexto(db, QString::number(b.moneda)) << QLatin1String("','")
        << sqlTexto(db, b.carrera) << QLatin1String("','") << sqlTexto(db, b.caballo)
        << QLatin1String("','1') ON DUPLICATE KEY UPDATE ventas=ventas+1");
    return std::move(sql).texto();
}

void reimprimirBoleto(ImpresionTickets &impresora, Boleto boleto) {
    boleto.copia = true;
    impresora.imprimir(boleto);
}

namespace {

// Ends the open transaction; a connection gone has ended it already.
void deshacer(Contexto &ctx, BaseDatos &db) {
    try {
        db.ejecutar(QStringLiteral("ROLLBACK"));
    } catch (const DbError &e) {
        registrarFalla(lcVentas(), &ctx.sesion, QStringLiteral("CORVALO"),
                       QStringLiteral("rollback de la venta"), e);
    }
}

// The statements of the transaction near the horse's limit, replies in order. On one server they
// go together. On a cluster each goes alone: a node whose transaction was aborted by another
// node's write can let a multi-statement text go on as if nothing happened, and then the sale
// would take an INSERT the node had rolled back for a sold ticket (seen under load: the INSERT's
// number came back, the COMMIT after it reported success, and the row was not there). A
// statement sent alone always carries that abort back.
void enviarTransaccion(BaseDatos &db, const QStringList &sentencias, std::vector<RespuestaSql> &respuestas) {
    if (db.enCluster())
        db.BaseDatos::enviarVarias(sentencias, respuestas);
    else
        db.enviarVarias(sentencias, respuestas);
}

// A moment before the sale that lost a conflict is made again, longer each time and different
// from booth to booth, so that the same sales do not meet again.
void esperarConflicto(int intento) {
    QThread::msleep(1 + QRandomGenerator::global()->bounded(std::min(10u * unsigned(intento), 100u)));
}

// The central connection opened anew with the session's string; false when no server answers.
bool nuevaConexion(Contexto &ctx) {
    try {
        ctx.conexion_central = ctx.fabrica.abrir(ctx.sesion.cadena_central);
        return true;
    } catch (const DbError &e) {
        registrarFalla(lcVentas(), &ctx.sesion, QStringLiteral("CORVALO"), QStringLiteral("abrir de nuevo"),
                       e);
        return false;
    }
}

// One statement on its own rows, made again when it lost to another one (error 1213).
void ejecutarSinConflicto(Contexto &ctx, BaseDatos &db, const QString &sql) {
    for (int intento = 1;; ++intento) {
        try {
            db.ejecutar(sql);
            return;
        } catch (const DbError &e) {
            if (!e.conflicto() || intento >= kIntentosConflicto)
                throw;
            registrarFalla(lcVentas(), &ctx.sesion, QStringLiteral("CORVALO"),
                           QStringLiteral("sentencia en conflicto, intento %1").arg(intento), e);
            esperarConflicto(intento);
        }
    }
}

} // namespace

ResultadoVenta registrarJugada(Contexto &ctx, JugadaPorRegistrar &j, ImpresionTickets *impresora,
                               ResultadoVenta &res) {
    BaseDatos *conexion = &ctx.central();
    // A text the database cannot hold would leave a row without code or keys.
    for (const QString &v : j.valores)
        if (!cabeEnCp1252(v))
            throw std::runtime_error(
                (QStringLiteral("un valor no cabe en Windows-1252: ") + v).toStdString());
    const FormaTabla forma = formaDe(j.tabla);
    const QString usuario = j.valores[forma.usuario], grupo = j.valores[forma.grupo];
    j.boleto.hora = j.valores[forma.hora];

    // The INSERT, alone far from the horse's limit; near it, in one transaction with the horse's
    // row and the check made again. A sale that lost to another one on the same rows (error
    // 1213: nothing of it was applied) is made again from the check.
    long long id = 0;
    QString diario;
    bool turno = false; // the last try went with the horse's row
    for (int intento = 1;; ++intento) {
        BaseDatos &db = *conexion;
        id = 0;
        std::vector<RespuestaSql> escritas;
        turno = j.cupo && cercaDelLimite(*j.cupo);
        bool enviado = false; // the INSERT may have reached the server
        try {
            if (turno) {
                // Opening the transaction, the horse's row and the sum wait for no reply of one
                // another: one round trip on one server.
                std::vector<RespuestaSql> abiertas;
                enviarTransaccion(db,
                                  {QStringLiteral("START TRANSACTION"), sentenciaTurnoCupo(db, j.cupo->bloqueo),
                                   j.cupo->sqlVendido},
                                  abiertas);
                const Resultado &v = abiertas[2].filas;
                const double ya = v.vacio() ? 0.0 : v.valor(0, QStringLiteral("venta_ch")).numero();
                if (ya + j.cupo->pedido > j.cupo->limite) {
                    db.ejecutar(QStringLiteral("ROLLBACK"));
                    return rechazoVenta(j.cupo->rechazo + textoNumero(std::max(0.0, j.cupo->limite - ya)),
                                        CampoVenta::Monto);
                }
            }
            // On disk before the INSERT is sent: a power cut while its reply is awaited leaves the
            // entry that settles the row at the next start.
            diario = anotarVenta(ctx, j, db);
            enviado = true;
            if (turno) {
                // The COMMIT goes with the INSERT; the server runs it only when the INSERT succeeded.
                enviarTransaccion(db, {sentenciaInsertarBoleto(db, j.valores, j.tabla), QStringLiteral("COMMIT")},
                                  escritas);
                id = escritas[0].ultimoId;
            } else {
                db.ejecutar(sentenciaInsertarBoleto(db, j.valores, j.tabla));
                id = db.ultimoId();
            }
            break;
        } catch (const DbError &e) {
            if (!escritas.empty())
                id = escritas[0].ultimoId; // the INSERT answered; the COMMIT's reply is what failed
            if (e.conexion() && enviado)
                return respuestaPerdida(ctx, diario, db, id > 0 && id <= INT_MAX ? int(id) : 0, impresora,
                                        res, e);
            if (!diario.isEmpty()) {
                quitarVenta(ctx, diario); // nothing of this try was written
                diario.clear();
            }
            if (e.conexion()) {
                // Nothing was written (the server rolls the transaction back with the connection):
                // on a new connection, on another node of a cluster, the sale goes on from the check.
                if (intento >= kIntentosConflicto || !nuevaConexion(ctx))
                    throw;
                registrarFalla(lcVentas(), &ctx.sesion, QStringLiteral("CORVALO"),
                               QStringLiteral("venta sin conexion, intento %1").arg(intento), e);
                conexion = &ctx.central();
                continue;
            }
            if (turno)
                deshacer(ctx, db);
            if (!e.conflicto() || intento >= kIntentosConflicto)
                throw; // the server refused it: nothing was written
            registrarFalla(lcVentas(), &ctx.sesion, QStringLiteral("CORVALO"),
                           QStringLiteral("venta en conflicto, intento %1").arg(intento), e);
            esperarConflicto(intento);
        }
    }
    BaseDatos &db = *conexion;
    res.limpiar = true;
    if (id <= 0 || id > INT_MAX) {
        // Written, but its number did not come back: found as a lost reply.
        return respuestaPerdida(ctx, diario, db, 0, impresora, res,
                                DbError(QStringLiteral("la respuesta del INSERT no trajo el número"), true));
    }
    const int numero = int(id);
    res.numero = numero;
    anotarNumeroVenta(ctx, diario, numero);

    const QString nu = codigoBoleto(j.digito, j.boleto.fecha, numero);
    try {
        const QString codigo =
            j.llaves ? sentenciaCodigoYLlaves(db, nu,
                                              llavesBoleto(nu, j.caballoTxt, j.montoTxt, j.carreraTxt, grupo),
                                              usuario, numero)
                     : sentenciaCodigo(db, j.tabla, nu, usuario, numero);
        ejecutarSinConflicto(ctx, db, codigo);
        if (db.filasAfectadas() != 1) {
            // No row changed: before the sale is voided the row says what became of it. Holding its
            // code, the ticket is sold; missing (an INSERT the server did not keep) or without the
            // code, the log says which.
            const Resultado fila = filaDeVenta(db, j.tabla, numero, usuario);
            if (fila.vacio())
                throw DbError(QStringLiteral("la fila %1 no tomó su código: no está en el servidor (%2)")
                                  .arg(numero)
                                  .arg(turno ? QStringLiteral("con el turno del caballo") : QStringLiteral("sola")));
            if (fila.valor(0, QStringLiteral("nu_boleto")).texto() != nu)
                throw DbError(QStringLiteral("la fila %1 no tomó su código: tiene '%2', estatus %3")
                                  .arg(numero)
                                  .arg(fila.valor(0, QStringLiteral("nu_boleto")).texto(),
                                       fila.valor(0, QStringLiteral("estatus")).texto()));
            qCWarning(lcVentas()).noquote()
                << QStringLiteral("la fila %1 tiene su código aunque el servidor no informó el cambio")
                       .arg(numero);
        }
    } catch (const DbError &e) {
        if (e.conexion())
            return respuestaPerdida(ctx, diario, db, numero, impresora, res, e);
        // The server refused the code: the row must not stay without it.
        try {
            anularBoletoSinConfirmar(db, numero, usuario, j.tabla);
        } catch (const DbError &ea) {
            if (ea.conexion())
                return respuestaPerdida(ctx, diario, db, numero, impresora, res, ea);
            throw; // the entry stays: the row is settled once the server lets it
        }
        quitarVenta(ctx, diario);
        throw;
    }
    j.boleto.nu_boleto = nu;
    // The entry leaves once the ticket is printed: a cut before that settles it at the next start.
    const ResultadoVenta hecho = ventaRegistrada(j.boleto, numero, ctx.sesion.impresion, impresora);
    quitarVenta(ctx, diario);
    return hecho;
}

} // namespace corvalo
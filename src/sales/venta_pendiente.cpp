// The lost-reply recovery of a sale: its entry in the journal of pending writes, asking the
// server what became of a write whose reply was lost, and completing or voiding the row.
#include "sales/venta_pendiente.h"

#include "core/registro.h"
#include "core/texto.h"

#include <QJsonArray>

namespace corvalo {

namespace {

const QString kMotivoAnulada = QStringLiteral("JUGADA SIN CONFIRMAR: SE PERDIO LA RESPUESTA DEL SERVIDOR");

QString nombreJuego(Juego juego) {
    switch (juego) {
    case Juego::TablasDinamicas:
        return QStringLiteral("TABLAS DINAMICAS");
    case Juego::TablaFija:
        return QStringLiteral("TABLA FIJA");
    case Juego::LosPuestos:
        return QStringLiteral("LOS PUESTOS");
    case Juego::Marcas:
        return QStringLiteral("MARCAS");
    default:
        return QString::number(idJuego(juego));
    }
}

// "JUGADA: TABLAS DINAMICAS, CARRERA 3, CABALLO 1, 2 TABLAS, MONTO 60 BS"
QString descripcionJugada(const Boleto &b) {
    QString d = QStringLiteral("JUGADA: ") + nombreJuego(b.juego) + QStringLiteral(", CARRERA ") +
                QString::number(b.carrera) + QStringLiteral(", CABALLO ") + QString::number(b.caballo);
    if (b.juego == Juego::Marcas)
        d += QStringLiteral(" CONTRA ") + QString::number(b.caballo2);
    else if (b.juego != Juego::LosPuestos)
        d += QStringLiteral(", ") + textoNumero(b.tablas) + QStringLiteral(" TABLAS");
    d += QStringLiteral(", MONTO ") + textoNumero(b.monto);
    if (!b.nombre_moneda.isEmpty())
        d += QStringLiteral(" ") + b.nombre_moneda;
    return d;
}

Boleto boletoDe(const QJsonObject &o) {
    Boleto b;
    b.juego = juegoDe(o.value(QStringLiteral("juego")).toInt());
    b.nu_boleto = o.value(QStringLiteral("nu_boleto")).toString();
    b.carrera = o.value(QStringLiteral("carrera")).toInt();
    b.caballo = o.value(QStringLiteral("caballo")).toInt();
    b.caballo2 = o.value(QStringLiteral("caballo2")).toInt();
    b.nombre_caballo = o.value(QStringLiteral("nombre_caballo")).toString();
    b.nombre_caballo2 = o.value(QStringLiteral("nombre_caballo2")).toString();
    b.hipodromo = o.value(QStringLiteral("hipodromo")).toString();
    b.tablas = o.value(QStringLiteral("tablas")).toDouble();
    b.codigo_puesto = o.value(QStringLiteral("codigo_puesto")).toString();
    b.monto = o.value(QStringLiteral("monto")).toDouble();
    b.fecha = fechaDeTexto(o.value(QStringLiteral("fecha")).toString());
    b.nombre_moneda = o.value(QStringLiteral("nombre_moneda")).toString();
    b.impresion_datos = o.value(QStringLiteral("impresion_datos")).toInt();
    b.empresa = o.value(QStringLiteral("empresa")).toString();
    b.rif = o.value(QStringLiteral("rif")).toString();
    b.hora = o.value(QStringLiteral("hora")).toString();
    return b;
}

QString texto(const QJsonObject &o, const char *clave) {
    return o.value(QLatin1String(clave)).toString();
}

TablaBoletos tablaDe(const QJsonObject &o) {
    return o.value(QStringLiteral("tabla")).toString() == QLatin1String("ma_marcas")
               ? TablaBoletos::Marcas
               : TablaBoletos::Principal;
}

} // namespace

bool anularBoletoSinConfirmar(BaseDatos &db, int numero, const QString &usuario, TablaBoletos tabla) {
    const QString n = sqlTexto(db, QString::number(numero));
    db.ejecutar(QStringLiteral("START TRANSACTION"));
    try {
        const Resultado r =
            db.ejecutar(QStringLiteral("SELECT numero FROM ") + nombreTabla(tabla) +
                        QStringLiteral(" WHERE numero='") + n + QStringLiteral("' AND taquilla='") +
                        sqlTexto(db, usuario) + QStringLiteral("' AND estatus=0 FOR UPDATE"));
        if (r.vacio()) {
            db.ejecutar(QStringLiteral("ROLLBACK"));
            return false;
        }
        if (tabla == TablaBoletos::Marcas) {
            db.ejecutar(
                QStringLiteral("INSERT INTO bitacora_mk (numero,carrera,caballo,caballo2,ganadores,taquilla,"
                               "grupo,hora,fecha,estatus,nu_boleto,cobrado,motivo,usuario,tipo_motivo,monto,"
                               "tablas,id_juego,id_moneda,id_hipodromo,combinacion) SELECT numero,carrera,"
                               "caballo,caballo2,0,taquilla,grupo,hora,fecha,5,nu_boleto,cobrado,'") +
                sqlTexto(db, kMotivoAnulada) + QStringLiteral("','") + sqlTexto(db, usuario) +
                QStringLiteral("','SISTEMA',monto,0,id_juego,id_moneda,id_hipodromo,combinacion FROM "
                               "ma_marcas WHERE numero='") +
                n + QLatin1Char('\''));
            db.ejecutar(QStringLiteral("UPDATE ma_marcas SET estatus=5 WHERE numero='") + n +
                        QLatin1Char('\''));
            db.ejecutar(QStringLiteral("COMMIT"));
            return true;
        }
        db.ejecutar(
            QStringLiteral(
                "INSERT INTO bitacora (numero,carrera,caballo,ganadores,taquilla,grupo,hora,fecha,"
                "estatus,nu_boleto,cobrado,motivo,usuario,tipo_motivo,monto,tablas,puesto,id_juego,"
                "id_moneda) SELECT numero,carrera,caballo,0,taquilla,grupo,hora,fecha,5,nu_boleto,"
                "cobrado,'") +
            sqlTexto(db, kMotivoAnulada) + QStringLiteral("','") + sqlTexto(db, usuario) +
            QStringLiteral("','SISTEMA',monto,tablas,puesto,id_juego,id_moneda FROM ma_principal WHERE "
                           "numero='") +
            n + QLatin1Char('\''));
        db.ejecutar(QStringLiteral("DELETE FROM ma_principal WHERE numero='") + n + QLatin1Char('\''));
        db.ejecutar(QStringLiteral("COMMIT"));
        return true;
    } catch (const DbError &) {
        try {
            db.ejecutar(QStringLiteral("ROLLBACK"));
        } catch (const DbError &e) {
            // The connection is gone: the server rolls the transaction back itself.
            registrarFalla(lcVentas(), nullptr, QStringLiteral("CORVALO"),
                           QStringLiteral("anular (rollback)"), e);
        }
        throw;
    }
}

namespace {

// What the server did with a sale whose reply was lost, asked on a new connection once the old
// one has ended. Throws DbError while the server cannot be asked (the entry stays pending, with
// the connection whose statement is now in doubt).
ResolucionVenta resolver(Contexto &ctx, QJsonObject entrada, ImpresionTickets *impresora) {
    ResolucionVenta out;
    const QString descripcion = texto(entrada, "descripcion");
    std::unique_ptr<BaseDatos> nueva = terminarConexionPerdida(
        ctx, static_cast<unsigned long>(entrada.value(QStringLiteral("hilo")).toDouble()),
        static_cast<long long>(entrada.value(QStringLiteral("inicio")).toDouble()), 15000,
        entrada.value(QStringLiteral("nodo")).toString());
    BaseDatos &db = *nueva;
    QStringList valores;
    for (const QJsonValue &v : entrada.value(QStringLiteral("valores")).toArray())
        valores << v.toString();
    const TablaBoletos tabla = tablaDe(entrada);
    const FormaTabla forma = formaDe(tabla);
    const bool llaves = entrada.value(QStringLiteral("llaves")).toBool(true);
    if (valores.size() != forma.cantidad)
        throw DbError(QStringLiteral("entrada de venta pendiente sin sus valores"));
    const QString usuario = valores[forma.usuario];
    Boleto b = boletoDe(entrada.value(QStringLiteral("boleto")).toObject());
    int numero = entrada.value(QStringLiteral("numero")).toInt();
    bool copia = false;
    auto q = [&](const QString &v) { return QStringLiteral("'") + sqlTexto(db, v) + QStringLiteral("'"); };

    auto terminar = [&](ResolucionVenta::Estado estado, const QString &mensaje, const QString &titulo,
                        Icono icono) {
        out.estado = estado;
        out.mensaje = mensaje + QStringLiteral(":\r\r") + descripcion;
        out.titulo = titulo;
        out.icono = icono;
        out.numero = numero;
        ctx.pendientes.quitar(texto(entrada, "id"));
        // The lost connection is replaced by the one that asked.
        if (!ctx.conexion_central || ctx.conexion_central->perdida())
            ctx.conexion_central = std::move(nueva);
    };

    try {
        if (numero == 0 && tabla == TablaBoletos::Marcas) {
            // The INSERT's reply was lost with its number: the row is the booth's uncoded row of
            // this very bet.
            const Resultado r = db.ejecutar(
                QStringLiteral("SELECT numero FROM ma_marcas WHERE taquilla=") + q(usuario) +
                QStringLiteral(" AND fecha=") + q(valores[7]) + QStringLiteral(" AND hora=") + q(valores[6]) +
                QStringLiteral(" AND carrera=") + q(valores[0]) + QStringLiteral(" AND caballo=") +
                q(valores[1]) + QStringLiteral(" AND caballo2=") + q(valores[2]) +
                QStringLiteral(" AND monto=") + q(valores[3]) + QStringLiteral(" AND id_moneda=") +
                q(valores[13]) + QStringLiteral(" AND id_hipodromo=") + q(valores[14]) +
                QStringLiteral(" AND nu_boleto='' ORDER BY numero DESC LIMIT 1"));
            if (!r.vacio())
                numero = r.valor(0, QStringLiteral("numero")).entero();
        } else if (numero == 0) {
            // The INSERT's reply was lost with its number: the row is the booth's uncoded row of
            // this very bet.
            const Resultado r = db.ejecutar(
                QStringLiteral("SELECT numero FROM ma_principal WHERE taquilla=") + q(usuario) +
                QStringLiteral(" AND fecha=") + q(valores[8]) + QStringLiteral(" AND hora=") + q(valores[7]) +
                QStringLiteral(" AND carrera=") + q(valores[0]) + QStringLiteral(" AND caballo=") +
                q(valores[1]) + QStringLiteral(" AND monto=") + q(valores[2]) +
                QStringLiteral(" AND tablas=") + q(valores[3]) + QStringLiteral(" AND id_juego=") +
                q(valores[13]) + QStringLiteral(" AND id_moneda=") + q(valores[14]) +
                QStringLiteral(" AND nu_boleto='' ORDER BY numero DESC LIMIT 1"));
            if (!r.vacio())
                numero = r.valor(0, QStringLiteral("numero")).entero();
        }
        Resultado fila;
        if (numero > 0)
            fila = filaDeVenta(db, tabla, numero, usuario);
        if (fila.vacio()) {
            terminar(ResolucionVenta::Estado::NoRegistrada,
                     QStringLiteral("LA JUGADA NO QUEDO REGISTRADA, PUEDE HACERLA DE NUEVO"),
                     QStringLiteral("JUGADA NO REGISTRADA"), Icono::Exclamacion);
            return out;
        }
        const QString nu = codigoBoleto(texto(entrada, "digito"), b.fecha, numero);
        // A row holding its code, left by an earlier run: the ticket is printed right after the
        // code and the entry leaves after that, so it may be in the customer's hands. It stays
        // sold whatever the race's state, and is printed again marked as a copy.
        copia = fila.valor(0, QStringLiteral("nu_boleto")).texto() == nu &&
                !ctx.pendientes.deEstaCorrida(entrada);
        // Otherwise completed and printed while the race is still on sale (the customer is at the
        // window, or back at it once the workstation has started again), or else voided.
        const Resultado conf = db.ejecutar(QStringLiteral("select * from configuracion"));
        const bool completar =
            copia ||
            (!conf.vacio() && conf.valor(0, texto(entrada, "abierta")).numero() == 1 &&
             conf.valor(0, QStringLiteral("carrera")).numero() == numeroDe(valores[0]) &&
             fechaSql(fechaDeTexto(conf.valor(0, QStringLiteral("fecha")).texto())) == valores[forma.fecha]);
        if (!completar) {
            const bool anulada = anularBoletoSinConfirmar(db, numero, usuario, tabla);
            terminar(
                anulada ? ResolucionVenta::Estado::Anulada : ResolucionVenta::Estado::NoRegistrada,
                anulada ? QStringLiteral("LA JUGADA QUEDO ANULADA: NO CUENTA NI SE PUEDE COBRAR. DEVUELVA EL "
                                         "DINERO AL CLIENTE")
                        : QStringLiteral("LA JUGADA NO QUEDO REGISTRADA, PUEDE HACERLA DE NUEVO"),
                anulada ? QStringLiteral("JUGADA ANULADA") : QStringLiteral("JUGADA NO REGISTRADA"),
                Icono::Exclamacion);
            return out;
        }
        if (fila.valor(0, QStringLiteral("nu_boleto")).texto() != nu) {
            if (llaves) {
                const Llaves k = llavesBoleto(nu, texto(entrada, "caballoTxt"), texto(entrada, "montoTxt"),
                                              texto(entrada, "carreraTxt"), valores[forma.grupo]);
                db.ejecutar(sentenciaCodigoYLlaves(db, nu, k, usuario, numero));
            } else {
                db.ejecutar(sentenciaCodigo(db, tabla, nu, usuario, numero));
            }
        }
    } catch (const DbError &e) {
        if (e.conexion()) {
            // Now this connection's statement is the one in doubt.
            entrada.insert(QStringLiteral("hilo"), double(db.idHilo()));
            entrada.insert(QStringLiteral("inicio"), double(db.inicioServidor()));
            entrada.insert(QStringLiteral("nodo"), db.nodo());
            entrada.insert(QStringLiteral("numero"), numero);
            ctx.pendientes.actualizar(entrada);
        }
        throw;
    }
    b.nu_boleto = texto(entrada, "digito").isEmpty()
                      ? b.nu_boleto
                      : codigoBoleto(texto(entrada, "digito"), b.fecha, numero);
    b.copia = copia;
    terminar(ResolucionVenta::Estado::Completada,
             QStringLiteral("LA JUGADA QUEDO REGISTRADA CON EL BOLETO ") + b.nu_boleto +
                 (copia ? QStringLiteral(". SI EL CLIENTE NO RECIBIO SU BOLETO, ENTREGUELE LA COPIA QUE SE IMPRIME")
                        : QString()),
             QStringLiteral("JUGADA REGISTRADA"), Icono::Informacion);
    const ResultadoVenta impreso = ventaRegistrada(b, numero, ctx.sesion.impresion, impresora);
    out.boleto = b;
    out.sinImprimir = impreso.sinImprimir;
    return out;
}

// The ticket a pending sale names for the supervisor: its code and row once the row is known.
QString boletoNombrado(const QJsonObject &entrada) {
    const int numero = entrada.value(QStringLiteral("numero")).toInt();
    if (numero <= 0)
        return QStringLiteral("SIN NUMERO (FILA NO CONOCIDA)");
    const Boleto b = boletoDe(entrada.value(QStringLiteral("boleto")).toObject());
    return codigoBoleto(texto(entrada, "digito"), b.fecha, numero) + QStringLiteral(" (FILA ") +
           QString::number(numero) + QStringLiteral(" DE ") + texto(entrada, "tabla").toUpper() +
           QStringLiteral(")");
}

ResolucionVenta resolverOPendiente(Contexto &ctx, const QJsonObject &entrada, ImpresionTickets *impresora) {
    try {
        return resolver(ctx, entrada, impresora);
    } catch (const DbError &e) {
        registrarFalla(lcVentas(), &ctx.sesion, QStringLiteral("CORVALO"),
                       QStringLiteral("jugada pendiente: ") + texto(entrada, "descripcion"), e);
        if (e.conexion())
            return {}; // the server is silent: asked again later
        // Refused by the server: it will refuse it again. After a few attempts the sale is set
        // aside for the supervisor and the workstation sells again.
        const QString id = texto(entrada, "id");
        try {
            if (ctx.pendientes.contarIntento(id) < kIntentosPendiente)
                return {};
        } catch (const DbError &ej) {
            registrarFalla(lcVentas(), &ctx.sesion, QStringLiteral("CORVALO"),
                           QStringLiteral("diario de pendientes"), ej);
        }
        const QJsonObject ultima =
            ctx.pendientes.entrada(id).isEmpty() ? entrada : ctx.pendientes.entrada(id);
        ResolucionVenta out;
        out.estado = ResolucionVenta::Estado::Apartada;
        out.numero = ultima.value(QStringLiteral("numero")).toInt();
        out.titulo = QStringLiteral("JUGADA APARTADA");
        out.icono = Icono::Exclamacion;
        out.mensaje = QStringLiteral("EL SERVIDOR NO PERMITE CONFIRMAR NI ANULAR ESTA JUGADA. QUEDA APARTADA "
                                     "Y LAS VENTAS CONTINUAN. AVISE AL SUPERVISOR QUE REVISE EL BOLETO ") +
                      boletoNombrado(ultima) + QStringLiteral(":\r\r") + texto(ultima, "descripcion");
        registrarFalla(lcVentas(), &ctx.sesion, QStringLiteral("CORVALO"),
                       QStringLiteral("jugada apartada tras %1 intentos, boleto ").arg(kIntentosPendiente) +
                           boletoNombrado(ultima) + QStringLiteral(": ") + texto(ultima, "descripcion"),
                       e);
        try {
            ctx.pendientes.quitar(id);
        } catch (const DbError &ej) {
            registrarFalla(lcVentas(), &ctx.sesion, QStringLiteral("CORVALO"),
                           QStringLiteral("diario de pendientes"), ej);
        }
        return out;
    }
}

// The journal entry of a sale about to be written: what resolving it needs, whatever becomes of
// the program meanwhile. Written straight as text (a sale writes it every time); the recovery
// reads it back through QJsonDocument with the keys of boletoDe and resolver.
MiembrosJson entradaVenta(const JugadaPorRegistrar &j, const BaseDatos &db) {
    const Boleto &b = j.boleto;
    MiembrosJson boleto(512);
    boleto.entero(QLatin1StringView("juego"), idJuego(b.juego))
        .texto(QLatin1StringView("nu_boleto"), b.nu_boleto)
        .entero(QLatin1StringView("carrera"), b.carrera)
        .entero(QLatin1StringView("caballo"), b.caballo)
        .entero(QLatin1StringView("caballo2"), b.caballo2)
        .texto(QLatin1StringView("nombre_caballo"), b.nombre_caballo)
        .texto(QLatin1StringView("nombre_caballo2"), b.nombre_caballo2)
        .texto(QLatin1StringView("hipodromo"), b.hipodromo)
        .numero(QLatin1StringView("tablas"), b.tablas)
        .texto(QLatin1StringView("codigo_puesto"), b.codigo_puesto)
        .numero(QLatin1StringView("monto"), b.monto)
        .texto(QLatin1StringView("fecha"), fechaSql(b.fecha))
        .texto(QLatin1StringView("nombre_moneda"), b.nombre_moneda)
        .entero(QLatin1StringView("impresion_datos"), b.impresion_datos)
        .texto(QLatin1StringView("empresa"), b.empresa)
        .texto(QLatin1StringView("rif"), b.rif)
        .texto(QLatin1StringView("hora"), b.hora);
    MiembrosJson e(1024);
    e.texto(QLatin1StringView("tipo"), u"venta")
        .texto(QLatin1StringView("descripcion"), descripcionJugada(b))
        .entero(QLatin1StringView("hilo"), static_cast<long long>(db.idHilo()))
        .entero(QLatin1StringView("inicio"), db.inicioServidor())
        .texto(QLatin1StringView("nodo"), db.nodo())
        .textos(QLatin1StringView("valores"), j.valores)
        .texto(QLatin1StringView("digito"), j.digito)
        .texto(QLatin1StringView("tabla"), nombreTabla(j.tabla))
        .logico(QLatin1StringView("llaves"), j.llaves)
        .texto(QLatin1StringView("abierta"), j.columnaAbierta)
        .texto(QLatin1StringView("caballoTxt"), j.caballoTxt)
        .texto(QLatin1StringView("montoTxt"), j.montoTxt)
        .texto(QLatin1StringView("carreraTxt"), j.carreraTxt)
        .objeto(QLatin1StringView("boleto"), boleto);
    return e;
}

// The values of a sale's entry that change while it is pending: the row's number, once known.
MiembrosJson variablesVenta(int numero) {
    MiembrosJson v(16);
    v.entero(QLatin1StringView("numero"), numero);
    return v;
}

// A failed write of the journal: kept in memory for this run; the technician must see it.
void fallaDiario(Contexto &ctx, const DbError &e) {
    registrarFalla(lcVentas(), &ctx.sesion, QStringLiteral("CORVALO"), QStringLiteral("diario de pendientes"),
                   e);
}

} // namespace

// Writes the sale's entry before its INSERT is sent; returns its id.
QString anotarVenta(Contexto &ctx, const JugadaPorRegistrar &j, const BaseDatos &db) {
    try {
        return ctx.pendientes.anotar(variablesVenta(0), entradaVenta(j, db));
    } catch (const DbError &e) {
        fallaDiario(ctx, e);
    }
    return ctx.pendientes.entradas().back().value(QStringLiteral("id")).toString();
}

// The row's number goes into the sale's entry and the file is written before the next write is
// sent.
void anotarNumeroVenta(Contexto &ctx, const QString &id, int numero) {
    try {
        ctx.pendientes.actualizar(id, variablesVenta(numero));
    } catch (const DbError &ej) {
        fallaDiario(ctx, ej);
    }
}

// The outcome is known: the entry leaves the journal.
void quitarVenta(Contexto &ctx, const QString &id) {
    try {
        ctx.pendientes.quitar(id);
    } catch (const DbError &e) {
        fallaDiario(ctx, e);
    }
}

// The reply of a write was lost: its entry, written before the write, names the connection whose
// statement is in doubt and the row when known, and the server is asked at once.
ResultadoVenta respuestaPerdida(Contexto &ctx, const QString &id, BaseDatos &db, int numero,
                                ImpresionTickets *impresora, ResultadoVenta &res, const DbError &e) {
    registrarFalla(lcVentas(), &ctx.sesion, QStringLiteral("CORVALO"),
                   QStringLiteral("respuesta perdida (fila %1)").arg(numero), e);
    res.limpiar = true;
    QJsonObject entrada = ctx.pendientes.entrada(id);
    entrada.insert(QStringLiteral("hilo"), double(db.idHilo()));
    entrada.insert(QStringLiteral("inicio"), double(db.inicioServidor()));
    entrada.insert(QStringLiteral("nodo"), db.nodo());
    entrada.insert(QStringLiteral("numero"), numero);
    try {
        ctx.pendientes.actualizar(entrada);
    } catch (const DbError &ej) {
        fallaDiario(ctx, ej);
    }
    const ResolucionVenta rv = resolverOPendiente(ctx, entrada, impresora);
    ResultadoVenta r;
    r.limpiar = true;
    r.foco = CampoVenta::Monto;
    r.numero = rv.numero;
    switch (rv.estado) {
    case ResolucionVenta::Estado::Pendiente:
        r.tipo = ResultadoVenta::Tipo::Pendiente;
        r.mensaje = mensajePendientes(ctx.pendientes);
        r.titulo = kTituloPendiente;
        r.icono = Icono::Exclamacion;
        break;
    case ResolucionVenta::Estado::Completada:
        r.tipo = ResultadoVenta::Tipo::Registrada;
        r.boleto = rv.boleto;
        r.sinImprimir = rv.sinImprimir;
        if (rv.sinImprimir) {
            r.mensaje = QStringLiteral("EL BOLETO ") + rv.boleto->nu_boleto + QStringLiteral(" ") +
                        kMensajeSinImprimir;
            r.titulo = QStringLiteral("IMPRESION DEL BOLETO");
            r.icono = Icono::Exclamacion;
        }
        break;
    case ResolucionVenta::Estado::NoRegistrada:
    case ResolucionVenta::Estado::Anulada:
    case ResolucionVenta::Estado::Apartada:
        r.tipo = ResultadoVenta::Tipo::Fallida;
        r.mensaje = rv.mensaje;
        r.titulo = rv.titulo;
        r.icono = rv.icono;
        break;
    }
    return r;
}

std::vector<ResolucionVenta> resolverVentasPendientes(Contexto &ctx, ImpresionTickets *impresora) {
    std::vector<ResolucionVenta> out;
    for (const QJsonObject &e : ctx.pendientes.deTipo(QStringLiteral("venta"))) {
        ResolucionVenta r = resolverOPendiente(ctx, e, impresora);
        if (r.estado == ResolucionVenta::Estado::Pendiente)
            break; // the server still does not answer
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace corvalo

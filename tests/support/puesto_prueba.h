// The booth of the database and window tests: a central database of the test program's own with
// the demo day, and workstations on it, each with its own connection, recorded dialogs, the
// system clock and recorded tickets and receipts. Tests that include it link the back office.
#pragma once

#include "backoffice.h"
#include "sales/venta_tablas.h"
#include "support/entorno_falso.h"
#include "support/impresion_falsa.h"
#include "support/servidor_prueba.h"

#include <QDate>

namespace corvalo::prueba {

// The settings a booth sells under in these tests: in one currency, no quotas, no minimum sale,
// corrections allowed, Los Puestos on sale.
inline QStringList ajustesDeVenta(const QStringList &mas = {}) {
    return QStringList{"dolar_activado=0", "cupo_td_opcion=0", "cupo_tf_opcion=0", "opcioncupopt=0",
                       "min_vbs=0",        "modificar=1",      "venta_pt=1"} +
           mas;
}

struct DiaDePrueba {
    QString cadena; // names the database
    QList<backoffice::Acceso> accesos;
};

// Creates (afresh) the database `nombre` with the demo day of `fecha` and the given settings; on
// the private server, or on the one `servidor` names.
inline DiaDePrueba sembrarDia(const QString &nombre, const QDate &fecha, const QStringList &ajustes,
                              const QString &servidor = {}) {
    DiaDePrueba d;
    d.cadena = crearBaseCentral(nombre, servidor);
    auto db = conectar(d.cadena);
    d.accesos = backoffice::sembrarDemo(*db, fecha);
    backoffice::fijarConfiguracion(*db, ajustes);
    return d;
}

// The first booth user that is not discharged (an empty one when there is none).
inline backoffice::Acceso primeraTaquilla(const QList<backoffice::Acceso> &accesos) {
    for (const auto &a : accesos)
        if (a.nivel == QLatin1String("Taquilla") && a.estatus != QLatin1String("Baja"))
            return a;
    return {};
}

// One workstation on a real server.
struct PuestoDePrueba {
    FabricaMariaDb fabrica;
    FabricaConexiones &conexiones = fabrica; // where the context opens its connections
    DialogosGrabados dialogos;
    RelojSistema reloj;
    MaquinaFalsa maquina;
    Contexto ctx{conexiones, dialogos, reloj, maquina};
    BoletosGrabados boletos;
    RecibosGrabados recibos;
    CupoCaballo cupo{};

    PuestoDePrueba() = default;
    // Its connections opened by `otra` (one that stops or kills the server at a statement).
    explicit PuestoDePrueba(FabricaConexiones &otra) : conexiones(otra) {}
    // Logged in and with the settings read, as a booth is once its sales screen opens.
    PuestoDePrueba(const QString &cadena, const QString &usuario, const QString &grupo) {
        entrar(cadena, usuario, grupo);
        ctx.abrir_configuracion();
    }
    // The session the login leaves: the user of `grupo` on `cadena`, printing on.
    void entrar(const QString &cadena, const QString &usuario, const QString &grupo) {
        ctx.sesion.cadena_central = cadena;
        ctx.sesion.usuario = usuario;
        ctx.sesion.grupo = grupo;
        ctx.sesion.impresion = 1;
        ctx.conexion_central = conectar(cadena);
    }
    ResultadoVenta vender(const QString &carrera, const QString &caballo, const QString &tablas) {
        VentaTablas v(ctx, cupo, &boletos);
        return v.procesar({carrera, caballo, tablas, Juego::TablasDinamicas, QStringLiteral("BS")});
    }
};

} // namespace corvalo::prueba

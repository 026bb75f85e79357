// The program's shared state: the two connections, the shared recordsets and the session.
#pragma once

#include "core/db.h"
#include "core/pendientes.h"
#include "core/plataforma.h"
#include "core/sesion.h"

#include <memory>

namespace corvalo {

// Built-in connection strings; the deployment values come from the build configuration.
QString cadenaCentralIncorporada();
QString cadenaLocalIncorporada();
// Default server address written into conf_local.ip_secundaria.
QString servidorLocalPredeterminado();

inline const QString kMensajeConexion =
    QStringLiteral(" HA OCURRIDO UN ERROR CON LA CONEXIÓN, REVISE LA CONEXION DE INTERNET ");
inline const QString kTituloConexion = QStringLiteral("CONEXION CON EL SERVIDOR");

class Contexto {
public:
    Contexto(FabricaConexiones &fabrica, Dialogos &dialogos, Reloj &reloj, Maquina &maquina)
        : fabrica(fabrica), dialogos(dialogos), reloj(reloj), maquina(maquina) {}

    FabricaConexiones &fabrica;
    Dialogos &dialogos;
    Reloj &reloj;
    Maquina &maquina;

    Sesion sesion;
    QString cadenaLocal = cadenaLocalIncorporada();
    QString servidorLocal = servidorLocalPredeterminado(); // written into conf_local.ip_secundaria

    std::unique_ptr<BaseDatos> conexion_central;
    // Writes of this workstation whose outcome is not known yet.
    DiarioPendientes pendientes;
    std::unique_ptr<BaseDatos> conexion_local;

    // Opens the central connection with the given string; a failure shows the connection
    // message and leaves the connection closed.
    void abrir_central(const QString &cadena);
    // Before a sale or a lookup: a closed or lost central connection is opened again once with
    // `cadena_central`. False when that fails too (the connection message has been shown).
    bool asegurarCentral();
    // Opens the local report connection; failures reach the caller.
    void abrir_local();
    // Before the local report connection is used: one that is not open, or that the server no
    // longer knows (restarted, killed, idled out), is opened again. Failures reach the caller.
    void prepararLocal();

    // The central connection; throws DbError when it is closed.
    BaseDatos &central();
    BaseDatos &local();

    // The shared recordsets: each abrir_* reads its table afresh on the central connection.
    void abrir_usuarios() { usuarios_ = central().ejecutar(QStringLiteral("select * from usuarios")); }
    void abrir_configuracion() {
        configuracion_ = central().ejecutar(QStringLiteral("select * from configuracion"));
    }
    void abrir_grupos() { grupos_ = central().ejecutar(QStringLiteral("select * from grupos")); }
    void abrir_hipodromos() { hipodromos_ = central().ejecutar(QStringLiteral("select * from hipodromos")); }
    void abrir_juegos() { juegos_ = central().ejecutar(QStringLiteral("select * from juegos")); }
    void abrir_monedas() { monedas_ = central().ejecutar(QStringLiteral("select * from monedas")); }

    // What the last read left; callers read them and never write them in place.
    const Resultado &rs_usuarios() const { return usuarios_; }
    const Resultado &rs_configuracion() const { return configuracion_; }
    const Resultado &rs_grupos() const { return grupos_; }
    const Resultado &rs_hipodromos() const { return hipodromos_; }
    const Resultado &rs_juegos() const { return juegos_; }
    const Resultado &rs_monedas() const { return monedas_; }

    // A recordset read by other means takes the place of the shared one: the login's row of
    // its user, the sales monitor's settings read with its refresh (and the fakes of tests).
    void ponerUsuarios(Resultado r) { usuarios_ = std::move(r); }
    void ponerConfiguracion(Resultado r) { configuracion_ = std::move(r); }
    void ponerGrupos(Resultado r) { grupos_ = std::move(r); }
    void ponerHipodromos(Resultado r) { hipodromos_ = std::move(r); }
    void ponerJuegos(Resultado r) { juegos_ = std::move(r); }
    void ponerMonedas(Resultado r) { monedas_ = std::move(r); }

    // A setting of the current (first) row of rs_configuracion; throws DbError when missing.
    Campo configuracion(const QString &columna) const;
    Campo configuracion(QLatin1String columna) const;

private:
    Resultado usuarios_, configuracion_, grupos_, hipodromos_, juegos_, monedas_;
};

} // namespace corvalo

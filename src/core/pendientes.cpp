#include "core/pendientes.h"

#include "core/contexto.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace corvalo {

namespace {

const QString kOp = QStringLiteral("op"), kEntrada = QStringLiteral("e"), kId = QStringLiteral("id");

DbError fallaDiario(const QString &ruta, const char *que) {
    return DbError(QStringLiteral("no se pudo escribir el diario de pendientes %1 (%2: %3)")
                       .arg(ruta, QLatin1String(que), QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

DiarioPendientes::~DiarioPendientes() {
    cerrar();
}

void DiarioPendientes::cerrar() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

const QJsonObject &DiarioPendientes::Entrada::leida() const {
    if (!objeto) {
        QByteArray texto;
        texto.reserve(qsizetype(variables.size() + resto.size() + 3));
        texto += '{';
        texto.append(variables.data(), qsizetype(variables.size()));
        if (!variables.empty())
            texto += ',';
        texto.append(resto.data(), qsizetype(resto.size()));
        texto += '}';
        objeto = QJsonDocument::fromJson(texto).object();
    }
    return *objeto;
}

namespace {

QString idDe(const QJsonObject &e) {
    return e.value(kId).toString();
}

} // namespace

DiarioPendientes::Entrada *DiarioPendientes::buscar(const QString &id) {
    for (Entrada &e : entradas_)
        if (e.id == id)
            return &e;
    return nullptr;
}

void DiarioPendientes::abrir(const QString &ruta) {
    cerrar();
    ruta_ = ruta;
    entradas_.clear();
    if (ruta_.isEmpty())
        return;
    QFile f(ruta_);
    const QByteArray todo = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.close();
    auto guardar = [&](const QJsonObject &e) {
        Entrada n;
        n.id = idDe(e);
        n.objeto = e;
        entradas_.push_back(std::move(n));
    };
    const bool antiguo = todo.trimmed().startsWith('['); // the whole journal as one array
    if (antiguo) {
        for (const QJsonValue &v : QJsonDocument::fromJson(todo).array())
            if (v.isObject() && !idDe(v.toObject()).isEmpty())
                guardar(v.toObject());
    } else {
        for (const QByteArray &linea : todo.split('\n')) {
            // A line cut short by a power cut was never made durable: its write was never sent.
            const QJsonObject c = QJsonDocument::fromJson(linea).object();
            const QString op = c.value(kOp).toString();
            if (op == QLatin1String("-")) {
                const QString id = c.value(kId).toString();
                std::erase_if(entradas_, [&](const Entrada &e) { return e.id == id; });
                continue;
            }
            const QJsonObject e = c.value(kEntrada).toObject();
            const QString id = idDe(e);
            if (id.isEmpty())
                continue;
            if (Entrada *x = buscar(id))
                *x = Entrada{id, {}, {}, e};
            else if (op == QLatin1String("+"))
                guardar(e);
        }
    }
    QDir().mkpath(QFileInfo(ruta_).absolutePath());
    if (antiguo) {
        // Written again as a log, beside the old one and put in its place.
        QSaveFile g(ruta_);
        QByteArray lineas;
        for (const Entrada &e : entradas_)
            lineas += QJsonDocument(QJsonObject{{kOp, QStringLiteral("+")}, {kEntrada, e.leida()}})
                          .toJson(QJsonDocument::Compact) +
                      '\n';
        if (!g.open(QIODevice::WriteOnly) || g.write(lineas) != lineas.size() || !g.commit())
            throw DbError(QStringLiteral("no se pudo escribir el diario de pendientes %1").arg(ruta_));
    }
    // Kept open: a sale appends its lines without opening, renaming or creating anything.
    fd_ = ::open(QFile::encodeName(ruta_).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        throw fallaDiario(ruta_, "open");
}

void DiarioPendientes::escribir(const QJsonObject &cambio, bool durable) {
    if (ruta_.isEmpty())
        return;
    escribir(QJsonDocument(cambio).toJson(QJsonDocument::Compact) + '\n', durable);
}

void DiarioPendientes::escribir(QByteArrayView linea, bool durable) {
    if (ruta_.isEmpty())
        return;
    if (fd_ < 0)
        throw DbError(QStringLiteral("el diario de pendientes %1 no está abierto").arg(ruta_));
    // One write a line: with O_APPEND it lands whole at the end.
    const ssize_t n = ::write(fd_, linea.data(), std::size_t(linea.size()));
    if (n != linea.size())
        throw fallaDiario(ruta_, "write");
    if (durable && ::fdatasync(fd_) != 0)
        throw fallaDiario(ruta_, "fdatasync");
}

std::string DiarioPendientes::lineaDe(char op, const Entrada &e) {
    // {"op":"+","e":{VARIABLES,RESTO}}
    std::string linea;
    linea.reserve(e.variables.size() + e.resto.size() + 24);
    linea += "{\"op\":\"";
    linea += op;
    linea += "\",\"e\":{";
    linea += e.variables;
    if (!e.variables.empty())
        linea += ',';
    linea += e.resto;
    linea += "}}\n";
    return linea;
}

QString DiarioPendientes::anotar(QJsonObject entrada) {
    if (corrida_.isEmpty())
        corrida_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entrada.insert(kId, id);
    entrada.insert(QStringLiteral("corrida"), corrida_);
    entradas_.push_back(Entrada{id, {}, {}, entrada});
    escribir({{kOp, QStringLiteral("+")}, {kEntrada, entrada}});
    return id;
}

QString DiarioPendientes::anotar(const MiembrosJson &variables, const MiembrosJson &fijos) {
    if (corrida_.isEmpty())
        corrida_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Entrada e;
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    MiembrosJson propios(qsizetype(fijos.bytes().size()) + 100);
    propios.texto(QLatin1StringView("id"), e.id).texto(QLatin1StringView("corrida"), corrida_);
    e.variables = variables.bytes();
    e.resto = propios.bytes();
    if (!fijos.vacio()) {
        e.resto += ',';
        e.resto += fijos.bytes();
    }
    const std::string linea = lineaDe('+', e);
    const QString id = e.id;
    entradas_.push_back(std::move(e));
    escribir(QByteArrayView(linea.data(), qsizetype(linea.size())));
    return id;
}

void DiarioPendientes::actualizar(const QJsonObject &entrada) {
    if (Entrada *e = buscar(idDe(entrada)))
        *e = Entrada{e->id, {}, {}, entrada};
    escribir({{kOp, QStringLiteral("=")}, {kEntrada, entrada}});
}

void DiarioPendientes::actualizar(const QString &id, const MiembrosJson &variables) {
    Entrada *e = buscar(id);
    if (!e)
        return;
    if (e->objeto && e->resto.empty()) {
        // An entry that was read or given whole: its values set one by one.
        QJsonObject o = *e->objeto;
        const QJsonObject cambios =
            QJsonDocument::fromJson(QByteArray::fromStdString('{' + variables.bytes() + '}')).object();
        for (auto it = cambios.begin(); it != cambios.end(); ++it)
            o.insert(it.key(), it.value());
        actualizar(o);
        return;
    }
    e->variables = variables.bytes();
    e->objeto.reset();
    const std::string linea = lineaDe('=', *e);
    escribir(QByteArrayView(linea.data(), qsizetype(linea.size())));
}

void DiarioPendientes::quitar(const QString &id) {
    std::erase_if(entradas_, [&](const Entrada &e) { return e.id == id; });
    if (ruta_.isEmpty())
        return;
    // A removal is not flushed on its own: the next change flushed carries it to the disk, and one
    // a power cut lost only brings back an entry whose outcome the server already holds, which
    // is settled again without harm (a sale whose row holds its code stays sold and is offered
    // as a copy; a payment made offers its receipt as a copy).
    if (entradas_.empty() && fd_ >= 0) {
        // Nothing pending: the log starts over, empty (the usual case after every sale).
        if (::ftruncate(fd_, 0) != 0)
            throw fallaDiario(ruta_, "ftruncate");
        return;
    }
    escribir({{kOp, QStringLiteral("-")}, {kId, id}}, false);
}

std::vector<QJsonObject> DiarioPendientes::entradas() const {
    std::vector<QJsonObject> out;
    out.reserve(entradas_.size());
    for (const Entrada &e : entradas_)
        out.push_back(e.leida());
    return out;
}

QJsonObject DiarioPendientes::entrada(const QString &id) const {
    for (const Entrada &e : entradas_)
        if (e.id == id)
            return e.leida();
    return {};
}

int DiarioPendientes::contarIntento(const QString &id) {
    Entrada *e = buscar(id);
    if (!e)
        return 0;
    QJsonObject o = e->leida();
    const int n = o.value(QStringLiteral("intentos")).toInt() + 1;
    o.insert(QStringLiteral("intentos"), n);
    actualizar(o);
    return n;
}

std::vector<QJsonObject> DiarioPendientes::deTipo(const QString &tipo) const {
    std::vector<QJsonObject> out;
    for (const Entrada &e : entradas_)
        if (e.leida().value(QStringLiteral("tipo")).toString() == tipo)
            out.push_back(e.leida());
    return out;
}

bool DiarioPendientes::deEstaCorrida(const QJsonObject &entrada) const {
    return !corrida_.isEmpty() && entrada.value(QStringLiteral("corrida")).toString() == corrida_;
}

QString mensajePendientes(const DiarioPendientes &diario) {
    QStringList lineas;
    for (const QJsonObject &e : diario.entradas())
        lineas << e.value(QStringLiteral("descripcion")).toString();
    return QStringLiteral("NO HAY RESPUESTA DEL SERVIDOR. EL RESULTADO ESTA PENDIENTE:\r\r") +
           lineas.join(QStringLiteral("\r")) +
           QStringLiteral("\r\rEL SISTEMA LO CONFIRMARA EN CUANTO EL SERVIDOR RESPONDA. MIENTRAS TANTO NO SE "
                          "PUEDEN HACER JUGADAS NI COBROS.");
}

QString archivoPendientesPredeterminado() {
    return QDir::homePath() + QStringLiteral("/.local/state/Corvalo/pendientes.json");
}

namespace {

// KILL of the connection `hilo` on `db`'s server, then waiting until it has left the process list.
void terminarEn(BaseDatos &db, unsigned long hilo, int esperaMs) {
    const QString id = QString::number(hilo);
    try {
        db.ejecutar(QStringLiteral("KILL ") + id);
    } catch (const DbError &e) {
        if (e.conexion())
            throw;
        // "Unknown thread id": it has already ended.
    }
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        const Resultado r = db.ejecutar(
            QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.PROCESSLIST WHERE ID = ") + id);
        if (r.valor(0, QStringLiteral("n")).entero() == 0)
            return;
        if (reloj.elapsed() > esperaMs)
            throw DbError(QStringLiteral("la conexión %1 sigue en el servidor").arg(id), true);
        QThread::msleep(20);
    }
}

} // namespace

std::unique_ptr<BaseDatos> terminarConexionPerdida(Contexto &ctx, unsigned long hilo, long long inicio,
                                                   int esperaMs, const QString &nodo) {
    std::unique_ptr<BaseDatos> nueva = ctx.fabrica.abrir(ctx.sesion.cadena_central);
    // Reads that wait for the cluster (causal reads) also wait, while a node that stopped
    // answering is still a member, until the others leave it out; on a slow machine longer than
    // the connection's read timeout. The membership is read without that wait, and the
    // connection given back reads causally.
    auto causal = [&nueva] {
        lecturaCausal(*nueva);
        return std::move(nueva);
    };
    if (!nodo.isEmpty() && !nueva->nodo().isEmpty() && nueva->nodo() != nodo) {
        // Another node. While the old one is still a member of the cluster its connection may
        // yet commit: it is ended there.
        if (hilo == 0 || !nueva->enCluster())
            return causal();
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            const Resultado m =
                nueva->ejecutar(QStringLiteral("SHOW STATUS LIKE 'wsrep_incoming_addresses'"));
            const QStringList miembros =
                m.vacio() ? QStringList()
                          : m.valor(0, QStringLiteral("Value")).texto().split(QLatin1Char(','));
            if (!miembros.contains(nodo))
                return causal();
            try {
                std::unique_ptr<BaseDatos> vieja =
                    ctx.fabrica.abrir(cadenaDeNodo(ctx.sesion.cadena_central, nodo));
                if (vieja->nodo() == nodo) {
                    const long long inicioViejo = vieja->inicioServidor();
                    if (inicio == 0 || inicioViejo == 0 || std::llabs(inicioViejo - inicio) <= 2)
                        terminarEn(*vieja, hilo, esperaMs);
                    return causal();
                }
            } catch (const DbError &e) {
                if (!e.conexion())
                    throw;
                // Not answering yet still a member: the cluster is about to leave it out.
            }
            if (reloj.elapsed() > esperaMs)
                throw DbError(QStringLiteral("el nodo %1 no responde y sigue en el cluster").arg(nodo), true);
            QThread::msleep(200);
        }
    }
    const long long inicioAhora = nueva->inicioServidor();
    const bool mismoServidor = inicio == 0 || inicioAhora == 0 || std::llabs(inicioAhora - inicio) <= 2;
    if (hilo == 0 || !mismoServidor || hilo == nueva->idHilo())
        return causal();
    terminarEn(*nueva, hilo, esperaMs);
    return causal();
}

} // namespace corvalo

// Lost replies at every write of a sale and of a payment, on a server of this test program's own
// that the tests stop (SIGSTOP), resume and kill: with the server back, what the clerk was told
// matches what the rows say, no row without its code and keys counts or pays, a completed ticket
// was printed and nothing waits past the (shortened) timeouts. The program itself killed while a
// reply is held back (a second process of this test program, the booth) leaves its journal entry,
// which the next start settles; an outcome the server refuses to settle is set aside.
#include "settlement/cobro.h"
#include "support/conexion_vigilada.h"
#include "support/puesto_prueba.h"
#include "core/guion.h"
#include "support/impresion_falsa.h"
#include "core/texto.h"
#include "sales/venta_pendiente.h"
#include "sales/venta_puestos.h"
#include "sales/venta_tablas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace corvalo;
using namespace corvalo::prueba;

namespace {

// A MariaDB server of this program alone: its own data folder and port, so stopping or killing
// it touches no other test.
class ServidorPropio {
public:
    // The server another process of this program started: only stopped, never started or ended.
    explicit ServidorPropio(pid_t ajeno) : pid_(ajeno) {}
    ServidorPropio() {
        const char *p = std::getenv("CORVALO_FAULT_PORT");
        if (!p || !*p)
            throw std::runtime_error("CORVALO_FAULT_PORT is not set: run the tests through ./run.sh test");
        puerto_ = QString::fromLatin1(p);
        dir_ = QStringLiteral(CORVALO_FAULT_DIR);
        QDir().mkpath(dir_);
        if (!QFile::exists(dir_ + QStringLiteral("/data/mysql"))) {
            QDir(dir_ + QStringLiteral("/data")).removeRecursively();
            QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + dir_ + "/data",
                             QStringLiteral("--auth-root-authentication-method=normal"),
                             QStringLiteral("--skip-test-db")};
            if (::getuid() == 0)
                args << QStringLiteral("--user=root");
            QProcess install;
            install.setStandardOutputFile(dir_ + QStringLiteral("/install.log"));
            install.setStandardErrorFile(dir_ + QStringLiteral("/install.log"), QIODevice::Append);
            install.start(QStringLiteral("mariadb-install-db"), args);
            if (!install.waitForFinished(120000) || install.exitCode() != 0)
                throw std::runtime_error("mariadb-install-db failed; see " + dir_.toStdString() +
                                         "/install.log");
        }
        arrancar();
    }
    ~ServidorPropio() {
        if (proceso_.state() == QProcess::NotRunning)
            return;
        ::kill(pid(), SIGCONT);
        proceso_.terminate();
        if (!proceso_.waitForFinished(30000))
            proceso_.kill();
        proceso_.waitForFinished(5000);
    }

    // The central string with short timeouts, naming `base`.
    QString cadena(const QString &base = QString()) const {
        QString c = QStringLiteral("driver={MySQL ODBC 3.51 Driver};server=127.0.0.1;port=") + puerto_ +
                    QStringLiteral(" ;uid=root;pwd=;connecttimeout=1;readtimeout=1;writetimeout=1;");
        if (!base.isEmpty())
            c += QStringLiteral("database=") + base + QLatin1Char(';');
        return c;
    }
    // A connection for the test's own reading, with patient timeouts.
    std::unique_ptr<BaseDatos> conectar(const QString &base) const {
        auto p = parsearCadena(cadena(base));
        p->connectTimeout = 10;
        p->readTimeout = 60;
        p->writeTimeout = 60;
        return abrirMariaDb(*p);
    }

    // Returns once the server is stopped, so the next statement surely finds it so.
    void detener() {
        ::kill(pid(), SIGSTOP);
        QElapsedTimer t;
        t.start();
        while (estado() != 'T' && t.elapsed() < 2000)
            QThread::usleep(200);
    }
    void continuar() { ::kill(pid(), SIGCONT); }
    // Kills the server and starts it again (crash recovery included). The killed server has
    // been up a few seconds, as any real one has: the start time tells the two apart.
    void matar() {
        while (QDateTime::currentMSecsSinceEpoch() - arranque_ < 3000)
            QThread::msleep(50);
        ::kill(pid(), SIGKILL);
        proceso_.waitForFinished(10000);
        caido_ = true;
    }
    void levantar() {
        if (caido_)
            arrancar();
        caido_ = false;
    }
    bool detenido() const { return estado() == 'T'; }
    pid_t proceso() const { return pid(); }

private:
    pid_t pid() const { return pid_; }
    // The process state the kernel reports ('T' once stopped).
    char estado() const {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid()));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray l = f.readAll();
        const qsizetype fin = l.lastIndexOf(')');
        return fin >= 0 && fin + 2 < l.size() ? l.at(fin + 2) : 0;
    }
    void arrancar() {
        QStringList args{QStringLiteral("--no-defaults"),
                         QStringLiteral("--datadir=") + dir_ + QStringLiteral("/data"),
                         QStringLiteral("--socket=") + dir_ + QStringLiteral("/mysqld.sock"),
                         QStringLiteral("--port=") + puerto_,
                         QStringLiteral("--bind-address=127.0.0.1"),
                         QStringLiteral("--pid-file=") + dir_ + QStringLiteral("/mysqld.pid"),
                         QStringLiteral("--log-error=") + dir_ + QStringLiteral("/error.log"),
                         QStringLiteral("--character-set-server=latin1"),
                         QStringLiteral("--collation-server=latin1_swedish_ci"),
                         QStringLiteral("--innodb-buffer-pool-size=64M"),
                         QStringLiteral("--innodb-flush-log-at-trx-commit=1"),
                         QStringLiteral("--skip-log-bin"),
                         QStringLiteral("--skip-grant-tables"),
                         QStringLiteral("--max-connections=50")};
        if (::getuid() == 0)
            args << QStringLiteral("--user=root");
        proceso_.setProgram(QStringLiteral("/usr/sbin/mariadbd"));
        proceso_.setArguments(args);
        proceso_.setStandardOutputFile(QProcess::nullDevice());
        proceso_.setStandardErrorFile(QProcess::nullDevice());
        proceso_.start();
        if (!proceso_.waitForStarted(10000))
            throw std::runtime_error("mariadbd did not start");
        pid_ = pid_t(proceso_.processId());
        QElapsedTimer t;
        t.start();
        for (;;) {
            try {
                conectar(QString())->ejecutar(QStringLiteral("SELECT 1"));
                break;
            } catch (const DbError &) {
                if (t.elapsed() > 60000)
                    throw std::runtime_error("the private server did not answer; see " + dir_.toStdString() +
                                             "/error.log");
                QThread::msleep(100);
            }
        }
        arranque_ = QDateTime::currentMSecsSinceEpoch();
    }
    QString dir_, puerto_;
    QProcess proceso_;
    std::atomic<pid_t> pid_ = 0;
    qint64 arranque_ = 0;
    bool caido_ = false;
};

// What to do to the server just before a statement whose text starts with a prefix.
// Nada: only `antes` is called.
enum class Accion { Detener, DetenerUnRato, Matar, Nada };

struct Trampa {
    Trampa(QString p = {}, Accion a = Accion::Detener, bool arm = false, std::function<void()> f = {})
        : prefijo(std::move(p)), accion(a), armada(arm), antes(std::move(f)) {}
    QString prefijo;
    Accion accion;
    bool armada;
    std::function<void()> antes; // called first, when the trap springs
};

// Connections to the real server that spring the armed trap once.
class FabricaVigilada : public FabricaConexiones {
public:
    FabricaVigilada(Trampa &t, ServidorPropio &s) : trampa_(t), servidor_(s) {}
    std::unique_ptr<BaseDatos> abrir(const QString &cadena) override {
        return std::make_unique<ConexionVigilada>(real_.abrir(cadena),
                                                  [this](const QString &sql) { saltar(sql); });
    }

private:
    void saltar(const QString &sql) {
        if (!trampa_.armada || !sql.startsWith(trampa_.prefijo))
            return;
        trampa_.armada = false;
        if (trampa_.antes)
            trampa_.antes();
        switch (trampa_.accion) {
        case Accion::Nada:
            break;
        case Accion::Detener:
            servidor_.detener();
            break;
        case Accion::DetenerUnRato:
            // Back after the reply was given up for lost, while the program asks.
            servidor_.detener();
            std::thread([&s = servidor_] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1400));
                s.continuar();
            }).detach();
            break;
        case Accion::Matar:
            servidor_.matar();
            break;
        }
    }
    FabricaMariaDb real_;
    Trampa &trampa_;
    ServidorPropio &servidor_;
};

ServidorPropio *servidor = nullptr;

class Fallas : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        servidor = new ServidorPropio;
        auto db = servidor->conectar(QString());
        db->ejecutar(QStringLiteral("DROP DATABASE IF EXISTS t_fallas"));
        db->ejecutar(QStringLiteral("CREATE DATABASE t_fallas DEFAULT CHARACTER SET latin1"));
        auto base = servidor->conectar(QStringLiteral("t_fallas"));
        QFile f(QStringLiteral(CORVALO_SOURCE_DIR "/db/central.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ejecutarGuion(*base, QString::fromUtf8(f.readAll()));
        accesos() = backoffice::sembrarDemo(*base, QDate::currentDate());
        backoffice::fijarConfiguracion(*base, {"dolar_activado=0", "cupo_td_opcion=0", "cupo_tf_opcion=0",
                                               "opcioncupopt=0", "min_vbs=0", "modificar=1", "venta_pt=1",
                                               "cobroespecial=1"});
    }
    static void TearDownTestSuite() {
        delete servidor;
        servidor = nullptr;
    }
    static QList<backoffice::Acceso> &accesos() {
        static QList<backoffice::Acceso> a;
        return a;
    }

    void SetUp() override {
        // Whatever an earlier test left: a running server.
        servidor->continuar();
        servidor->levantar();
        ctx.pendientes.abrir(dir.filePath(QStringLiteral("pendientes.json")));
        ctx.sesion.cadena_central = servidor->cadena(QStringLiteral("t_fallas"));
        ctx.abrir_central(ctx.sesion.cadena_central);
        ASSERT_TRUE(ctx.conexion_central);
        const backoffice::Acceso taquilla = primeraTaquilla(accesos());
        ctx.sesion.usuario = taquilla.usuario;
        ctx.sesion.grupo = taquilla.grupo;
        ctx.sesion.impresion = 1;
        ctx.sesion.ticket_cobro = 1;
        ctx.sesion.mostrar_tf = 1;
        ctx.sesion.mostrar_pt = 1;
        db = servidor->conectar(QStringLiteral("t_fallas"));
        db->ejecutar(QStringLiteral("DELETE FROM ma_principal"));
        db->ejecutar(QStringLiteral("DELETE FROM ventas"));
        db->ejecutar(QStringLiteral("DELETE FROM bitacora"));
        ctx.abrir_configuracion();
        carrera = ctx.configuracion(QStringLiteral("carrera")).texto();
    }

    // Every row of the booth: each has its code and keys.
    void sinFilasAMedias() {
        const Resultado r = db->ejecutar(QStringLiteral("SELECT * FROM ma_principal"));
        for (int i = 0; i < r.filas(); ++i) {
            EXPECT_FALSE(r.valor(i, "nu_boleto").texto().isEmpty())
                << "row " << r.valor(i, "numero").entero();
            EXPECT_FALSE(r.valor(i, "llave1").texto().isEmpty());
            EXPECT_FALSE(r.valor(i, "llave3").texto().isEmpty());
        }
    }
    int filas(const QString &sql) { return db->ejecutar(sql).filas(); }

    ResultadoVenta vender(int juego, const QString &monto = QStringLiteral("2")) {
        CupoCaballo cupo{};
        if (juego == 3) {
            VentaPuestos v(ctx, cupo, &boletos);
            return v.procesar({carrera, QStringLiteral("1"), monto, Juego::LosPuestos, QStringLiteral("BS")});
        }
        VentaTablas v(ctx, cupo, &boletos);
        return v.procesar({carrera, QStringLiteral("1"), monto, juegoDe(juego), QStringLiteral("BS")});
    }

    // What the clerk was told against the rows, once the server is back and the outcome settled.
    void coherente(const ResultadoVenta &r) {
        sinFilasAMedias();
        const int vendidas = filas(QStringLiteral("SELECT numero FROM ma_principal"));
        if (r.tipo == ResultadoVenta::Tipo::Registrada) {
            ASSERT_TRUE(r.boleto);
            EXPECT_EQ(vendidas, 1);
            EXPECT_EQ(filas(QStringLiteral("SELECT numero FROM ma_principal WHERE nu_boleto='") +
                            r.boleto->nu_boleto + QStringLiteral("'")),
                      1);
            ASSERT_EQ(boletos.impresos.size(), 1u);
            EXPECT_EQ(boletos.impresos[0].nu_boleto, r.boleto->nu_boleto);
        } else {
            EXPECT_EQ(r.tipo, ResultadoVenta::Tipo::Fallida);
            EXPECT_EQ(vendidas, 0) << r.mensaje.toStdString();
            EXPECT_TRUE(boletos.impresos.empty());
            EXPECT_TRUE(r.mensaje.contains(QStringLiteral("NO QUEDO REGISTRADA")) ||
                        r.mensaje.contains(QStringLiteral("ANULADA")))
                << r.mensaje.toStdString();
        }
        EXPECT_TRUE(ctx.pendientes.vacio());
    }

    // The journal file as another run of the program reads it.
    std::vector<QJsonObject> diarioEnDisco() {
        DiarioPendientes d;
        d.abrir(ctx.pendientes.ruta());
        return d.entradas();
    }

    QTemporaryDir dir;
    Trampa trampa;
    FabricaVigilada fabrica{trampa, *servidor};
    PuestoDePrueba puesto{fabrica};
    DialogosGrabados &dialogos = puesto.dialogos;
    RelojSistema &reloj = puesto.reloj;
    MaquinaFalsa &maquina = puesto.maquina;
    Contexto &ctx = puesto.ctx;
    BoletosGrabados &boletos = puesto.boletos;
    RecibosGrabados &recibos = puesto.recibos;
    std::unique_ptr<BaseDatos> db;
    QString carrera;
};

const QString kInsert = QStringLiteral("INSERT INTO `ma_principal`");
const QString kCodigo = QStringLiteral("update ma_principal set nu_boleto=");

TEST_F(Fallas, AServerBackSoonAfterALostReplyIsAskedAndTheClerkToldWhatItDid) {
    // Stopped before the INSERT or the code-and-keys UPDATE and back while the program asks on a
    // new connection: the stalled statement may run after that connection looked, so the old
    // one is ended first; whatever the server did, the clerk hears it and a ticket is whole.
    for (const QString &prefijo : {kInsert, kCodigo}) {
        for (int juego : {1, 3}) {
            SCOPED_TRACE((prefijo + QStringLiteral(" juego ") + QString::number(juego)).toStdString());
            db->ejecutar(QStringLiteral("DELETE FROM ma_principal"));
            db->ejecutar(QStringLiteral("DELETE FROM bitacora"));
            boletos.impresos.clear();
            trampa = {prefijo, Accion::DetenerUnRato, true};
            QElapsedTimer t;
            t.start();
            const ResultadoVenta r = vender(juego);
            EXPECT_LT(t.elapsed(), 8000);
            EXPECT_FALSE(trampa.armada);
            coherente(r);
            if (prefijo == kCodigo) {
                // The row was written before the stall: the customer's ticket is completed.
                EXPECT_EQ(r.tipo, ResultadoVenta::Tipo::Registrada);
            }
        }
    }
    // The next sale goes on as usual, on the connection that asked.
    boletos.impresos.clear();
    db->ejecutar(QStringLiteral("DELETE FROM ma_principal"));
    const ResultadoVenta r = vender(1);
    EXPECT_EQ(r.tipo, ResultadoVenta::Tipo::Registrada);
    EXPECT_EQ(boletos.impresos.size(), 1u);
}

TEST_F(Fallas, AServerThatStaysSilentLeavesThePendingOutcomeInTheJournalUntilItAnswers) {
    for (const QString &prefijo : {kInsert, kCodigo}) {
        SCOPED_TRACE(prefijo.toStdString());
        db->ejecutar(QStringLiteral("DELETE FROM ma_principal"));
        boletos.impresos.clear();
        trampa = {prefijo, Accion::Detener, true};
        QElapsedTimer t;
        t.start();
        const ResultadoVenta r = vender(1, QStringLiteral("3"));
        EXPECT_LT(t.elapsed(), 8000);
        // The clerk reads the bet whose outcome is pending; no sale or lookup meanwhile.
        EXPECT_EQ(r.tipo, ResultadoVenta::Tipo::Pendiente);
        EXPECT_EQ(r.titulo, QStringLiteral("OPERACION PENDIENTE"));
        EXPECT_TRUE(r.mensaje.contains(QStringLiteral("JUGADA: TABLAS DINAMICAS, CARRERA ") + carrera +
                                       QStringLiteral(", CABALLO 1, 3 TABLAS, MONTO ")))
            << r.mensaje.toStdString();
        EXPECT_TRUE(boletos.impresos.empty());
        ASSERT_EQ(diarioEnDisco().size(), 1u);
        t.restart();
        EXPECT_EQ(vender(1).tipo, ResultadoVenta::Tipo::Pendiente);
        Cobro c(ctx, &recibos);
        EXPECT_EQ(c.consultar(QStringLiteral("4123456"), RutaCobro::Tablas).tituloCuadro,
                  QStringLiteral("OPERACION PENDIENTE"));
        EXPECT_LT(t.elapsed(), 500); // refused at once, without asking the silent server

        // Still silent: the outcome stays pending, within the timeouts.
        t.restart();
        EXPECT_TRUE(resolverVentasPendientes(ctx, &boletos).empty());
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_EQ(ctx.pendientes.entradas().size(), 1u);

        servidor->continuar();
        const std::vector<ResolucionVenta> hechas = resolverVentasPendientes(ctx, &boletos);
        ASSERT_EQ(hechas.size(), 1u);
        EXPECT_TRUE(diarioEnDisco().empty());
        sinFilasAMedias();
        const ResolucionVenta &v = hechas[0];
        if (v.estado == ResolucionVenta::Estado::Completada) {
            ASSERT_EQ(boletos.impresos.size(), 1u);
            EXPECT_EQ(filas(QStringLiteral("SELECT numero FROM ma_principal WHERE nu_boleto='") +
                            boletos.impresos[0].nu_boleto + QStringLiteral("' AND tablas=3")),
                      1);
            EXPECT_TRUE(v.mensaje.startsWith(QStringLiteral("LA JUGADA QUEDO REGISTRADA CON EL BOLETO ")));
        } else {
            EXPECT_EQ(v.estado, ResolucionVenta::Estado::NoRegistrada);
            EXPECT_NE(prefijo, kCodigo); // a row that was written is completed for the customer
            EXPECT_EQ(filas(QStringLiteral("SELECT numero FROM ma_principal")), 0);
            EXPECT_TRUE(boletos.impresos.empty());
        }
        EXPECT_EQ(vender(1).tipo, ResultadoVenta::Tipo::Registrada);
    }
}

TEST_F(Fallas, AServerKilledAtEachWriteOfASale) {
    struct Caso {
        QString prefijo;
        ResolucionVenta::Estado estado;
        int filas;
    };
    const Caso casos[] = {
        // Killed before the INSERT reached it: nothing was written.
        {kInsert, ResolucionVenta::Estado::NoRegistrada, 0},
        // The row committed, its code never came: completed for the customer at the window.
        {kCodigo, ResolucionVenta::Estado::Completada, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.prefijo.toStdString());
        db = nullptr;
        boletos.impresos.clear();
        trampa = {c.prefijo, Accion::Matar, true};
        QElapsedTimer t;
        t.start();
        const ResultadoVenta r = vender(2);
        EXPECT_LT(t.elapsed(), 8000);
        EXPECT_EQ(r.tipo, ResultadoVenta::Tipo::Pendiente);
        EXPECT_TRUE(r.mensaje.contains(QStringLiteral("JUGADA: TABLA FIJA, CARRERA ")));
        servidor->levantar();
        db = servidor->conectar(QStringLiteral("t_fallas"));
        const std::vector<ResolucionVenta> hechas = resolverVentasPendientes(ctx, &boletos);
        ASSERT_EQ(hechas.size(), 1u);
        EXPECT_EQ(hechas[0].estado, c.estado);
        EXPECT_EQ(filas(QStringLiteral("SELECT numero FROM ma_principal")), c.filas);
        EXPECT_EQ(boletos.impresos.size(), std::size_t(c.filas));
        sinFilasAMedias();
        EXPECT_TRUE(ctx.pendientes.vacio());
        db->ejecutar(QStringLiteral("DELETE FROM ma_principal"));
    }
}

TEST_F(Fallas, ARowLeftByAnEarlierRunIsVoidedOnceItsRaceIsClosedAndNeverCountsNorPays) {
    // The program was closed (or the power cut) while a sale was pending and the race closed
    // meanwhile: at the next start the row is voided into the log of cancelled tickets.
    trampa = {kCodigo, Accion::Matar, true};
    const ResultadoVenta r = vender(1, QStringLiteral("4"));
    ASSERT_EQ(r.tipo, ResultadoVenta::Tipo::Pendiente);
    servidor->levantar();
    db = servidor->conectar(QStringLiteral("t_fallas"));
    ASSERT_EQ(filas(QStringLiteral("SELECT numero FROM ma_principal WHERE nu_boleto=''")), 1);
    backoffice::fijarConfiguracion(*db, {"modificar=0"});
    struct Abrir {
        BaseDatos &db;
        ~Abrir() { backoffice::fijarConfiguracion(db, {"modificar=1"}); }
    } abrir{*db};

    // Another run of the program reads the journal the first one left.
    DialogosGrabados dialogos2;
    Contexto otro{fabrica, dialogos2, reloj, maquina};
    otro.sesion = ctx.sesion;
    otro.pendientes.abrir(ctx.pendientes.ruta());
    ASSERT_EQ(otro.pendientes.entradas().size(), 1u);
    const std::vector<ResolucionVenta> hechas = resolverVentasPendientes(otro, &boletos);
    ASSERT_EQ(hechas.size(), 1u);
    EXPECT_EQ(hechas[0].estado, ResolucionVenta::Estado::Anulada);
    EXPECT_EQ(hechas[0].titulo, QStringLiteral("JUGADA ANULADA"));
    EXPECT_TRUE(boletos.impresos.empty());
    EXPECT_EQ(filas(QStringLiteral("SELECT numero FROM ma_principal")), 0);
    const Resultado b = db->ejecutar(QStringLiteral("SELECT * FROM bitacora"));
    ASSERT_EQ(b.filas(), 1);
    EXPECT_EQ(b.valor(0, "estatus").entero(), 5);
    EXPECT_EQ(b.valor(0, "tablas").numero(), 4);
    EXPECT_EQ(b.valor(0, "taquilla").texto(), ctx.sesion.usuario);
    EXPECT_EQ(b.valor(0, "tipo_motivo").texto(), QStringLiteral("SISTEMA"));
    EXPECT_TRUE(otro.pendientes.vacio());
}

TEST_F(Fallas, ASoldTicketWhoseJournalRemovalAPowerCutLostStaysSoldAndIsPrintedAgainAsACopy) {
    // The power went after the ticket was printed, before its entry's removal reached the disk:
    // the next start finds the entry with its row number, and a row holding its code. The ticket
    // may be in the customer's hands: it is never voided, open race or closed.
    const QString ruta = ctx.pendientes.ruta(), antes = dir.filePath(QStringLiteral("antes.json"));
    for (const bool cerrada : {false, true}) {
        SCOPED_TRACE(cerrada ? "race closed" : "race on sale");
        // The settling ends the connection the entry names, as it would a dead one: a new one;
        // and the journal file was put back under its name: opened again.
        ctx.abrir_central(ctx.sesion.cadena_central);
        ctx.pendientes.abrir(ruta);
        db->ejecutar(QStringLiteral("DELETE FROM ma_principal"));
        db->ejecutar(QStringLiteral("DELETE FROM bitacora"));
        boletos.impresos.clear();
        // The journal as it stands when the code is sent (the entry and its row number).
        trampa = {kCodigo, Accion::Nada, true, [&] {
                      QFile::remove(antes);
                      QFile::copy(ruta, antes);
                  }};
        const ResultadoVenta r = vender(1, QStringLiteral("4"));
        ASSERT_EQ(r.tipo, ResultadoVenta::Tipo::Registrada) << r.mensaje.toStdString();
        ASSERT_EQ(boletos.impresos.size(), 1u);
        // What the disk holds after the cut.
        QFile::remove(ruta);
        ASSERT_TRUE(QFile::copy(antes, ruta));
        if (cerrada)
            backoffice::fijarConfiguracion(*db, {"modificar=0"});
        struct Abrir {
            BaseDatos &db;
            ~Abrir() { backoffice::fijarConfiguracion(db, {"modificar=1"}); }
        } abrir{*db};

        DialogosGrabados dialogos2;
        Contexto otro{fabrica, dialogos2, reloj, maquina};
        otro.sesion = ctx.sesion;
        otro.pendientes.abrir(ruta);
        ASSERT_EQ(otro.pendientes.entradas().size(), 1u);
        const std::vector<ResolucionVenta> hechas = resolverVentasPendientes(otro, &boletos);
        ASSERT_EQ(hechas.size(), 1u);
        EXPECT_EQ(hechas[0].estado, ResolucionVenta::Estado::Completada);
        EXPECT_TRUE(hechas[0].mensaje.startsWith(QStringLiteral("LA JUGADA QUEDO REGISTRADA CON EL BOLETO ") +
                                                 r.boleto->nu_boleto +
                                                 QStringLiteral(". SI EL CLIENTE NO RECIBIO SU BOLETO, "
                                                                "ENTREGUELE LA COPIA QUE SE IMPRIME:")))
            << hechas[0].mensaje.toStdString();
        ASSERT_EQ(boletos.impresos.size(), 2u);
        EXPECT_TRUE(boletos.impresos[1].copia);
        EXPECT_EQ(boletos.impresos[1].nu_boleto, r.boleto->nu_boleto);
        EXPECT_EQ(filas(QStringLiteral("SELECT numero FROM ma_principal WHERE nu_boleto='") +
                        r.boleto->nu_boleto + QStringLiteral("' AND estatus=0")),
                  1);
        EXPECT_EQ(filas(QStringLiteral("SELECT numero FROM bitacora")), 0);
        EXPECT_TRUE(otro.pendientes.vacio());
    }
}

// A winning ticket of the booth, today's or an archived one of yesterday's.
struct Ganador {
    QString codigo;
    double premio = 0;
};

class FallasCobro : public Fallas {
protected:
    Ganador ganador(bool archivado) {
        const ResultadoVenta r = vender(1);
        EXPECT_EQ(r.tipo, ResultadoVenta::Tipo::Registrada);
        const QString nu = r.boleto->nu_boleto;
        db->ejecutar(QStringLiteral("UPDATE ma_principal SET estatus=1, cobrado=150 WHERE nu_boleto='") + nu +
                     QStringLiteral("'"));
        if (archivado) {
            db->ejecutar(QStringLiteral("INSERT INTO ventas SELECT * FROM ma_principal WHERE nu_boleto='") +
                         nu + QStringLiteral("'"));
            db->ejecutar(QStringLiteral("UPDATE ventas SET fecha=DATE_SUB(fecha, INTERVAL 1 DAY)"));
            db->ejecutar(QStringLiteral("DELETE FROM ma_principal"));
            db->ejecutar(QStringLiteral("DELETE FROM ventas_general"));
            db->ejecutar(QStringLiteral("INSERT INTO ventas_general (fecha,grupo,id_juego,id_moneda,venta,"
                                        "premios,saldo,monto_porpagar) SELECT fecha,grupo,id_juego,id_moneda,"
                                        "1000,0,1000,150 FROM ventas"));
        }
        boletos.impresos.clear();
        return {nu, 150};
    }
    // The row's status and, archived, the day's prizes.
    std::pair<int, double> estado(bool archivado) {
        const Resultado r =
            db->ejecutar(QStringLiteral("SELECT estatus FROM ") +
                         (archivado ? QStringLiteral("ventas") : QStringLiteral("ma_principal")));
        const int estatus = r.valor(0, "estatus").entero();
        if (!archivado)
            return {estatus, 0};
        return {
            estatus,
            db->ejecutar(QStringLiteral("SELECT premios FROM ventas_general")).valor(0, "premios").numero()};
    }
};

TEST_F(FallasCobro, APaymentWhoseReplyIsLostPrintsItsReceiptOnlyWhenItTookEffect) {
    struct Caso {
        const char *nombre;
        bool archivado;
        QString prefijo;
        Accion accion;
    };
    const Caso casos[] = {
        {"status, back soon", false, QStringLiteral("Update ma_principal set estatus="),
         Accion::DetenerUnRato},
        {"status, killed", false, QStringLiteral("Update ma_principal set estatus="), Accion::Matar},
        {"archived status, back soon", true, QStringLiteral("Update ventas set estatus="),
         Accion::DetenerUnRato},
        {"archived, between the updates, back soon", true, QStringLiteral("Update ventas_general"),
         Accion::DetenerUnRato},
        {"archived, between the updates, killed", true, QStringLiteral("Update ventas_general"),
         Accion::Matar},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        db->ejecutar(QStringLiteral("DELETE FROM ma_principal"));
        db->ejecutar(QStringLiteral("DELETE FROM ventas"));
        recibos.recibos.clear();
        const Ganador g = ganador(c.archivado);
        Cobro cobro(ctx, &recibos);
        const ConsultaCobro q = cobro.consultar(g.codigo, RutaCobro::Tablas);
        ASSERT_TRUE(q.pagable) << q.mensaje.toStdString() << q.cuadro.toStdString();
        trampa = {c.prefijo, c.accion, true};
        QElapsedTimer t;
        t.start();
        ResultadoPago p = cobro.pagar(g.codigo, RutaCobro::Tablas);
        EXPECT_LT(t.elapsed(), 8000);
        EXPECT_FALSE(trampa.armada);
        bool hecho = p.hecho;
        if (c.accion == Accion::Matar) {
            // The server is down: the outcome is pending until it is back.
            EXPECT_EQ(p.tituloCuadro, QStringLiteral("OPERACION PENDIENTE"));
            EXPECT_TRUE(p.cuadro.contains(QStringLiteral("COBRO: BOLETO ") + g.codigo))
                << p.cuadro.toStdString();
            EXPECT_TRUE(recibos.recibos.isEmpty());
            servidor->levantar();
            const std::vector<ResolucionPago> r = resolverPagosPendientes(ctx, &recibos);
            ASSERT_EQ(r.size(), 1u);
            hecho = r[0].hecho;
            EXPECT_TRUE(r[0].mensaje.startsWith(hecho ? QStringLiteral("EL COBRO SE REALIZO")
                                                      : QStringLiteral("EL COBRO NO SE REALIZO")));
        } else if (!hecho) {
            EXPECT_TRUE(p.cuadro.startsWith(QStringLiteral("EL COBRO NO SE REALIZO")))
                << p.cuadro.toStdString();
        }
        db = servidor->conectar(QStringLiteral("t_fallas"));
        const auto [estatus, premios] = estado(c.archivado);
        EXPECT_EQ(estatus, hecho ? 2 : 1);
        if (c.archivado) {
            EXPECT_EQ(premios, hecho ? 150 : 0); // both updates or neither
        }
        EXPECT_EQ(recibos.recibos.size(), hecho ? 1 : 0);
        EXPECT_TRUE(ctx.pendientes.vacio());
        if (!hecho) {
            // Not paid: the clerk pays it again, once.
            Cobro otra(ctx, &recibos);
            ASSERT_TRUE(otra.consultar(g.codigo, RutaCobro::Tablas).pagable);
            EXPECT_TRUE(otra.pagar(g.codigo, RutaCobro::Tablas).hecho);
            EXPECT_EQ(estado(c.archivado), std::make_pair(2, c.archivado ? 150.0 : 0.0));
            EXPECT_EQ(recibos.recibos.size(), 1);
        }
    }
}

// The booth as a process of its own: this test program run again with the filter of the test
// below, told by the environment what to do. Its write stops the server first (the server the
// test started, reached by its process id), so the reply is held back until the test has killed
// this process.
QString entorno(const char *nombre) {
    return QString::fromLocal8Bit(qgetenv(nombre));
}

TEST(DISABLED_Taquilla, SellsOrPaysUntilItIsKilled) {
    const bool pago = entorno("CORVALO_TAQUILLA_ACCION") == QLatin1String("pago");
    ServidorPropio ajeno(pid_t(entorno("CORVALO_TAQUILLA_SERVIDOR").toInt()));
    Trampa trampa{pago ? QStringLiteral("Update ma_principal set estatus=") : kInsert, Accion::Detener, true};
    FabricaVigilada fabrica(trampa, ajeno);
    PuestoDePrueba puesto(fabrica);
    Contexto &ctx = puesto.ctx;
    ctx.pendientes.abrir(entorno("CORVALO_TAQUILLA_DIARIO"));
    ctx.sesion.cadena_central = entorno("CORVALO_TAQUILLA_CADENA");
    ctx.sesion.usuario = entorno("CORVALO_TAQUILLA_USUARIO");
    ctx.sesion.grupo = entorno("CORVALO_TAQUILLA_GRUPO");
    ctx.sesion.impresion = 1;
    ctx.sesion.ticket_cobro = 1;
    ctx.abrir_central(ctx.sesion.cadena_central);
    ASSERT_TRUE(ctx.conexion_central);
    ctx.abrir_configuracion();
    if (pago) {
        Cobro cobro(ctx, &puesto.recibos);
        const QString codigo = entorno("CORVALO_TAQUILLA_CODIGO");
        ASSERT_TRUE(cobro.consultar(codigo, RutaCobro::Tablas).pagable);
        cobro.pagar(codigo, RutaCobro::Tablas);
    } else {
        VentaTablas(ctx, puesto.cupo, &puesto.boletos)
            .procesar({ctx.configuracion(QStringLiteral("carrera")).texto(), QStringLiteral("1"),
                       QStringLiteral("5"), Juego::TablasDinamicas, QStringLiteral("BS")});
    }
    // Only reached when nothing held the reply back.
    ADD_FAILURE() << "the reply was not held back";
}

class FallasCorte : public FallasCobro {
protected:
    // Runs the booth process on `accion` and kills it once the server holds back the reply of
    // its write: the program gone between sending the write and reading its reply.
    void matarLaTaquilla(const QString &accion, const QString &codigo = QString()) {
        QProcess taquilla;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        QString cadena = servidor->cadena(QStringLiteral("t_fallas"));
        // Patient, so that only the kill ends the wait.
        cadena.replace(QStringLiteral("readtimeout=1;writetimeout=1;"),
                       QStringLiteral("readtimeout=60;writetimeout=60;"));
        env.insert(QStringLiteral("CORVALO_TAQUILLA_ACCION"), accion);
        env.insert(QStringLiteral("CORVALO_TAQUILLA_SERVIDOR"), QString::number(servidor->proceso()));
        env.insert(QStringLiteral("CORVALO_TAQUILLA_DIARIO"), ctx.pendientes.ruta());
        env.insert(QStringLiteral("CORVALO_TAQUILLA_CADENA"), cadena);
        env.insert(QStringLiteral("CORVALO_TAQUILLA_USUARIO"), ctx.sesion.usuario);
        env.insert(QStringLiteral("CORVALO_TAQUILLA_GRUPO"), ctx.sesion.grupo);
        env.insert(QStringLiteral("CORVALO_TAQUILLA_CODIGO"), codigo);
        taquilla.setProcessEnvironment(env);
        taquilla.setProcessChannelMode(QProcess::ForwardedChannels);
        taquilla.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
                       {QStringLiteral("--gtest_filter=DISABLED_Taquilla.*"),
                        QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(taquilla.waitForStarted(10000));
        QElapsedTimer t;
        t.start();
        while (!servidor->detenido() && taquilla.state() == QProcess::Running && t.elapsed() < 20000)
            QThread::msleep(5);
        ASSERT_TRUE(servidor->detenido()) << "the booth never reached its write";
        QThread::msleep(300); // the reply awaited
        taquilla.kill();
        taquilla.waitForFinished(10000);
        servidor->continuar();
        db = servidor->conectar(QStringLiteral("t_fallas"));
        // The server goes on with what the killed booth had sent while the program is started
        // again; the next start finds that connection ended, so the outcome does not hang on
        // which of the two the server gets to first.
        const std::vector<QJsonObject> diario = diarioEnDisco();
        if (!diario.empty()) {
            const QString hilo = QString::number(qint64(diario[0].value(QStringLiteral("hilo")).toDouble()));
            QElapsedTimer fin;
            fin.start();
            while (filas(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE ID = ") + hilo) >
                       0 &&
                   fin.elapsed() < 10000)
                QThread::msleep(20);
        }
    }

    // The next start of the program: a new run reading the journal the killed one left.
    std::unique_ptr<Contexto> arrancarDeNuevo() {
        auto otro = std::make_unique<Contexto>(fabrica, dialogos2, reloj, maquina);
        otro->sesion = ctx.sesion;
        otro->pendientes.abrir(ctx.pendientes.ruta());
        return otro;
    }
    DialogosGrabados dialogos2;
};

TEST_F(FallasCorte, ASaleCutOffWhileItsReplyIsHeldBackIsSettledAtTheNextStart) {
    // The race still on sale at the next start: the ticket is completed and printed; closed
    // meanwhile: the row is voided. Either way the clerk is told, and nothing unprinted counts.
    // Far from the horse's limit, where the INSERT commits on its own (near it, the INSERT waits
    // in a transaction that a killed program never commits).
    db->ejecutar(QStringLiteral("UPDATE carreras SET apuesta_max_td=100000"));
    for (const bool abierta : {true, false}) {
        SCOPED_TRACE(abierta ? "race on sale" : "race closed");
        db->ejecutar(QStringLiteral("DELETE FROM ma_principal"));
        db->ejecutar(QStringLiteral("DELETE FROM bitacora"));
        boletos.impresos.clear();
        matarLaTaquilla(QStringLiteral("venta"));
        // The killed booth's journal holds the sale it was writing.
        ASSERT_EQ(diarioEnDisco().size(), 1u);
        EXPECT_EQ(diarioEnDisco()[0].value("tipo").toString(), QStringLiteral("venta"));
        if (!abierta)
            backoffice::fijarConfiguracion(*db, {"modificar=0"});
        auto otro = arrancarDeNuevo();
        const std::vector<ResolucionVenta> hechas = resolverVentasPendientes(*otro, &boletos);
        backoffice::fijarConfiguracion(*db, {"modificar=1"});
        ASSERT_EQ(hechas.size(), 1u);
        const ResolucionVenta &v = hechas[0];
        EXPECT_TRUE(v.mensaje.contains(QStringLiteral("JUGADA: TABLAS DINAMICAS, CARRERA ") + carrera +
                                       QStringLiteral(", CABALLO 1, 5 TABLAS")))
            << v.mensaje.toStdString();
        const int vendidas = filas(QStringLiteral("SELECT numero FROM ma_principal"));
        if (v.estado == ResolucionVenta::Estado::Completada) {
            EXPECT_TRUE(abierta);
            EXPECT_EQ(v.titulo, QStringLiteral("JUGADA REGISTRADA"));
            ASSERT_EQ(boletos.impresos.size(), 1u);
            EXPECT_EQ(filas(QStringLiteral("SELECT numero FROM ma_principal WHERE nu_boleto='") +
                            boletos.impresos[0].nu_boleto + QStringLiteral("'")),
                      1);
        } else {
            EXPECT_TRUE(v.estado == ResolucionVenta::Estado::Anulada ||
                        v.estado == ResolucionVenta::Estado::NoRegistrada);
            if (!abierta) {
                EXPECT_EQ(v.estado, ResolucionVenta::Estado::Anulada) << "the INSERT reached the server";
            }
            EXPECT_TRUE(boletos.impresos.empty());
            EXPECT_EQ(vendidas, 0);
        }
        // Nothing unprinted counts: every row left is coded, keyed and printed.
        sinFilasAMedias();
        EXPECT_EQ(vendidas, int(boletos.impresos.size()));
        EXPECT_TRUE(otro->pendientes.vacio());
        EXPECT_TRUE(diarioEnDisco().empty());
    }
}

TEST_F(FallasCorte, APaymentCutOffWhileItsReplyIsHeldBackOffersItsReceiptAtTheNextStart) {
    const Ganador g = ganador(false);
    matarLaTaquilla(QStringLiteral("pago"), g.codigo);
    ASSERT_EQ(diarioEnDisco().size(), 1u);
    EXPECT_EQ(diarioEnDisco()[0].value("tipo").toString(), QStringLiteral("pago"));
    auto otro = arrancarDeNuevo();
    // No sale nor lookup before it is settled.
    EXPECT_EQ(Cobro(*otro, &recibos).consultar(g.codigo, RutaCobro::Tablas).tituloCuadro, kTituloPendiente);
    const std::vector<ResolucionPago> r = resolverPagosPendientes(*otro, &recibos);
    ASSERT_EQ(r.size(), 1u);
    const int estatus =
        db->ejecutar(QStringLiteral("SELECT estatus FROM ma_principal")).valor(0, "estatus").entero();
    if (r[0].hecho) {
        // Whether the killed run printed its receipt is unknown: it is offered as a copy.
        EXPECT_EQ(estatus, 2);
        EXPECT_TRUE(r[0].mensaje.startsWith(QStringLiteral("EL COBRO SE REALIZO")))
            << r[0].mensaje.toStdString();
        ASSERT_TRUE(r[0].recibo);
        EXPECT_TRUE(r[0].ofrecerCopia);
        EXPECT_TRUE(r[0].recibo->copia);
        EXPECT_EQ(r[0].recibo->codigo, g.codigo);
        EXPECT_TRUE(recibos.recibos.isEmpty());
    } else {
        EXPECT_EQ(estatus, 1);
        EXPECT_TRUE(r[0].mensaje.startsWith(QStringLiteral("EL COBRO NO SE REALIZO")));
        EXPECT_FALSE(r[0].recibo);
    }
    EXPECT_TRUE(otro->pendientes.vacio());
    EXPECT_TRUE(diarioEnDisco().empty());
}

TEST_F(Fallas, AnOutcomeTheServerRefusesToSettleIsSetAsideAndSalesResume) {
    // The race closed meanwhile, so the row left without its code must be voided, and the log of
    // cancelled tickets lacks a column the void writes: the server refuses the void every time.
    trampa = {kCodigo, Accion::Matar, true};
    ASSERT_EQ(vender(1, QStringLiteral("6")).tipo, ResultadoVenta::Tipo::Pendiente);
    servidor->levantar();
    db = servidor->conectar(QStringLiteral("t_fallas"));
    const int numero = db->ejecutar(QStringLiteral("SELECT numero FROM ma_principal WHERE nu_boleto=''"))
                           .valor(0, "numero")
                           .entero();
    ASSERT_GT(numero, 0);
    backoffice::fijarConfiguracion(*db, {"modificar=0"});
    db->ejecutar(QStringLiteral("ALTER TABLE bitacora DROP COLUMN motivo"));
    struct Devolver {
        BaseDatos &db;
        ~Devolver() {
            db.ejecutar(
                QStringLiteral("ALTER TABLE bitacora ADD COLUMN motivo varchar(255) NOT NULL DEFAULT '' "
                               "AFTER cobrado"));
            backoffice::fijarConfiguracion(db, {"modificar=1"});
        }
    } devolver{*db};

    for (int i = 1; i < kIntentosPendiente; ++i) {
        EXPECT_TRUE(resolverVentasPendientes(ctx, &boletos).empty()) << i;
        EXPECT_EQ(vender(1).tipo, ResultadoVenta::Tipo::Pendiente);
    }
    const std::vector<ResolucionVenta> r = resolverVentasPendientes(ctx, &boletos);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].estado, ResolucionVenta::Estado::Apartada);
    EXPECT_EQ(r[0].titulo, QStringLiteral("JUGADA APARTADA"));
    // The message names the ticket (its code and row) for the supervisor.
    const QString nu = codigoBoleto(QStringLiteral("4"), QDate::currentDate(), numero);
    EXPECT_TRUE(r[0].mensaje.contains(QStringLiteral("AVISE AL SUPERVISOR QUE REVISE EL BOLETO ") + nu +
                                      QStringLiteral(" (FILA ") + QString::number(numero)))
        << r[0].mensaje.toStdString();
    EXPECT_TRUE(r[0].mensaje.contains(QStringLiteral("CABALLO 1, 6 TABLAS")));
    EXPECT_TRUE(ctx.pendientes.vacio());
    EXPECT_TRUE(diarioEnDisco().empty());
    EXPECT_TRUE(boletos.impresos.empty());
    // Sales resume (on a new connection: the lost one is opened again first).
    backoffice::fijarConfiguracion(*db, {"modificar=1"});
    EXPECT_EQ(vender(1).tipo, ResultadoVenta::Tipo::Registrada);
}

} // namespace

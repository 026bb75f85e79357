// The management console on the private server: a second workstation sells through the real
// sale logic while the console refreshes, and the panel, the booth totals and the day result
// must equal the figures computed here from the rows; the sixteen search combinations on both
// tables, with rpt_jugadas holding the same rows in the same order.
#include "backoffice.h"
#include "core/bd_local.h"
#include "management/boletos.h"
#include "management/cuadre.h"
#include "support/puesto_prueba.h"
#include "support/entorno_falso.h"
#include "management/ui/form_gerencia.h"
#include "support/servidor_prueba.h"
#include "core/texto.h"
#include "sales/venta_puestos.h"
#include "sales/venta_tablas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace corvalo;
using namespace corvalo::prueba;

// A helper's failure ends the test.
#define PARAR_SI_FALLO()                                                                                     \
    do {                                                                                                     \
        if (QTest::currentTestFailed())                                                                      \
            return;                                                                                          \
    } while (0)

namespace {

// A ticket row as this test reads it back.
struct Fila {
    int numero = 0, carrera = 0, caballo = 0, estatus = 0, juego = 0, moneda = 0;
    double monto = 0, tablas = 0, cobrado = 0;
    QString taquilla, grupo, fecha, nu_boleto;
};

std::vector<Fila> leerFilas(BaseDatos &db, const QString &tabla) {
    const Resultado r = db.ejecutar("SELECT * FROM " + tabla);
    std::vector<Fila> out;
    for (int i = 0; i < r.filas(); ++i) {
        Fila f;
        f.numero = r.valor(i, "numero").entero();
        f.carrera = r.valor(i, "carrera").entero();
        f.caballo = r.valor(i, "caballo").entero();
        f.estatus = r.valor(i, "estatus").entero();
        f.juego = r.valor(i, "id_juego").entero();
        f.moneda = r.valor(i, "id_moneda").entero();
        f.monto = r.valor(i, "monto").numero();
        f.tablas = r.valor(i, "tablas").numero();
        f.cobrado = r.valor(i, "cobrado").numero();
        f.taquilla = r.valor(i, "taquilla").texto();
        f.grupo = r.valor(i, "grupo").texto();
        f.fecha = r.valor(i, "fecha").texto();
        f.nu_boleto = r.valor(i, "nu_boleto").texto();
        out.push_back(f);
    }
    return out;
}

QString moneda(double v) {
    return QLocale(QLocale::Spanish, QLocale::Venezuela).toCurrencyString(v);
}

} // namespace

class ManagementDbTest : public QObject {
    Q_OBJECT

    QString cadena, cadenaLocal;
    FabricaMariaDb fabrica;
    DialogosGrabados dialogos;
    RelojSistema reloj;
    MaquinaFalsa maquina;
    std::unique_ptr<BaseDatos> db;
    std::unique_ptr<Contexto> consola, puesto;
    const QDate hoy = QDate::currentDate();
    CupoCaballo cupo{};

    Contexto &nuevoContexto(std::unique_ptr<Contexto> &c, const QString &usuario, const QString &nivel) {
        c = std::make_unique<Contexto>(fabrica, dialogos, reloj, maquina);
        c->conexion_central = conectar(cadena);
        c->sesion.usuario = usuario;
        c->sesion.nivel = nivel;
        c->sesion.grupo = "G01";
        c->sesion.cadena_central = cadena;
        c->sesion.id_moneda = 1;
        return *c;
    }

    // Sells one bet at the second workstation through the sale logic.
    void vender(const QString &usuario, int juego, int caballo, const QString &monto) {
        puesto->sesion.usuario = usuario;
        puesto->abrir_configuracion();
        const QString carrera = puesto->configuracion("carrera").texto();
        const DatosJugada d{carrera, QString::number(caballo), monto, juegoDe(juego), "BS"};
        const ResultadoVenta r = juego == 3 ? VentaPuestos(*puesto, cupo, nullptr).procesar(d)
                                            : VentaTablas(*puesto, cupo, nullptr).procesar(d);
        QVERIFY2(r.tipo == ResultadoVenta::Tipo::Registrada, qPrintable(r.mensaje));
    }

    void refrescar(Form_Gerencia &f) {
        QSignalSpy listo(&f.refresco(), &RefrescoPanel::listo);
        f.Timer1_Timer();
        QVERIFY(listo.wait(10000));
        QTRY_VERIFY(!f.refresco().ocupado());
    }

    // Every row of the panel equals the sums of the rows on the server for its horse.
    void comprobarPanel(Form_Gerencia &f, int juego, const QString &taquilla) {
        const QString carrera = consola->rs_configuracion().valor(0, "carrera").texto();
        const Resultado tarjeta = db->ejecutar("SELECT caballo,nu_caballo FROM carreras WHERE carrera='" +
                                               carrera + "' AND fecha='" + fechaSql(hoy) + "'");
        QMap<QString, int> nuDe;
        for (int i = 0; i < tarjeta.filas(); ++i)
            nuDe[tarjeta.valor(i, "caballo").texto()] = tarjeta.valor(i, "nu_caballo").entero();
        QMap<int, double> porCaballo;
        double total = 0;
        for (const Fila &r : leerFilas(*db, "ma_principal"))
            if (r.carrera == carrera.toInt() && r.fecha == fechaSql(hoy) && r.grupo == "G01" &&
                r.juego == juego && r.moneda == 1 && (taquilla.isEmpty() || r.taquilla == taquilla)) {
                porCaballo[r.caballo] += r.monto;
                total += r.monto;
            }
        QVERIFY(total > 0);
        int vistos = 0;
        for (int i = 0; i < int(f.Text_Caballo.size()) && !f.Text_Caballo[std::size_t(i)]->text().isEmpty();
             ++i) {
            const QString nombre = f.Text_Caballo[std::size_t(i)]->text();
            QVERIFY2(nuDe.contains(nombre), qPrintable(nombre));
            QCOMPARE(corvalo::numeroDe(f.Text_MontoBsf[std::size_t(i)]->text()),
                     porCaballo.value(nuDe[nombre]));
            ++vistos;
        }
        QCOMPARE(vistos, tarjeta.filas());
        QCOMPARE(f.Text_TotalBs->text(), moneda(total));
    }

private slots:
    void initTestCase() {
        cadena = sembrarDia("t_management", hoy, ajustesDeVenta({"carrera=1"})).cadena;
        db = conectar(cadena);
        // The workstation's report table, in a database of this program's own.
        QString servidor = cadenaServidor();
        if (!servidor.endsWith(';'))
            servidor += ';';
        auto s = conectar(servidor);
        s->ejecutar("DROP DATABASE IF EXISTS t_management_local");
        s->ejecutar("CREATE DATABASE t_management_local DEFAULT CHARACTER SET latin1");
        cadenaLocal = servidor + "database=t_management_local;";
        conectar(cadenaLocal)->ejecutar(sentenciasCrearBdLocal(false, "10.0.0.1").at(2));

        nuevoContexto(consola, "super1", "Supervisor");
        consola->conexion_local = conectar(cadenaLocal);
        nuevoContexto(puesto, "taq1", "Taquilla");
    }

    // The live panel follows the second workstation's sales within one refresh, also when a
    // sale lands while a refresh is on the server.
    void salesOfAnotherWorkstationArrive() {
        db->ejecutar("DELETE FROM ma_principal");
        auto f = std::make_unique<Form_Gerencia>(*consola);
        f->Timer1->stop();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        const int caballos[] = {1, 4, 4, 7, 2, 9, 4, 1, 10};
        int k = 0;
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            for (int v = 0; v < 3; ++v, ++k)
                vender(k % 2 ? "taq3" : "taq1", 1, caballos[k], QString::number(1 + k % 3));
            PARAR_SI_FALLO();
            refrescar(*f);
            PARAR_SI_FALLO();
            comprobarPanel(*f, 1, {});
            PARAR_SI_FALLO();
        }
        // A sale while the refresh runs: the next refresh has it.
        QSignalSpy listo(&f->refresco(), &RefrescoPanel::listo);
        f->Timer1_Timer();
        vender("taq1", 1, 3, "2");
        PARAR_SI_FALLO();
        QVERIFY(listo.wait(10000));
        refrescar(*f);
        PARAR_SI_FALLO();
        comprobarPanel(*f, 1, {});
        PARAR_SI_FALLO();
        // One booth, and Los Puestos.
        f->Combo_Taquilla->setCurrentIndex(f->Combo_Taquilla->findText("taq3"));
        refrescar(*f);
        PARAR_SI_FALLO();
        comprobarPanel(*f, 1, "taq3");
        PARAR_SI_FALLO();
        vender("taq1", 3, 2, "150");
        PARAR_SI_FALLO();
        vender("taq3", 3, 6, "75"); // amounts are whole, as the amount box lets them in
        PARAR_SI_FALLO();
        f->Combo_Taquilla->setCurrentIndex(f->Combo_Taquilla->findText("TODOS"));
        f->Combo_SelJuego->setCurrentIndex(f->Combo_SelJuego->findText("LOS PUESTOS"));
        refrescar(*f);
        PARAR_SI_FALLO();
        comprobarPanel(*f, 3, {});
        PARAR_SI_FALLO();
        QCOMPARE(f->Text_Etiqueta[3]->text(), QString("PUESTO"));
        QVERIFY(dialogos.textos.filter("Debe").isEmpty());
    }

    // Booth totals and the day result equal the sums of the rows, after results and payments.
    void balanceAndResultOfTheDay() {
        backoffice::Resultados r;
        r.fecha = hoy;
        r.carrera = 1;
        r.ganadores = {4};
        r.retirados = {1};
        r.empates = {6};
        backoffice::cargarResultados(*db, r);
        db->ejecutar("UPDATE ma_principal SET estatus=2 WHERE estatus=1 AND taquilla='taq1' LIMIT 1");
        db->ejecutar("UPDATE ma_principal SET estatus=3 WHERE estatus=4 LIMIT 1");
        const std::vector<Fila> filas = leerFilas(*db, "ma_principal");
        QVERIFY(std::any_of(filas.begin(), filas.end(), [](const Fila &f) { return f.estatus == 2; }));
        QVERIFY(std::any_of(filas.begin(), filas.end(), [](const Fila &f) { return f.estatus == 3; }));
        QVERIFY(std::any_of(filas.begin(), filas.end(), [](const Fila &f) { return f.estatus == 4; }));
        consola->abrir_juegos();
        struct Caso {
            QString juego;
            int id; // 0: every game
            QString ci, cf;
        };
        for (const Caso &c : {Caso{"TABLAS DINAMICAS", 1, "", ""}, Caso{"TABLAS DINAMICAS", 1, "01", "01"},
                              Caso{"TABLAS DINAMICAS", 1, "02", "09"}, Caso{"LOS PUESTOS", 3, "TODAS", ""},
                              Caso{"TODOS", 0, "", ""}}) {
            FiltroCuadre fc;
            fc.juego = c.juego;
            fc.carreraInicial = c.ci;
            fc.carreraFinal = c.cf;
            fc.captionMoneda = "BS";
            const CuadreCaja cuadre = procesarCuadre(*consola, fc);
            QVERIFY(cuadre.completo);
            QMap<QString, std::array<double, 3>> esperado; // sales, paid, owed
            for (const Fila &f : filas) {
                if (f.fecha != fechaSql(hoy) || f.grupo != "G01" || f.moneda != 1 ||
                    (c.id && f.juego != c.id))
                    continue;
                if (!c.ci.isEmpty() && c.ci != "TODAS" &&
                    (f.carrera < c.ci.toInt() || f.carrera > c.cf.toInt()))
                    continue;
                auto &e = esperado[f.taquilla];
                e[0] += f.monto;
                if (f.estatus == 2 || f.estatus == 3)
                    e[1] += f.cobrado;
                if (f.estatus == 1 || f.estatus == 4)
                    e[2] += f.cobrado;
            }
            QCOMPARE(int(cuadre.taquillas.size()), int(esperado.size()));
            std::array<double, 5> totales{};
            for (const LineaCuadre &l : cuadre.taquillas) {
                QVERIFY2(esperado.contains(l.taquilla), qPrintable(l.taquilla));
                const auto e = esperado[l.taquilla];
                const std::array<double, 5> montos{e[0], e[1], e[2], e[0] - e[1] - e[2], e[0] - e[1]};
                QCOMPARE(l.montos, montos);
                for (std::size_t i = 0; i < 5; ++i)
                    totales[i] += montos[i];
            }
            QCOMPARE(cuadre.totales, totales);
        }
        double venta = 0, premios = 0;
        for (const Fila &f : filas)
            if (f.fecha == fechaSql(hoy) && f.grupo == "G01" && f.moneda == 1) {
                venta += f.monto;
                if (f.estatus >= 1 && f.estatus <= 5)
                    premios += f.cobrado;
            }
        QVERIFY(premios > 0);
        const QString blancos(11, ' ');
        QCOMPARE(totalDia(*consola, 1, "BS"),
                 QStringList({"Venta del Día :" + blancos + moneda(venta),
                              "Monto Cobrado :" + blancos + moneda(premios),
                              "Saldo del Día :" + blancos + moneda(venta - premios)}));
    }

    // The sixteen combinations on today's table and on the archive: the rows, their order and
    // the totals as computed here, and rpt_jugadas holding the same rows in the same order.
    // A Tabla Fija ticket sold in dollars is found from the "BOLETOS" tab as a supervisor does it:
    // the game picked from the open list with the mouse, the dollar chosen with Ctrl+2 while the
    // date has the cursor, Enter. Its state shows in words.
    void aTablaFijaTicketInDollarsIsFound() {
        backoffice::fijarConfiguracion(*db, {"dolar_activado=1"});
        db->ejecutar("DELETE FROM ma_principal WHERE grupo='G01' AND id_moneda=2");
        db->ejecutar(
            "INSERT INTO ma_principal (carrera,caballo,monto,tablas,puesto,taquilla,grupo,hora,fecha,"
            "cobrado,fecha_cobro,estatus,nu_boleto,id_juego,id_moneda) VALUES ('1','3','40.5','2','0',"
            "'taq1','G01','10:00:00','" +
            fechaSql(hoy) + "','81','','1','2991234','2','2')");
        auto f = std::make_unique<Form_Gerencia>(*consola);
        f->show();
        QApplication::setActiveWindow(f.get());
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QTabBar *barra = f->SSTab1->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(2).center());
        QTest::qWait(10);
        // The game from the open list.
        f->Combo7->setFocus();
        f->Combo7->showPopup();
        QAbstractItemView *lista = f->Combo7->view();
        QTRY_VERIFY(lista->isVisible());
        const QModelIndex fija = lista->model()->index(f->Combo7->findText("TABLA FIJA"), 0);
        QVERIFY(fija.isValid());
        lista->scrollTo(fija);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(fija).center());
        QTRY_VERIFY(!lista->isVisible());
        QCOMPARE(f->Combo7->currentText(), QString("TABLA FIJA"));
        // The dollar from the date.
        QTest::keyClick(f->Combo7, Qt::Key_Backtab);
        QTRY_VERIFY(f->DTPicke1->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(f->moneda, 2);
        QCOMPARE(f->DTPicke1->date(), hoy);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QAbstractItemModel *m = f->DataGrid_Tickets->model();
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->data(m->index(0, 1)).toString(), QString("2991234"));
        QCOMPARE(m->data(m->index(0, 6)).toString(), QString("40.5"));
        QCOMPARE(m->data(m->index(0, 8)).toString(), QString("POR PAGAR"));
        QCOMPARE(f->Text_datos2[0]->text(), QString("40.5"));
        QCOMPARE(f->Text_datos2[3]->text(), QString("81"));
        f->close();
        db->ejecutar("DELETE FROM ma_principal WHERE grupo='G01' AND id_moneda=2");
        backoffice::fijarConfiguracion(*db, {"dolar_activado=0"});
    }

    void theSixteenSearches() {
        const QString ayer = fechaSql(hoy.addDays(-1));
        for (const QString &tabla : {QString("ma_principal"), QString("ventas")}) {
            db->ejecutar("DELETE FROM " + tabla + " WHERE grupo IN ('G77','G78')");
            QStringList valores;
            for (int i = 0; i < 160; ++i)
                valores << QString("('%1','%2','%3','%4','0','%5','%6','10:00:00','%7','%8','','%9','%10','%"
                                   "11','%12')")
                               .arg(2 + i % 5)
                               .arg(5 + 2 * (i % 3))
                               .arg(10 * (1 + i % 7))
                               .arg(1 + i % 4)
                               .arg(i % 2 ? "t1" : "t2")
                               .arg(i % 11 ? "G77" : "G78")
                               .arg(tabla == "ventas" ? ayer : fechaSql(hoy))
                               .arg((i / 7) % 6 ? 15 * (1 + i % 5) : 0)
                               .arg((i / 7) % 6)
                               .arg(QString("%1%2").arg(tabla == "ventas" ? 8 : 9).arg(i, 5, 10, QChar('0')))
                               .arg(i % 5 ? 1 : 3)
                               .arg(i % 9 ? 1 : 2);
            db->ejecutar(
                "INSERT INTO " + tabla +
                " (carrera,caballo,monto,tablas,puesto,taquilla,grupo,hora,fecha,cobrado,fecha_cobro,estatus,"
                "nu_boleto,id_juego,id_moneda) VALUES " +
                valores.join(','));
        }
        consola->sesion.grupo = "G77";
        consola->abrir_juegos();
        auto local = conectar(cadenaLocal);
        for (const QString &tabla : {QString("ma_principal"), QString("ventas")}) {
            const std::vector<Fila> todas = leerFilas(*db, tabla);
            for (int combinacion = 0; combinacion < 16; ++combinacion) {
                const bool unaTaquilla = combinacion & 8, rango = combinacion & 4,
                           unCaballo = combinacion & 2, unTipo = combinacion & 1;
                FiltroBoletos f;
                f.fecha = tabla == "ventas" ? hoy.addDays(-1) : hoy;
                f.juego = "TABLAS DINAMICAS";
                f.taquilla = unaTaquilla ? "t1" : "TODOS";
                f.carreraInicial = rango ? "03" : "TODAS";
                f.carreraFinal = "05";
                f.caballo = unCaballo ? "07" : "TODOS";
                f.tipo = unTipo ? "COBRADOS" : "TODOS";
                const QString traza = QString("%1 combinación %2").arg(tabla).arg(combinacion);
                std::vector<Fila> esperadas;
                double venta = 0, pagado = 0, porPagar = 0;
                for (const Fila &r : todas) {
                    if (r.grupo != "G77" || r.fecha != fechaSql(f.fecha) || r.juego != 1 || r.moneda != 1)
                        continue;
                    if ((unaTaquilla && r.taquilla != "t1") || (rango && (r.carrera < 3 || r.carrera > 5)) ||
                        (unCaballo && r.caballo != 7))
                        continue;
                    if (!unTipo) {
                        if (r.estatus == 2 || r.estatus == 3)
                            pagado += r.cobrado;
                        if (r.estatus == 1 || r.estatus == 4 || r.estatus == 5)
                            porPagar += r.cobrado;
                    }
                    if (unTipo && r.estatus != 2)
                        continue;
                    esperadas.push_back(r);
                    venta += r.monto;
                }
                std::sort(esperadas.begin(), esperadas.end(),
                          [](const Fila &a, const Fila &b) { return a.numero > b.numero; });
                QVERIFY2(!esperadas.empty(), qPrintable(traza));

                const BusquedaBoletos b = buscarBoletos(*consola, f);
                QVERIFY2(!b.fallo && b.copiaLocal, qPrintable(traza));
                QCOMPARE(b.filas.filas(), int(esperadas.size()));
                const Resultado copia = local->ejecutar(
                    "SELECT numero,boleto,carrera,caballo,tablas,monto,ch,grupo,cobrado,estatus,fecha,juego "
                    "FROM "
                    "rpt_jugadas ORDER BY id_rpt");
                QCOMPARE(copia.filas(), int(esperadas.size()));
                for (int i = 0; i < int(esperadas.size()); ++i) {
                    const Fila &e = esperadas[std::size_t(i)];
                    QCOMPARE(b.filas.valor(i, "numero").entero(), e.numero);
                    QCOMPARE(copia.valor(i, "numero").entero(), e.numero);
                    QCOMPARE(copia.valor(i, "boleto").texto(), e.nu_boleto);
                    QCOMPARE(copia.valor(i, "ch").texto(), e.taquilla);
                    QCOMPARE(copia.valor(i, "monto").numero(), e.monto);
                    QCOMPARE(copia.valor(i, "tablas").numero(), e.tablas);
                    QCOMPARE(copia.valor(i, "cobrado").numero(), e.cobrado);
                    QCOMPARE(copia.valor(i, "estatus").entero(), e.estatus);
                    QCOMPARE(copia.valor(i, "fecha").texto(), fechaSql(f.fecha));
                    QCOMPARE(copia.valor(i, "juego").texto(), QString("TABLAS DINAMICAS"));
                }
                QCOMPARE(b.venta, venta);
                QCOMPARE(b.pagado, pagado);
                QCOMPARE(b.porPagar, porPagar);
            }
        }
        // Every game at once, ties of Los Puestos, and a quote that cannot change the statement.
        FiltroBoletos f;
        f.fecha = hoy;
        f.juego = "TODOS";
        f.taquilla = f.carreraInicial = f.caballo = f.tipo = "TODOS";
        f.carreraInicial = "TODAS";
        int enG77 = 0, empates = 0;
        for (const Fila &r : leerFilas(*db, "ma_principal"))
            if (r.grupo == "G77" && r.moneda == 1) {
                ++enG77;
                empates += r.juego == 3 && r.estatus == 5;
            }
        QCOMPARE(buscarBoletos(*consola, f).filas.filas(), enG77);
        f.juego = "LOS PUESTOS";
        f.tipo = "EMPATE POR PAGAR";
        QVERIFY(empates > 0);
        QCOMPARE(buscarBoletos(*consola, f).filas.filas(), empates);
        f.taquilla = "t1' or '1'='1";
        const BusquedaBoletos b = buscarBoletos(*consola, f);
        QVERIFY(!b.fallo);
        QCOMPARE(b.filas.filas(), 0);
        consola->sesion.grupo = "G01";
    }
};

QTEST_MAIN(ManagementDbTest)
#include "management_db_test.moc"

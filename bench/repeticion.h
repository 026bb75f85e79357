// The bare replay of statements a workstation sent: the very texts, on a Connector/C handle of
// its own (send, store, free), with no program code in between. What a sale costs above its
// replay is the program's own; what the replay costs above the round trips is the server's.
#pragma once

#include "core/db.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <mysql.h>

#include <memory>
#include <string>
#include <vector>

namespace corvalo::bench {

// One request a connection sent: a statement, or several sent together in one round trip
// (enviarVarias), and the row an INSERT among them made.
struct Peticion {
    QStringList sentencias;
    long long id = 0; // the AUTO_INCREMENT value of that INSERT, 0: none
    int insert = -1;  // which of the statements it is, -1: none
};

// What a connection sent while it was being recorded, request by request.
struct Grabacion {
    bool grabando = false;
    std::vector<Peticion> peticiones;
    void vaciar() { peticiones.clear(); }
    long long sentencias() const;
};

// A connection that records what it sends: everything goes to the wrapped connection
// unchanged, and statements sent together go on together, in one call, recorded as one request.
class Grabadora : public ConexionDelegada {
public:
    Grabadora(std::unique_ptr<BaseDatos> db, Grabacion &g) : ConexionDelegada(std::move(db)), g_(g) {}
    Resultado ejecutar(const QString &sql) override;
    void enviarVarias(const QStringList &sentencias, std::vector<RespuestaSql> &respuestas) override;

private:
    Grabacion &g_;
};

class Repeticion {
public:
    // Throws std::runtime_error when the server cannot be reached.
    explicit Repeticion(const ParametrosConexion &p);
    ~Repeticion();
    Repeticion(const Repeticion &) = delete;
    Repeticion &operator=(const Repeticion &) = delete;

    // A request of the replay, as one text: one statement, or several joined as the connection
    // joins them (a ";" between two unless the first ends with its own), their results read in
    // order. One that names the row an INSERT of the same recording made (the code and keys
    // written into it, "numero = 'N'") names instead the row the replay's own INSERT made, so
    // the server writes a row for the replay as it did for the original, rather than finding
    // the row already holding those values.
    struct Paso {
        QByteArray antes, despues; // the text, split where the row number goes
        int fila = -1;             // which INSERT of the replay made the row, -1: none
        int nombraFila = -1;       // which statement of the text names it
        int insert = -1;           // which statement of the text is an INSERT whose row counts
    };
    // The requests' bytes, made before any timing starts.
    static std::vector<Paso> bytes(const std::vector<Peticion> &peticiones);

    // Runs the requests in order. Strict: a failed statement, or a code-and-keys UPDATE that
    // finds no row of its own, throws. Otherwise they are counted and the replay goes on (many
    // replays at once meet at the same rows: a deadlock rolls its transaction back).
    // Returns the statements that failed.
    int correr(const std::vector<Paso> &pasos, bool estricta = true);

private:
    MYSQL *m_;
    std::vector<long long> hechas_; // the rows this replay's INSERTs made
    std::string armado_;
};

} // namespace corvalo::bench

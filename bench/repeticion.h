// The bare replay of statements a workstation sent: the very texts, on a Connector/C handle of
// its own (send, store, free), with no program code in between. What a sale costs above its
// replay is the program's own; what the replay costs above the round trips is the server's.
#pragma once

#include "core/db.h"

#include <QByteArray>
#include <QString>

#include <mysql.h>

#include <string>
#include <vector>

namespace corvalo::bench {

class Repeticion {
public:
    // Throws std::runtime_error when the server cannot be reached.
    explicit Repeticion(const ParametrosConexion &p);
    ~Repeticion();
    Repeticion(const Repeticion &) = delete;
    Repeticion &operator=(const Repeticion &) = delete;

    // A request of the replay: one statement, or several sent together as the recording sent
    // them (joined by ";"; their results are read in order). One that names the row an INSERT
    // of the same recording made (the code and keys written into it, "numero = 'N'") names
    // instead the row the replay's own INSERT made, so the server writes a row for the replay
    // as it did for the original, rather than finding the row already holding those values.
    struct Paso {
        QByteArray antes, despues; // the text, split where the row number goes
        int fila = -1;             // which INSERT of the replay made the row, -1: none
        bool insert = false;
    };
    // The statements' bytes, made before any timing starts. `ids` holds the row number each
    // recorded INSERT made (0 for the other statements).
    static std::vector<Paso> bytes(const std::vector<QString> &sentencias, const std::vector<long long> &ids);

    // Runs the statements in order. Strict: a failed statement, or a code-and-keys UPDATE that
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

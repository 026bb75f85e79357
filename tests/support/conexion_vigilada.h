// A connection wrapper for the tests that stop or kill a server at a chosen statement.
#pragma once

#include "core/db.h"

#include <functional>
#include <memory>

namespace corvalo::prueba {

// A connection that hands every call on to a real one, calling `antes` with each statement just
// before it goes out (to stop or kill the server at a chosen statement).
class ConexionVigilada : public ConexionDelegada {
public:
    ConexionVigilada(std::unique_ptr<BaseDatos> db, std::function<void(const QString &)> antes)
        : ConexionDelegada(std::move(db)), antes_(std::move(antes)) {}
    Resultado ejecutar(const QString &sql) override {
        antes_(sql);
        return ConexionDelegada::ejecutar(sql);
    }
    // Statements sent together go out one at a time through ejecutar(), so `antes` sees each.
    void enviarVarias(const QStringList &sentencias, std::vector<RespuestaSql> &respuestas) override {
        BaseDatos::enviarVarias(sentencias, respuestas);
    }
    // Answers from the lost flag alone: asking the server would send a statement `antes` does
    // not see.
    bool comprobar() override { return !perdida(); }

private:
    std::function<void(const QString &)> antes_;
};

} // namespace corvalo::prueba

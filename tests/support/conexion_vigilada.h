// A connection wrapper for the tests that stop or kill a server at a chosen statement.
#pragma once

#include "core/db.h"

#include <functional>
#include <memory>

namespace corvalo::prueba {

// A connection that hands every call on to a real one, calling `antes` with each statement just
// before it goes out (to stop or kill the server at a chosen statement).
class ConexionVigilada : public BaseDatos {
public:
    ConexionVigilada(std::unique_ptr<BaseDatos> db, std::function<void(const QString &)> antes)
        : db_(std::move(db)), antes_(std::move(antes)) {}
    Resultado ejecutar(const QString &sql) override {
        antes_(sql);
        return db_->ejecutar(sql);
    }
    long long filasAfectadas() const override { return db_->filasAfectadas(); }
    QString escapar(const QString &v) const override { return db_->escapar(v); }
    long long ultimoId() const override { return db_->ultimoId(); }
    unsigned long idHilo() const override { return db_->idHilo(); }
    long long inicioServidor() const override { return db_->inicioServidor(); }
    bool perdida() const override { return db_->perdida(); }
    QString nodo() const override { return db_->nodo(); }
    bool enCluster() const override { return db_->enCluster(); }

private:
    std::unique_ptr<BaseDatos> db_;
    std::function<void(const QString &)> antes_;
};

} // namespace corvalo::prueba

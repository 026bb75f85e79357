#include "repeticion.h"

#include "core/texto.h"

#include <charconv>
#include <stdexcept>

namespace corvalo::bench {

namespace {

bool esInsert(const QString &sql) {
    return sql.startsWith(QLatin1String("INSERT"));
}

} // namespace

long long Grabacion::sentencias() const {
    long long n = 0;
    for (const Peticion &p : peticiones)
        n += p.sentencias.size();
    return n;
}

Resultado Grabadora::ejecutar(const QString &sql) {
    Resultado r = real().ejecutar(sql);
    if (g_.grabando) {
        Peticion p{{sql}};
        if (esInsert(sql) && real().ultimoId() > 0) {
            p.id = real().ultimoId();
            p.insert = 0;
        }
        g_.peticiones.push_back(std::move(p));
    }
    return r;
}

void Grabadora::enviarVarias(const QStringList &sentencias, std::vector<RespuestaSql> &respuestas) {
    const std::size_t antes = respuestas.size();
    // What the server answered went to it together, the failed statement and those after it
    // did not run: the request is recorded as far as it was answered.
    auto grabar = [&] {
        const std::size_t n = respuestas.size() - antes;
        if (!g_.grabando || n == 0)
            return;
        Peticion p{sentencias.mid(0, qsizetype(n))};
        for (std::size_t k = 0; k < n; ++k)
            if (esInsert(sentencias[qsizetype(k)]) && respuestas[antes + k].ultimoId > 0) {
                p.id = respuestas[antes + k].ultimoId;
                p.insert = int(k);
            }
        g_.peticiones.push_back(std::move(p));
    };
    try {
        real().enviarVarias(sentencias, respuestas);
    } catch (...) {
        grabar();
        throw;
    }
    grabar();
}

Repeticion::Repeticion(const ParametrosConexion &p) : m_(mysql_init(nullptr)) {
    const QByteArray host = p.server.toLatin1(), user = p.uid.toLatin1(), pwd = p.pwd.toLatin1(),
                     base = p.database.toLatin1();
    mysql_optionsv(m_, MYSQL_SET_CHARSET_NAME, "latin1");
    // A recorded request may hold several statements sent together: the replay sends them so
    // too, and the flag is set at connect as the program's connection sets it.
    if (!mysql_real_connect(m_, host.constData(), user.constData(), pwd.constData(), base.constData(), p.port,
                            nullptr, CLIENT_MULTI_STATEMENTS)) {
        const std::string e = mysql_error(m_);
        mysql_close(m_);
        throw std::runtime_error(e);
    }
}

Repeticion::~Repeticion() {
    mysql_close(m_);
}

std::vector<Repeticion::Paso> Repeticion::bytes(const std::vector<Peticion> &peticiones) {
    std::vector<Paso> b;
    b.reserve(peticiones.size());
    static const QByteArray kPrefijo = "numero = '";
    std::vector<QByteArray> filas; // "numero = 'N'" of each INSERT so far, in order
    for (const Peticion &pet : peticiones) {
        Paso p;
        QByteArray todo;
        qsizetype corte = -1, largoN = 0;
        for (qsizetype j = 0; j < pet.sentencias.size(); ++j) {
            if (j > 0 && !todo.endsWith(';'))
                todo += ';';
            const QByteArray texto = aCp1252(pet.sentencias[j]);
            // The latest INSERT first: the UPDATE follows its own sale's INSERT.
            for (std::size_t k = filas.size(); p.fila < 0 && k-- > 0;) {
                const qsizetype en = texto.indexOf(filas[k]);
                if (en < 0)
                    continue;
                // Split around N: "... numero = '" | N | "' ..."
                corte = todo.size() + en + kPrefijo.size();
                largoN = filas[k].size() - kPrefijo.size() - 1;
                p.fila = int(k);
                p.nombraFila = int(j);
            }
            todo += texto;
        }
        if (corte >= 0) {
            p.antes = todo.left(corte);
            p.despues = todo.mid(corte + largoN);
        } else {
            p.antes = std::move(todo);
        }
        if (pet.id > 0) {
            p.insert = pet.insert;
            filas.push_back(kPrefijo + QByteArray::number(pet.id) + "'");
        }
        b.push_back(std::move(p));
    }
    return b;
}

int Repeticion::correr(const std::vector<Paso> &pasos, bool estricta) {
    hechas_.clear();
    int fallidas = 0;
    auto fallo = [&] {
        if (estricta)
            throw std::runtime_error(mysql_error(m_));
        ++fallidas;
    };
    for (const Paso &p : pasos) {
        const char *texto = p.antes.constData();
        std::size_t largo = std::size_t(p.antes.size());
        if (p.fila >= 0 && std::size_t(p.fila) < hechas_.size()) {
            char n[24];
            const auto fin = std::to_chars(n, n + sizeof n, hechas_[std::size_t(p.fila)]).ptr;
            armado_.assign(p.antes.constData(), std::size_t(p.antes.size()));
            armado_.append(n, fin);
            armado_.append(p.despues.constData(), std::size_t(p.despues.size()));
            texto = armado_.data();
            largo = armado_.size();
        }
        bool tomada = p.insert < 0; // the INSERT's row, once its result is read
        if (mysql_real_query(m_, texto, static_cast<unsigned long>(largo)) != 0) {
            fallo();
        } else {
            // Every result of the request, in order; after a failed one the server ran no more.
            int siguiente = 0;
            for (int k = 0;; ++k) {
                if (MYSQL_RES *r = mysql_store_result(m_))
                    mysql_free_result(r);
                if (k == p.insert) {
                    hechas_.push_back(static_cast<long long>(mysql_insert_id(m_)));
                    tomada = true;
                } else if (k == p.nombraFila && mysql_affected_rows(m_) != 1) {
                    if (estricta)
                        throw std::runtime_error("the replay's code and keys found no row of its own");
                    ++fallidas;
                }
                if (!mysql_more_results(m_) || (siguiente = mysql_next_result(m_)) != 0)
                    break;
            }
            if (siguiente > 0)
                fallo();
        }
        if (!tomada)
            hechas_.push_back(0);
    }
    return fallidas;
}

} // namespace corvalo::bench

#include "repeticion.h"

#include <charconv>
#include <stdexcept>

namespace corvalo::bench {

Repeticion::Repeticion(const ParametrosConexion &p) : m_(mysql_init(nullptr)) {
    const QByteArray host = p.server.toLatin1(), user = p.uid.toLatin1(), pwd = p.pwd.toLatin1(),
                     base = p.database.toLatin1();
    mysql_optionsv(m_, MYSQL_SET_CHARSET_NAME, "latin1");
    // A recorded request may hold several statements sent together: the replay sends them so too.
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

std::vector<Repeticion::Paso> Repeticion::bytes(const std::vector<QString> &sentencias,
                                                const std::vector<long long> &ids) {
    std::vector<Paso> b;
    b.reserve(sentencias.size());
    static const QByteArray kPrefijo = "numero = '";
    std::vector<QByteArray> filas; // "numero = 'N'" of each INSERT so far, in order
    for (std::size_t i = 0; i < sentencias.size(); ++i) {
        Paso p;
        p.antes = sentencias[i].toLatin1();
        // The latest INSERT first: the UPDATE follows its own sale's INSERT.
        for (std::size_t k = filas.size(); k-- > 0;) {
            const qsizetype en = p.antes.indexOf(filas[k]);
            if (en < 0)
                continue;
            // Split around N: "... numero = '" | N | "' ..."
            p.despues = p.antes.mid(en + filas[k].size() - 1);
            p.antes.truncate(en + kPrefijo.size());
            p.fila = int(k);
            break;
        }
        if (i < ids.size() && ids[i] > 0) {
            p.insert = true;
            filas.push_back(kPrefijo + QByteArray::number(ids[i]) + "'");
        }
        b.push_back(std::move(p));
    }
    return b;
}

int Repeticion::correr(const std::vector<Paso> &pasos, bool estricta) {
    hechas_.clear();
    int fallidas = 0;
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
        if (mysql_real_query(m_, texto, static_cast<unsigned long>(largo)) != 0) {
            if (estricta)
                throw std::runtime_error(mysql_error(m_));
            ++fallidas;
            if (p.insert)
                hechas_.push_back(0);
            continue;
        }
        // Every result of the request, in order.
        int siguiente = 0;
        do {
            if (MYSQL_RES *r = mysql_store_result(m_))
                mysql_free_result(r);
        } while (mysql_more_results(m_) && (siguiente = mysql_next_result(m_)) == 0);
        if (siguiente > 0) {
            if (estricta)
                throw std::runtime_error(mysql_error(m_));
            ++fallidas;
        }
        if (p.insert)
            hechas_.push_back(static_cast<long long>(mysql_insert_id(m_)));
        else if (p.fila >= 0 && mysql_affected_rows(m_) != 1) {
            if (estricta)
                throw std::runtime_error("the replay's code and keys found no row of its own");
            ++fallidas;
        }
    }
    return fallidas;
}

} // namespace corvalo::bench

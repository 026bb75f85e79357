#include "core/miembros_json.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace corvalo {

void anexarTextoJson(std::string &destino, QStringView valor) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char16_t *p = valor.utf16();
    const char16_t *const fin = p + valor.size();
    // Room for the worst case (six bytes a UTF-16 unit, "\u001f"), cut to what was written.
    const std::size_t antes = destino.size();
    destino.resize(antes + 6 * std::size_t(valor.size()) + 2);
    char *o = destino.data() + antes;
    *o++ = '"';
    auto escape = [&](char16_t c) {
        *o++ = '\\';
        *o++ = 'u';
        *o++ = kHex[(c >> 12) & 0xF];
        *o++ = kHex[(c >> 8) & 0xF];
        *o++ = kHex[(c >> 4) & 0xF];
        *o++ = kHex[c & 0xF];
    };
    for (; p < fin; ++p) {
        const char16_t c = *p;
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\') {
                *o++ = char(c);
                continue;
            }
            switch (c) {
            case '"':
            case '\\':
                *o++ = '\\';
                *o++ = char(c);
                break;
            case '\n':
                *o++ = '\\';
                *o++ = 'n';
                break;
            case '\r':
                *o++ = '\\';
                *o++ = 'r';
                break;
            case '\t':
                *o++ = '\\';
                *o++ = 't';
                break;
            case '\b':
                *o++ = '\\';
                *o++ = 'b';
                break;
            case '\f':
                *o++ = '\\';
                *o++ = 'f';
                break;
            default:
                escape(c);
            }
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDBFF && p + 1 < fin && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
            ++p;
            *o++ = char(0xF0 | (u >> 18));
            *o++ = char(0x80 | ((u >> 12) & 0x3F));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
            *o++ = char(0x80 | (u & 0x3F));
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFEFF) {
            // A surrogate without its pair has no UTF-8 form; QJsonDocument passes over a byte
            // order mark in UTF-8 wherever it stands.
            escape(c);
        } else {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    *o++ = '"';
    destino.resize(std::size_t(o - destino.data()));
}

void MiembrosJson::clave(QLatin1StringView clave) {
    // ,"clave":
    const std::size_t antes = b_.size(), n = std::size_t(clave.size());
    b_.resize(antes + n + 4);
    char *o = b_.data() + antes;
    if (antes > 0)
        *o++ = ',';
    *o++ = '"';
    std::memcpy(o, clave.data(), n);
    o += n;
    *o++ = '"';
    *o++ = ':';
    b_.resize(std::size_t(o - b_.data()));
}

MiembrosJson &MiembrosJson::texto(QLatin1StringView c, QStringView valor) {
    clave(c);
    anexarTextoJson(b_, valor);
    return *this;
}

MiembrosJson &MiembrosJson::entero(QLatin1StringView c, long long valor) {
    clave(c);
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, valor);
    b_.append(buf, std::size_t(r.ptr - buf));
    return *this;
}

MiembrosJson &MiembrosJson::numero(QLatin1StringView c, double valor) {
    clave(c);
    if (!std::isfinite(valor)) {
        b_.append("null", 4);
        return *this;
    }
    // The shortest form that reads back exactly.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, valor);
    b_.append(buf, std::size_t(r.ptr - buf));
    return *this;
}

MiembrosJson &MiembrosJson::logico(QLatin1StringView c, bool valor) {
    clave(c);
    if (valor)
        b_.append("true", 4);
    else
        b_.append("false", 5);
    return *this;
}

MiembrosJson &MiembrosJson::textos(QLatin1StringView c, const QStringList &valores) {
    clave(c);
    b_ += '[';
    for (qsizetype i = 0; i < valores.size(); ++i) {
        if (i > 0)
            b_ += ',';
        anexarTextoJson(b_, valores[i]);
    }
    b_ += ']';
    return *this;
}

MiembrosJson &MiembrosJson::objeto(QLatin1StringView c, const MiembrosJson &miembros) {
    clave(c);
    b_ += '{';
    b_ += miembros.b_;
    b_ += '}';
    return *this;
}

} // namespace corvalo

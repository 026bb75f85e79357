#include "core/miembros_json.h"

#include <charconv>
#include <cmath>

namespace corvalo {

void anexarTextoJson(QByteArray &destino, QStringView valor) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char16_t *p = valor.utf16();
    const char16_t *const fin = p + valor.size();
    // At most six bytes a UTF-16 unit ("\u001f", or three of UTF-8), and the quotes.
    const qsizetype antes = destino.size();
    destino.resize(antes + 6 * valor.size() + 2);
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
            *o++ = '\\';
            switch (c) {
            case '"':
                *o++ = '"';
                break;
            case '\\':
                *o++ = '\\';
                break;
            case '\n':
                *o++ = 'n';
                break;
            case '\r':
                *o++ = 'r';
                break;
            case '\t':
                *o++ = 't';
                break;
            case '\b':
                *o++ = 'b';
                break;
            case '\f':
                *o++ = 'f';
                break;
            default:
                --o;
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
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            escape(c); // a surrogate without its pair has no UTF-8 form
        } else {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    *o++ = '"';
    destino.truncate(o - destino.data());
}

void MiembrosJson::clave(QLatin1StringView clave) {
    if (!b_.isEmpty())
        b_ += ',';
    b_ += '"';
    b_ += QByteArrayView(clave.data(), clave.size());
    b_ += "\":";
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
    b_.append(buf, r.ptr - buf);
    return *this;
}

MiembrosJson &MiembrosJson::numero(QLatin1StringView c, double valor) {
    clave(c);
    if (!std::isfinite(valor)) {
        b_ += "null";
        return *this;
    }
    // The shortest form that reads back exactly.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, valor);
    b_.append(buf, r.ptr - buf);
    return *this;
}

MiembrosJson &MiembrosJson::logico(QLatin1StringView c, bool valor) {
    clave(c);
    b_ += valor ? "true" : "false";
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

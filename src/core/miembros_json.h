// A JSON object's members written straight as text, for the lines the program writes on every sale
// (the journal of pending writes): no QJsonObject is built. Every text value is escaped so that it
// reads back equal through QJsonDocument: quotes, backslashes and control characters escaped,
// other characters as UTF-8 (an unpaired surrogate and the byte order mark as \u escapes).
#pragma once

#include <QLatin1StringView>
#include <QStringList>
#include <QStringView>

#include <string>

namespace corvalo {

// Appends `valor` as a JSON string, quotes included.
void anexarTextoJson(std::string &destino, QStringView valor);

class MiembrosJson {
public:
    explicit MiembrosJson(qsizetype reserva = 64) { b_.reserve(std::size_t(reserva)); }
    MiembrosJson &texto(QLatin1StringView clave, QStringView valor);
    MiembrosJson &entero(QLatin1StringView clave, long long valor);
    // A number that is not finite is written as null (JSON has no form for it).
    MiembrosJson &numero(QLatin1StringView clave, double valor);
    MiembrosJson &logico(QLatin1StringView clave, bool valor);
    MiembrosJson &textos(QLatin1StringView clave, const QStringList &valores);
    // A nested object made of `miembros`.
    MiembrosJson &objeto(QLatin1StringView clave, const MiembrosJson &miembros);
    // The members joined by commas, without the object's braces.
    const std::string &bytes() const { return b_; }
    bool vacio() const { return b_.empty(); }

private:
    void clave(QLatin1StringView clave);
    std::string b_;
};

} // namespace corvalo

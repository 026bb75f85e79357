// The journal's JSON writer: any text (any UTF-16 units, unpaired surrogates included) and any
// number written by MiembrosJson reads back through QJsonDocument as the very same value.
#include "comun.h"

#include "core/miembros_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider d(data, size);
    double n = 0;
    if (d.remaining_bytes() >= sizeof(double)) {
        const auto b = d.ConsumeBytes<uint8_t>(sizeof(double));
        std::memcpy(&n, b.data(), sizeof n);
    }
    const std::string crudo = d.ConsumeRemainingBytesAsString();
    QString t(qsizetype(crudo.size() / 2), Qt::Uninitialized);
    std::memcpy(t.data(), crudo.data(), std::size_t(t.size()) * 2);
    corvalo::MiembrosJson dentro;
    dentro.texto(QLatin1StringView("t"), t);
    corvalo::MiembrosJson m;
    m.texto(QLatin1StringView("t"), t)
        .textos(QLatin1StringView("l"), {t, t})
        .numero(QLatin1StringView("n"), n)
        .objeto(QLatin1StringView("o"), dentro);
    QJsonParseError error{};
    const QJsonObject o =
        QJsonDocument::fromJson(QByteArray::fromStdString('{' + m.bytes() + '}'), &error).object();
    corvalo::fuzz::exigir(error.error == QJsonParseError::NoError, "the members parse");
    corvalo::fuzz::exigir(o.value(QLatin1String("t")).toString() == t, "a text reads back equal");
    const QJsonArray l = o.value(QLatin1String("l")).toArray();
    corvalo::fuzz::exigir(l.size() == 2 && l[0].toString() == t && l[1].toString() == t,
                          "a list of texts reads back equal");
    corvalo::fuzz::exigir(o.value(QLatin1String("o")).toObject().value(QLatin1String("t")).toString() == t,
                          "a nested text reads back equal");
    if (std::isfinite(n))
        corvalo::fuzz::exigir(o.value(QLatin1String("n")).toDouble() == n, "a number reads back exactly");
    else
        corvalo::fuzz::exigir(o.value(QLatin1String("n")).isNull(), "a number without a JSON form is null");
    return 0;
}

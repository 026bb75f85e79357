#include "core/juego.h"

#include <cmath>
#include <utility>

namespace corvalo {

std::optional<QString> puestoAbreviado(double v) {
    static const std::pair<int, const char *> combinaciones[] = {{12, "1P 2N"}, {22, "2P 2N"}, {23, "2P 3N"},
                                                                 {33, "3P 3N"}, {34, "3P 4N"}, {44, "4P 4N"},
                                                                 {45, "4P 5N"}, {55, "5P 5N"}};
    for (int d = 1; d <= 9; ++d)
        if (std::abs(v - d / 10.0) < 1e-9)
            return QStringLiteral("10/%1").arg(d);
    for (int n = 1; n <= 5; ++n)
        if (v == -n)
            return QStringLiteral("%1N").arg(n);
    for (const auto &[valor, texto] : combinaciones)
        if (v == valor)
            return QLatin1String(texto);
    return std::nullopt;
}

} // namespace corvalo

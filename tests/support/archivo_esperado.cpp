#include "support/archivo_esperado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace corvalo::prueba {

namespace {

QString rutaEsperada(const QString &caso) {
    return QStringLiteral(CORVALO_TEST_DATA "/") + caso;
}
QString rutaHecha(const QString &caso) {
    return QStringLiteral(CORVALO_TEST_DATA_HECHO "/") + caso;
}

bool escribir(const QString &ruta, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QSaveFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// The byte at `i` as a developer reads it: "0x1B", "0x41 'A'", or "the end of the file".
std::string byteEn(const QByteArray &b, qsizetype i) {
    if (i >= b.size())
        return "the end of the file";
    const auto c = static_cast<unsigned char>(b.at(i));
    std::string t = "0x" + QString::number(c, 16).rightJustified(2, QLatin1Char('0')).toUpper().toStdString();
    if (c >= 0x20 && c < 0x7f)
        t += std::string(" '") + char(c) + "'";
    return t;
}

} // namespace

::testing::AssertionResult igualAlArchivo(const QByteArray &hecho, const QString &caso) {
    const QString esperada = rutaEsperada(caso);
    const QString hecha = rutaHecha(caso);
    if (qEnvironmentVariableIntValue("CORVALO_UPDATE_GOLDEN") == 1) {
        if (!escribir(esperada, hecho))
            return ::testing::AssertionFailure() << "could not write " << esperada.toStdString();
        return ::testing::AssertionSuccess();
    }
    QFile f(esperada);
    if (!f.open(QIODevice::ReadOnly)) {
        escribir(hecha, hecho);
        return ::testing::AssertionFailure()
               << esperada.toStdString() << " is missing; the bytes made are in " << hecha.toStdString()
               << " (CORVALO_UPDATE_GOLDEN=1 writes the expected file)";
    }
    const QByteArray esperado = f.readAll();
    if (esperado == hecho) {
        QFile::remove(hecha);
        return ::testing::AssertionSuccess();
    }
    const qsizetype n = std::min(esperado.size(), hecho.size());
    qsizetype i = 0;
    while (i < n && esperado.at(i) == hecho.at(i))
        ++i;
    const bool escrito = escribir(hecha, hecho);
    return ::testing::AssertionFailure()
           << esperada.toStdString() << " differs at byte offset " << i << " (line "
           << esperado.left(i).count('\n') + 1 << "): expected " << byteEn(esperado, i) << ", made "
           << byteEn(hecho, i) << "; " << esperado.size() << " bytes expected, " << hecho.size() << " made; "
           << (escrito ? "the bytes made are in " : "could not write the bytes made to ")
           << hecha.toStdString()
           << " (diff the two; CORVALO_UPDATE_GOLDEN=1 rewrites the expected file on purpose)";
}

QByteArray lineasDeImpresora(const QStringList &registro) {
    QByteArray b;
    for (const QString &l : registro)
        b += l.toUtf8() + '\n';
    return b;
}

} // namespace corvalo::prueba

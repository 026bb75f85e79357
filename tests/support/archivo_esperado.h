// Documents compared byte for byte with an expected file under tests/data: a folder a kind of
// document (boletos, recibos, hoja_del_dia, reportes), a file a case. The expected files are never
// written by a normal run: on a difference the failure names the file and the first byte that
// differs, and the bytes made are written under the build (tests/data-hecho/, same name) to diff.
// To change a document on purpose, run the test with CORVALO_UPDATE_GOLDEN=1: it writes the bytes
// made over the expected files; read the diff of tests/data before committing it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace corvalo::prueba {

// Whether `hecho` is, byte for byte, the file tests/data/`caso`. In a Qt test:
// `const auto r = igualAlArchivo(b, caso); QVERIFY2(r, r.message());`.
::testing::AssertionResult igualAlArchivo(const QByteArray &hecho, const QString &caso);

// What a recorded printer received as its expected file holds it: an entry a line, in UTF-8.
QByteArray lineasDeImpresora(const QStringList &registro);

} // namespace corvalo::prueba

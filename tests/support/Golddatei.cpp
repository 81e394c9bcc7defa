/*
 * Implements WieErwartet: it either writes the output as the expected file or compares it byte for
 * byte. Only on a difference does it write both versions, cut into lines, to a temporary folder
 * and run diff -u over them for the failure message.
 */
#include "Golddatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Each chunk of zeilenlaenge bytes gets its own newline: 10 bytes with length 4 give lines of 4, 4
// and 2.
QByteArray inZeilen(const QByteArray& bytes, int zeilenlaenge) {
    if (zeilenlaenge <= 0)
        return bytes;
    QByteArray ergebnis;
    for (qsizetype i = 0; i < bytes.size(); i += zeilenlaenge)
        ergebnis += bytes.mid(i, zeilenlaenge) + '\n';
    return ergebnis;
}

bool speichern(const QString& datei, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(datei).absolutePath());
    QFile f(datei);
    // True only when the file opened and all bytes were written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

::testing::AssertionResult WieErwartet(const QByteArray& ist, const QString& erwartetDatei,
                                       int zeilenlaenge) {
    if (qEnvironmentVariable("KIVO_ERWARTET_SCHREIBEN") == QLatin1String("1")) {
        if (!speichern(erwartetDatei, ist))
            return ::testing::AssertionFailure() << "cannot write " << erwartetDatei.toStdString();
        return ::testing::AssertionSuccess();
    }
    QFile f(erwartetDatei);
    if (!f.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "missing " << erwartetDatei.toStdString();
    const QByteArray erwartet = f.readAll();
    if (ist == erwartet)
        return ::testing::AssertionSuccess();

    QTemporaryDir tmp;
    const QString a = tmp.filePath(QStringLiteral("erwartet"));
    const QString b = tmp.filePath(QStringLiteral("ist"));
    speichern(a, inZeilen(erwartet, zeilenlaenge));
    speichern(b, inZeilen(ist, zeilenlaenge));
    QProcess diff;
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), a, b});
    // diff's exit status is ignored; the difference is already established and its output only
    // explains it.
    diff.waitForFinished();
    return ::testing::AssertionFailure() << erwartetDatei.toStdString() << " differs:\n"
                                         << diff.readAllStandardOutput().toStdString();
}

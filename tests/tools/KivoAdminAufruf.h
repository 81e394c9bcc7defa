#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// Runs the kivo-admin of this build as a script does: arguments and standard input in, the exit
// status back, and what it wrote to standard output and standard error kept.
class KivoAdminAufruf {
protected:
    QString aus;
    QString fehler;

    int starten(const QStringList& argumente, const QByteArray& eingabe = {}) {
        QProcess prozess;
        prozess.start(QStringLiteral(KIVO_BUILD_DIR "/kivo-admin"), argumente);
        prozess.write(eingabe);
        prozess.closeWriteChannel();
        EXPECT_TRUE(prozess.waitForFinished(-1));
        aus = QString::fromUtf8(prozess.readAllStandardOutput());
        fehler = QString::fromUtf8(prozess.readAllStandardError());
        return prozess.exitCode();
    }
};

/*
 * Builds a signed update source in a temporary test folder, under a subfolder "web" that a test
 * server can serve. The constructor creates the information database with four tables. version,
 * paket and datei each add rows to it through sql(). signieren then signs the file's bytes as they
 * stand at that moment, and signatur reads that signature back. A fresh key pair is made for each
 * instance, so an updater can only check the signature with the public half of this same object.
 */
#pragma once

#include "Archiv.h"
#include "Datenbank.h"
#include "TestVerzeichnis.h"
#include "Updatesignatur.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// What the firm publishes, built in a test folder: the update information file with its
// signature and the packages, under the folder "web" that a test server serves.
class Updatequelle {
public:
    TestVerzeichnis dir;
    // Geheim signs in signieren; tests hand the Oeffentlich half to the updater as its key.
    tUpdateSchluesselpaar schluessel = UpdateSchluesselErzeugen();

    Updatequelle() {
        // The folder must exist before the database file inside it can be opened.
        QDir().mkpath(web());
        Datenbank db;
        db.oeffnen(info());
        // The INSERT statements below give no column names, so the column order here must match
        // the argument order there. For example, datei passes datum, unterordner, immer to fill
        // DateiDatum, MitUnterVerzeichnissen, ImmerAktualisieren in that order.
        db.skript(QStringLiteral(
            "CREATE TABLE updVersion (VersionsID INTEGER, MinVersionsID INTEGER, BetaVersion "
            "INTEGER, Versionsnummer TEXT, Beschreibung TEXT);"
            "CREATE TABLE updBetaMandanten (MNr TEXT);"
            "CREATE TABLE updPakete (VersionsID INTEGER, PaketID INTEGER, UpdatePaketName TEXT, "
            "Sha256 TEXT);"
            "CREATE TABLE updDateien (PaketID INTEGER, DateiID INTEGER, Quelle TEXT, Ziel TEXT, "
            "DateiDatum TEXT, MitUnterVerzeichnissen INTEGER, ImmerAktualisieren INTEGER);"));
    }

    QString web() const { return dir.datei(QStringLiteral("web")); }
    QString info() const { return dir.datei(QStringLiteral("web/KIVOOnlineUpdate.mdb")); }

    // Each call opens its own connection on info(), and werte bind in order to the ? placeholders.
    void sql(const QString& text, std::initializer_list<Wert> werte = {}) {
        Datenbank db;
        db.oeffnen(info(), false);
        db.ausfuehren(text, werte);
    }
    void version(qint64 id, qint64 min, bool beta = false, const QString& nummer = {},
                 const QString& beschreibung = {}) {
        // An empty nummer is derived from the id, so version(121, 100) stores "1.0.121"; an empty
        // beschreibung is stored as it is.
        sql(QStringLiteral("INSERT INTO updVersion VALUES (?, ?, ?, ?, ?)"),
            {id, min, beta, nummer.isEmpty() ? QStringLiteral("1.0.%1").arg(id) : nummer,
             beschreibung});
    }
    // A package of the version from the files (name inside the package, content); its checksum
    // is recorded unless pruefsumme says otherwise.
    QString paket(qint64 version, qint64 paketId, const QString& name,
                  const std::vector<std::pair<QString, QByteArray>>& dateien,
                  const QString& pruefsumme = {}) {
        // Each content is first written under inhalt/<paketId>/<name>, outside web, and the
        // archive entry pairs the name with that path.
        std::vector<tArchivEintrag> eintraege;
        for (const auto& [n, inhalt] : dateien)
            eintraege.push_back(
                {n, dir.schreiben(QStringLiteral("inhalt/%1/%2").arg(paketId).arg(n), inhalt)});
        const QString datei = web() + u'/' + name;
        // With no files no archive is made, so the package row can point at a file that does not
        // exist in web.
        if (!dateien.empty()) {
            EXPECT_TRUE(ArchivErstellen(datei, eintraege, {}).ok());
        }
        sql(QStringLiteral("INSERT INTO updPakete VALUES (?, ?, ?, ?)"),
            {version, paketId, name, pruefsumme.isEmpty() ? Sha256Datei(datei) : pruefsumme});
        // The archive path under web() is returned whether or not the archive was written.
        return datei;
    }
    void datei(qint64 paketId, qint64 dateiId, const QString& quelle, const QString& ziel,
               bool immer = true, const QDateTime& datum = {}, bool unterordner = true) {
        // A default datum is bound as an invalid QDateTime.
        sql(QStringLiteral("INSERT INTO updDateien VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {paketId, dateiId, quelle, ziel, datum, unterordner, immer});
    }
    // Signs the information file as the firm's command does.
    void signieren() {
        // Only rows inserted before this call are covered, because the whole file is read now; any
        // later sql() call changes the bytes after they were signed.
        QFile f(info());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        dir.schreiben(QStringLiteral("web/KIVOOnlineUpdate.mdb.sig"),
                      UpdateSignieren(f.readAll(), schluessel.Geheim));
    }
    QByteArray signatur() const {
        QFile f(info() + QStringLiteral(".sig"));
        // Before signieren has run there is no .sig file, and the result is an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

/*
 * Reads the firm's update information file. UpdateInfoOeffnen checks the downloaded bytes against
 * the signature, writes exactly those bytes to a fresh copy in the working folder and opens that
 * copy; only then are the readers run on it. UpdateBetaMandant decides which kind of version a
 * business may get, UpdateVersionWaehlen picks one from UpdateVersionenLesen, UpdatePaketeLesen
 * loads its packages with their files, and UpdateFrage words the question for the user.
 */
#include "UpdateInfo.h"

#include "Arbeitsordner.h"
#include "Datenbank.h"
#include "Updatesignatur.h"

#include <QFile>
#include <QUuid>

std::vector<tUpdateVersion> UpdateVersionenLesen(Datenbank& info) {
    std::vector<tUpdateVersion> versionen;
    Abfrage q(info, QStringLiteral("SELECT VersionsID, MinVersionsID, BetaVersion, "
                                   "Versionsnummer, Beschreibung FROM updVersion"));
    while (q.naechste())
        versionen.push_back({q.ganzzahl(0), q.ganzzahl(1), q.wahr(2), q.text(3), q.text(4)});
    return versionen;
}

// Any matching row counts, and spaces around either value are ignored, so " 123" matches "123".
bool UpdateBetaMandant(Datenbank& info, const QString& mnr) {
    return info
        .ganzzahlWert(QStringLiteral("SELECT 1 FROM updBetaMandanten WHERE trim(MNr)=trim(?)"),
                      {mnr})
        .has_value();
}

std::vector<tUpdatePaket> UpdatePaketeLesen(Datenbank& info, qint64 versionsId) {
    std::vector<tUpdatePaket> pakete;
    {
        // The block ends this query's lifetime before the per-package queries start; packages and
        // files both keep ID order.
        Abfrage q(info,
                  QStringLiteral("SELECT PaketID, UpdatePaketName, Sha256 FROM updPakete "
                                 "WHERE VersionsID=? ORDER BY PaketID"),
                  {versionsId});
        while (q.naechste())
            pakete.push_back({q.ganzzahl(0), q.text(1), q.text(2).trimmed().toLower()});
    }
    for (tUpdatePaket& p : pakete) {
        Abfrage q(info,
                  QStringLiteral("SELECT DateiID, Quelle, Ziel, DateiDatum, "
                                 "MitUnterVerzeichnissen, ImmerAktualisieren FROM updDateien "
                                 "WHERE PaketID=? ORDER BY DateiID"),
                  {p.PaketID});
        while (q.naechste())
            p.Dateien.push_back({q.ganzzahl(0), q.text(1), q.text(2), q.zeitpunkt(3),
                                 q.wahr(4, true), q.wahr(5, true)});
    }
    return pakete;
}

std::optional<tUpdateVersion> UpdateVersionWaehlen(const std::vector<tUpdateVersion>& versionen,
                                                   qint64 build, bool beta) {
    std::optional<tUpdateVersion> beste;
    // Keeps the highest VersionsID that is newer than build, needs at most build and has the
    // wanted beta flag. With build 100 and beta false, of 110 (min 90), 120 (min 105) and 115 (min
    // 100, beta) only 110 qualifies. On equal IDs the first one listed stays.
    for (const tUpdateVersion& v : versionen)
        if (v.VersionsID > build && v.MinVersionsID <= build && v.BetaVersion == beta &&
            (!beste || v.VersionsID > beste->VersionsID))
            beste = v;
    return beste;
}

QString UpdateFrage(const tUpdateVersion& v, bool beta) {
    QString text = QStringLiteral("Möchten Sie die neue Programmversion \"%1\" herunterladen?")
                       .arg(v.Versionsnummer);
    if (beta)
        text += QStringLiteral("\r(Bitte beachten Sie, dass es sich hierbei um eine Beta-Version "
                               "handelt!)");
    if (!v.Beschreibung.isEmpty())
        text += QStringLiteral("\r\rBeschreibung:\r") + v.Beschreibung;
    return text;
}

QString UpdateInfoOeffnen(const QString& datei, const QByteArray& signatur,
                          const QString& schluessel, Datenbank& info) {
    // Without a key the file is not even opened.
    if (schluessel.trimmed().isEmpty())
        return QStringLiteral("Für Programmupdates ist kein Schlüssel der Kanzlei eingerichtet "
                              "(updateSchluessel in Kanzlei.ini). Es wird nichts installiert.");
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Die Update-Informationen konnten nicht gelesen werden.");
    const QByteArray inhalt = f.readAll();
    // The signature is checked over the bytes read once into inhalt, and exactly these bytes are
    // written to the copy, so what gets opened is what was checked.
    if (!UpdateSignaturGueltig(inhalt, signatur, schluessel))
        return QStringLiteral("Die Update-Informationen tragen keine gültige Signatur der "
                              "Kanzlei. Es wird nichts installiert.");
    const QString ordner = Arbeitsordner();
    // A random UUID in the name together with NewOnly means the copy is newly created; if a file
    // of that name already exists, open fails.
    const QString kopie = ordner + QStringLiteral("/update-") +
                          QUuid::createUuid().toString(QUuid::WithoutBraces) +
                          QStringLiteral(".mdb");
    QFile k(kopie);
    if (ordner.isEmpty() || !k.open(QIODevice::NewOnly | QIODevice::WriteOnly) ||
        k.write(inhalt) != inhalt.size() || !k.flush())
        return QStringLiteral("Die Update-Informationen konnten nicht gespeichert werden.");
    k.close();
    try {
        info.oeffnen(kopie, false);
        // A file lacking any of the four tables counts as invalid; that throw reaches the same
        // catch as an opening error, which closes info so the caller gets no half-open database.
        for (const char* t : {"updVersion", "updBetaMandanten", "updPakete", "updDateien"})
            if (!info.tabelleVorhanden(QLatin1String(t)))
                throw DatenbankFehler(QString());
    } catch (const DatenbankFehler&) {
        info.schliessen();
        return QStringLiteral("Die Update-Informationen sind keine gültige Update-Datei.");
    }
    return {};
}

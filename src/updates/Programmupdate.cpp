/*
 * Fetches, checks and installs a program update in two stages that share one tUpdateAuftrag.
 * UpdateAngebotHolen downloads the information file and its .sig into the data folder's "update"
 * subfolder, opens the file only after the signature check and picks a version with its packages.
 * UpdateInstallieren checks the program folder and every package before any download, fetches only
 * the packages holding a file that is not current, compares each download's SHA-256 and hands the
 * set to one installation. UpdateStarten runs both stages with the user's confirmation between
 * them.
 */
#include "Programmupdate.h"

#include "Dateien.h"
#include "Datenbank.h"
#include "Rueckfragen.h"
#include "Updateinstallation.h"
#include "Updatepfade.h"
#include "Updatepruefung.h"
#include "Updatesignatur.h"

#include <QDir>
#include <QFile>
#include <QTime>
#include <QUrl>

namespace {

const QString InfoName = QStringLiteral("KIVOOnlineUpdate.mdb");

QString downloadOrdner(const tUpdateAuftrag& a) {
    return MitTrenner(a.Datenverzeichnis) + QStringLiteral("update");
}

// Resolves the package name as a relative URL against the information file's address, so it
// replaces the last path segment: for an address ending in /upd/info.mdb and the name p1.zip the
// result ends in /upd/p1.zip.
QString nebenAdresse(const QString& adresse, const QString& name) {
    return QUrl(adresse).resolved(QUrl(name)).toString();
}

// A missing or unreadable file gives an empty array rather than an error; the caller passes it on
// as the signature.
QByteArray lesen(const QString& datei) {
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString DownloadFehler =
    QStringLiteral("Es ist ein Fehler beim Download des Programmupdates aufgetreten!\r"
                   "Möglicherweise steht im Moment keine Internetverbindung zur Verfügung.");

// Names and targets of every package, checked before anything is downloaded.
QString paketePruefen(const std::vector<tUpdatePaket>& pakete, const QString& prog) {
    // Returns the first problem found, in package order, as text for the user; empty means every
    // package passed. A checksum counts as given only with 64 characters, the length of a hex
    // SHA-256, after UpdatePaketeLesen trimmed and lowercased it.
    for (const tUpdatePaket& p : pakete) {
        if (!UpdatePaketnameZulaessig(p.UpdatePaketName))
            return QStringLiteral("Der Paketname \"%1\" ist unzulässig.").arg(p.UpdatePaketName);
        if (p.Sha256.size() != 64)
            return QStringLiteral("Für das Paket \"%1\" ist keine Prüfsumme angegeben.")
                .arg(p.UpdatePaketName);
        // Every row is checked with the same target and source rules the installation applies, so
        // one bad row stops the update before anything is downloaded.
        for (const tUpdateDatei& d : p.Dateien)
            if (!UpdateZielordner(d.Ziel, prog) || !UpdateQuelleZulaessig(d.Quelle))
                return QStringLiteral("Das Paket \"%1\" nennt ein unzulässiges Ziel (\"%2\" nach "
                                      "\"%3\").")
                    .arg(p.UpdatePaketName, d.Quelle, d.Ziel);
    }
    return {};
}

// A package is needed as soon as one of its files is not current.
bool benoetigt(const tUpdatePaket& p, const QString& prog) {
    for (const tUpdateDatei& d : p.Dateien)
        if (!UpdateDateiAktuell(d, prog))
            return true;
    return false;
}

} // namespace

tUpdateAngebot UpdateAngebotHolen(const tUpdateAuftrag& a) {
    tUpdateAngebot angebot;
    if (a.Adresse.trimmed().isEmpty()) {
        angebot.Fehler = {QStringLiteral("Für Programmupdates ist keine Adresse der Kanzlei "
                                         "eingerichtet (updateUrl in Kanzlei.ini)."),
                          {}};
        return angebot;
    }
    const QString ordner = downloadOrdner(a);
    const QString datei = ordner + u'/' + InfoName;
    QString grund;
    // Each step runs only while grund is still empty; the signature comes from the address with
    // ".sig" appended and is stored beside the file.
    if (!VerzeichnisErstellen(ordner))
        grund = QStringLiteral("Der Ordner \"%1\" konnte nicht angelegt werden.")
                    .arg(QDir::toNativeSeparators(ordner));
    if (grund.isEmpty())
        grund = a.Laden(a.Adresse, datei, QStringLiteral("Programmupdateinfo..."));
    if (grund.isEmpty())
        grund = a.Laden(a.Adresse + QStringLiteral(".sig"), datei + QStringLiteral(".sig"),
                        QStringLiteral("Programmupdateinfo..."));
    if (!grund.isEmpty()) {
        angebot.Fehler = {DownloadFehler, grund};
        return angebot;
    }
    // The check is recorded once both downloads succeeded, before the signature is verified, so a
    // file rejected afterwards still counts as a check.
    if (a.Bereich)
        UpdatepruefungVermerken(*a.Bereich);
    Datenbank info;
    grund = UpdateInfoOeffnen(datei, lesen(datei + QStringLiteral(".sig")), a.Schluessel, info);
    if (!grund.isEmpty()) {
        angebot.Fehler = {grund, {}};
        return angebot;
    }
    try {
        // Beta needs a non-empty MNr listed in updBetaMandanten; packages are read only when a
        // version was chosen.
        angebot.Beta = !a.MNr.isEmpty() && UpdateBetaMandant(info, a.MNr);
        angebot.Version = UpdateVersionWaehlen(UpdateVersionenLesen(info), a.Build, angebot.Beta);
        if (angebot.Version)
            angebot.Pakete = UpdatePaketeLesen(info, angebot.Version->VersionsID);
    } catch (const DatenbankFehler& e) {
        // A database error resets the whole offer, so no half-read version or package list goes
        // out with the error.
        angebot = {};
        angebot.Fehler = {QStringLiteral("Die Update-Informationen sind keine gültige "
                                         "Update-Datei."),
                          e.details()};
    }
    return angebot;
}

tUpdateFehler UpdateInstallieren(const tUpdateAuftrag& a, const tUpdateAngebot& angebot) {
    const QString nichtErfolgreich = QStringLiteral("Programmupdate war nicht erfolgreich!");
    const QString version = angebot.Version ? angebot.Version->Versionsnummer : QString();
    if (QString grund = ProgrammverzeichnisPruefen(a.Programmverzeichnis, version);
        !grund.isEmpty())
        return {grund, {}};
    if (QString grund = paketePruefen(angebot.Pakete, a.Programmverzeichnis); !grund.isEmpty())
        return {nichtErfolgreich, grund + QStringLiteral(" Es wird nichts installiert.")};
    std::vector<tGeladenesPaket> geladen;
    for (const tUpdatePaket& p : angebot.Pakete) {
        if (!benoetigt(p, a.Programmverzeichnis))
            continue;
        // The local file takes the package name, which paketePruefen has limited to letters,
        // digits, '.', '_' and '-', so it stays inside the download folder.
        const QString datei = downloadOrdner(a) + u'/' + p.UpdatePaketName;
        QString grund =
            a.Laden(nebenAdresse(a.Adresse, p.UpdatePaketName), datei,
                    QStringLiteral("Paket \"%1\" wird heruntergeladen").arg(p.UpdatePaketName));
        // A download whose checksum differs is deleted at once; the first failing package ends the
        // loop, and packages already downloaded are not installed.
        if (grund.isEmpty() && Sha256Datei(datei) != p.Sha256) {
            QFile::remove(datei);
            grund = QStringLiteral("Das Paket \"%1\" ist beschädigt oder verändert worden (die "
                                   "Prüfsumme stimmt nicht). Es wird nichts installiert.")
                        .arg(p.UpdatePaketName);
        }
        if (!grund.isEmpty())
            return {QStringLiteral("Download war nicht erfolgreich!"), grund};
        geladen.push_back({p, datei});
    }
    // Installation starts only after every needed package was downloaded and matched; when none is
    // needed, geladen is empty and is still passed on.
    if (QString grund = UpdatePaketeInstallieren(geladen, a.Programmverzeichnis); !grund.isEmpty())
        return {nichtErfolgreich, grund};
    return {};
}

UpdateAusgang UpdateStarten(const tUpdateAuftrag& a) {
    const tUpdateAngebot angebot = UpdateAngebotHolen(a);
    if (!angebot.Fehler.ok()) {
        Benutzer().fehlerMitDetails(angebot.Fehler.Meldung, angebot.Fehler.Grund);
        return UpdateAusgang::Fehler;
    }
    if (!angebot.Version) {
        Benutzer().information(
            QStringLiteral("Es liegt keine neue Programmversion online bereit!"));
        return UpdateAusgang::KeinUpdate;
    }
    // Any answer other than Ja ends the run before any package is downloaded.
    if (Benutzer().frage(Meldungsart::Bestaetigung, UpdateFrage(*angebot.Version, angebot.Beta),
                         Knoepfe::JaNein) != Antwort::Ja)
        return UpdateAusgang::NichtGewollt;
    const tUpdateFehler f = UpdateInstallieren(a, angebot);
    if (!f.ok()) {
        Benutzer().fehlerMitDetails(f.Meldung, f.Grund);
        return UpdateAusgang::Fehler;
    }
    Benutzer().information(
        QStringLiteral("Programmupdate erfolgreich durchgeführt.\r\rKlicken Sie auf OK, um "
                       "KIVO-Online zu beenden.\rStarten Sie KIVO-Online dann neu, um mit der "
                       "neuen Programmversion zu arbeiten!"));
    return UpdateAusgang::Installiert;
}

QString UpdateRestdauer(qint64 vergangenMs, qint64 geladen, qint64 gesamt) {
    // Zero or negative counts give an empty text, which also keeps the division below from
    // dividing by zero.
    if (geladen <= 0 || gesamt <= 0 || vergangenMs < 0)
        return {};
    const qint64 rest = std::max<qint64>(0, gesamt - geladen);
    // The elapsed time is scaled by rest/geladen: 30000 ms for 2 MB of 8 MB gives a rest of 6 MB
    // and 90000 ms, shown as "00:01:30".
    const qint64 ms = qint64(double(vergangenMs) * double(rest) / double(geladen));
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

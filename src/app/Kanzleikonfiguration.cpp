/*
 * Reads and writes the firm configuration as the group "Kanzlei" of Kanzlei.ini in the data
 * directory. Both passwords pass through the installation's secret functions, so the struct holds
 * clear text and the file holds the encrypted form. Reading trims every text and falls back to the
 * struct's defaults for a missing file or key. Writing builds the whole file under a ".neu" name
 * and forces it to disk, then lets DateiErsetzen put it in place of the old one. It reports the
 * phases "Geschrieben" and "Umbenannt" to a step observer when one is registered.
 */
#include "Kanzleikonfiguration.h"

#include "Dateien.h"
#include "Dateischritt.h"
#include "Geheimnis.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

QString dateiname(const QString& datenverzeichnis) {
    return QDir(datenverzeichnis).filePath(QStringLiteral("Kanzlei.ini"));
}

} // namespace

tKanzleikonfiguration KanzleikonfigurationLesen(const QString& d) {
    tKanzleikonfiguration k;
    // Without the file, QSettings is never opened, so the result is exactly the defaults of
    // tKanzleikonfiguration.
    if (!QFile::exists(dateiname(d)))
        return k;
    QSettings ini(dateiname(d), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Kanzlei"));
    // A missing key gives the passed default, normally empty, which the rest of the program reads
    // as "not configured".
    const auto text = [&ini](const char* schluessel, const QString& standard = {}) {
        return ini.value(QLatin1String(schluessel), standard).toString().trimmed();
    };
    k.ftp = text("ftp");
    k.ftpBenutzer = text("ftpBenutzer");
    k.ftpPasswort = GeheimnisEntschluesseln(d, text("ftpPasswort"));
    k.smtp = text("smtp");
    k.smtpTls = ini.value(QStringLiteral("smtpTls"), false).toBool();
    k.smtpBenutzer = text("smtpBenutzer");
    k.smtpPasswort = GeheimnisEntschluesseln(d, text("smtpPasswort"));
    k.absender = text("absender");
    k.empfaenger = text("empfaenger");
    k.updateUrl = text("updateUrl");
    k.updateSchluessel = text("updateSchluessel");
    // abrufordner is the one text with a non-empty default, so an absent key keeps "/daten/"
    // instead of becoming empty.
    k.abrufordner = text("abrufordner", k.abrufordner);
    k.zertifikate = text("zertifikate");
    return k;
}

QString KanzleikonfigurationSchreiben(const QString& d, const tKanzleikonfiguration& k) {
    const QString ziel = dateiname(d);
    const QString neu = ziel + QStringLiteral(".neu");
    // A leftover ".neu" from an earlier failed attempt is removed first; otherwise QSettings would
    // read it back and its old keys would mix into the new file.
    QFile::remove(neu);
    {
        QSettings ini(neu, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Kanzlei"));
        ini.setValue(QStringLiteral("ftp"), k.ftp);
        ini.setValue(QStringLiteral("ftpBenutzer"), k.ftpBenutzer);
        ini.setValue(QStringLiteral("ftpPasswort"), GeheimnisVerschluesseln(d, k.ftpPasswort));
        ini.setValue(QStringLiteral("smtp"), k.smtp);
        ini.setValue(QStringLiteral("smtpTls"), k.smtpTls);
        ini.setValue(QStringLiteral("smtpBenutzer"), k.smtpBenutzer);
        ini.setValue(QStringLiteral("smtpPasswort"), GeheimnisVerschluesseln(d, k.smtpPasswort));
        ini.setValue(QStringLiteral("absender"), k.absender);
        ini.setValue(QStringLiteral("empfaenger"), k.empfaenger);
        ini.setValue(QStringLiteral("updateUrl"), k.updateUrl);
        ini.setValue(QStringLiteral("updateSchluessel"), k.updateSchluessel);
        ini.setValue(QStringLiteral("abrufordner"), k.abrufordner);
        ini.setValue(QStringLiteral("zertifikate"), k.zertifikate);
        ini.endGroup();
        // sync writes the file now, so the status below reflects the real write. The enclosing
        // block then ends the QSettings before the file is synced to disk and renamed.
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            QFile::remove(neu);
            return QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.")
                .arg(QDir::toNativeSeparators(neu));
        }
    }
    // The content must be on the disk before the rename; otherwise a crash right after it could
    // leave the configuration's name on an incomplete file.
    if (!DateiSynchronisieren(neu)) {
        QFile::remove(neu);
        return QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.")
            .arg(QDir::toNativeSeparators(neu));
    }
    // The old file stays whole until the new one, complete on the disk, takes its name.
    if (const SchrittPhase::Funktion& phase = SchrittPhase::aktuell())
        phase(QStringLiteral("Geschrieben"));
    const QString fehler = DateiErsetzen(neu, ziel);
    if (!fehler.isEmpty()) {
        QFile::remove(neu);
        return fehler;
    }
    // Syncing the directory makes the rename itself durable. Its result is not checked, so success
    // is still reported if it fails.
    VerzeichnisSynchronisieren(d);
    if (const SchrittPhase::Funktion& phase = SchrittPhase::aktuell())
        phase(QStringLiteral("Umbenannt"));
    return {};
}

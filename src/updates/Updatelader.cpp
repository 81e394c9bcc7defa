/*
 * Builds the tUpdateAuftrag the update runs with: the firm's address and key from the data
 * directory's configuration, the program's own folder and build, and a network downloader. The
 * session variant adds the logged-in business and its Bereich connection.
 */
#include "Updatelader.h"

#include "DataModule.h"
#include "Kanzleikonfiguration.h"
#include "Netz.h"
#include "Optionen.h"
#include "Sitzung.h"
#include "Version.h"

#include <QCoreApplication>

tUpdateLader UpdateLaderNetz(const tKanzleikonfiguration& k, const TFTPUebertragung& optionen) {
    tHttpAnfrage vorlage;
    vorlage.zertifikate = k.zertifikate;
    // Any proxy mode other than 3 copies the options' proxy into the template; with 3, no proxy is
    // set.
    if (optionen.ProxyModus != 3)
        vorlage.proxy = {optionen.ProxyHost, optionen.ProxyPort, optionen.ProxyUser,
                         optionen.ProxyPasswort};
    // The lambda holds its own copy of the template, so it does not depend on the options after
    // this returns; each call sets only the URL.
    return [vorlage](const QString& adresse, const QString& datei, const QString& text) {
        tHttpAnfrage a = vorlage;
        a.url = adresse;
        const tNetzErgebnis e = HttpHerunterladen(a, datei, {text});
        if (e.ok)
            return QString();
        // The details are appended in parentheses only when there are any.
        return e.details.isEmpty() ? e.fehler : e.fehler + QStringLiteral(" (") + e.details + u')';
    };
}

tUpdateAuftrag UpdateAuftragInstallation(const QString& datenverzeichnis,
                                         const TFTPUebertragung& optionen) {
    const tKanzleikonfiguration k = KanzleikonfigurationLesen(datenverzeichnis);
    return {.Datenverzeichnis = datenverzeichnis,
            .Programmverzeichnis = QCoreApplication::applicationDirPath(),
            .Adresse = k.updateUrl.trimmed(),
            .Schluessel = k.updateSchluessel.trimmed(),
            .Build = KIVO_VERSION_BUILD,
            .Laden = UpdateLaderNetz(k, optionen)};
}

tUpdateAuftrag UpdateAuftragSitzung(TDataModule1& dm) {
    const tSitzung& s = Sitzung();
    tUpdateAuftrag a = UpdateAuftragInstallation(s.Datenverzeichnis, s.Optionen.FTPUebertragung);
    a.MNr = s.MNr;
    // The order points into dm, so it must not be used after the data module is gone.
    a.Bereich = &dm.ADOConnection_Bereich;
    return a;
}

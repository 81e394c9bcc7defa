// kivo-admin update-schluessel and update-signieren: the firm's side of the program update, which
// signs the update information file it publishes; kivo-admin update: the installation's side.

#include "Befehlsregister.h"
#include "Einrichtungsfehler.h"
#include "Optionen.h"
#include "Programmupdate.h"
#include "Rueckfragen.h"
#include "Updatelader.h"
#include "Updatesignatur.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <iostream>

namespace {

void schreiben(const QString& datei, const QByteArray& inhalt, QFileDevice::Permissions rechte) {
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(rechte) || f.write(inhalt) < 0 ||
        !f.commit())
        throw Einrichtungsfehler(
            QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(datei));
}

QByteArray lesen(const QString& datei) {
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        throw Einrichtungsfehler(
            QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.").arg(datei));
    return f.readAll();
}

} // namespace

int UpdateSchluesselBefehl(const QStringList& a) {
    // The firm's one key: a second call must not replace the key every installation trusts.
    if (QFileInfo::exists(a[0]))
        throw Einrichtungsfehler(
            QStringLiteral("Die Schlüsseldatei \"%1\" gibt es schon; sie wird nicht "
                           "überschrieben.")
                .arg(a[0]));
    const tUpdateSchluesselpaar paar = UpdateSchluesselErzeugen();
    if (paar.Geheim.isEmpty())
        throw Einrichtungsfehler(QStringLiteral("Es konnte kein Schlüssel erzeugt werden."));
    schreiben(a[0], paar.Geheim + '\n', QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTextStream(stdout) << paar.Oeffentlich << '\n';
    return 0;
}

int UpdateSignierenBefehl(const QStringList& a) {
    const QByteArray signatur = UpdateSignieren(lesen(a[0]), lesen(a[1]));
    if (signatur.isEmpty())
        throw Einrichtungsfehler(
            QStringLiteral("\"%1\" ist keine geheime Schlüsseldatei für Updates.").arg(a[1]));
    schreiben(a[0] + QStringLiteral(".sig"), signatur + '\n',
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                  QFileDevice::ReadOther);
    return 0;
}

const Befehlsanmeldung anmeldungUpdateSchluessel(
    {"update-schluessel", "SCHLUESSELDATEI",
     "Erzeugt das Schlüsselpaar, mit dem die Kanzlei ihre Update-Informationen\n"
     "signiert: der geheime Schlüssel kommt in die SCHLUESSELDATEI (nur für den\n"
     "Eigentümer lesbar), der öffentliche steht auf der Standardausgabe und gehört\n"
     "als updateSchluessel in die Kanzlei.ini der Installationen.",
     1, 1, UpdateSchluesselBefehl, 200});

const Befehlsanmeldung anmeldungUpdateSignieren(
    {"update-signieren", "INFODATEI SCHLUESSELDATEI",
     "Signiert die Update-Informationsdatei mit dem geheimen Schlüssel; die\n"
     "Signatur steht danach in INFODATEI.sig und wird mit ihr veröffentlicht.",
     2, 2, UpdateSignierenBefehl, 210});

int UpdateBefehl(const QStringList& a) {
    const bool installieren = a.size() > 1;
    if (installieren && a[1] != QLatin1String("--installieren")) {
        std::cerr << "kivo-admin: falscher Aufruf. Aufruf: kivo-admin update VERZEICHNIS "
                     "[--installieren]\n";
        return 2;
    }
    if (!QFileInfo(a[0]).isDir())
        throw Einrichtungsfehler(
            QStringLiteral("Das Datenverzeichnis \"%1\" gibt es nicht.").arg(a[0]));
    const tUpdateAuftrag auftrag = UpdateAuftragInstallation(a[0], TFTPUebertragung{});
    const tUpdateAngebot angebot = UpdateAngebotHolen(auftrag);
    if (!angebot.Fehler.ok()) {
        Benutzer().fehlerMitDetails(angebot.Fehler.Meldung, angebot.Fehler.Grund);
        return 1;
    }
    if (!angebot.Version) {
        Benutzer().information(
            QStringLiteral("Es liegt keine neue Programmversion online bereit!"));
        return 3;
    }
    if (installieren) {
        const tUpdateFehler f = UpdateInstallieren(auftrag, angebot);
        if (!f.ok()) {
            Benutzer().fehlerMitDetails(f.Meldung, f.Grund);
            return 1;
        }
    }
    QTextStream(stdout) << angebot.Version->Versionsnummer << '\n';
    return 0;
}

const Befehlsanmeldung
    anmeldungUpdate({"update", "VERZEICHNIS [--installieren]",
                     "Fragt die Update-Informationen der Kanzlei ab (updateUrl und\n"
                     "updateSchluessel der Kanzlei.ini im Datenverzeichnis) und gibt die\n"
                     "angebotene Programmversion aus; mit --installieren wird sie geprüft und in\n"
                     "das Verzeichnis dieses Programms installiert. Rückgabewert 0 mit der\n"
                     "Version, 3 wenn keine neuere Version bereitliegt, 1 bei Ablehnung oder\n"
                     "Fehler.",
                     1, 2, UpdateBefehl, 220});

// kivo-admin kanzlei and senden: the firm's servers in the installation's configuration, and
// files uploaded to them.

#include "Befehlsregister.h"
#include "Benutzerrechte.h"
#include "Datenverzeichnis.h"
#include "Einrichtungsfehler.h"
#include "Kanzleikonfiguration.h"
#include "Onlineversand.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Stapelsitzung.h"
#include "Versandprotokoll.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QUrl>

namespace {

// Splits "schema://benutzer:passwort@host:port/pfad" into the address without account and the
// account, which is stored apart (the password encrypted).
void adresseZerlegen(const QString& text, const QStringList& schemata, QString& adresse,
                     QString& benutzer, QString& passwort) {
    QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !schemata.contains(url.scheme().toLower()))
        throw Einrichtungsfehler(QStringLiteral("\"%1\" ist keine gültige Adresse (%2://...).")
                                     .arg(text, schemata.join(QStringLiteral("://... oder "))));
    benutzer = url.userName(QUrl::FullyDecoded);
    passwort = url.password(QUrl::FullyDecoded);
    url.setUserInfo({});
    adresse = url.toString();
}

QString gesetzt(const QString& wert) {
    return wert.isEmpty() ? QStringLiteral("(nicht eingerichtet)") : wert;
}

} // namespace

int KanzleiBefehl(const QStringList& a) {
    const QString d = a[0];
    if (const QString fehler = DatenverzeichnisPruefen(d); !fehler.isEmpty())
        throw Einrichtungsfehler(fehler);
    tKanzleikonfiguration k = KanzleikonfigurationLesen(d);
    for (qsizetype i = 1; i < a.size(); ++i) {
        const QString& schalter = a[i];
        if (schalter == u"--starttls") {
            k.smtpTls = true;
            continue;
        }
        if (i + 1 >= a.size())
            throw Einrichtungsfehler(QStringLiteral("Zu \"%1\" fehlt der Wert.").arg(schalter));
        const QString wert = a[++i].trimmed();
        if (schalter == u"--ftp")
            adresseZerlegen(wert, {QStringLiteral("ftp"), QStringLiteral("ftps")}, k.ftp,
                            k.ftpBenutzer, k.ftpPasswort);
        else if (schalter == u"--smtp")
            adresseZerlegen(wert, {QStringLiteral("smtp"), QStringLiteral("smtps")}, k.smtp,
                            k.smtpBenutzer, k.smtpPasswort);
        else if (schalter == u"--absender")
            k.absender = wert;
        else if (schalter == u"--empfaenger")
            k.empfaenger = wert;
        else if (schalter == u"--update")
            k.updateUrl = wert;
        else if (schalter == u"--schluessel")
            k.updateSchluessel = wert;
        else if (schalter == u"--abrufordner")
            k.abrufordner = wert;
        else if (schalter == u"--zertifikate")
            k.zertifikate = wert;
        else
            throw Einrichtungsfehler(QStringLiteral("Unbekannte Angabe \"%1\".").arg(schalter));
    }
    if (const QString fehler = KanzleikonfigurationSchreiben(d, k); !fehler.isEmpty())
        throw Einrichtungsfehler(fehler);
    QTextStream aus(stdout);
    aus << "FTP-Server: " << gesetzt(k.ftp) << (k.ftpBenutzer.isEmpty() ? "" : " als ")
        << k.ftpBenutzer << '\n'
        << "Mailserver: " << gesetzt(k.smtp) << (k.smtpTls ? " mit STARTTLS" : "")
        << (k.smtpBenutzer.isEmpty() ? "" : " als ") << k.smtpBenutzer << '\n'
        << "Absender: " << gesetzt(k.absender) << '\n'
        << "Empfänger: " << gesetzt(k.empfaenger) << '\n';
    return 0;
}

const Befehlsanmeldung anmeldungKanzleiBefehl(
    {"kanzlei",
     "VERZEICHNIS [--ftp URL] [--smtp URL] [--starttls] [--absender ADRESSE]\n"
     "    [--empfaenger ADRESSE] [--update URL] [--schluessel SCHLUESSEL]\n"
     "    [--abrufordner ORDNER] [--zertifikate PEM-DATEI]",
     "Trägt die Server der Kanzlei in die Konfiguration der Installation\n"
     "(Kanzlei.ini) ein; nicht genannte Angaben bleiben. URL wie\n"
     "ftp://benutzer:passwort@host:port/ (ftps:// für TLS) oder\n"
     "smtp://benutzer:passwort@host:port (--starttls verlangt STARTTLS);\n"
     "Benutzer und Passwort werden getrennt, das Passwort verschlüsselt\n"
     "gespeichert.",
     1, 19, KanzleiBefehl, 160});

int SendenBefehl(const QStringList& a) {
    Stapelsitzung sitzung(a[0], a[1], a[2], a[3]);
    if (!sitzung.angemeldet() || !sitzung.darfSchreiben({Rechte::Monatstransfer}))
        return 1;
    int status = 0;
    for (const QString& angabe : a.mid(4)) {
        const QString datei = QFileInfo(angabe).absoluteFilePath();
        const QString endung = QFileInfo(datei).suffix().toLower();
        const QString versandart = endung == u"mdaten" ? VersandartMonatsdatei
                                   : endung == u"dasi" ? VersandartSicherung
                                                       : VersandartDatei;
        tNetzErgebnis e;
        if (!QFileInfo(datei).isFile())
            e.fehler = QStringLiteral("Die Datei \"%1\" konnte nicht gefunden werden!")
                           .arg(QDir::toNativeSeparators(datei));
        else
            e = InBetriebsordnerHochladen(sitzung.dm, datei);
        VersandProtokollieren(sitzung.dm, e.ok, versandart, QStringLiteral("*"), true, datei);
        if (!e) {
            Benutzer().fehlerMitDetails(
                QStringLiteral("Es ist ein Fehler beim Übertragen der Datei \"%1\" "
                               "aufgetreten!\r\r%2")
                    .arg(QDir::toNativeSeparators(datei), e.fehler),
                e.details);
            status = 1;
            continue;
        }
        QTextStream(stdout) << "Übertragen: " << QDir::toNativeSeparators(datei) << " -> "
                            << BetriebsOrdner(Sitzung().MNr) << '/' << QFileInfo(datei).fileName()
                            << '\n';
    }
    return status;
}

const Befehlsanmeldung anmeldungSendenBefehl(
    {"senden", "VERZEICHNIS BEREICH MNR BENUTZER DATEI...",
     "Überträgt die Dateien in den Ordner des Betriebs auf dem FTP-Server der\n"
     "Kanzlei (siehe \"kanzlei\") und trägt jede Übertragung ins\n"
     "Versandprotokoll ein. Braucht das Recht \"Monatstransfer\".",
     5, 1000, SendenBefehl, 170});

/*
 * Uploads the closed month's data file and backup files over FTP into the business's folder on the
 * firm's server, and reports each result both to the user and to the transmission log.
 * MonatsdateiUebertragen runs the chain: permission and input checks, rebuilding the file through
 * Datenexportieren, the upload through InBetriebsordnerHochladen, marking the Abschluss row, then
 * the clerk notice through benachrichtigen. The notice goes one of three ways. In the online
 * installation it goes through the installed BenachrichtigungsHaken dialog, or by a direct mail
 * when no dialog is installed. Otherwise it goes through a mailto link opened in the system's mail
 * program after the user agrees. Session data such as MNr, the clerk's address and the options is
 * read from Sitzung() at each call.
 */
#include "Onlineversand.h"

#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Dateien.h"
#include "Dateiversand.h"
#include "Kanzleikonfiguration.h"
#include "Kanzleitransport.h"
#include "Kanzleizugang.h"
#include "Monatsabschluss.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Uhr.h"
#include "Versandprotokoll.h"

#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Shown when the clerk's address is blank. The transfer then stops before any file is built, since
// the notice after the upload would have nowhere to go.
const QString KeinSachbearbeiter = QStringLiteral(
    "Nach der Übertragung der Monatsdaten wird eine E-Mail an Ihren Kelmbrand-Sachbearbeiter "
    "versendet. Es wurde jedoch keine E-Mail-Adresse hinterlegt. Bitte tragen Sie diese unter "
    "\"Stammdaten | Kelmbranddaten\" nach und starten die Übertragung der Monatsdaten erneut.");
const QString VerbindungsFehler =
    QStringLiteral("Es ist ein Fehler beim Verbinden zum ftp-Server aufgetreten!");
// Frames the notice text above and below, both in the mailed text and in the mailto body.
const QString Sternzeile = QStringLiteral("***************************************");

// The program's message first, the reason below it: the user sees why and can try again.
void fehlerZeigen(const QString& meldung, const tNetzErgebnis& e) {
    // Two carriage returns set the reason apart as a paragraph of its own; e.details is passed on
    // as the details of the message.
    Benutzer().fehlerMitDetails(meldung + QStringLiteral("\r\r") + e.fehler, e.details);
}

// Sends the notice directly, with the firm's sender and mail transport from the configuration in
// the data folder, read anew on each call. The attempt is logged before the result is shown, with
// no password flag and no file name. The address is never empty on this path, so the status is
// "OK" or "Fehler".
void benachrichtigungSenden(TDataModule1& dm, const QString& eMail, const QDate& monat) {
    const tKanzleikonfiguration k = KanzleikonfigurationLesen(dm.datenverzeichnis());
    const tSendeErgebnis e = MailSenden(
        {k.absender, eMail, BenachrichtigungBetreff(monat), BenachrichtigungText().join(u'\n'), {}},
        KanzleiMailTransport(dm.datenverzeichnis()));
    VersandProtokollieren(dm, e.ok, VersandartBenachrichtigung, eMail, false, QString());
    if (e.ok)
        Benutzer().information(
            QStringLiteral("Die Benachrichtigung wurde an die E-Mail-Adresse \"%1\" gesendet!")
                .arg(eMail));
    else
        Benutzer().fehlerMitDetails(
            QStringLiteral("Es ist ein Fehler beim Versenden der E-Mail aufgetreten!\r\r") +
                e.Fehler,
            e.Details);
}

void benachrichtigen(TDataModule1& dm, const QString& eMail, const QDate& monat) {
    // In the online installation nobody is asked. The registered dialog, when a window installed
    // one, shows and sends the notice; batch runs without one send it at once. The dialog's
    // boolean result is not used.
    if (Sitzung().Optionen.Online) {
        if (const BenachrichtigungsHaken::Funktion& dialog = BenachrichtigungsHaken::aktuell())
            dialog(VersandartBenachrichtigung, eMail, monat.year(), monat.month());
        else
            benachrichtigungSenden(dm, eMail, monat);
        return;
    }
    // Elsewhere the user decides. Ja opens the system's mail program with subject and body filled
    // in; this program neither sends nor logs anything on this path.
    if (Benutzer().frage(Meldungsart::Bestaetigung,
                         QStringLiteral("Möchten Sie nun eine E-Mail-Benachrichtigung an Ihren "
                                        "Kelmbrand-Sachbearbeiter schicken?"),
                         Knoepfe::JaNein) == Antwort::Ja)
        MitSystemOeffnen(BenachrichtigungMailto(eMail, monat));
}

} // namespace

// Trimmed so stray blanks around the number do not end up in the path: " 4711 " gives "/ftp/4711".
QString BetriebsOrdner(const QString& mnr) {
    return QStringLiteral("/ftp/") + mnr.trimmed();
}

tNetzErgebnis InBetriebsordnerHochladen(TDataModule1& dm, const QString& datei,
                                        const tFortschritt& fortschritt) {
    // The business number comes from the session, not from the caller, so the file lands in the
    // logged-in business's folder. The account is built from the configuration read now and from
    // the FTPUebertragung option.
    const tSitzung& s = Sitzung();
    return FtpHochladen(KanzleiFtpZugang(KanzleikonfigurationLesen(dm.datenverzeichnis()),
                                         s.Optionen.FTPUebertragung),
                        BetriebsOrdner(s.MNr), datei, {}, fortschritt);
}

bool MonatsdateiUebertragen(TDataModule1& dm, const QDate& monat) {
    const tSitzung& s = Sitzung();
    Rueckfragen& b = Benutzer();
    // All three checks run before anything is built or sent, so a refusal leaves neither a file
    // nor a log entry.
    if (s.NurLesen) {
        b.fehler(KeineBerechtigung);
        return false;
    }
    if (!monat.isValid()) {
        b.fehler(QStringLiteral("Wählen Sie bitte einen Monat zum Exportieren aus!"));
        return false;
    }
    const QString eMail = s.Firma.VBSachbearbeiterEMail.trimmed();
    if (eMail.isEmpty()) {
        b.fehler(KeinSachbearbeiter);
        return false;
    }
    // Three steps of progress: preparing, connecting, then the transfer itself, which reports
    // through the progress handed to the upload.
    b.fortschritt(0, 3, QStringLiteral("Monatsdaten werden vorbereitet..."));
    // A file that could not be rebuilt is not sent: it may be missing or from before.
    const QString erstellt = Datenexportieren(dm, monat);
    if (erstellt.isEmpty()) {
        b.fortschritt(0, 0, {});
        return false;
    }
    // Made absolute so the log records the full path, whatever form Datenexportieren returned.
    const QString datei = QFileInfo(erstellt).absoluteFilePath();
    b.fortschritt(1, 3, QStringLiteral("Verbindung zum Server wird hergestellt..."));
    const tNetzErgebnis e =
        InBetriebsordnerHochladen(dm, datei, {QStringLiteral("Monatsdaten werden übertragen...")});
    // The progress is cleared before any message, for success and failure alike.
    b.fortschritt(0, 0, {});
    if (!e) {
        // The address "*" keeps the status at "Fehler"; an empty address would be logged as
        // "Abbruch". The message tells a failed connection apart from a failure after connecting.
        VersandProtokollieren(dm, false, VersandartMonatsdatei, QStringLiteral("*"), true, datei);
        fehlerZeigen(e.verbunden ? QStringLiteral("Es ist ein Fehler beim Übertragen der "
                                                  "Monatsdatei aufgetreten!")
                                 : VerbindungsFehler,
                     e);
        return false;
    }
    // Only now, with the file complete on the server, does the month count as transferred.
    dm.ADOConnection_Daten.ausfuehren(
        QStringLiteral("UPDATE Abschluss SET Uebertragen=?, UebertragenAm=? WHERE Monat=? AND "
                       "Jahr=?"),
        {true, Jetzt(), monat.month(), monat.year()});
    // The success row is written only after the Abschluss row of the month and year has been
    // updated.
    VersandProtokollieren(dm, true, VersandartMonatsdatei, QStringLiteral("*"), true, datei);
    b.information(QStringLiteral("Die Monatsdatei wurde erfolgreich übertragen!"));
    // The notice follows only a successful upload, and its own outcome does not change the true
    // returned.
    benachrichtigen(dm, eMail, monat);
    return true;
}

// The || short-circuits, so the question is never shown in the online installation.
void NachAbschlussUebertragen(TDataModule1& dm, const QDate& monat) {
    if (Sitzung().Optionen.Online ||
        Benutzer().frage(Meldungsart::Bestaetigung,
                         QStringLiteral("Möchten Sie die Monatsdatei jetzt online übertragen?"),
                         Knoepfe::JaNein) == Antwort::Ja)
        MonatsdateiUebertragen(dm, monat);
}

// The path is made absolute first, so the check, the upload and the log all use the same form.
bool SicherungUebertragen(TDataModule1& dm, const QString& angabe) {
    const QString datei = QFileInfo(angabe).absoluteFilePath();
    Rueckfragen& b = Benutzer();
    if (Sitzung().NurLesen) {
        b.fehler(KeineBerechtigung);
        return false;
    }
    b.fortschritt(0, 3, QStringLiteral("Daten werden vorbereitet..."));
    // Checked after the progress has appeared, so the progress is cleared before the error. A
    // missing path or a folder fails here without contacting the server.
    if (!QFileInfo(datei).isFile()) {
        b.fortschritt(0, 0, {});
        b.fehler(QStringLiteral("Die Datei \"%1\" konnte nicht gefunden werden!").arg(datei));
        return false;
    }
    b.fortschritt(1, 3, QStringLiteral("Verbindung zum Server wird hergestellt..."));
    const tNetzErgebnis e =
        InBetriebsordnerHochladen(dm, datei, {QStringLiteral("Datensicherung wird übertragen...")});
    b.fortschritt(0, 0, {});
    // Unlike the monthly file, one log call serves both outcomes, with its status taken from e.ok.
    VersandProtokollieren(dm, e.ok, VersandartSicherung, QStringLiteral("*"), true, datei);
    if (!e) {
        fehlerZeigen(e.verbunden ? QStringLiteral("Es ist ein Fehler beim Übertragen der "
                                                  "Datensicherung aufgetreten!")
                                 : VerbindungsFehler,
                     e);
        return false;
    }
    b.information(QStringLiteral("Die Datensicherung wurde erfolgreich übertragen!"));
    return true;
}

QString BenachrichtigungBetreff(const QDate& monat) {
    const tSitzung& s = Sitzung();
    // The month has no leading zero. The two-argument arg fills %3 with the business number and %4
    // with the owner, and trimmed drops the trailing blank when the owner is empty. Month 3 gives
    // "Monatsdaten 3/" followed by the year, the number and the owner.
    return QStringLiteral("Monatsdaten %1/%2 %3 %4")
        .arg(monat.month())
        .arg(monat.year())
        .arg(s.MNr, s.Firma.Inhaber)
        .trimmed();
}

QStringList BenachrichtigungText() {
    // The timestamp is taken at each call, so it shows when the text was built, not when the file
    // arrived.
    return {Sternzeile,
            QStringLiteral("Die o.g. Monatsdaten wurden am %1 online bereitgestellt.")
                .arg(Jetzt().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))),
            Sternzeile};
}

QString BenachrichtigungMailto(const QString& eMail, const QDate& monat) {
    // Every part encoded: an owner's name with "&" or "#" must not cut the link.
    QUrlQuery anfrage;
    // Subject and body are percent-encoded before they go into the query, and the whole link is
    // returned fully encoded.
    anfrage.addQueryItem(QStringLiteral("SUBJECT"), QString::fromUtf8(QUrl::toPercentEncoding(
                                                        BenachrichtigungBetreff(monat))));
    // The body is built here from the same frame and the same timestamp format as
    // BenachrichtigungText, with the lines joined by newlines.
    anfrage.addQueryItem(
        QStringLiteral("BODY"),
        QString::fromUtf8(QUrl::toPercentEncoding(
            Sternzeile + u'\n' +
            QStringLiteral("Die o. g. Monatsdaten wurden am %1 online bereitgestellt.")
                .arg(Jetzt().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))) +
            u'\n' + Sternzeile)));
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The address becomes the path of the mailto URL, trimmed like the one the transfer checks.
    url.setPath(eMail.trimmed());
    url.setQuery(anfrage);
    return url.toString(QUrl::FullyEncoded);
}

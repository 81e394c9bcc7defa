/*
 * Prepares, checks and sends files by mail, and sends test mails. DateiVersandVorbereiten builds a
 * tDateiVersand from the caller's files and flags, and DateiVersandPruefen names the first invalid
 * field. DateiVersandAbschliessen then either logs a cancel or calls DateiVersenden, which zips
 * the files when they are protected, sends them through MailSenden and writes one log row per
 * file. MailSenden reads every attachment and composes the message before handing it to the given
 * transport, so a missing or unreadable file stops the mail before anything is sent.
 */
#include "Dateiversand.h"

#include "Archiv.h"
#include "Datenbank.h"
#include "Mailnachricht.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Text.h"
#include "Uhr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int PasswortMindestlaenge = 6;

const QString Versandfehler = QStringLiteral("Es ist ein Fehler beim Versenden der E-Mail "
                                             "aufgetreten!");

// Native separators show the path the way the user's system writes it.
QString fehlendeDatei(const QString& datei) {
    return QStringLiteral("Die Datei \"%1\" konnte nicht gefunden werden!")
        .arg(QDir::toNativeSeparators(datei));
}

// The message of the dialog, with the reason below for whoever helps the user.
void versandfehlerMelden(const tSendeErgebnis& e) {
    Benutzer().fehlerMitDetails(Versandfehler,
                                e.Details.isEmpty() ? e.Fehler : e.Fehler + u'\r' + e.Details);
}

// Builds a failed result with the message and optional details.
tSendeErgebnis fehlschlag(const QString& text, const QString& details = {}) {
    return {false, text, details};
}

// The files to send: each packed into name + ".zip" beside it when protected.
std::optional<QStringList> packen(const tDateiVersand& v) {
    // Without protection the files go out as they are. With protection, each file is zipped on its
    // own with its file name as the entry and the password. The first packing failure shows its
    // message and ends packing.
    if (!DateienSchuetzen(v))
        return v.Dateien;
    QStringList gepackt;
    for (const QString& datei : v.Dateien) {
        const QString zip = datei + QStringLiteral(".zip");
        const tArchivErgebnis e =
            ArchivErstellen(zip, {{QFileInfo(datei).fileName(), datei}}, {}, {}, v.Passwort);
        if (!e.ok()) {
            Benutzer().fehlerMitDetails(QStringLiteral("Fehler beim Packen der Datei!"), e.Text);
            return std::nullopt;
        }
        gepackt << zip;
    }
    return gepackt;
}

// One log row per file; a notice without a file gets one row of its own.
QStringList protokollDateien(const QStringList& dateien) {
    // An empty list becomes a single empty name, so a cancel or a send without files still writes
    // one log row.
    return dateien.isEmpty() ? QStringList{QString()} : dateien;
}

} // namespace

QStringList EMailAdressen(const QString& feld) {
    // Line breaks are removed first, so a list typed over several lines still splits on ';' alone.
    // Fields are read one-based, and empty ones are dropped; for example, "x;;y" gives x and y.
    QString ohneUmbruch = feld;
    ohneUmbruch.remove(u'\r').remove(u'\n');
    QStringList adressen;
    for (int i = 1; i <= FeldAnzahl(ohneUmbruch, u';'); ++i) {
        const QString adresse = FeldLesen(ohneUmbruch, u';', i);
        if (!adresse.isEmpty())
            adressen << adresse;
    }
    return adressen;
}

bool EMailPruefen(const QString& feld) {
    // An empty field fails, and so does a field in which any single address is invalid.
    const QStringList adressen = EMailAdressen(feld);
    if (adressen.isEmpty())
        return false;
    for (const QString& a : adressen)
        if (!MailadresseGueltig(a))
            return false;
    return true;
}

tSendeErgebnis MailSenden(const tMailAuftrag& auftrag, const tMailTransport& transport) {
    tMailnachricht mail;
    mail.Absender = auftrag.Absender;
    mail.Empfaenger = EMailAdressen(auftrag.Empfaenger);
    mail.Betreff = auftrag.Betreff;
    mail.Text = auftrag.Text;
    // A mail without the file it announces is worse than none: a missing file stops it.
    for (const QString& datei : auftrag.Dateien) {
        // Each file is read whole into an attachment named by its file name. A failed open passes
        // the file's error text on as details.
        QFile f(datei);
        if (!f.exists())
            return fehlschlag(fehlendeDatei(datei));
        if (!f.open(QIODevice::ReadOnly))
            return fehlschlag(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden!")
                                  .arg(QDir::toNativeSeparators(datei)),
                              f.errorString());
        mail.Anhaenge.push_back({QFileInfo(datei).fileName(), f.readAll()});
    }
    const tMailErgebnis nachricht = MailnachrichtZusammensetzen(mail);
    if (!nachricht.ok())
        return fehlschlag(nachricht.Fehler);
    // The transport's result is returned as it is.
    return transport(mail.Absender, mail.Empfaenger, nachricht.Nachricht);
}

tDateiVersandFehler DateiVersandPruefen(const tDateiVersand& v) {
    // The address is checked first. The password rules apply only when files are really protected;
    // for example, a five-character password fails on Passwort before the repetition is compared.
    if (!EMailPruefen(v.EMail))
        return {DateiVersandFeld::EMail, QStringLiteral("Ungültige E-Mail-Adresse!")};
    if (!DateienSchuetzen(v))
        return {};
    if (v.Passwort.size() < PasswortMindestlaenge)
        return {DateiVersandFeld::Passwort,
                QStringLiteral("Vergeben Sie ein Passwort mit mindestens 6 Stellen!")};
    if (v.Passwort != v.PasswortWiederholung)
        return {DateiVersandFeld::PasswortWiederholung,
                QStringLiteral("Die Passwörter stimmen nicht überein!")};
    return {};
}

bool DateienSchuetzen(const tDateiVersand& v) {
    // All three flags must agree: protection offered, not hidden by an encrypted company, and
    // chosen by the user.
    return v.Dateischutz && !v.SchutzVerborgen && v.Schuetzen;
}

std::optional<tDateiVersand> DateiVersandVorbereiten(const QString& titel, const QString& eMail,
                                                     bool schuetzenErlauben,
                                                     const QString& versandart,
                                                     const QStringList& dateien, bool schuetzen,
                                                     bool firmaVerschluesselt) {
    tDateiVersand v;
    for (const QString& datei : dateien) {
        // Empty names are skipped, but a name whose file does not exist stops the preparation with
        // a message.
        if (datei.isEmpty())
            continue;
        if (!QFileInfo::exists(datei)) {
            Benutzer().fehler(fehlendeDatei(datei));
            return std::nullopt;
        }
        v.Dateien << datei;
    }
    // An empty title leaves the default of tDateiVersand.
    if (!titel.isEmpty())
        v.Titel = titel;
    v.Versandart = versandart;
    v.EMail = eMail;
    v.Dateischutz = schuetzenErlauben;
    v.SchutzVerborgen = firmaVerschluesselt;
    // For an encrypted company, protection is never chosen and is marked as hidden, so
    // DateienSchuetzen is false.
    v.Schuetzen = schuetzen && !firmaVerschluesselt;
    if (!v.Dateien.isEmpty())
        v.Dateidatum = QFileInfo(v.Dateien.first()).lastModified();
    return v;
}

QString DateiVersandBetreff(const tDateiVersand& v) {
    if (!v.Betreff.isEmpty())
        return v.Betreff;
    // Without a set subject, it is the kind followed by ": vom " and the file date as day, month,
    // year, hours and minutes.
    return v.Versandart + QStringLiteral(": vom ") +
           v.Dateidatum.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString DateiVersandText(const tDateiVersand& v) {
    // When protection is offered, the mail gets no text.
    if (v.Dateischutz)
        return {};
    // The fixed lines are followed by an empty line, the heading and the extra text. For example,
    // fixed lines "A" and "B" with extra text "C" give "A\nB\n\nText des Mandanten:\nC".
    return (v.FesterText +
            QStringList{QString(), QStringLiteral("Text des Mandanten:"), v.Zusatztext})
        .join(u'\n');
}

std::optional<tSendeErgebnis> DateiVersenden(const tDateiVersand& v, const QString& absender,
                                             const tMailTransport& transport,
                                             const tVersandProtokoll& protokoll) {
    const std::optional<QStringList> dateien = packen(v);
    // When packing fails, its message has already been shown and nothing is sent or logged.
    if (!dateien)
        return std::nullopt;
    const tSendeErgebnis e = MailSenden(
        {absender, v.EMail, DateiVersandBetreff(v), DateiVersandText(v), *dateien}, transport);
    for (const QString& datei : protokollDateien(*dateien))
        protokoll(e.ok, v.Versandart, v.EMail, DateienSchuetzen(v) && !datei.isEmpty(), datei);
    return e;
}

// The success message names the kind with its article; the kinds are feminine but these.
static QString mitArtikel(const QString& versandart) {
    // "Bankensammler" gives "Der Bankensammler"; any other kind gets "Die ".
    static const QStringList maennlich{QStringLiteral("Bankensammler"),
                                       QStringLiteral("Kassenexport")};
    return (maennlich.contains(versandart) ? QStringLiteral("Der ") : QStringLiteral("Die ")) +
           versandart;
}

bool DateiVersandAbschliessen(const tDateiVersand& v, bool okido, const QString& absender,
                              const tMailTransport& transport, const tVersandProtokoll& protokoll) {
    // On a cancel, every file is logged as not sent, with no address and no protection, and no
    // mail goes out.
    if (!okido) {
        for (const QString& datei : protokollDateien(v.Dateien))
            protokoll(false, v.Versandart, QString(), false, datei);
        return false;
    }
    const std::optional<tSendeErgebnis> e = DateiVersenden(v, absender, transport, protokoll);
    if (!e)
        return false;
    // A successful send reports the kind and address to the user; a failed one shows the error
    // dialog with its details.
    if (e->ok) {
        Benutzer().information(QStringLiteral("%1 wurde an die E-Mail-Adresse \"%2\" gesendet!")
                                   .arg(mitArtikel(v.Versandart), v.EMail));
        return true;
    }
    versandfehlerMelden(*e);
    return false;
}

void DateischutzMerken(Datenbank& daten, bool schuetzen) {
    // A business whose options were never saved has no row yet.
    if (daten.ausfuehren(QStringLiteral("UPDATE Optionen SET DTAUSVerschluesselung=?"),
                         {schuetzen}) == 0)
        daten.ausfuehren(QStringLiteral("INSERT INTO Optionen (DTAUSVerschluesselung) VALUES (?)"),
                         {schuetzen});
    // The session's copy is updated too, so the rest of the session sees the new choice without
    // reading the options again.
    Sitzung().Optionen.DTAUSVerschluesselung = schuetzen;
}

bool TestmailSenden(const QString& eMail, const QString& absender,
                    const tMailTransport& transport) {
    if (!EMailPruefen(eMail)) {
        Benutzer().fehler(QStringLiteral("Ungültige E-Mail-Adresse!"));
        return false;
    }
    // The mail goes out only after the user confirms with Ja.
    if (Benutzer().frage(Meldungsart::Bestaetigung,
                         QStringLiteral("Klicken Sie auf \"Ja\", um eine Testmail an \"%1\" zu "
                                        "senden!")
                             .arg(eMail),
                         Knoepfe::JaNein) != Antwort::Ja)
        return false;
    // Sends without attachments; the current time in the text sets each test mail apart from the
    // others.
    const tSendeErgebnis e =
        MailSenden({absender,
                    eMail,
                    QStringLiteral("Testmail"),
                    QStringLiteral("KIVO-Online-Testmail ") +
                        Jetzt().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                    {}},
                   transport);
    if (!e.ok) {
        versandfehlerMelden(e);
        return false;
    }
    Benutzer().information(
        QStringLiteral("Die Testmail wurde an die E-Mail-Adresse \"%1\" gesendet!").arg(eMail));
    return true;
}

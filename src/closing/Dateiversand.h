#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Datenbank;

// Mails to the advisory firm or the bank: files (payment files, collectives, cash exports),
// protected in AES-256 ZIP archives when wanted, and notices.

// What the transport below the mail answers; Fehler is German, Details the library's words.
struct tSendeErgebnis {
    bool ok = false;
    QString Fehler;
    QString Details;
};

// Hands a finished message to the firm's mail relay for the envelope's recipients.
using tMailTransport = std::function<tSendeErgebnis(
    const QString& absender, const QStringList& empfaenger, const QByteArray& nachricht)>;

// The way to the firm's relay: its sender address and the transport.
struct tMailweg {
    QString Absender;
    tMailTransport Transport;
};

// One row of the transmission log, as VersandProtokollieren takes it.
using tVersandProtokoll =
    std::function<void(bool erfolg, const QString& versandart, const QString& eMailAdresse,
                       bool passwort, const QString& dateiname)>;

// The recipient field split at ";" (quotes keep a ";" inside), line breaks removed, blank
// fields dropped.
QStringList EMailAdressen(const QString& feld);

// Whether every address of the field is one the mail can carry, and there is at least one.
bool EMailPruefen(const QString& feld);

// One mail: the recipient field as typed, the files attached as far as they exist.
struct tMailAuftrag {
    QString Absender;
    QString Empfaenger;
    QString Betreff;
    QString Text;
    QStringList Dateien;
};

// Composes and sends the mail through the transport. A refused address or an unreadable file
// sends nothing and says why.
tSendeErgebnis MailSenden(const tMailAuftrag& auftrag, const tMailTransport& transport);

// The state of the dispatch dialog.
struct tDateiVersand {
    QString Titel = QStringLiteral("Datei-Versand...");
    // Names the kind of transmission in captions, subject and log.
    QString Versandart;
    // First, second and third file; the given ones only.
    QStringList Dateien;
    QString EMail;
    // The page with the file protection; otherwise the notice page.
    bool Dateischutz = true;
    // The firm encrypts its mails itself: no protection offered.
    bool SchutzVerborgen = false;
    bool Schuetzen = false;
    QString Passwort;
    QString PasswortWiederholung;
    // The date of the first file, or of the second.
    QDateTime Dateidatum;
    // Notice page: subject, fixed lines and the business's own text.
    QString Betreff;
    QStringList FesterText;
    QString Zusatztext;
};

enum class DateiVersandFeld { Keins, EMail, Passwort, PasswortWiederholung };

struct tDateiVersandFehler {
    DateiVersandFeld Feld = DateiVersandFeld::Keins;
    QString Text;
    bool ok() const { return Feld == DateiVersandFeld::Keins; }
};

// The checks of "senden": the address, then with protection the password's length and repeat.
tDateiVersandFehler DateiVersandPruefen(const tDateiVersand& v);

// Whether the files are packed: protection chosen on the protection page and not left to the
// firm's own encryption.
bool DateienSchuetzen(const tDateiVersand& v);

// The dialog's value for sending up to three files (empty names are skipped); nullopt with
// the message shown when a file is missing. schuetzen is the remembered state of the box.
std::optional<tDateiVersand> DateiVersandVorbereiten(const QString& titel, const QString& eMail,
                                                     bool schuetzenErlauben,
                                                     const QString& versandart,
                                                     const QStringList& dateien, bool schuetzen,
                                                     bool firmaVerschluesselt);

// The notice's subject, or for files "Zahlungsdatei: vom 13.12.2026 14:05".
QString DateiVersandBetreff(const tDateiVersand& v);

// The text of the mail: on the notice page the fixed lines, the business's text below.
QString DateiVersandText(const tDateiVersand& v);

// Packs when protected (each file into name + ".zip" beside it with the password), sends, and
// logs one row per given file (a notice one without file) with the result. A packing failure is
// shown, and nothing is sent or logged (nullopt).
std::optional<tSendeErgebnis> DateiVersenden(const tDateiVersand& v, const QString& absender,
                                             const tMailTransport& transport,
                                             const tVersandProtokoll& protokoll);

// The dialog's outcome: cancelled (okido false, logged as DateiVersenden does), or sent with the
// message of the result. True only when the mail went out.
bool DateiVersandAbschliessen(const tDateiVersand& v, bool okido, const QString& absender,
                              const tMailTransport& transport, const tVersandProtokoll& protokoll);

// Remembers the box "Datei schützen" for the next dispatch, in this run and the next.
void DateischutzMerken(Datenbank& daten, bool schuetzen);

// The test mail, not logged; true when sent, with the message shown.
bool TestmailSenden(const QString& eMail, const QString& absender, const tMailTransport& transport);

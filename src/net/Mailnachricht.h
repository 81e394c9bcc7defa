#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// One mail as the program sends it: plain text in UTF-8 and files attached as they are.
// Addresses are bare (name@host.de), without display names.

struct tMailAnhang {
    // The name the recipient sees; umlauts are allowed, folders are not.
    QString Name;
    QByteArray Inhalt;
};

struct tMailnachricht {
    QString Absender;
    QStringList Empfaenger;
    QString Betreff;
    QString Text;
    std::vector<tMailAnhang> Anhaenge;
};

struct tMailErgebnis {
    // The complete message with CRLF line ends, ready for the SMTP transport; empty on refusal.
    QByteArray Nachricht;
    // German reason of a refusal.
    QString Fehler;
    bool ok() const { return Fehler.isEmpty(); }
};

// Composes the message. zeitpunkt gives the Date header; kennung (letters and digits) makes
// the Message-ID and the MIME boundary unique. A line break or another control character in
// the subject, an address or a file name refuses the message, so no text can add headers or
// recipients.
tMailErgebnis MailnachrichtZusammensetzen(const tMailnachricht& mail, const QDateTime& zeitpunkt,
                                          const QByteArray& kennung);

// The same with the program's clock and a random kennung.
tMailErgebnis MailnachrichtZusammensetzen(const tMailnachricht& mail);

// Whether a bare address can stand in a header and an SMTP envelope: one "@" with text on both
// sides, a "." in the host part, printable ASCII without blanks, quotes, brackets or separators.
bool MailadresseGueltig(const QString& adresse);

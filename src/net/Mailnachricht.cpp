/*
 * Turns a tMailnachricht into a complete MIME message with CRLF lines, after refusing bad
 * addresses, control characters in the subject and unusable attachment names. Header builders fold
 * or encode each header so that no line passes 76 characters. The body is a single
 * quoted-printable UTF-8 text part, or, with attachments, a multipart/mixed body whose further
 * parts are base64 with RFC 2231 name parameters. The random overload only supplies the clock and
 * a fresh kennung to the deterministic one.
 */
#include "Mailnachricht.h"

#include "Uhr.h"

#include <QRandomGenerator>

namespace {

// Header lines stay within 76 characters, as encoded words require.
constexpr int Zeilenlaenge = 76;
// Bytes per encoded word: "=?UTF-8?B?" + base64 of 39 bytes + "?=" after "Subject: " is 76.
constexpr int BytesJeWort = 39;

// Accepts only the characters 0x20 to 0x7e. An empty text passes.
bool druckbaresAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Looks for any C0 control character, line breaks included, or DEL. Characters above 0x7e are not
// counted, unlike in druckbaresAscii.
bool steuerzeichen(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// The text cut into UTF-8 pieces of at most hoechstens bytes, never inside a character.
QList<QByteArray> utf8Stuecke(const QString& text, int hoechstens) {
    // Starts with one empty piece, so an empty text gives a single empty piece, and the loop only
    // ever grows the last one.
    QList<QByteArray> stuecke{QByteArray()};
    for (char32_t zeichen : text.toUcs4()) {
        // Each code point is converted on its own, so a multi-byte character moves to the next
        // piece as a whole.
        const QByteArray bytes = QString::fromUcs4(&zeichen, 1).toUtf8();
        if (stuecke.last().size() + bytes.size() > hoechstens)
            stuecke.append(QByteArray());
        stuecke.last() += bytes;
    }
    return stuecke;
}

QByteArray betreffKopf(const QString& betreff) {
    const QByteArray kopf = "Subject: ";
    // The subject stays plain only when it is printable ASCII, cannot be read as the start of an
    // encoded word, and fits on one line with the header name. Anything else becomes UTF-8 base64
    // words joined by folding whitespace.
    if (druckbaresAscii(betreff) && !betreff.contains(QLatin1String("=?")) &&
        kopf.size() + betreff.size() <= Zeilenlaenge)
        return kopf + betreff.toLatin1() + "\r\n";
    QByteArrayList woerter;
    for (const QByteArray& stueck : utf8Stuecke(betreff, BytesJeWort))
        woerter.append("=?UTF-8?B?" + stueck.toBase64() + "?=");
    return kopf + woerter.join("\r\n ") + "\r\n";
}

QByteArray datumKopf(const QDateTime& zeitpunkt) {
    static const char* const tage[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const monate[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = zeitpunkt.date();
    const QTime t = zeitpunkt.time();
    // offsetFromUtc gives seconds, and this converts them to minutes. A zone at +3600 becomes 60
    // and prints "+0100"; one at -5400 becomes -90 and prints "-0130".
    const int versatz = zeitpunkt.offsetFromUtc() / 60;
    const int betrag = versatz < 0 ? -versatz : versatz;
    // dayOfWeek runs from 1 (Monday) to 7 and month from 1 to 12, hence the - 1 on both indexes.
    // The names are fixed English ones, independent of the locale.
    return QByteArray("Date: ") + tage[d.dayOfWeek() - 1] + ", " + QByteArray::number(d.day()) +
           ' ' + monate[d.month() - 1] + ' ' + QByteArray::number(d.year()) + ' ' +
           t.toString(QStringLiteral("HH:mm:ss")).toLatin1() + ' ' + (versatz < 0 ? '-' : '+') +
           QByteArray::number(betrag / 60).rightJustified(2, '0') +
           QByteArray::number(betrag % 60).rightJustified(2, '0') + "\r\n";
}

QByteArray empfaengerKopf(const QStringList& empfaenger) {
    QByteArray kopf = "To: ";
    int zeile = kopf.size();
    for (int i = 0; i < empfaenger.size(); ++i) {
        const QByteArray adresse = empfaenger[i].toLatin1();
        if (i > 0) {
            // Checks for room for ", ", the address and a possible following comma. Otherwise the
            // comma ends the line and the next line starts with one space, hence zeile = 1.
            // Example: after "To: " (4) and a 40-byte address, zeile is 44, and a second 40-byte
            // address needs 87, so it goes onto a new line.
            const bool passt = zeile + 2 + adresse.size() + 1 <= Zeilenlaenge;
            kopf += passt ? ", " : ",\r\n ";
            zeile = passt ? zeile + 2 : 1;
        }
        kopf += adresse;
        zeile += adresse.size();
    }
    return kopf + "\r\n";
}

// Quoted-printable with CRLF line ends, soft breaks before 76 characters.
QByteArray quotedPrintable(const QString& text) {
    QString normiert = text;
    // CRLF, a lone CR and a lone LF all become one line end, so each source line is encoded on its
    // own and ended with CRLF.
    normiert.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArrayList zeilen;
    for (const QString& zeile : normiert.split(QLatin1Char('\n'))) {
        const QByteArray bytes = zeile.toUtf8();
        QByteArray aus, laufend;
        for (int i = 0; i < bytes.size(); ++i) {
            const uchar b = uchar(bytes[i]);
            // A blank is literal inside a line but encoded as =20 or =09 when it is the line's
            // last byte.
            const bool amEnde = i == bytes.size() - 1;
            const bool leer = b == ' ' || b == '\t';
            QByteArray zeichen;
            // A leading dot is encoded so that no relay can mistake the line for the end of data.
            if ((b >= 33 && b <= 126 && b != '=' && !(b == '.' && laufend.isEmpty())) ||
                (leer && !amEnde))
                zeichen = QByteArray(1, char(b));
            else
                zeichen = '=' + QByteArray(1, char(b)).toHex().toUpper();
            // A soft break comes when the next character would pass 75, so with the trailing "="
            // no line exceeds 76. An escape such as =C3 is never split.
            if (laufend.size() + zeichen.size() > Zeilenlaenge - 1) {
                aus += laufend + "=\r\n";
                // Clearing laufend here also makes a dot at the start of a continuation line count
                // as leading, so it gets encoded too.
                laufend.clear();
            }
            laufend += zeichen;
        }
        zeilen.append(aus + laufend);
    }
    // An empty text yields a single CRLF. A text ending in a line break yields a final empty line,
    // e.g. "a\n" gives "a\r\n\r\n".
    return zeilen.join("\r\n") + "\r\n";
}

QByteArray base64Zeilen(const QByteArray& inhalt) {
    const QByteArray b64 = inhalt.toBase64();
    QByteArray aus;
    // Writes 76 base64 characters per line, each line ended by CRLF. Empty content gives an empty
    // result.
    for (qsizetype i = 0; i < b64.size(); i += Zeilenlaenge)
        aus += b64.mid(i, Zeilenlaenge) + "\r\n";
    return aus;
}

bool attributZeichen(uchar b) {
    // These are the bytes that may stand unescaped in an extended parameter value. Every other
    // byte is written as %XX.
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
           QByteArray("!#$&+-.^_`|~").contains(char(b));
}

// A MIME parameter: quoted when plain ASCII fits, otherwise UTF-8 with percent escapes, split
// into numbered continuations that keep each header line short.
QByteArray parameter(const QByteArray& name, const QString& wert) {
    // A value stays quoted when it is printable ASCII and name plus value take at most 60
    // characters. Quotes and backslashes force the extended form, so no escaping is ever needed
    // inside the quotes.
    if (druckbaresAscii(wert) && !wert.contains(QLatin1Char('"')) &&
        !wert.contains(QLatin1Char('\\')) && wert.size() + name.size() <= 60)
        return ";\r\n " + name + "=\"" + wert.toLatin1() + '"';
    // The first piece carries the charset prefix, so it holds fewer encoded characters than the
    // later ones.
    QByteArrayList teile{"UTF-8''"};
    for (char32_t zeichen : wert.toUcs4()) {
        QByteArray kodiert;
        for (char c : QString::fromUcs4(&zeichen, 1).toUtf8())
            kodiert += attributZeichen(uchar(c)) ? QByteArray(1, c)
                                                 : '%' + QByteArray(1, c).toHex().toUpper();
        // Each piece stays within 50 bytes, and the escapes of one character stay together, e.g.
        // "Ü" as %C3%9C.
        if (teile.last().size() + kodiert.size() > 50)
            teile.append(QByteArray());
        teile.last() += kodiert;
    }
    // A single piece is written as name*=UTF-8''…. Several pieces become name*0*=, name*1*= and so
    // on, with the prefix only in the first.
    if (teile.size() == 1)
        return ";\r\n " + name + "*=" + teile.first();
    QByteArray aus;
    for (int i = 0; i < teile.size(); ++i)
        aus += ";\r\n " + name + '*' + QByteArray::number(i) + "*=" + teile[i];
    return aus;
}

QByteArray inhaltsart(const QString& name) {
    // The text after the last dot decides. A name without a dot is compared as a whole.
    const QString endung = name.section(QLatin1Char('.'), -1).toLower();
    if (endung == QLatin1String("zip"))
        return "application/zip";
    if (endung == QLatin1String("pdf"))
        return "application/pdf";
    if (endung == QLatin1String("xml"))
        return "application/xml";
    return "application/octet-stream";
}

QByteArray textTeil(const QString& text) {
    return "Content-Type: text/plain; charset=UTF-8\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
           quotedPrintable(text);
}

QByteArray anhangTeil(const tMailAnhang& anhang) {
    return "Content-Type: " + inhaltsart(anhang.Name) + parameter("name", anhang.Name) +
           "\r\nContent-Transfer-Encoding: base64\r\n"
           "Content-Disposition: attachment" +
           parameter("filename", anhang.Name) + "\r\n\r\n" + base64Zeilen(anhang.Inhalt);
}

// Returns the first reason found, in this order of checks, or an empty string when the message may
// be composed.
QString pruefen(const tMailnachricht& mail) {
    if (!MailadresseGueltig(mail.Absender))
        return QStringLiteral("Ungültige Absenderadresse \"%1\"!").arg(mail.Absender);
    if (mail.Empfaenger.isEmpty())
        return QStringLiteral("Die E-Mail hat keinen Empfänger!");
    for (const QString& adresse : mail.Empfaenger)
        if (!MailadresseGueltig(adresse))
            return QStringLiteral("Ungültige E-Mail-Adresse \"%1\"!").arg(adresse);
    if (steuerzeichen(mail.Betreff))
        return QStringLiteral("Der Betreff darf keinen Zeilenumbruch und keine Steuerzeichen "
                              "enthalten!");
    // Blank names, control characters, slashes and backslashes are refused, so an attachment name
    // can never contain a folder.
    for (const tMailAnhang& anhang : mail.Anhaenge)
        if (anhang.Name.trimmed().isEmpty() || steuerzeichen(anhang.Name) ||
            anhang.Name.contains(QLatin1Char('/')) || anhang.Name.contains(QLatin1Char('\\')))
            return QStringLiteral("Ungültiger Name des Anhangs \"%1\"!").arg(anhang.Name);
    return {};
}

} // namespace

bool MailadresseGueltig(const QString& adresse) {
    if (!druckbaresAscii(adresse))
        return false;
    for (QChar c : QStringLiteral(" \"(),:;<>[\\]"))
        if (adresse.contains(c))
            return false;
    const qsizetype at = adresse.indexOf(QLatin1Char('@'));
    // at < 1 covers both a missing "@" (-1) and one in first place (0).
    if (at < 1 || adresse.count(QLatin1Char('@')) != 1)
        return false;
    const QString host = adresse.mid(at + 1);
    // Example: "a@b" fails because the host has no dot, and "a@.b" and "a@b." fail because of
    // where the dot stands.
    return host.contains(QLatin1Char('.')) && !host.startsWith(QLatin1Char('.')) &&
           !adresse.startsWith(QLatin1Char('.')) && !adresse.endsWith(QLatin1Char('.'));
}

tMailErgebnis MailnachrichtZusammensetzen(const tMailnachricht& mail, const QDateTime& zeitpunkt,
                                          const QByteArray& kennung) {
    Q_ASSERT(!kennung.isEmpty());
    tMailErgebnis ergebnis;
    ergebnis.Fehler = pruefen(mail);
    if (!ergebnis.ok())
        return ergebnis;
    // The Message-ID's host part is the sender's domain, everything after the "@".
    const QByteArray host = mail.Absender.section(QLatin1Char('@'), 1).toLatin1();
    QByteArray n = datumKopf(zeitpunkt) + "From: " + mail.Absender.toLatin1() + "\r\n" +
                   empfaengerKopf(mail.Empfaenger) + betreffKopf(mail.Betreff) + "Message-ID: <" +
                   kennung + '@' + host + ">\r\nMIME-Version: 1.0\r\n";
    // Without attachments, the text part's headers follow the main headers directly, with no
    // multipart wrapper.
    if (mail.Anhaenge.empty()) {
        ergebnis.Nachricht = n + textTeil(mail.Text);
        return ergebnis;
    }
    // The boundary cannot occur in the encoded bodies. Quoted-printable writes "=" only before two
    // hex digits or a line end, and base64 has no "_", so "=_" never appears there.
    const QByteArray grenze = "=_KIVO_" + kennung;
    n += "Content-Type: multipart/mixed;\r\n boundary=\"" + grenze + "\"\r\n\r\n";
    n += "--" + grenze + "\r\n" + textTeil(mail.Text);
    for (const tMailAnhang& anhang : mail.Anhaenge)
        n += "--" + grenze + "\r\n" + anhangTeil(anhang);
    ergebnis.Nachricht = n + "--" + grenze + "--\r\n";
    return ergebnis;
}

tMailErgebnis MailnachrichtZusammensetzen(const tMailnachricht& mail) {
    quint32 zufall[4];
    // 16 random bytes from the system generator give a 32-character hex kennung, which meets the
    // rule of letters and digits only.
    QRandomGenerator::system()->fillRange(zufall);
    const QByteArray kennung =
        QByteArray(reinterpret_cast<const char*>(zufall), sizeof zufall).toHex();
    return MailnachrichtZusammensetzen(mail, Jetzt(), kennung);
}

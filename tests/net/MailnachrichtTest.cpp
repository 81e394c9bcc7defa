/*
 * Tests MailnachrichtZusammensetzen by taking its raw output apart with small helpers in the
 * anonymous namespace. Each message is built with a fixed time and the token "0123abcd", so
 * headers and boundaries come out the same on every run. kopfbereich, kopf and rumpf split the
 * header block from the body at the first blank line. woerterDekodieren and qpDekodieren undo the
 * subject and body encodings, and zeilenPruefen checks line ends and line length. Most tests
 * change one field of einfacheMail and compare the decoded value with the input, so they test a
 * round trip; only GoldeneNachricht compares the exact bytes with a stored file.
 */
#include "Mailnachricht.h"
#include "Golddatei.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The offset of 3600 seconds prints as "+0100" in the Date header, as KennungUndDatumStehenImKopf
// expects.
const QDateTime Zeitpunkt(QDate(2026, 12, 13), QTime(18, 37, 35), Qt::OffsetFromUTC, 3600);

// A minimal message that composes without error; each case changes one field, so any refusal comes
// from that field.
tMailnachricht einfacheMail() {
    tMailnachricht m;
    m.Absender = QStringLiteral("versand@kanzlei.de");
    m.Empfaenger = {QStringLiteral("apotheke@beispiel.de")};
    m.Betreff = QStringLiteral("Testmail");
    m.Text = QStringLiteral("Hallo");
    return m;
}

QByteArray zusammensetzen(const tMailnachricht& m) {
    const tMailErgebnis e = MailnachrichtZusammensetzen(m, Zeitpunkt, "0123abcd");
    EXPECT_TRUE(e.ok()) << e.Fehler.toStdString();
    return e.Nachricht;
}

QByteArray kopfbereich(const QByteArray& nachricht) {
    // The extra 2 bytes keep the CRLF of the last header, so kopf always finds a CRLF that ends
    // the value. Without a blank line, indexOf gives -1 and only one byte is kept.
    return nachricht.left(nachricht.indexOf("\r\n\r\n") + 2);
}

// A header's value with folding undone.
QByteArray kopf(const QByteArray& nachricht, const QByteArray& name) {
    const QByteArray k = kopfbereich(nachricht);
    // The name must follow a CRLF or open the message, so "Subject" never matches the tail of a
    // longer header name. The value starts after CRLF, name and ": ". For "Subject" found at
    // position p, that is p + 7 + 4.
    const qsizetype anfang = k.indexOf("\r\n" + name + ": ") >= 0
                                 ? k.indexOf("\r\n" + name + ": ") + name.size() + 4
                                 : (k.startsWith(name + ": ") ? name.size() + 2 : -1);
    if (anfang < 0)
        return {};
    qsizetype ende = anfang;
    // Steps over each CRLF followed by a space or tab, because that line continues the header. The
    // loop stops at the first CRLF that starts a new header or ends the block, where ende + 2
    // equals the size.
    while ((ende = k.indexOf("\r\n", ende)) >= 0 && ende + 2 < k.size() &&
           (k[ende + 2] == ' ' || k[ende + 2] == '\t'))
        ende += 2;
    // Only the CRLFs are removed, so the leading space of each continuation line stays in the
    // value, as unfolding requires.
    return k.mid(anfang, ende - anfang).replace("\r\n", "");
}

// Joins the bytes of all UTF-8 B encoded words before decoding them as UTF-8. A character split
// across two words, such as an emoji, therefore still decodes. A value with no encoded word is
// returned as it is.
QString woerterDekodieren(const QByteArray& wert) {
    static const QRegularExpression wort(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    QByteArray bytes;
    qsizetype letztes = 0;
    auto it = wort.globalMatch(QString::fromLatin1(wert));
    if (!it.hasNext())
        return QString::fromLatin1(wert);
    while (it.hasNext()) {
        const auto treffer = it.next();
        // Only whitespace may come before each encoded word, and it is dropped, as between
        // adjacent encoded words.
        EXPECT_TRUE(wert.mid(letztes, treffer.capturedStart() - letztes).trimmed().isEmpty());
        bytes += QByteArray::fromBase64(treffer.captured(1).toLatin1());
        letztes = treffer.capturedEnd();
    }
    return QString::fromUtf8(bytes);
}

// Soft line breaks "=\r\n" go first, so they are not read as an escape; each remaining "=XY"
// becomes one byte. For example, "Gr=C3=BC" gives the bytes C3 BC, which decode to "Grü".
QString qpDekodieren(QByteArray qp) {
    qp.replace("=\r\n", "");
    QByteArray aus;
    for (qsizetype i = 0; i < qp.size(); ++i)
        if (qp[i] == '=') {
            aus += QByteArray::fromHex(qp.mid(i + 1, 2));
            i += 2;
        } else {
            aus += qp[i];
        }
    return QString::fromUtf8(aus);
}

QByteArray rumpf(const QByteArray& nachricht) {
    // Everything after the first blank line; for multipart messages this includes the parts with
    // their own headers.
    return nachricht.mid(nachricht.indexOf("\r\n\r\n") + 4);
}

// ASSERT in a void helper returns only from this helper, and the calling test goes on. Splitting
// on LF leaves the CR at the end of each piece, so 77 bytes allow 76 characters plus CR.
void zeilenPruefen(const QByteArray& nachricht) {
    EXPECT_TRUE(nachricht.endsWith("\r\n"));
    for (qsizetype i = 0; i < nachricht.size(); ++i) {
        if (nachricht[i] == '\n') {
            ASSERT_TRUE(i > 0 && nachricht[i - 1] == '\r') << "LF ohne CR an " << i;
        }
        if (nachricht[i] == '\r') {
            ASSERT_TRUE(i + 1 < nachricht.size() && nachricht[i + 1] == '\n');
        }
    }
    for (const QByteArray& zeile : nachricht.split('\n'))
        EXPECT_LE(zeile.size(), 77) << zeile.toStdString();
}

} // namespace

// Plain ASCII stays readable. A subject that contains "=?UTF-8?B?" itself, or that is too long for
// one line like the 90 x's, must be encoded too. In every case, decoding must give back the
// original subject.
TEST(Mailnachricht, BetreffKodiertUmlauteUndLangeTexte) {
    const QString lang = QStringLiteral("Monatsdaten Dezember 2026 der Löwen-Apotheke Müller & "
                                        "Söhne, Inhaberin Jürgen Groß e. K., Überweisung ✓");
    struct Fall {
        QString betreff;
        bool kodiert;
    } faelle[] = {
        {QStringLiteral("Testmail"), false},
        {QStringLiteral("Zahlungsdatei: vom 13.12.2026"), false},
        {QStringLiteral("Bankensammler für Löwen-Apotheke"), true},
        {QStringLiteral("=?UTF-8?B?QQ==?= sieht aus wie kodiert"), true},
        {QString(90, QLatin1Char('x')), true},
        {lang, true},
        {QStringLiteral("😀 Emoji über Wortgrenzen 😀😀😀😀😀😀😀😀😀😀😀😀"), true},
    };
    for (const Fall& f : faelle) {
        tMailnachricht m = einfacheMail();
        m.Betreff = f.betreff;
        const QByteArray n = zusammensetzen(m);
        const QByteArray wert = kopf(n, "Subject");
        // A value counts as encoded exactly when it begins with an encoded word.
        EXPECT_EQ(wert.startsWith("=?UTF-8?B?"), f.kodiert) << wert.toStdString();
        EXPECT_EQ(woerterDekodieren(wert), f.betreff);
        zeilenPruefen(n);
    }
}

// A CR or LF in a header value would end that header and start a new one, such as the Bcc line in
// the first case. Each case must therefore refuse the whole message with its exact error text and
// return no bytes.
TEST(Mailnachricht, ZeilenumbruchOderFalscheAdresseVerweigertDieNachricht) {
    struct Fall {
        const char* was;
        std::function<void(tMailnachricht&)> aendern;
        QString fehler;
    } faelle[] = {
        {"CRLF im Betreff",
         [](tMailnachricht& m) { m.Betreff = QStringLiteral("Hallo\r\nBcc: z@y.de"); },
         QStringLiteral("Der Betreff darf keinen Zeilenumbruch und keine Steuerzeichen "
                        "enthalten!")},
        {"LF im Betreff", [](tMailnachricht& m) { m.Betreff = QStringLiteral("a\nb"); },
         QStringLiteral("Der Betreff darf keinen Zeilenumbruch und keine Steuerzeichen "
                        "enthalten!")},
        {"CRLF in der Empfängeradresse",
         [](tMailnachricht& m) { m.Empfaenger = {QStringLiteral("a@x.de\r\nBcc: z@y.de")}; },
         QStringLiteral("Ungültige E-Mail-Adresse \"a@x.de\r\nBcc: z@y.de\"!")},
        {"CR in der Absenderadresse",
         [](tMailnachricht& m) { m.Absender = QStringLiteral("a@x.de\rX: y"); },
         QStringLiteral("Ungültige Absenderadresse \"a@x.de\rX: y\"!")},
        {"Zwei Adressen in einem Feld",
         [](tMailnachricht& m) { m.Empfaenger = {QStringLiteral("a@x.de, b@y.de")}; },
         QStringLiteral("Ungültige E-Mail-Adresse \"a@x.de, b@y.de\"!")},
        {"Umlaut in der Adresse",
         [](tMailnachricht& m) { m.Empfaenger = {QStringLiteral("jö@x.de")}; },
         QStringLiteral("Ungültige E-Mail-Adresse \"jö@x.de\"!")},
        {"kein Empfänger", [](tMailnachricht& m) { m.Empfaenger.clear(); },
         QStringLiteral("Die E-Mail hat keinen Empfänger!")},
        {"CRLF im Namen des Anhangs",
         [](tMailnachricht& m) {
             // An attachment is a pair of file name and content; the content "x" does not matter
             // here, only the name is checked.
             m.Anhaenge = {{QStringLiteral("a.xml\r\nX-A: b"), "x"}};
         },
         QStringLiteral("Ungültiger Name des Anhangs \"a.xml\r\nX-A: b\"!")},
        {"Ordner im Namen des Anhangs",
         [](tMailnachricht& m) {
             m.Anhaenge = {{QStringLiteral("../a.xml"), "x"}};
         },
         QStringLiteral("Ungültiger Name des Anhangs \"../a.xml\"!")},
    };
    for (const Fall& f : faelle) {
        tMailnachricht m = einfacheMail();
        f.aendern(m);
        const tMailErgebnis e = MailnachrichtZusammensetzen(m, Zeitpunkt, "0123abcd");
        EXPECT_EQ(e.Fehler, f.fehler) << f.was;
        EXPECT_TRUE(e.Nachricht.isEmpty()) << f.was;
    }
}

// A valid address needs exactly one @, a dot in the domain, no leading or trailing dot, no empty
// label, no space and no angle brackets.
TEST(Mailnachricht, AdressenpruefungWieDieDesDialogs) {
    struct Fall {
        const char* adresse;
        bool gueltig;
    } faelle[] = {
        {"a@b.de", true},    {"vor.name@firma.example.de", true},
        {"@b.de", false},    {"a@bde", false},
        {"a.b@cde", false},  {".a@b.de", false},
        {"a@b.de.", false},  {"", false},
        {"a@b@c.de", false}, {"a b@c.de", false},
        {"a@.de", false},    {"<a@b.de>", false},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(MailadresseGueltig(QString::fromUtf8(f.adresse)), f.gueltig) << f.adresse;
}

// Each case pairs a text with bytes the body must contain. "=" is escaped as "=3D". A space before
// a line break becomes "=20" so it is kept. Lone CR and CRLF both become CRLF. A leading dot
// becomes "=2E", so no line can be a lone dot. 200 × "ä" give 1200 escaped characters, which need
// soft breaks, and each break falls after a whole escape.
TEST(Mailnachricht, TextQuotedPrintableInUtf8) {
    struct Fall {
        QString text;
        QByteArray enthaelt;
    } faelle[] = {
        {QStringLiteral("Grüße"), "Gr=C3=BC=C3=9Fe\r\n"},
        {QStringLiteral("a = b"), "a =3D b\r\n"},
        {QStringLiteral("Leerzeichen am Ende \nnächste"), "Ende=20\r\nn=C3=A4chste\r\n"},
        {QStringLiteral("eins\r\nzwei\rdrei"), "eins\r\nzwei\r\ndrei\r\n"},
        {QStringLiteral(".\nPunkt"), "=2E\r\nPunkt\r\n"},
        {QString(200, QChar(0xe4)), "=C3=A4=\r\n"},
    };
    for (const Fall& f : faelle) {
        tMailnachricht m = einfacheMail();
        m.Text = f.text;
        const QByteArray n = zusammensetzen(m);
        EXPECT_EQ(kopf(n, "Content-Type"), "text/plain; charset=UTF-8");
        EXPECT_EQ(kopf(n, "Content-Transfer-Encoding"), "quoted-printable");
        EXPECT_TRUE(rumpf(n).contains(f.enthaelt)) << rumpf(n).toStdString();
        // What qpDekodieren should return: line ends made into LF, plus one final LF, since the
        // composer ends the text with a line break.
        QString erwartet = f.text;
        erwartet.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        EXPECT_EQ(qpDekodieren(rumpf(n)).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                  erwartet + QLatin1Char('\n'));
        zeilenPruefen(n);
    }
}

// ASCII names stay quoted. Non-ASCII names are percent-encoded as UTF-8 in the "filename*" form. A
// long name is split into the numbered pieces filename*0* and filename*1* on a folded line, and a
// quotation mark also forces the encoded form.
TEST(Mailnachricht, AnhangsnamenNachRfc2231UndInhaltBase64) {
    struct Fall {
        QString name;
        QByteArray parameter;
    } faelle[] = {
        {QStringLiteral("pain.xml.zip"), "filename=\"pain.xml.zip\""},
        {QStringLiteral("Überweisung März.xml"),
         "filename*=UTF-8''%C3%9Cberweisung%20M%C3%A4rz.xml"},
        {QStringLiteral("Bankensammler der Löwen-Apotheke vom 13.12.2026 für Dezember.pdf"),
         "filename*0*=UTF-8''Bankensammler%20der%20L%C3%B6wen-Apotheke;\r\n"
         " filename*1*=%20vom%2013.12.2026%20f%C3%BCr%20Dezember.pdf"},
        {QStringLiteral("a\"b.txt"), "filename*=UTF-8''a%22b.txt"},
    };
    // i * 7 with i up to 999, taken mod 256, hits every byte value, because 7 and 256 share no
    // factor. So NUL, CR and LF are all in the content and the base64 round trip covers them.
    QByteArray inhalt(1000, Qt::Uninitialized);
    for (int i = 0; i < inhalt.size(); ++i)
        inhalt[i] = char(i * 7);
    for (const Fall& f : faelle) {
        tMailnachricht m = einfacheMail();
        m.Anhaenge = {{f.name, inhalt}};
        const QByteArray n = zusammensetzen(m);
        EXPECT_TRUE(n.contains(f.parameter)) << n.toStdString();
        // The base64 lines run from the blank line after the attachment's headers to the next
        // boundary line; their CRLFs are removed before decoding.
        const QByteArray teil = n.mid(n.indexOf("Content-Disposition: attachment"));
        const QByteArray b64 =
            teil.mid(teil.indexOf("\r\n\r\n") + 4,
                     teil.indexOf("\r\n--=_KIVO_") - teil.indexOf("\r\n\r\n") - 4);
        EXPECT_EQ(QByteArray::fromBase64(QByteArray(b64).replace("\r\n", "")), inhalt);
        // The closing boundary, with its trailing "--", must be the last line.
        EXPECT_TRUE(n.endsWith("--=_KIVO_0123abcd--\r\n"));
        zeilenPruefen(n);
    }
}

// Covers two recipients, an en dash in the subject and two attachments, one with a non-ASCII name.
// WieErwartet compares the whole message with the stored nachricht.eml.
TEST(Mailnachricht, GoldeneNachricht) {
    tMailnachricht m;
    m.Absender = QStringLiteral("versand@kanzlei.de");
    m.Empfaenger = {QStringLiteral("apotheke@beispiel.de"), QStringLiteral("chefin@beispiel.de")};
    m.Betreff = QStringLiteral("Zahlungsdatei: vom 13.12.2026 – Löwen-Apotheke");
    m.Text = QStringLiteral("Guten Tag,\n\nanbei die Zahlungsdatei für Dezember.\n\nMit "
                            "freundlichen Grüßen\n");
    m.Anhaenge = {{QStringLiteral("Überweisung.xml.zip"), QByteArray("PK\x03\x04 Inhalt")},
                  {QStringLiteral("pain.xml"), QByteArray("<Document/>\n")}};
    EXPECT_TRUE(WieErwartet(zusammensetzen(m),
                            QStringLiteral(KIVO_QUELL_DIR "/tests/net/daten/nachricht.eml")));
}

TEST(Mailnachricht, KennungUndDatumStehenImKopf) {
    const QByteArray n = zusammensetzen(einfacheMail());
    EXPECT_TRUE(n.startsWith("Date: Sun, 13 Dec 2026 18:37:35 +0100\r\n"));
    EXPECT_EQ(kopf(n, "Message-ID"), "<0123abcd@kanzlei.de>");
    EXPECT_EQ(kopf(n, "MIME-Version"), "1.0");

    // Without a time and token, two messages must get different Message-IDs.
    const QByteArray a = MailnachrichtZusammensetzen(einfacheMail()).Nachricht;
    const QByteArray b = MailnachrichtZusammensetzen(einfacheMail()).Nachricht;
    EXPECT_NE(kopf(a, "Message-ID"), kopf(b, "Message-ID"));
}

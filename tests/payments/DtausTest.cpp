/*
 * Tests the DTAUS writer. A transfer object is filled by header, payments and closing in that
 * order, then written to a QIODevice. The output is compared with stored expected files and with
 * field-exact record bytes. Further cases check the control sums of the closing record, the
 * refusal of invalid bank codes, accounts, amounts and over-long purposes, and that an aborted
 * write leaves no partial file. Errors are collected as German messages in DTAUSFehler, and the
 * tests compare them verbatim.
 */
#include "Dtaus.h"
#include "../util/QtAusgabe.h"
#include "AbbrechendesGeraet.h"
#include "Dateien.h"
#include "Golddatei.h"
#include "TestVerzeichnis.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// Amounts in the tables are cents: euro(123450) is 1234.50 euros.
Betrag euro(qint64 cent) {
    return Betrag::ausCent(cent);
}

// Expected file of one case, under the source tree named by KIVO_QUELL_DIR; the macro's string and
// the literal are joined by adjacent-literal concatenation.
QString erwartet(const char* fall) {
    return QStringLiteral(KIVO_QUELL_DIR "/tests/payments/daten/%1/erwartet.dta")
        .arg(QLatin1String(fall));
}

// Resets the object before the header, so every test starts empty. The 15 March date appears as
// 150324 in the header record and the 18 March one as 18032024, and the client account is written
// with ten digits as 0532013000.
bool kopf(tDTAUSUeberweisung& a, tTransaktion art) {
    DTAUSInitialisieren(a);
    return DTAUSKopfSetzen(a, art, QStringLiteral("Musterfirma GmbH"), tWaehrung::EURO,
                           QDate(2024, 3, 18), QDate(2024, 3, 15), QStringLiteral("532013000"),
                           QStringLiteral("37040044"));
}

// Adds one payment with text key 51 and euro(0) as the last amount. It returns false when the
// payment is refused, and the message is then left in DTAUSFehler.
bool zahlung(tDTAUSUeberweisung& a, const QString& blz, const QString& konto, qint64 cent,
             const QString& zweck = QStringLiteral("RN 1"), const tErweiterungen& erw = {}) {
    return DTAUSZahlungHinzufuegen(a, QStringLiteral("Müller & Söhne"), blz, erw, tWaehrung::EURO,
                                   QStringLiteral("51"), zweck, konto, euro(cent), euro(0));
}

// If writing fails, the expectation prints every collected error. The buffer contents are returned
// either way, so a failure also shows up as a mismatch in the caller.
QByteArray geschrieben(tDTAUSUeberweisung& a) {
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(DTAUSSchreiben(a, puffer)) << a.DTAUSFehler.join(u'\n').toStdString();
    return puffer.data();
}

// Credit case with three payments. The first carries three extensions, one given the key "2",
// which the record shows as "02". The second has amount 0 and gets neither a record nor a place in
// the closing sums. The third gives its account with blanks and a leading zero and is counted as
// 532013000.
void gutschriften(tDTAUSUeberweisung& a) {
    ASSERT_TRUE(kopf(a, tTransaktion::GutschriftenKunde));
    ASSERT_TRUE(zahlung(a, QStringLiteral("10010010"), QStringLiteral("1"), 123450,
                        QStringLiteral("KN 4711 RN R100 R200"),
                        {{QStringLiteral("02"), QStringLiteral("R300")},
                         {QStringLiteral("2"), QStringLiteral("X")},
                         {QStringLiteral("02"), QStringLiteral("Y")}}));
    ASSERT_TRUE(zahlung(a, QStringLiteral("12345678"), QStringLiteral("99"), 0));
    ASSERT_TRUE(DTAUSZahlungHinzufuegen(a, QStringLiteral("Filiale Nord"),
                                        QStringLiteral("37040044"), {}, tWaehrung::EURO,
                                        QStringLiteral("51"), QStringLiteral("KN 12 RN 7"),
                                        QStringLiteral(" 0532013000 "), euro(1000), euro(0)));
    ASSERT_TRUE(DTAUSAbschlussSetzen(a));
}

// Overflowing invoice numbers continue in purpose lines, broken between numbers.
void lastschriften(tDTAUSUeberweisung& a) {
    ASSERT_TRUE(kopf(a, tTransaktion::LastschriftenKunde));
    // Thirty numbers R100/24 to R129/24 follow "KN 10001 RN", far more than one 27-character
    // purpose line holds.
    QString zweck = QStringLiteral("KN 10001 RN");
    for (int i = 100; i < 130; ++i)
        zweck += QStringLiteral(" R%1/24").arg(i);
    // Names with umlauts, accents and an ampersand exercise the character conversion; the expected
    // file fixes the result.
    ASSERT_TRUE(DTAUSZahlungHinzufuegen(a, QStringLiteral("Praxis Dr. Özdemir & José Núñez"),
                                        QStringLiteral("50010517"), {}, tWaehrung::EURO,
                                        QStringLiteral("05"), zweck, QStringLiteral("5407324"),
                                        euro(987654321), euro(0)));
    ASSERT_TRUE(DTAUSZahlungHinzufuegen(
        a, QStringLiteral("Café Ängelholm"), QStringLiteral("10010010"),
        {{QStringLiteral("02"), QStringLiteral("Zahlbar bis zum 31.03.2024 ohne Abzug")}},
        tWaehrung::EURO, QStringLiteral("05"), QStringLiteral("KN 10003 RN A-20"),
        QStringLiteral("1"), euro(5), euro(0)));
    ASSERT_TRUE(DTAUSAbschlussSetzen(a));
}

// Every record fills whole blocks of 128 bytes, so a size that is not a multiple of 128 is already
// wrong before the byte comparison.
TEST(Dtaus, GoldeneDateien) {
    const struct {
        const char* fall;
        void (*fuellen)(tDTAUSUeberweisung&);
    } faelle[] = {{"gutschriften", gutschriften}, {"lastschriften", lastschriften}};
    for (const auto& f : faelle) {
        tDTAUSUeberweisung a;
        f.fuellen(a);
        const QByteArray dta = geschrieben(a);
        EXPECT_EQ(dta.size() % 128, 0);
        EXPECT_TRUE(WieErwartet(dta, erwartet(f.fall), 128));
    }
}

// The records as the format lays them out, character by character.
TEST(Dtaus, SaetzeFeldGenau) {
    // Pads text fields with blanks to their fixed width, as the records lay them out.
    const auto feld = [](const char* text, int breite) {
        return QByteArray(text).leftJustified(breite, ' ');
    };
    tDTAUSUeberweisung a;
    gutschriften(a);
    const QByteArray dta = geschrieben(a);
    // Block count: header 128, first payment 187 + 3 × 29 = 274 bytes rounded up to three blocks,
    // second payment 187 bytes rounded up to two, closing record 128. The zero payment writes
    // nothing.
    ASSERT_EQ(dta.size(), 128 + 3 * 128 + 2 * 128 + 128);
    EXPECT_EQ(dta.mid(0, 128), "0128AGK3704004400000000" + feld("MUSTERFIRMA GMBH", 27) +
                                   "150324    05320130000000000000" + feld("", 15) + "18032024" +
                                   feld("", 24) + "1");
    // The payee name is upper-cased with umlauts spelled out. The 35-wide field holds the
    // 27-character name plus the blanks that finish the block: 93 + 35 = 128.
    EXPECT_EQ(dta.mid(128, 128), "0274C37040044100100100000000001000000000000051000 "
                                 "0000000000037040044053201300000000123450   " +
                                     feld("MUELLER & SOEHNE", 27 + 8));
    // Continuation block: client name and first purpose line of 27 characters each, then currency
    // flag 1, two blanks and 03 for three extensions, then each extension as a two-digit key and
    // 27 characters.
    EXPECT_EQ(dta.mid(256, 128), feld("MUSTERFIRMA GMBH", 27) + feld("KN 4711 RN R100 R200", 27) +
                                     "1  0302" + feld("R300", 27) + "02" + feld("X", 27) +
                                     feld("", 11));
    // The third extension crosses into the next block; 126 covers its 27 characters plus the
    // padding to 128.
    EXPECT_EQ(dta.mid(384, 128), "02" + feld("Y", 126));
    EXPECT_EQ(dta.mid(512, 5), "0187C");
    // Second payment at offset 54 of its second block: currency flag, two blanks and 00
    // extensions.
    EXPECT_EQ(dta.mid(640 + 54, 6), "1  00 ");
    // Closing record values: 2 payments and 13 zero digits. The account sum is 1 + 532013000 =
    // 532013001, the bank code sum 10010010 + 37040044 = 47050054, and the euro cents 123450 +
    // 1000 = 124450. The zero payment is in none of them.
    EXPECT_EQ(dta.right(128), "0128E     0000002" + QByteArray(13, '0') +
                                  "00000000532013001"
                                  "00000000047050054"
                                  "0000000124450" +
                                  QByteArray(51, ' '));
}

TEST(Dtaus, Kontrollsummen) {
    const struct {
        std::vector<std::tuple<const char*, const char*, qint64>> zahlungen;
        // Expected closing totals in the order count, second amount, account sum, bank code sum,
        // euro sum.
        tDTAUSZahlungE summen;
    } faelle[] = {
        {{{"10010010", "1", 123450}, {"37040044", "532013000", 1000}},
         {2, euro(0), 532013001, 47050054, euro(124450)}},
        {{{"10010010", "1", 0}, {"37040044", "532013000", 1}},
         {1, euro(0), 532013000, 37040044, euro(1)}},
        {{{"99999999", "9999999999", 99999999999}, {"99999999", "9999999999", 99999999999}},
         {2, euro(0), 19999999998, 199999998, euro(199999999998)}},
        {{}, {}},
    };
    // Third case: two maximum payments give 2 × 9999999999 = 19999999998 and 2 × 99999999 =
    // 199999998. The empty case must close successfully with default totals.
    for (const auto& f : faelle) {
        tDTAUSUeberweisung a;
        ASSERT_TRUE(kopf(a, tTransaktion::GutschriftenKunde));
        for (const auto& [blz, konto, cent] : f.zahlungen)
            ASSERT_TRUE(zahlung(a, QString::fromLatin1(blz), QString::fromLatin1(konto), cent));
        EXPECT_TRUE(DTAUSAbschlussSetzen(a));
        EXPECT_EQ(a.DTAUSZahlungE, f.summen);
    }

    // 101 payments of the largest amount pass the 13 digits of the euro sum.
    tDTAUSUeberweisung a;
    ASSERT_TRUE(kopf(a, tTransaktion::GutschriftenKunde));
    for (int i = 0; i < 101; ++i)
        ASSERT_TRUE(zahlung(a, QStringLiteral("10010010"), QStringLiteral("1"), 99999999999));
    // 101 × 99999999999 = 10099999999899 cents, 14 digits, so closing fails.
    EXPECT_FALSE(DTAUSAbschlussSetzen(a));
    EXPECT_EQ(a.DTAUSFehler, QStringList{"Die Zahlungen übersteigen die Summen, die eine "
                                         "DTAUS-Datei fassen kann!"});
    // Cleared so the lines below show that writing checks the sum itself and reports the number,
    // not only the closing error.
    a.DTAUSFehler.clear();
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    EXPECT_FALSE(DTAUSSchreiben(a, puffer));
    EXPECT_EQ(a.DTAUSFehler, QStringList{"Die Zahl 10099999999899 ist zu groß für ihr Feld von 13 "
                                         "Stellen in der DTAUS-Datei!"});
    // Nothing reaches the device when a field overflows.
    EXPECT_TRUE(puffer.data().isEmpty());
}

// What does not fit is refused with the account named, never cut; and while a refusal is
// pending, no file can lose that payment.
TEST(Dtaus, ZuGrossesWirdAbgelehnt) {
    // "RN" and three numbers on the first line, three on each further one.
    QString dreizehnZeilen = QStringLiteral("RN");
    // Builds 42 numbers R100000 to R100041. "RN" plus three numbers is 26 characters, and three
    // more numbers make 23, since a fourth would pass 27. So 3 + 13 × 3 fills exactly 13 extension
    // lines.
    for (int i = 0; i < 3 + 13 * 3; ++i)
        dreizehnZeilen += QStringLiteral(" R%1").arg(100000 + i);
    // Each row breaks one input. The last two overflow the purpose: one more number needs a
    // fourteenth line, and 16 extensions are refused outright.
    const struct {
        const char* blz;
        const char* konto;
        qint64 cent;
        QString zweck;
        tErweiterungen erweiterungen;
        QString meldung;
    } faelle[] = {
        {"123456789",
         "1",
         1,
         "",
         {},
         "Die Bankleitzahl beim Konto \"Müller & Söhne\" ist ungültig!"},
        {"1001001O",
         "1",
         1,
         "",
         {},
         "Die Bankleitzahl beim Konto \"Müller & Söhne\" ist ungültig!"},
        {"", "1", 1, "", {}, "Die Bankleitzahl beim Konto \"Müller & Söhne\" ist ungültig!"},
        {"10010010",
         "12345678901",
         1,
         "",
         {},
         "Die Kontonummer beim Konto \"Müller & Söhne\" ist ungültig!"},
        {"10010010", "0", 1, "", {}, "Die Kontonummer beim Konto \"Müller & Söhne\" ist ungültig!"},
        {"10010010",
         "-5",
         1,
         "",
         {},
         "Die Kontonummer beim Konto \"Müller & Söhne\" ist ungültig!"},
        {"10010010",
         "1",
         100000000000,
         "",
         {},
         "Der Betrag beim Konto \"Müller & Söhne\" ist ungültig!"},
        {"10010010",
         "1",
         1,
         dreizehnZeilen + " R100042",
         {},
         "Der Verwendungszweck beim Konto \"Müller & Söhne\" ist zu lang für eine DTAUS-Zahlung!"},
        {"10010010", "1", 1, "RN 1",
         tErweiterungen(16, {QStringLiteral("01"), QStringLiteral("X")}),
         "Der Verwendungszweck beim Konto \"Müller & Söhne\" ist zu lang für eine DTAUS-Zahlung!"},
    };
    // After a refusal the payment is not stored and only its message is held. A valid payment
    // added next still cannot be written while that message is pending, and the buffer stays
    // empty.
    for (const auto& f : faelle) {
        tDTAUSUeberweisung a;
        ASSERT_TRUE(kopf(a, tTransaktion::GutschriftenKunde));
        EXPECT_FALSE(zahlung(a, QString::fromLatin1(f.blz), QString::fromLatin1(f.konto), f.cent,
                             f.zweck, f.erweiterungen))
            << f.meldung.toStdString();
        EXPECT_EQ(a.DTAUSFehler, QStringList{f.meldung});
        EXPECT_TRUE(a.DTAUSZahlungC.empty());
        ASSERT_TRUE(zahlung(a, QStringLiteral("10010010"), QStringLiteral("1"), 100));
        QBuffer puffer;
        puffer.open(QIODevice::WriteOnly);
        EXPECT_FALSE(DTAUSSchreiben(a, puffer));
        EXPECT_TRUE(puffer.data().isEmpty());
    }

    // Thirteen purpose lines after the first still fit, whole numbers on each line.
    tDTAUSUeberweisung a;
    ASSERT_TRUE(kopf(a, tTransaktion::GutschriftenKunde));
    ASSERT_TRUE(zahlung(a, QStringLiteral("10010010"), QStringLiteral("1"), 1, dreizehnZeilen));
    const tDTAUSZahlungC& c = a.DTAUSZahlungC.at(0);
    EXPECT_EQ(c.f16_Verwendungszweck, QStringLiteral("RN R100000 R100001 R100002"));
    ASSERT_EQ(c.f20_Erweiterungen.size(), 13u);
    EXPECT_EQ(c.f20_Erweiterungen[12].f20b_Beschreibung, QStringLiteral("R100039 R100040 R100041"));
    // Record length 187 + 13 × 29 = 564.
    EXPECT_EQ(geschrieben(a).mid(128, 4), "0564");
}

// A refused header reports each invalid field, bank code before account. The last part adds a
// payment with no header at all, and writing must fail with its own message instead.
TEST(Dtaus, KopfMitUngueltigerZahlbankOhneAbsturz) {
    const struct {
        const char* konto;
        const char* blz;
        QStringList meldungen;
    } faelle[] = {
        {"532013000", "3704OO44", {"Die Bankleitzahl \"3704OO44\" der Zahlbank ist ungültig!"}},
        {"532013000", "370400440", {"Die Bankleitzahl \"370400440\" der Zahlbank ist ungültig!"}},
        {"15320130001", "37040044", {"Die Kontonummer \"15320130001\" der Zahlbank ist ungültig!"}},
        {"",
         "",
         {"Die Bankleitzahl \"\" der Zahlbank ist ungültig!",
          "Die Kontonummer \"\" der Zahlbank ist ungültig!"}},
    };
    for (const auto& f : faelle) {
        tDTAUSUeberweisung a;
        EXPECT_FALSE(DTAUSKopfSetzen(a, tTransaktion::GutschriftenKunde, QStringLiteral("M"),
                                     tWaehrung::EURO, QDate(2024, 3, 18), QDate(2024, 3, 15),
                                     QString::fromLatin1(f.konto), QString::fromLatin1(f.blz)));
        EXPECT_EQ(a.DTAUSFehler, f.meldungen);
    }
    tDTAUSUeberweisung ohneKopf;
    ASSERT_TRUE(zahlung(ohneKopf, QStringLiteral("10010010"), QStringLiteral("1"), 100));
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    EXPECT_FALSE(DTAUSSchreiben(ohneKopf, puffer));
    EXPECT_EQ(ohneKopf.DTAUSFehler, QStringList{"Der Auftraggeber der DTAUS-Datei fehlt!"});
}

TEST(Dtaus, DateiGanzOderGarNicht) {
    TestVerzeichnis tv;
    tDTAUSUeberweisung a;
    gutschriften(a);
    const QString ziel = tv.datei("zb_1/dtaus1");
    // A completed write to a path must match the in-memory output byte for byte.
    ASSERT_TRUE(DTAUSDateiSchreiben(a, ziel));
    QFile f(ziel);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), geschrieben(a));

    // With 300 as its argument the device stops before the 7 × 128 = 896-byte file is complete,
    // and the failure is reported as a full disk.
    AbbrechendesGeraet voll(300);
    EXPECT_FALSE(DTAUSSchreiben(a, voll));
    EXPECT_EQ(a.DTAUSFehler, QStringList{"Die DTAUS-Datei konnte nicht vollständig geschrieben "
                                         "werden: Auf dem Datenträger ist kein Platz mehr."});

    tDTAUSUeberweisung b;
    gutschriften(b);
    const QString alt = tv.schreiben("zb_2/dtaus1", "alt");
    // DateiSchreiben hands the callback a device for the target. When the wrapped write fails
    // partway, the existing file keeps its old content and no second file is left in the folder.
    EXPECT_FALSE(DateiSchreiben(alt, [&](QIODevice& d) {
        AbbrechendesGeraet halb(300, &d);
        return DTAUSSchreiben(b, halb);
    }));
    QFile altDatei(alt);
    ASSERT_TRUE(altDatei.open(QIODevice::ReadOnly));
    EXPECT_EQ(altDatei.readAll(), "alt");
    EXPECT_EQ(QDir(tv.datei("zb_2")).entryList(QDir::Files), QStringList{"dtaus1"});
}

} // namespace

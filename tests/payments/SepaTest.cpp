/*
 * Tests the SEPA XML writer for credit transfers and direct debits in two formats. A batch is
 * opened with the client's data, filled with transactions and written to a QIODevice. A successful
 * write empties the batch, while a refused or failed one keeps it and lists German messages in
 * SEPAFehler. The fixture fixes the clock, so message ids and date checks see the same instant
 * every run. Output is compared with expected files, validated against each format's schema, and
 * probed by element text for totals, order and dates.
 */
#include "Sepa.h"
#include "../util/QtAusgabe.h"
#include "AbbrechendesGeraet.h"
#include "Dateien.h"
#include "Golddatei.h"
#include "Schemapruefung.h"
#include "TestVerzeichnis.h"
#include "Uhr.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Fixed instant used for the clock and for payment ids; its date is the basis of every relative
// date below.
const QDateTime Jetzt_(QDate(2024, 3, 15), QTime(14, 7, 9));
const QDate Heute_ = Jetzt_.date();
// Every check that depends on the format runs once per entry.
constexpr SEPAFormat Formate[] = {SEPAFormat::DK_002, SEPAFormat::GBIC_4};

Betrag euro(qint64 cent) {
    return Betrag::ausCent(cent);
}

// Opens a transfer batch with Sammler 17 and a client IBAN given with blanks in groups of four.
void ueberweisungenBeginnen(tSepaStapel& s, const QDate& datum) {
    UeberweisungenBeginnen(
        s, QStringLiteral("Apotheke am Markt Müller & Söhne e.K."), PaymentIDBilden(Jetzt_, 17), 17,
        QStringLiteral("DE89 3704 0044 0532 0130 00"), true, QStringLiteral("COBADEFFXXX"), datum);
}

// Opens a debit batch with the creditor id and the client's account and BIC.
void lastschriftenBeginnen(tSepaStapel& s, const QDate& datum) {
    LastschriftenBeginnen(s, QStringLiteral("Apotheke am Markt Müller & Söhne e.K."),
                          PaymentIDBilden(Jetzt_, 17), 17, QStringLiteral("DE98ZZZ09999999999"),
                          true, QStringLiteral("COBADEFFXXX"),
                          QStringLiteral("DE89370400440532013000"), datum);
}

// Three transfers. They cover a BIC in lower case, an IBAN with blanks, and a purpose with <, %
// and parentheses. The last has no end-to-end id or purpose and a long name. The expected files
// fix how each is written.
void ueberweisungen(tSepaStapel& s) {
    ueberweisungenBeginnen(s, QDate(2024, 3, 18));
    UeberweisungHinzufuegen(s, QStringLiteral("ETEID000"), QStringLiteral("DE02120300000000202051"),
                            QStringLiteral("BYLADEM1001"), QStringLiteral("KN 4711 RN R100, R200"),
                            QStringLiteral("Großhandel Süd GmbH & Co. KG"), euro(123450));
    UeberweisungHinzufuegen(
        s, QStringLiteral("ETEID001"), QStringLiteral("FR14 2004 1010 0505 0001 3M02 606"),
        QStringLiteral("bnpafrppxxx"), QStringLiteral("Rechnung Nr. 2024/17 (Teil 1) <Skonto 2%>"),
        QStringLiteral("Société Générale d'Équipement"), euro(50));
    UeberweisungHinzufuegen(
        s, QString(), QStringLiteral("GB82WEST12345698765432"), QStringLiteral("NWBKGB2L"),
        QString(),
        QStringLiteral("Pharmazeutische Großhandlung und Logistik Nordrhein-Westfalen Gesellschaft "
                       "mbH"),
        euro(123456789));
}

// Three debits: two first collections and one recurring, with mandate references containing -, /
// and . characters.
void lastschriften(tSepaStapel& s) {
    lastschriftenBeginnen(s, QDate(2024, 3, 20));
    LastschriftHinzufuegen(s, QStringLiteral("ETEID000"), QStringLiteral("DE02120300000000202051"),
                           QStringLiteral("BYLADEM1001"), QStringLiteral("KN 10001 RN A-17"),
                           QDate(2023, 11, 2), tSequenceType::sqFRST, QStringLiteral("10001-1"),
                           QStringLiteral("Jürgen Weiß"), euro(4990));
    LastschriftHinzufuegen(s, QStringLiteral("ETEID001"), QStringLiteral("DE36100100100000000001"),
                           QStringLiteral("PBNKDEFFXXX"), QStringLiteral("KN 10002 RN A-18, A-19"),
                           QDate(2019, 5, 31), tSequenceType::sqRCUR,
                           QStringLiteral("MAND/2019.05"), QStringLiteral("Praxis Dr. Özdemir"),
                           euro(1250));
    LastschriftHinzufuegen(s, QStringLiteral("ETEID002"), QStringLiteral("DE83500105170005407324"),
                           QStringLiteral("INGDDEFFXXX"), QStringLiteral("KN 10003 RN A-20"),
                           QDate(2024, 3, 15), tSequenceType::sqFRST, QStringLiteral("10003"),
                           QStringLiteral("Café Ängelholm"), euro(100000));
}

// Ties an expected-file folder name to the kind of batch and the function that fills it.
struct tFall {
    const char* name;
    SEPAArt art;
    void (*fuellen)(tSepaStapel&);
};
const tFall Faelle[] = {
    {"ueberweisungen", SEPAArt::Ueberweisung, ueberweisungen},
    {"lastschriften", SEPAArt::Lastschrift, lastschriften},
};

// Calls the writer matching the kind; both take the format and the device.
bool schreiben(tSepaStapel& s, SEPAArt art, SEPAFormat format, QIODevice& ziel) {
    return art == SEPAArt::Ueberweisung ? UeberweisungenSchreiben(s, format, ziel)
                                        : LastschriftenSchreiben(s, format, ziel);
}

// Writes into memory. On failure the expectation prints the collected errors, and whatever was
// written is still returned.
QByteArray geschrieben(tSepaStapel& s, SEPAArt art, SEPAFormat format) {
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(schreiben(s, art, format, puffer)) << s.SEPAFehler.join(u'\n').toStdString();
    return puffer.data();
}

// The text of every element of that name, in document order.
QStringList elemente(const QByteArray& xml, const QString& name) {
    QStringList ergebnis;
    const QRegularExpression muster(QStringLiteral("<%1>([^<]*)</%1>").arg(name));
    for (const QRegularExpressionMatch& m : muster.globalMatch(QString::fromUtf8(xml)))
        ergebnis << m.captured(1);
    return ergebnis;
}

class Sepa : public ::testing::Test {
protected:
    // Fixes the clock before each test; TearDown passes an empty QDateTime in its place.
    void SetUp() override { UhrFestsetzen(Jetzt_); }
    void TearDown() override { UhrFestsetzen({}); }
};

// The same filled batch must match its expected file under the message name of each format and
// pass that format's schema.
TEST_F(Sepa, GoldeneDateienGueltigInBeidenFormaten) {
    for (const tFall& f : Faelle) {
        for (SEPAFormat format : Formate) {
            // SEPANachricht gives the message name for a format and kind, used both in the trace
            // and as the expected-file folder.
            SCOPED_TRACE(std::string(f.name) + " " + SEPANachricht(format, f.art).toStdString());
            tSepaStapel s;
            f.fuellen(s);
            const QByteArray xml = geschrieben(s, f.art, format);
            EXPECT_TRUE(
                WieErwartet(xml, QStringLiteral(KIVO_QUELL_DIR "/tests/payments/daten/%1/%2/"
                                                               "erwartet.xml")
                                     .arg(QLatin1String(f.name), SEPANachricht(format, f.art))));
            EXPECT_EQ(SchemaFehler(xml, SchemaDatei(format, f.art)), QStringList());
        }
    }
}

// The validation would pass anything if it did not read the schema: a file of the other
// version and a broken BIC are refused.
TEST_F(Sepa, SchemapruefungFindetFehler) {
    tSepaStapel s;
    ueberweisungen(s);
    const QByteArray xml = geschrieben(s, SEPAArt::Ueberweisung, SEPAFormat::DK_002);
    EXPECT_FALSE(
        SchemaFehler(xml, SchemaDatei(SEPAFormat::GBIC_4, SEPAArt::Ueberweisung)).isEmpty());
    QByteArray kaputt = xml;
    // Shortening the client BIC to seven characters must be caught while the XML stays well
    // formed.
    kaputt.replace("<BIC>COBADEFFXXX</BIC>", "<BIC>COBADEF</BIC>");
    EXPECT_FALSE(
        SchemaFehler(kaputt, SchemaDatei(SEPAFormat::DK_002, SEPAArt::Ueberweisung)).isEmpty());
}

TEST_F(Sepa, LastschriftenJeSequenzTypEinBlockMitEigenenSummen) {
    tSepaStapel s;
    lastschriften(s);
    // A one-off debit is added, so all three sequence types appear.
    LastschriftHinzufuegen(s, QStringLiteral("ETEID003"), QStringLiteral("DE02120300000000202051"),
                           QStringLiteral("BYLADEM1001"), QStringLiteral("Einmalig"),
                           QDate(2024, 1, 1), tSequenceType::sqOOFF, QStringLiteral("X1"),
                           QStringLiteral("Einmal"), euro(1));
    const QByteArray xml = geschrieben(s, SEPAArt::Lastschrift, SEPAFormat::GBIC_4);
    // Blocks come out in the order OOFF, FRST, RCUR, whatever the insertion order, and each gets
    // the payment id with its block index appended.
    EXPECT_EQ(elemente(xml, QStringLiteral("PmtInfId")),
              (QStringList{"PayID20240315140709-17-0", "PayID20240315140709-17-1",
                           "PayID20240315140709-17-2"}));
    EXPECT_EQ(elemente(xml, QStringLiteral("SeqTp")), (QStringList{"OOFF", "FRST", "RCUR"}));
    // The first count and sum are the header totals: 4 transactions and 0.01 + 49.90 + 12.50 +
    // 1000.00 = 1062.41. The FRST block holds 49.90 + 1000.00 = 1049.90.
    EXPECT_EQ(elemente(xml, QStringLiteral("NbOfTxs")), (QStringList{"4", "1", "2", "1"}));
    EXPECT_EQ(elemente(xml, QStringLiteral("CtrlSum")),
              (QStringList{"1062.41", "0.01", "1049.90", "12.50"}));
    // Within a block the transactions keep the order they were added in.
    EXPECT_EQ(elemente(xml, QStringLiteral("EndToEndId")),
              (QStringList{"ETEID003", "ETEID000", "ETEID002", "ETEID001"}));
    EXPECT_FALSE(xml.contains("UltmtDbtr"));
    EXPECT_EQ(SchemaFehler(xml, SchemaDatei(SEPAFormat::GBIC_4, SEPAArt::Lastschrift)),
              QStringList());
}

// The control sums are exact in cents, however many small amounts add up.
TEST_F(Sepa, KontrollsummeUndAnzahlExakt) {
    tSepaStapel s;
    // 10000 × 0.10 = 1000.00 plus 999999999.99 gives 1000000999.99 over 10001 transactions. Each
    // total appears twice, in the group header and in the single block.
    ueberweisungenBeginnen(s, Heute_.addDays(1));
    for (int i = 0; i < 10000; ++i)
        UeberweisungHinzufuegen(
            s, QStringLiteral("E%1").arg(i), QStringLiteral("DE89370400440532013000"),
            QStringLiteral("COBADEFFXXX"), QString(), QStringLiteral("N"), euro(10));
    UeberweisungHinzufuegen(s, QString(), QStringLiteral("DE89370400440532013000"),
                            QStringLiteral("COBADEFFXXX"), QString(), QStringLiteral("N"),
                            euro(99999999999));
    for (SEPAFormat format : Formate) {
        // Each format writes from a copy, because a successful write empties the batch.
        tSepaStapel kopie = s;
        const QByteArray xml = geschrieben(kopie, SEPAArt::Ueberweisung, format);
        EXPECT_EQ(elemente(xml, QStringLiteral("NbOfTxs")), (QStringList{"10001", "10001"}));
        EXPECT_EQ(elemente(xml, QStringLiteral("CtrlSum")),
                  (QStringList{"1000000999.99", "1000000999.99"}));
        EXPECT_EQ(SchemaFehler(xml, SchemaDatei(format, SEPAArt::Ueberweisung)), QStringList());
    }
}

TEST_F(Sepa, AusfuehrungsdatumUndEinzugsdatum) {
    const struct {
        SEPAArt art;
        SEPAFormat format;
        int tage;
        const char* element;
        const char* erwartet;
    } faelle[] = {
        // A transfer due today asks the bank to execute at once.
        {SEPAArt::Ueberweisung, SEPAFormat::DK_002, 0, "ReqdExctnDt", "1999-01-01"},
        {SEPAArt::Ueberweisung, SEPAFormat::GBIC_4, 0, "Dt", "1999-01-01"},
        {SEPAArt::Ueberweisung, SEPAFormat::DK_002, 1, "ReqdExctnDt", "2024-03-16"},
        {SEPAArt::Ueberweisung, SEPAFormat::GBIC_4, 30, "Dt", "2024-04-14"},
        {SEPAArt::Lastschrift, SEPAFormat::DK_002, 0, "ReqdColltnDt", "2024-03-15"},
        {SEPAArt::Lastschrift, SEPAFormat::GBIC_4, 2, "ReqdColltnDt", "2024-03-17"},
    };
    // Transfer dates count from the fixed day: 30 days after 15 March is 14 April. A debit keeps
    // today's date, and two days later gives the 17th, a Sunday, with no shift to a business day.
    for (const auto& f : faelle) {
        tSepaStapel s;
        if (f.art == SEPAArt::Ueberweisung) {
            ueberweisungenBeginnen(s, Heute_.addDays(f.tage));
            // An eight-character BIC without branch code is accepted here.
            UeberweisungHinzufuegen(s, QString(), QStringLiteral("DE89370400440532013000"),
                                    QStringLiteral("COBADEFF"), QString(), QStringLiteral("N"),
                                    euro(1));
        } else {
            lastschriftenBeginnen(s, Heute_.addDays(f.tage));
            LastschriftHinzufuegen(s, QString(), QStringLiteral("DE89370400440532013000"),
                                   QStringLiteral("COBADEFF"), QString(), QDate(2020, 1, 1),
                                   tSequenceType::sqRCUR, QStringLiteral("M1"), QStringLiteral("N"),
                                   euro(1));
        }
        const QByteArray xml = geschrieben(s, f.art, f.format);
        EXPECT_EQ(elemente(xml, QString::fromLatin1(f.element)),
                  QStringList{QString::fromLatin1(f.erwartet)})
            << f.element << " " << f.tage;
    }
}

// Everything a bank would refuse is found before a byte is written, with every reason at
// once and the account it concerns; the batch stays for correction.
TEST_F(Sepa, AblehnungenVorDemSchreiben) {
    using Aenderung = std::function<void(tSepaStapel&)>;
    // Returns the first transaction by reference, so the changes below act on the batch itself.
    const auto transaktion = [](tSepaStapel& s) -> tCreditTransferTransaction& {
        return s.Transaktionen[0];
    };
    // Each row changes a filled batch in one way and lists the exact messages expected, in order.
    const struct {
        SEPAArt art;
        Aenderung aendern;
        QStringList meldungen;
    } faelle[] = {
        {SEPAArt::Ueberweisung,
         [](tSepaStapel& s) { s.Transaktionen.clear(); },
         {"Keine Transaktionen vorhanden!"}},
        {SEPAArt::Ueberweisung,
         [](tSepaStapel& s) { s.PaymentInformation.Ausfuehrungsdatum = Heute_.addDays(-1); },
         {"Das Ausführungsdatum darf nicht in der Vergangenheit liegen!"}},
        {SEPAArt::Lastschrift,
         [](tSepaStapel& s) { s.PaymentInformation.Ausfuehrungsdatum = Heute_.addDays(-1); },
         {"Ausführungsdatum liegt nicht in der Zukunft!"}},
        {SEPAArt::Ueberweisung,
         [&](tSepaStapel& s) { transaktion(s).IBAN = QStringLiteral("DE88370400440532013000"); },
         {"Die IBAN beim Konto \"Großhandel Süd GmbH & Co. KG\" ist ungültig!"}},
        {SEPAArt::Ueberweisung,
         [&](tSepaStapel& s) { transaktion(s).IBAN = QStringLiteral("DE341234567812345678901"); },
         {"Die IBAN beim Konto \"Großhandel Süd GmbH & Co. KG\" ist ungültig!"}},
        {SEPAArt::Lastschrift,
         [&](tSepaStapel& s) { transaktion(s).IBAN.clear(); },
         {"Die IBAN beim Konto \"Jürgen Weiß\" ist ungültig!"}},
        {SEPAArt::Ueberweisung,
         [&](tSepaStapel& s) { transaktion(s).BIC.clear(); },
         {"Die BIC beim Konto \"Großhandel Süd GmbH & Co. KG\" fehlt oder ist ungültig!"}},
        {SEPAArt::Lastschrift,
         [&](tSepaStapel& s) { transaktion(s).BIC = QStringLiteral("BYLADEM"); },
         {"Die BIC beim Konto \"Jürgen Weiß\" fehlt oder ist ungültig!"}},
        {SEPAArt::Ueberweisung,
         [&](tSepaStapel& s) { transaktion(s).NameTransaktionspartner = QStringLiteral("李明"); },
         {"Der Name beim Konto \"李明\" enthält keine gültigen Zeichen!"}},
        {SEPAArt::Ueberweisung,
         [&](tSepaStapel& s) { transaktion(s).NameTransaktionspartner = QStringLiteral(" & "); },
         {"Der Name beim Konto \" & \" enthält keine gültigen Zeichen!"}},
        {SEPAArt::Ueberweisung,
         [&](tSepaStapel& s) { transaktion(s).Betrag = euro(0); },
         {"Der Betrag beim Konto \"Großhandel Süd GmbH & Co. KG\" ist ungültig!"}},
        {SEPAArt::Lastschrift,
         [&](tSepaStapel& s) { transaktion(s).Betrag = euro(100000000000); },
         {"Der Betrag beim Konto \"Jürgen Weiß\" ist ungültig!"}},
        {SEPAArt::Ueberweisung,
         [&](tSepaStapel& s) { transaktion(s).EndToEndIdentificationID = QStringLiteral("A_1"); },
         {"Die Ende-zu-Ende-Referenz beim Konto \"Großhandel Süd GmbH & Co. KG\" ist "
          "ungültig!"}},
        {SEPAArt::Lastschrift,
         [&](tSepaStapel& s) { transaktion(s).Mandatsreferenz.clear(); },
         {"Die Mandatsreferenz beim Konto \"Jürgen Weiß\" fehlt oder ist ungültig!"}},
        {SEPAArt::Lastschrift,
         [&](tSepaStapel& s) { transaktion(s).Mandatsreferenz = QStringLiteral("M 1"); },
         {"Die Mandatsreferenz beim Konto \"Jürgen Weiß\" fehlt oder ist ungültig!"}},
        {SEPAArt::Lastschrift,
         [&](tSepaStapel& s) { transaktion(s).Mandatsreferenz = QString(36, u'M'); },
         {"Die Mandatsreferenz beim Konto \"Jürgen Weiß\" fehlt oder ist ungültig!"}},
        {SEPAArt::Lastschrift,
         [&](tSepaStapel& s) { transaktion(s).MandatsunterschriftDatum = QDate(); },
         {"Das Datum der Mandatsunterschrift beim Konto \"Jürgen Weiß\" ist ungültig!"}},
        {SEPAArt::Lastschrift,
         [&](tSepaStapel& s) { transaktion(s).MandatsunterschriftDatum = Heute_.addDays(1); },
         {"Das Datum der Mandatsunterschrift beim Konto \"Jürgen Weiß\" ist ungültig!"}},
        {SEPAArt::Ueberweisung,
         [](tSepaStapel& s) { s.GroupHeader.NameAuftraggeber = QStringLiteral("&"); },
         {"Der Name des Auftraggebers enthält keine gültigen Zeichen!"}},
        {SEPAArt::Ueberweisung,
         [](tSepaStapel& s) { s.PaymentInformation.IBAN = QStringLiteral("DE89370400440532013"); },
         {"Die IBAN des Auftraggebers \"DE89370400440532013\" ist ungültig!"}},
        {SEPAArt::Lastschrift,
         [](tSepaStapel& s) { s.PaymentInformation.BIC.clear(); },
         {"Die BIC des Auftraggebers \"\" fehlt oder ist ungültig!"}},
        {SEPAArt::Lastschrift,
         [](tSepaStapel& s) {
             // Check digits 97 instead of the 98 the batch was opened with.
             s.PaymentInformation.GlaeubigerID = QStringLiteral("DE97ZZZ09999999999");
         },
         {"Die Gläubiger-ID \"DE97ZZZ09999999999\" ist ungültig!"}},
        {SEPAArt::Lastschrift,
         [](tSepaStapel& s) { s.PaymentInformation.PaymentInformationID = QString(34, u'P'); },
         {"Die Zahlungs-ID \"" + QString(34, u'P') + "\" ist ungültig!"}},
        // Several faults at once are all reported.
        {SEPAArt::Ueberweisung,
         [](tSepaStapel& s) {
             // Both faults are reported in transaction order, each naming its payee.
             s.Transaktionen[0].BIC.clear();
             s.Transaktionen[2].IBAN.clear();
         },
         {"Die BIC beim Konto \"Großhandel Süd GmbH & Co. KG\" fehlt oder ist ungültig!",
          "Die IBAN beim Konto \"Pharmazeutische Großhandlung und Logistik Nordrhein-Westfalen "
          "Gesellschaft mbH\" ist ungültig!"}},
    };
    // Each row starts from a freshly filled batch, so the changes do not add up.
    for (const auto& f : faelle) {
        tSepaStapel s;
        (f.art == SEPAArt::Ueberweisung ? ueberweisungen : lastschriften)(s);
        f.aendern(s);
        const auto anzahl = s.Transaktionen.size();
        for (SEPAFormat format : Formate) {
            QBuffer puffer;
            puffer.open(QIODevice::WriteOnly);
            // Both formats refuse the same batch. The message list is the same after the second
            // call, so each write replaces the earlier messages instead of appending, and the
            // transactions stay in place.
            EXPECT_FALSE(schreiben(s, f.art, format, puffer)) << f.meldungen[0].toStdString();
            EXPECT_EQ(s.SEPAFehler, f.meldungen);
            EXPECT_TRUE(puffer.data().isEmpty());
            EXPECT_EQ(s.Transaktionen.size(), anzahl);
        }
    }
}

// Two runs in one minute, even in one second, get different message ids.
TEST_F(Sepa, NachrichtenIDSekundengenauMitSammler) {
    // The message id is the clock time as yyyyMMddHHmmss, a dash and the Sammler number.
    const auto msgId = [](qint64 sammler) {
        tSepaStapel s;
        ueberweisungen(s);
        s.GroupHeader.Sammler = sammler;
        return elemente(geschrieben(s, SEPAArt::Ueberweisung, SEPAFormat::DK_002),
                        QStringLiteral("MsgId"));
    };
    EXPECT_EQ(msgId(17), QStringList{"20240315140709-17"});
    EXPECT_EQ(msgId(18), QStringList{"20240315140709-18"});
    UhrFestsetzen(Jetzt_.addSecs(1));
    EXPECT_EQ(msgId(17), QStringList{"20240315140710-17"});
    // PaymentIDBilden uses the time it is given, not the clock, which now stands one second later.
    EXPECT_EQ(PaymentIDBilden(Jetzt_, 4711), QStringLiteral("PayID20240315140709-4711"));
}

TEST_F(Sepa, ErfolgLeertStapelAbbruchBehaeltIhn) {
    tSepaStapel s;
    ueberweisungen(s);
    // With 100 as its argument the device stops early; the write fails as a full disk, and the
    // three transactions stay.
    AbbrechendesGeraet voll(100);
    EXPECT_FALSE(UeberweisungenSchreiben(s, SEPAFormat::GBIC_4, voll));
    EXPECT_EQ(s.SEPAFehler, QStringList{"Die SEPA-Datei konnte nicht vollständig geschrieben "
                                        "werden: Auf dem Datenträger ist kein Platz mehr."});
    EXPECT_EQ(s.Transaktionen.size(), 3u);

    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    // A complete write succeeds, clears the errors and the transactions, and keeps the Sammler
    // number.
    EXPECT_TRUE(UeberweisungenSchreiben(s, SEPAFormat::GBIC_4, puffer));
    EXPECT_TRUE(s.SEPAFehler.isEmpty());
    EXPECT_TRUE(s.Transaktionen.empty());
    EXPECT_EQ(s.GroupHeader.Sammler, 17);
}

TEST_F(Sepa, DateiGanzOderGarNicht) {
    TestVerzeichnis tv;
    tSepaStapel s;
    ueberweisungen(s);
    // A copy is kept because the successful write below empties s, and the file is compared with
    // what the copy writes.
    tSepaStapel kopie = s;
    const QString ziel = tv.datei("zb_1/sepa.xml");
    ASSERT_TRUE(UeberweisungsDateiSchreiben(s, SEPAFormat::DK_002, ziel));
    QFile f(ziel);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), geschrieben(kopie, SEPAArt::Ueberweisung, SEPAFormat::DK_002));

    // A writer that stops halfway, as on a full disk, leaves the old file and nothing else.
    const QString alt = tv.schreiben("zb_2/sepa.xml", "alt");
    // The failing write is tried on an existing target and on a new one. In both, the old content
    // stays, no new file appears, and the batch still holds its three debits.
    for (const QString& datei : {alt, tv.datei("zb_2/neu.xml")}) {
        tSepaStapel l;
        lastschriften(l);
        EXPECT_FALSE(DateiSchreiben(datei, [&](QIODevice& d) {
            AbbrechendesGeraet halb(700, &d);
            return LastschriftenSchreiben(l, SEPAFormat::GBIC_4, halb);
        }));
        EXPECT_EQ(l.Transaktionen.size(), 3u);
    }
    QFile altDatei(alt);
    ASSERT_TRUE(altDatei.open(QIODevice::ReadOnly));
    EXPECT_EQ(altDatei.readAll(), "alt");
    EXPECT_EQ(QDir(tv.datei("zb_2")).entryList(QDir::Files), QStringList{"sepa.xml"});

    // A folder that cannot be created.
    tSepaStapel l;
    lastschriften(l);
    // sepa.xml is an existing file, so no folder of that name can be created below it.
    const QString unmoeglich = tv.datei("zb_2/sepa.xml/x.xml");
    EXPECT_FALSE(LastschriftDateiSchreiben(l, SEPAFormat::DK_002, unmoeglich));
    EXPECT_EQ(l.SEPAFehler,
              QStringList{"Die SEPA-Datei \"" + unmoeglich + "\" konnte nicht angelegt werden!"});
}

TEST_F(Sepa, BetragMitPunktUndZweiStellen) {
    const struct {
        qint64 cent;
        const char* text;
    } faelle[] = {{50, "0.50"}, {123450, "1234.50"}, {123456789, "1234567.89"},    {1, "0.01"},
                  {0, "0.00"},  {-150, "-1.50"},     {99999999999, "999999999.99"}};
    // Decimal point, two decimals in each case, a leading minus and no grouping of thousands.
    for (const auto& f : faelle)
        EXPECT_EQ(SEPABetragFormatieren(euro(f.cent)), QString::fromLatin1(f.text));
}

} // namespace

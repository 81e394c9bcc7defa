/*
 * Checks the MT940 reader and what is built from its result. Mt940Lesen turns raw statement bytes
 * into statements of transactions plus read faults, and the tests pass that result on to
 * ImportTestErgebnisBilden, PoolzeilenBilden, SaldenPruefen and ErfassungstextBilden. Golden-file
 * cases render a whole result as one field per line and compare it with a stored text. Table tests
 * cover the decoding of code pages, account comparison and the faults for unknown lines. Two
 * shared statement texts serve several tests, and the last test damages one of them at every
 * single place to show that damage never silently drops transactions.
 */
#include "Mt940.h"
#include "Golddatei.h"
#include "Kodierung.h"
#include "Kontoauszug.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString ordner(const QString& fall) {
    // The folder is joined by adjacent literal concatenation, so KIVO_QUELL_DIR must expand to a
    // string literal. Each case is a subfolder holding auszug.sta and erwartet.txt.
    return QStringLiteral(KIVO_QUELL_DIR "/tests/import/daten/mt940/") + fall;
}

QByteArray dateiLesen(const QString& pfad) {
    QFile f(pfad);
    // EXPECT rather than ASSERT: a missing file is recorded as a failure, and the test goes on
    // with whatever readAll gives for the unopened file.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
    return f.readAll();
}

QString datum(const QDate& d) {
    // An invalid or absent date prints as "-", so a date that was not read shows up in the golden
    // text instead of leaving an empty field.
    return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("-");
}

// One field per line, so a difference points at the field.
QByteArray auszugText(const tMt940Ergebnis& e) {
    QString s;
    // Writes "name value", or just "name" for an empty value, so empty fields leave no trailing
    // space in the expected files.
    const auto feld = [&s](const char* name, const QString& wert) {
        s += QLatin1String(name) + (wert.isEmpty() ? QString() : u' ' + wert) + u'\n';
    };
    for (const tImportSatz& a : e.Auszuege) {
        feld("auszug", QString::number(a.Zeile));
        feld("referenz", a.Referenz);
        feld("bankleitzahl", a.Konto.Bankleitzahl);
        feld("kontonummer", a.Konto.Kontonummer);
        feld("iban", a.Konto.IBAN);
        feld("auszugsnummer", a.Auszugsnummer);
        feld("blattnummer", a.Blattnummer);
        // An absent balance prints as "-"; a present one prints as date, currency and amount in
        // BetragText form.
        for (const auto& [name, saldo] :
             {std::pair{"anfangssaldo", a.Anfangssaldo}, std::pair{"endsaldo", a.Endsaldo}})
            feld(name, saldo ? datum(saldo->Datum) + u' ' + saldo->Waehrung + u' ' +
                                   BetragText(saldo->Betrag)
                             : QStringLiteral("-"));
        for (const tEinzelUmsatz& u : a.EinzelUmsaetze) {
            feld("  umsatz", QString::number(u.Zeile));
            feld("  valuta", datum(u.ValutaDatum));
            feld("  buchungsdatum", datum(u.BuchungsDatum));
            feld("  kennung", u.Buchungsseite + u' ' + u.Seite());
            feld("  betrag", BetragText(u.Betrag));
            feld("  schluessel", u.Buchungsschluessel);
            feld("  kundenreferenz", u.Kundenreferenz);
            feld("  bankreferenz", u.Bankreferenz);
            feld("  zusatz", u.Zusatz);
            feld("  geschaeftsvorfall", u.Geschaeftsvorfall);
            for (const tMehrzweckfeld& m : u.Mehrzweckfelder)
                feld("  feld", m.FS + u' ' + m.sText);
            feld("  empfaenger", Empfaenger(u));
            // SEPA key and value pairs go one per line, in the order SepaFelder returns them.
            for (const auto& [schluessel, wert] : SepaFelder(u))
                feld("  sepa", schluessel + u' ' + wert);
            feld("  verwendungszweck", Verwendungszweck(u));
        }
    }
    // Faults follow all statements, each with the input line it was reported for.
    for (const tLeseFehler& f : e.Fehler)
        feld("fehler", QString::number(f.Zeile) + u' ' + f.Grund);
    return s.toUtf8();
}

class Mt940Golddatei : public ::testing::TestWithParam<const char*> {};

// Each parameter names a case folder, and the whole rendered result must equal that folder's
// stored text.
TEST_P(Mt940Golddatei, LiestWieErwartet) {
    const QString fall = QString::fromLatin1(GetParam());
    const tMt940Ergebnis e = Mt940Lesen(dateiLesen(ordner(fall) + QStringLiteral("/auszug.sta")));
    EXPECT_TRUE(WieErwartet(auszugText(e), ordner(fall) + QStringLiteral("/erwartet.txt")));
}

// grundfall: the statement of a month; crlf_iban: CR LF, an IBAN, no entry date, a fee type
// code, a long reference with a continuation line, :28C: 1/1, a reversal; sepa_cp1252: SEPA
// fields cut across ?20-?23 and ?60, a name in ?32/?33, Windows-1252 umlauts; freitext: a free
// :86:, another separator, a zero amount that carries a text, the year before; fehler:
// unreadable transactions with line and reason, :61: before :25:, the year around New Year.
INSTANTIATE_TEST_SUITE_P(Faelle, Mt940Golddatei,
                         ::testing::Values("grundfall", "crlf_iban", "sepa_cp1252", "freitext",
                                           "fehler"));

// The code page per file by byte-order mark and validity; a stray byte in UTF-8 costs one
// character.
TEST(Kodierung, Codeseitentabelle) {
    // Each case pairs raw input bytes with the text ImportTextDekodieren must return for them as a
    // whole.
    const struct {
        QByteArray bytes;
        QString text;
    } faelle[] = {
        {"Mueller", QStringLiteral("Mueller")},
        {"M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x98\x80", QStringLiteral("Müller € 😀")},
        {"M\xfcller \x80 Stra\xdf"
         "e",
         QStringLiteral("Müller € Straße")},
        {"\xef\xbb\xbf:20:X", QStringLiteral(":20:X")},
        // UTF-8 with one Latin-1 byte: the umlauts stay, the byte is its Windows-1252 character.
        {"M\xc3\xbcller \xc3\xa4 Gr\xfc"
         "n",
         QStringLiteral("Müller ä Grün")},
        {"\xef\xbb\xbf"
         "Gr\xfc"
         "n",
         QStringLiteral("Grün")},
        // More broken sequences than whole ones: Windows-1252, a pair that looks like UTF-8
        // included.
        {"\xc4\xb0 \xe4\xf6\xfc", QStringLiteral("Ä° äöü")},
        // Cut, overlong or surrogate sequences are no UTF-8.
        {"\xc3\xa4 \xc3", QStringLiteral("ä Ã")},
        {"\xc3\xa4\xc3\xa4 \xc0\xaf", QStringLiteral("ää À¯")},
        {"\xc3\xa4\xc3\xa4\xc3\xa4 \xed\xa0\x80", QStringLiteral("äää í\u00a0€")},
        {QByteArrayLiteral("\xff\xfeG\0r\0\xfc\0n\0"), QStringLiteral("Grün")},
        {QByteArrayLiteral("\xfe\xff\0G\0r\0\xfc\0n"), QStringLiteral("Grün")},
        // 0x81 is undefined in Windows-1252.
        {"a\x81"
         "b",
         QStringLiteral("a\uFFFDb")},
    };
    // On failure the input is printed as spaced hex, since the bytes themselves may not be
    // printable.
    for (const auto& f : faelle)
        EXPECT_EQ(ImportTextDekodieren(f.bytes), f.text) << f.bytes.toHex(' ').toStdString();
}

TEST(Bankverbindung, GleichNachNullenUndIban) {
    // Builds an account identity from bank code, account number and an optional IBAN, which is
    // empty by default.
    const auto k = [](const char* blz, const char* kto, const char* iban = "") {
        return tKontoKennung{QString::fromLatin1(blz), QString::fromLatin1(kto),
                             QString::fromLatin1(iban)};
    };
    // The first two cases swap sides to show that leading zeros are ignored both ways. Two
    // identities with empty account numbers at the same bank compare unequal. IBANs compare equal
    // with or without spaces.
    const struct {
        tKontoKennung a, b;
        bool gleich;
    } faelle[] = {
        {k("12345678", "0001234567"), k("12345678", "1234567"), true},
        {k("12345678", "1234567"), k("12345678", "0001234567"), true},
        {k("12345678", "1234567"), k("87654321", "1234567"), false},
        {k("12345678", ""), k("12345678", ""), false},
        {KontoKennungLesen(QStringLiteral("DE89370400440532013000")), k("37040044", "532013000"),
         true},
        {KontoKennungLesen(QStringLiteral("12345678/0001234567EUR")), k("12345678", "1234567"),
         true},
        {k("", "", "DE89 3704 0044 0532 0130 00"), k("", "", "DE89370400440532013000"), true},
        {k("", "", "DE89370400440532013000"), k("", "", "DE02120300000000202051"), false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(BankverbindungenGleich(f.a, f.b), f.gleich)
            << f.a.Text().toStdString() << " / " << f.b.Text().toStdString();
}

// Two statements of one account across the turn of the month and a statement of another
// account between them.
const char* const zweiMonate = ":20:A\n:25:37040044/0532013000\n:28C:00011/001\n"
                               ":60F:C240227EUR1000,00\n"
                               ":61:2402280228C100,00NTRFNONREF\n:86:166?00GUTSCHRIFT?32FEB\n"
                               ":61:2403010301D30,00NTRFNONREF\n:86:105?00LASTSCHRIFT?32MRZ\n"
                               ":62F:C240301EUR1070,00\n"
                               ":20:ANDERES\n:25:37040044/999\n:60F:C240227EUR5,00\n"
                               ":61:2403010301C1,00NTRFNONREF\n:62F:C240301EUR6,00\n"
                               ":20:B\n:25:37040044/532013000\n:28C:00012/001\n"
                               ":60F:C240301EUR1070,00\n"
                               ":61:2403040304C5,00NTRFNONREF\n:86:166?00GUTSCHRIFT?32MRZ2\n"
                               ":62F:C240304EUR1080,00\n";

// One statement of four transactions that add up: 1.000,00 + 250,00 - 100,50 + 20,00 - 20,00.
const char* const Importdatei = ":20:STARTUMS\n:25:37040044/0532013000\n:28C:00012/001\n"
                                ":60F:C240229EUR1000,00\n"
                                ":61:2403010301C250,00NTRFNONREF\n"
                                ":86:166?00GUTSCHRIFT?20RE 4711?21KD 12\n?32MUSTER GMBH\n"
                                ":61:2403020302D100,50NDDTNONREF\n"
                                ":86:105?00LASTSCHRIFT?32VERMIETER AG\n"
                                ":61:2403030303C20,00NTRFNONREF\n"
                                ":61:2403040304D20,00NTRFNONREF\n:86:105?00LASTSCHRIFT\n"
                                ":62F:C240304EUR1149,50\n-\n";

TEST(Kontoauszug, TestlaufZaehltJeVerbindungUndMonat) {
    // zweiMonate holds one account under two spellings, 0532013000 and 532013000, with account 999
    // between them; March 2024 is asked for.
    const tImportTestErgebnisListe liste =
        ImportTestErgebnisBilden(Mt940Lesen(zweiMonate), 3, 2024);
    // Two connections result: the two spellings merge, and account 999 forms the second.
    ASSERT_EQ(liste.size(), 2u);
    // The connection keeps the spelling of its first statement.
    EXPECT_EQ(liste[0].Konto.Kontonummer, QStringLiteral("0532013000"));
    // Worked: the transactions of 28 Feb (+100,00), 1 Mar (-30,00) and 4 Mar (+5,00) give three in
    // total and two in March. The March sum is -30,00 + 5,00 = -25,00, that is -2500 cents.
    EXPECT_EQ(liste[0].Info.AnzahlSaetzeGesamt, 3);
    EXPECT_EQ(liste[0].Info.AnzahlSaetzeMonat, 2);
    EXPECT_EQ(liste[0].Info.kleinesDatumGesamt, QDate(2024, 2, 28));
    EXPECT_EQ(liste[0].Info.kleinesDatumMonat, QDate(2024, 3, 1));
    EXPECT_EQ(liste[0].Info.grossesDatumMonat, QDate(2024, 3, 4));
    EXPECT_EQ(liste[0].Info.SummeMonat, Betrag::ausCent(-2500));
    EXPECT_EQ(liste[1].Info.AnzahlSaetzeMonat, 1);
}

TEST(Kontoauszug, SaldoLaeuftUeberDenMonatswechselMitNurDieZeilenDesMonats) {
    // PoolzeilenBilden yields only the March rows of the given account. Each row's balance,
    // however, runs on from the opening balance through the February transaction too.
    const tMt940Ergebnis e = Mt940Lesen(zweiMonate);
    const tKontoKennung konto{QStringLiteral("37040044"), QStringLiteral("532013000"), {}};
    const std::vector<tPoolzeile> zeilen =
        PoolzeilenBilden(e, konto, 3, 2024, Erfassungstext::Empfaenger);
    ASSERT_EQ(zeilen.size(), 2u);
    // With Erfassungstext::Empfaenger the text comes from ?32 of the :86:, here "MRZ"; the debit
    // gives Buchungsseite "A".
    EXPECT_EQ(zeilen[0].Buchungstext, QStringLiteral("MRZ"));
    EXPECT_EQ(zeilen[0].Buchungsseite, QStringLiteral("A"));
    // 1000 + 100 (February, not written) - 30.
    EXPECT_EQ(zeilen[0].Saldo, Betrag::ausCent(107000));
    // Auszug is the statement number from :28C:, where 00011 is read as 11.
    EXPECT_EQ(zeilen[0].Auszug, 11);
    EXPECT_EQ(zeilen[1].Saldo, Betrag::ausCent(107500));
    EXPECT_EQ(zeilen[1].Auszug, 12);
    // The second statement's closing balance says 1080,00.
    EXPECT_EQ(
        SaldenPruefen(e, konto),
        QStringList{QStringLiteral("Auszug 00012 (Zeile 15): Der Endsaldo laut Datei "
                                   "(1.080,00) weicht vom berechneten Saldo (1.075,00) ab.")});
}

TEST(Kontoauszug, UmsaetzeVorDemKontoBildenEineEigeneVerbindung) {
    // The first :61: comes before any :20: or :25:, the second after account 1/2.
    const tMt940Ergebnis e = Mt940Lesen(":61:2403010301C5,00NTRFNONREF\n:20:X\n:25:1/2\n"
                                        ":61:2403010301C7,00NTRFNONREF\n");
    const tImportTestErgebnisListe liste = ImportTestErgebnisBilden(e, 3, 2024);
    // A transaction without an account is not added to the next account; it forms its own
    // connection, listed first.
    ASSERT_EQ(liste.size(), 2u);
    const std::vector<tPoolzeile> zeilen =
        PoolzeilenBilden(e, liste[0].Konto, 3, 2024, Erfassungstext::KeinText);
    // Only the 5,00 transaction belongs to the connection without an account; the 7,00 one stays
    // with 1/2.
    ASSERT_EQ(zeilen.size(), 1u);
    EXPECT_EQ(zeilen[0].Betrag, Betrag::ausCent(500));
}

TEST(Kontoauszug, ErfassungstextNachWahl) {
    // The first :86: carries its ?32 on a continuation line with a trailing space, and the second
    // has only ?00.
    const tMt940Ergebnis e = Mt940Lesen(":20:X\n:25:1/2\n:61:2403010301C1,00NTRFNONREF\n"
                                        ":86:166?00GUTSCHRIFT?20RE 4711?21KD 12\n?32MUSTER GMBH \n"
                                        ":61:2403010301C1,00NTRFNONREF\n:86:166?00NUR BANK\n");
    const tEinzelUmsatz& u = e.Auszuege[0].EinzelUmsaetze[0];
    const tEinzelUmsatz& leer = e.Auszuege[0].EinzelUmsaetze[1];
    const struct {
        const tEinzelUmsatz& umsatz;
        Erfassungstext wahl;
        const char* text;
    } faelle[] = {
        {u, Erfassungstext::Empfaenger, "MUSTER GMBH"},
        {leer, Erfassungstext::Empfaenger, "NUR BANK"},
        {u, Erfassungstext::Verwendung, "RE 4711 KD 12"},
        {leer, Erfassungstext::Verwendung, "NUR BANK"},
        {u, Erfassungstext::Buchungstext, "GUTSCHRIFT"},
        {u, Erfassungstext::EmpfaengerVerwendung, "MUSTER GMBH RE 4711 KD 12"},
        {u, Erfassungstext::KeinText, ""},
    };
    // The name is trimmed, and ?20 and ?21 are joined by one space. Empfaenger and Verwendung fall
    // back to the ?00 text when their own subfields are missing, and EmpfaengerVerwendung puts the
    // name before the purpose.
    for (const auto& f : faelle)
        EXPECT_EQ(ErfassungstextBilden(f.umsatz, f.wahl), QString::fromUtf8(f.text)) << int(f.wahl);
}

// Renders each fault as "line reason", so a whole list compares in one expectation.
QStringList lesefehlerText(const tMt940Ergebnis& e) {
    QStringList t;
    for (const tLeseFehler& f : e.Fehler)
        t << QStringLiteral("%1 %2").arg(f.Zeile).arg(f.Grund);
    return t;
}

// A line that belongs to no field the reader knows may be what is left of a transaction.
TEST(Mt940, ZeilenOhneBekanntesFeldWerdenGemeldet) {
    // Each case gives the expected faults in order and the number of transactions read across all
    // statements.
    const struct {
        const char* datei;
        QStringList fehler;
        int umsaetze;
    } faelle[] = {
        {":20:X\n:25:1/2\n:6l:2403010301C1,00NTRFNONREF\n:86:166?00A\n",
         {QStringLiteral("3 Zeile nicht lesbar"), QStringLiteral("4 Umsatztext ohne Umsatz")},
         0},
        {":20:X\n:25:1/2\n:99:2403010301C1,00NTRFNONREF\n",
         {QStringLiteral("3 unbekanntes Feld :99:")},
         0},
        // Only :61: and :86: go on in the next line.
        {":20:X\n:25:1/2\n2403010301C1,00NTRFNONREF\n:61:2403010301C2,00NTRFNONREF\n"
         "ZUSATZ\n:86:166?00A\nWEITER\n:62F:C240301EUR3,00\n\n-\n",
         {QStringLiteral("3 Zeile nicht lesbar")},
         1},
        {"MUELL\n:20:X\n", {QStringLiteral("1 Zeile nicht lesbar")}, 0},
        // Fields the reader passes over, the SWIFT envelope and empty lines are no fault.
        {"{1:F01}{2:O940}{4:\n:20:X\n:21:NONREF\n:25:1/2\n:13D:2403011200+0100\n"
         ":NS:22Text\n23Text\n:64:C240301EUR1,00\n:90D:0EUR0,00\n\n-}\n",
         {},
         0},
    };
    for (const auto& f : faelle) {
        const tMt940Ergebnis e = Mt940Lesen(f.datei);
        EXPECT_EQ(lesefehlerText(e), f.fehler) << f.datei;
        int umsaetze = 0;
        for (const tImportSatz& a : e.Auszuege)
            umsaetze += int(a.EinzelUmsaetze.size());
        EXPECT_EQ(umsaetze, f.umsaetze) << f.datei;
    }
}

// Old Mac files end their lines in a lone CR.
TEST(Mt940, ZeilenendeNurCR) {
    // Replacing every LF leaves CR as the only line end in the input.
    const tMt940Ergebnis e = Mt940Lesen(QByteArray(Importdatei).replace('\n', '\r'));
    EXPECT_EQ(lesefehlerText(e), QStringList());
    ASSERT_EQ(e.Auszuege.size(), 1u);
    EXPECT_EQ(e.Auszuege[0].EinzelUmsaetze.size(), 4u);
    EXPECT_EQ(e.Auszuege[0].EinzelUmsaetze[3].Zeile, 11);
}

TEST(Kontoauszug, SaldenPruefen) {
    const tKontoKennung konto{QStringLiteral("1"), QStringLiteral("2"), {}};
    const struct {
        const char* datei;
        QStringList befunde;
    } faelle[] = {
        {":20:X\n:25:1/2\n:28C:7/1\n:60F:C240301EUR10,00\n:61:2403010301D4,00NTRFNONREF\n"
         ":62F:C240301EUR6,00\n",
         {}},
        {":20:X\n:25:1/2\n:28C:7/1\n:60F:C240301EUR10,00\n:61:2403010301D4,00NTRFNONREF\n",
         {QStringLiteral("Auszug 7 (Zeile 1): Der Endsaldo fehlt.")}},
        {":20:X\n:25:1/2\n:61:2403010301D4,00NTRFNONREF\n:62F:C240301EUR6,00\n",
         {QStringLiteral("Auszug X (Zeile 1): Der Anfangssaldo fehlt, der Endsaldo kann nicht "
                         "geprüft werden.")}},
        {":25:1/2\n:60F:C240301EUR10,00\n:61:2403010301C4,00NTRFNONREF\n:62F:C240301EUR6,00\n",
         {QStringLiteral("Auszug (Zeile 1): Der Endsaldo laut Datei (6,00) weicht vom "
                         "berechneten Saldo (14,00) ab.")}},
        // A statement missing between two: the next opening balance does not continue.
        {":20:A\n:25:1/2\n:60F:C240301EUR10,00\n:62F:C240301EUR10,00\n"
         ":20:C\n:25:1/2\n:60F:C240303EUR12,00\n:62F:C240303EUR12,00\n",
         {QStringLiteral("Auszug C (Zeile 5): Der Anfangssaldo (12,00) schließt nicht an den "
                         "Endsaldo des vorigen Auszugs (10,00) an.")}},
        // Without :60F: the balance goes on from the statement before; other accounts count
        // for themselves.
        {":20:A\n:25:1/2\n:60F:C240301EUR10,00\n:62F:C240301EUR10,00\n"
         ":20:F\n:25:1/9\n:62F:C240301EUR1,00\n"
         ":20:B\n:25:1/2\n:61:2403020302C5,00NTRFNONREF\n:62F:C240302EUR15,00\n",
         {}},
    };
    // A statement is named by its :28C: number where there is one ("7"), otherwise by its :20:
    // reference ("X"), otherwise by nothing, with the line of its first field. In the fourth case,
    // 10,00 + 4,00 = 14,00 is set against the file's 6,00.
    for (const auto& f : faelle)
        EXPECT_EQ(SaldenPruefen(Mt940Lesen(f.datei), konto), f.befunde) << f.datei;
}

// A file damaged at any one place, cut off anywhere, a line lost or doubled, a byte lost or
// changed, either gives all its transactions with their sum, or none for the account, or says
// what is wrong: never fewer rows without a word.
TEST(Kontoauszug, JedeBeschaedigungWirdGemeldet) {
    const QByteArray heil(Importdatei);
    const tKontoKennung konto{QStringLiteral("37040044"), QStringLiteral("532013000"), {}};
    // Counts and sums through Wirkung the transactions of the account under test. A run passes if
    // a fault or balance finding is reported, if none of the account's transactions came through,
    // or if exactly four came through and they sum to 149,50.
    const auto pruefen = [&konto](const QByteArray& datei, int anzahl, Betrag summe) {
        const tMt940Ergebnis e = Mt940Lesen(datei);
        int n = 0;
        Betrag s;
        for (const tImportSatz& a : e.Auszuege)
            if (BankverbindungenGleich(a.Konto, konto))
                for (const tEinzelUmsatz& u : a.EinzelUmsaetze) {
                    ++n;
                    s += u.Wirkung();
                }
        const bool gemeldet = !e.Fehler.empty() || !SaldenPruefen(e, konto).isEmpty();
        EXPECT_TRUE(gemeldet || n == 0 || (n == anzahl && s == summe))
            << n << " Umsätze ohne Meldung aus:\n"
            << datei.toStdString();
    };
    // The intact file must pass on its own: 250,00 - 100,50 + 20,00 - 20,00 = 149,50, that is
    // 14950 cents.
    pruefen(heil, 4, Betrag::ausCent(14950));
    // Splitting at LF leaves an empty last element for the final LF, so join restores the file
    // exactly.
    const QList<QByteArray> zeilen = heil.split('\n');
    // At every byte position the file is cut before that byte, the byte is removed, and the byte
    // is replaced in turn by a letter, a digit, a colon, LF and CR.
    for (qsizetype i = 0; i < heil.size(); ++i) {
        pruefen(heil.left(i), 4, Betrag::ausCent(14950));
        pruefen(QByteArray(heil).remove(i, 1), 4, Betrag::ausCent(14950));
        for (const char c : {'X', '9', ':', '\n', '\r'})
            pruefen(QByteArray(heil).replace(i, 1, &c, 1), 4, Betrag::ausCent(14950));
    }
    // Every line, the empty last element included, is dropped once and doubled once.
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        QList<QByteArray> ohne = zeilen;
        ohne.removeAt(i);
        pruefen(ohne.join('\n'), 4, Betrag::ausCent(14950));
        QList<QByteArray> doppelt = zeilen;
        doppelt.insert(i, zeilen[i]);
        pruefen(doppelt.join('\n'), 4, Betrag::ausCent(14950));
    }
}

} // namespace

/*
 * Tests reading column files. SpaltenLesen takes an import format (separator, header line, first
 * data line), the interface's columns, the raw bytes and a year. It returns the header, the lines
 * before it, the count of total lines, and a row per booking holding either its values or its
 * faults. The zeilen helper renders each row by its column's value type, so whole files compare as
 * string lists. The single-value parsers DatumLesen and BetragLesen are tested on their own, with
 * the same reasons that appear in row faults.
 */
#include "Spaltenleser.h"
#include "ImportLeser.h"

#include <gtest/gtest.h>

namespace {

tImportFormat format(const QString& trenner, int ueberschrift = 1, int erste = 2) {
    tImportFormat f;
    f.SpaltenTrenner = trenner;
    f.UeberschriftZeile = ueberschrift;
    f.ErsteZeile = erste;
    return f;
}

// Datum, Text, Betrag by name.
const std::vector<tSchnittstellenSpalte> bank{
    {1, QStringLiteral("Datum"), QStringLiteral("Belegdatum"), QStringLiteral("Datum"), 0},
    {2, QStringLiteral("Text"), QStringLiteral("Buchungstext"), QStringLiteral("Text"), 0},
    {3, QStringLiteral("Betrag"), QStringLiteral("Betrag"), QStringLiteral("Betrag"), 0}};

// Each row as "date|text|cents" or "Zeile n: reason; reason".
QStringList zeilen(const tSpaltendatei& d) {
    QStringList aus;
    for (const tSpaltenzeile& z : d.Zeilen) {
        // A faulty row shows only its line and its reasons, none of its values.
        if (!z.Fehler.isEmpty()) {
            aus << QStringLiteral("Zeile %1: %2")
                       .arg(z.Zeile)
                       .arg(z.Fehler.join(QStringLiteral("; ")));
            continue;
        }
        QStringList werte;
        // Werte stands parallel to d.Spalten, so the value at c is typed by the ImportSpalte of
        // column c.
        for (size_t c = 0; c < z.Werte.size(); ++c) {
            const tSpaltenwert& w = z.Werte[c];
            switch (WerttypFuer(d.Spalten[c].ImportSpalte)) {
            case Werttyp::Datum:
                werte << w.Datum.toString(QStringLiteral("dd.MM.yyyy"));
                break;
            case Werttyp::Dezimal:
                // Amounts print as cents, so "-100,50" shows as -10050.
                werte << QString::number(w.Geld.cent());
                break;
            case Werttyp::Ganzzahl:
                werte << QString::number(w.Zahl);
                break;
            default:
                werte << w.Text;
            }
        }
        aus << werte.join(u'|');
    }
    return aus;
}

// One table row: a trace name, the separator as given to the format, the raw bytes and the
// expected rows.
struct tFall {
    const char* name;
    QString trenner;
    QByteArray datei;
    QStringList erwartet;
};

// Separators, quotes by RFC 4180, line ends and code pages, one table.
TEST(Spaltenleser, TrennerAnfuehrungszeichenUndCodeseiten) {
    // The tab case passes the two characters backslash and t as separator, and the file must still
    // split at tabs.
    const std::vector<tFall> faelle{
        {"Semikolon",
         ";",
         "Datum;Text;Betrag\n01.03.2024;Miete;-100,50\n",
         {"01.03.2024|Miete|-10050"}},
        {"Komma mit Anführungszeichen",
         ",",
         "Datum,Text,Betrag\r\n01.03.2024,\"Meier, Hans\",\"1.234,56\"\r\n",
         {"01.03.2024|Meier, Hans|123456"}},
        {"Tabulator", "\\t", "Datum\tText\tBetrag\n01.03.2024\tA\t5\n", {"01.03.2024|A|500"}},
        {"Kopf in Anführungszeichen",
         ";",
         "\"Datum\";\"Text\";\"Betrag\"\n\"01.03.2024\";\"A\";\"5,5\"\n",
         {"01.03.2024|A|550"}},
        {"Anführungszeichen und Zeilenumbruch im Feld",
         ";",
         "Datum;Text;Betrag\r01.03.2024;\"Er sagte \"\"Hallo\"\";\rzweite Zeile\";1,00\r"
         "02.03.2024;B;2,00\r",
         {"01.03.2024|Er sagte \"Hallo\";\rzweite Zeile|100", "02.03.2024|B|200"}},
        {"UTF-8 mit BOM",
         ";",
         "\xEF\xBB\xBF"
         "Datum;Text;Betrag\n01.03.2024;Bäcker;1\n",
         {"01.03.2024|Bäcker|100"}},
        {"UTF-8 ohne BOM",
         ";",
         "Datum;Text;Betrag\n01.03.2024;Bäcker €;1\n",
         {"01.03.2024|Bäcker €|100"}},
        {"Windows-1252",
         ";",
         "Datum;Text;Betrag\n01.03.2024;B\xE4\x63ker \x80;1\n",
         {"01.03.2024|Bäcker €|100"}},
        {"offenes Anführungszeichen",
         ";",
         "Datum;Text;Betrag\n01.03.2024;\"offen;1,00\n",
         {"Zeile 2: Ein Anführungszeichen wird nicht geschlossen.; Die Zeile hat 2 Felder, "
          "gebraucht werden 3."}},
    };
    // d.Fehler stays empty in every case: faults of single rows, such as the unclosed quote, are
    // carried by the row itself.
    for (const tFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const tSpaltendatei d = SpaltenLesen(format(f.trenner), bank, f.datei, 2024);
        EXPECT_EQ(d.Fehler, QString());
        EXPECT_EQ(zeilen(d), f.erwartet);
    }
}

// A header split at the interface's separator, not at ";": a comma file with a ";" in a
// header name is read by its names.
TEST(Spaltenleser, KopfWirdAmTrennerDerSchnittstelleGeteilt) {
    const tSpaltendatei d = SpaltenLesen(format(QStringLiteral(",")), bank,
                                         "Datum,Text,Betrag\n01.03.2024,A;B,7\n", 2024);
    EXPECT_EQ(d.Fehler, QString());
    EXPECT_EQ(d.Kopf, (QStringList{"Datum", "Text", "Betrag"}));
    // The ";" stays inside the Text value because only "," separates.
    EXPECT_EQ(zeilen(d), QStringList{"01.03.2024|A;B|700"});
}

TEST(Spaltenleser, DatumsformenUndBetraege) {
    struct tWert {
        const char* text;
        const char* erwartet;
    };
    // With base year 2021, forms without a year take that year ("3105" gives 31.05.2021), "23"
    // becomes 2023, and "105" reads as day 1, month 05. A known form with an impossible date says
    // "kein gültiges Datum"; an unknown form says "kein Datum".
    const std::vector<tWert> daten{{"31.05.2023", "31.05.2023"},
                                   {"31.05.23", "31.05.2023"},
                                   {"1.5.23", "01.05.2023"},
                                   {"3105", "31.05.2021"},
                                   {"310523", "31.05.2023"},
                                   {"31052023", "31.05.2023"},
                                   {"105", "01.05.2021"},
                                   {"31.02.2023", "\"31.02.2023\" ist kein gültiges Datum."},
                                   {"2023-05-31", "\"2023-05-31\" ist kein Datum."},
                                   {"31.5", "31.05.2021"},
                                   {"3105202", "\"3105202\" ist kein Datum."}};
    for (const tWert& w : daten) {
        SCOPED_TRACE(w.text);
        QDate datum;
        QString grund;
        const bool ok = DatumLesen(QString::fromUtf8(w.text), 2021, datum, grund);
        EXPECT_EQ(ok ? datum.toString(QStringLiteral("dd.MM.yyyy")) : grund,
                  QString::fromUtf8(w.erwartet));
    }
    // Worked: "1.000" is grouping, so it means 1000,00, that is 100000 cents. "12.50" and
    // "1.23,00" break the three-digit grouping, and "1,234" has three decimals. A sign may lead or
    // trail but not both, and a trailing "€" is allowed.
    const std::vector<tWert> betraege{{"1.234,56", "123456"},
                                      {"-1.234,56", "-123456"},
                                      {"+12,5", "1250"},
                                      {"12,50-", "-1250"},
                                      {"1.000", "100000"},
                                      {"0,01", "1"},
                                      {"1.234.567,89 €", "123456789"},
                                      {"12.50", "\"12.50\" ist kein Betrag."},
                                      {"1,234", "\"1,234\" ist kein Betrag."},
                                      {"12a", "\"12a\" ist kein Betrag."},
                                      {"-5,00-", "\"-5,00-\" ist kein Betrag."},
                                      {"1.23,00", "\"1.23,00\" ist kein Betrag."}};
    for (const tWert& w : betraege) {
        SCOPED_TRACE(w.text);
        Betrag b;
        QString grund;
        const bool ok = BetragLesen(QString::fromUtf8(w.text), b, grund);
        EXPECT_EQ(ok ? QString::number(b.cent()) : grund, QString::fromUtf8(w.erwartet));
    }
}

// Values that do not convert make the row faulty with the reason and its line; the row is
// kept, never dropped or read as null or 0.
TEST(Spaltenleser, FehlerhafteZeilenMitGrundUndZeile) {
    const tSpaltendatei d =
        SpaltenLesen(format(QStringLiteral(";")), bank,
                     "Datum;Text;Betrag\n01.03.2024;A;1\n31.02.2024;B;2\n;C;3\n03.03.2024;D;x\n"
                     "04.03.2024;E;4\n",
                     2024);
    // Faulty rows keep their place among the good ones.
    EXPECT_EQ(
        zeilen(d),
        (QStringList{"01.03.2024|A|100", "Zeile 3: Datum: \"31.02.2024\" ist kein gültiges Datum.",
                     "Zeile 4: Datum: Das Datum fehlt.", "Zeile 5: Betrag: \"x\" ist kein Betrag.",
                     "04.03.2024|E|400"}));
}

// Account facts before the header and balance lines after the bookings, as banks write them.
TEST(Spaltenleser, VorspannUndSummenzeilen) {
    const QByteArray datei = "Umsatzanzeige;Datei erstellt am: 02.04.2024\n\n"
                             "IBAN;DE89 3704 0044 0532 0130 00\nSaldo;1.149,50;EUR\n\n"
                             "Datum;Text;Betrag\n01.03.2024;A;250,00\n02.03.2024;B;-100,50\n\n"
                             "Kontostand;;1.149,50\nSumme;;149,50\n";
    const tSpaltendatei d = SpaltenLesen(format(QStringLiteral(";")), bank, datei, 2024);
    ASSERT_EQ(d.Fehler, QString());
    EXPECT_EQ(d.Vorspann.size(), 5u);
    EXPECT_EQ(d.Vorspann[2], (QStringList{"IBAN", "DE89 3704 0044 0532 0130 00"}));
    EXPECT_EQ(zeilen(d), (QStringList{"01.03.2024|A|25000", "02.03.2024|B|-10050"}));
    // The empty line and the two total lines after the bookings are not rows; Summenzeilen counts
    // the two total lines.
    EXPECT_EQ(d.Summenzeilen, 2);
    EXPECT_EQ(d.Zeilen.front().Zeile, 7);
    // A last booking without its date is faulty, not a total.
    EXPECT_EQ(zeilen(SpaltenLesen(format(QStringLiteral(";")), bank,
                                  "Datum;Text;Betrag\n01.03.2024;A;1\n;B;2\nSumme;;3\n", 2024)),
              (QStringList{"01.03.2024|A|100", "Zeile 3: Datum: Das Datum fehlt."}));
}

// A needed column with two header names takes the first the file has; none refuses the
// file and names what is missing.
TEST(Spaltenleser, AlternativenUndFehlendeSpalten) {
    std::vector<tSchnittstellenSpalte> spalten = bank;
    // Adds a second header name, "Umsatz", for the amount column, listed before "Betrag" in the
    // interface.
    spalten.insert(spalten.begin() + 2, {3, QStringLiteral("Umsatz"), QStringLiteral("Betrag"),
                                         QStringLiteral("Betrag"), 0});
    const tSpaltendatei beide = SpaltenLesen(format(QStringLiteral(";")), spalten,
                                             "Datum;Betrag;Text;Umsatz\n01.03.2024;1;A;2\n", 2024);
    // The file has both names. Umsatz comes first in the interface, so its value 2 is taken even
    // though "Betrag" stands earlier in the file.
    EXPECT_EQ(zeilen(beide), QStringList{"01.03.2024|A|200"});
    const tSpaltendatei keine =
        SpaltenLesen(format(QStringLiteral(";")), spalten, "Datum;Wert\n01.03.2024;1\n", 2024);
    // The message names the missing Text and, for the amount, the first of its names in the
    // interface.
    EXPECT_EQ(keine.Fehler, QStringLiteral("Die Importdatei hat einen ungültigen Satzaufbau!\nEs "
                                           "fehlen die Spalten \"Text\", \"Umsatz\"."));
    EXPECT_TRUE(keine.Zeilen.empty());
}

// Without a header by position; without a separator by fixed widths.
TEST(Spaltenleser, PositionenUndFesteBreite) {
    // The widths 6, 5 and 8 are used only when the format has no separator.
    std::vector<tSchnittstellenSpalte> positionen{
        {1, {}, QStringLiteral("Belegdatum"), QStringLiteral("Datum"), 6},
        {2, {}, QStringLiteral("Konto"), QStringLiteral("Konto"), 5},
        {3, {}, QStringLiteral("Betrag"), QStringLiteral("Betrag"), 8}};
    EXPECT_EQ(
        zeilen(SpaltenLesen(format(QStringLiteral(";"), 0, 1), positionen,
                            "010324;4711;12,00\n020324;abc;1\n", 2024)),
        (QStringList{"01.03.2024|4711|1200", "Zeile 2: Konto: \"abc\" ist keine ganze Zahl."}));
    EXPECT_EQ(zeilen(SpaltenLesen(format(QString(), 0, 2), positionen,
                                  "DATUM KONTOBETRAG\r\n010324 4711   12,00\r\n0203249000 1.000,00"
                                  "\r\nENDE\r\n",
                                  2024)),
              (QStringList{"01.03.2024|4711|1200", "02.03.2024|9000|100000"}));
}

} // namespace

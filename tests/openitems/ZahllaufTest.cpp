/*
 * Tests the payment run from the proposal to the command line. ZahlungenVorschlagen ticks the
 * items a run should pay for each mode, and the purpose texts are built from invoice numbers.
 * ZahlungStarten writes a SEPA or DTAUS file, books payment and discount, settles open items and
 * stores the collective. The checks run in a fixed order, both as questions and as silent
 * findings, and the admin tool's zahllauf command is run on the real date. Faults are provoked
 * with SQLite triggers that abort an insert, so the tests can assert that a failed run leaves
 * tables, files, search index and settled marks as they were.
 */
#include "Zahllauf.h"
#include "../tools/KivoAdminAufruf.h"
#include "Bankgeschaeftstage.h"
#include "Optionen.h"
#include "Pfade.h"
#include "Salden.h"
#include "Schemapruefung.h"
#include "Suchindex.h"
#include "TestVerzeichnis.h"
#include "ZVBetraege.h"
#include "Zahllaufumgebung.h"
#include "Zahlungsvorschlag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

// Builds one proposal entry from cent values. Zahlbetrag is zuzahlen less skonto, so posten(90001,
// "R2", 10000, ..., 200) pays 9800 cent. Negative amounts stand for credits or debits of the other
// side. Both dates are parsed as ISO text, and an unparsable string gives an invalid QDate.
tZVListeEintrag posten(qint64 konto, const char* nummer, qint64 zuzahlen, const char* faellig,
                       qint64 skonto = 0, const char* skontodatum = "2024-12-31") {
    tZVListeEintrag e;
    e.Konto = konto;
    e.Rechnungsnummer = QString::fromLatin1(nummer);
    e.zuzahlen = Betrag::ausCent(zuzahlen);
    e.Skonto = Betrag::ausCent(skonto);
    e.Zahlbetrag = Betrag::ausCent(zuzahlen - skonto);
    e.Faellig = QDate::fromString(QString::fromLatin1(faellig), Qt::ISODate);
    e.Skontodatum = QDate::fromString(QString::fromLatin1(skontodatum), Qt::ISODate);
    return e;
}

// Renders the tick marks as one character per entry, x for ticked and - for not, so a whole list
// compares as one string. An empty list gives an empty string, which is how the tests assert that
// nothing is proposed.
QString haken(const std::vector<tZVListeEintrag>& liste) {
    QString s;
    for (const tZVListeEintrag& e : liste)
        s += e.Haken ? u'x' : u'-';
    return s;
}

// Checks which items ZahlungenVorschlagen ticks for each mode, given a fixed reference day used
// both as due date limit and as discount limit.
TEST(Zahlungsvorschlag, PruefungUndVerrechnungNachLaufart) {
    const QDate stichtag(2024, 3, 20);
    struct tFall {
        const char* name;
        ZVModus modus;
        std::vector<tZVListeEintrag> liste;
        const char* erwartet;
    };
    // Each case lists entries and the expected ticks in order. In the first case a due invoice of
    // 10000 cent and a credit of -3000 cent on one supplier are both ticked, because the credit is
    // offset against it. In the second case the credit of 3000 exceeds the 2000 cent that is due,
    // so only the invoice is ticked. Of the invoices not yet due, only R2 is taken: it has a
    // discount of 200 whose date has passed, while R3's date has passed but it has no discount.
    const tFall faelle[] = {
        {"fällige Rechnung und Gutschrift werden verrechnet",
         ZVModus::Lieferantenueberweisungen,
         {posten(90001, "R1", 10000, "2024-03-10"), posten(90001, "G1", -3000, "2024-04-30")},
         "xx"},
        {"eine Gutschrift über das Ausgewählte hinaus bleibt",
         ZVModus::Lieferantenueberweisungen,
         {posten(90001, "R1", 2000, "2024-03-10"), posten(90001, "G1", -3000, "2024-04-30"),
          posten(90001, "R2", 5000, "2024-04-30")},
         "x--"},
        {"nicht fällig, nur über das Skontodatum mit Skonto",
         ZVModus::Lieferantenueberweisungen,
         {posten(90001, "R1", 10000, "2024-04-30"),
          posten(90001, "R2", 10000, "2024-04-30", 200, "2024-03-15"),
          posten(90001, "R3", 10000, "2024-04-30", 0, "2024-03-15")},
         "-x-"},
        {"Kunde mit Guthaben wird nicht eingezogen",
         ZVModus::Kundenlastschriften,
         {posten(10001, "A1", -5000, "2024-03-01"), posten(10001, "G1", 8000, "2024-03-01")},
         "--"},
        {"Lastschrift mit Gutschrift",
         ZVModus::Kundenlastschriften,
         {posten(10001, "A1", -5000, "2024-03-01"), posten(10001, "G1", 2000, "2024-05-01")},
         "xx"},
        {"Rückzahlung eines Guthabens",
         ZVModus::Kundenrueckzahlungen,
         {posten(10002, "G1", 4000, "2024-03-01"), posten(10003, "A1", -100, "2024-03-01")},
         "x-"},
    };
    // Each case works on a copy because ZahlungenVorschlagen sets the Haken flags in place; the
    // case name is printed on failure.
    for (const tFall& f : faelle) {
        std::vector<tZVListeEintrag> liste = f.liste;
        ZahlungenVorschlagen(liste, f.modus, stichtag, stichtag);
        EXPECT_EQ(haken(liste), QString::fromLatin1(f.erwartet)) << f.name;
    }
    // A choice the user made before the refresh stays.
    std::vector<tZVListeEintrag> liste = faelle[0].liste;
    // The user unticked the invoice before the refresh. The trailing list passes one value per
    // entry, and the result keeps the invoice unticked; the credit is not ticked on its own
    // either.
    liste[0].Haken = false;
    ZahlungenVorschlagen(liste, ZVModus::Lieferantenueberweisungen, stichtag, stichtag,
                         {true, false});
    EXPECT_EQ(haken(liste), QStringLiteral("--"));
    // The original list in faelle[0] was never proposed, since only copies were passed in, so the
    // selected amount for account 90001 comes out as 0 cent.
    EXPECT_EQ(AusgewaehlterZahlbetrag(faelle[0].liste, 90001).cent(), 0);
}

TEST(Zahlungsvorschlag, VerwendungszweckeOhneTeilnummer) {
    // Only a '#' followed by two digits at the end is cut off as a part number. '#01' alone leaves
    // an empty string, while 'R1#2', with a single digit, stays whole.
    for (const auto& [nummer, ohne] : {std::pair{"R100#02", "R100"}, std::pair{"R100", "R100"},
                                       std::pair{"#01", ""}, std::pair{"R1#2", "R1#2"}})
        EXPECT_EQ(RechnungsnummerOhneSuffix(QString::fromLatin1(nummer)),
                  QString::fromLatin1(ohne));
    // Each call appends one invoice of customer number 4711 to the recipient's purposes; the part
    // suffix of R100#01 is dropped before it is added.
    tZVEmpfaenger r;
    VerwendungszweckErgaenzen(r, QStringLiteral("4711"), QStringLiteral("R100#01"), true);
    VerwendungszweckErgaenzen(r, QStringLiteral("4711"), QStringLiteral("R200"), false);
    // The SEPA purpose separates invoice numbers with ', ', the other purpose with single spaces;
    // the customer number is written once, in front.
    EXPECT_EQ(r.SEPAVerwendungszweck, QStringLiteral("KN 4711 RN R100, R200"));
    EXPECT_EQ(r.Verwendungszweck, QStringLiteral("KN 4711 RN R100 R200"));
    EXPECT_TRUE(r.Erweiterungen.empty());
    // Three invoice numbers fill the plain purpose. The fourth, R400, goes into one extension
    // record of type 02 instead of lengthening the text.
    VerwendungszweckErgaenzen(r, QStringLiteral("4711"), QStringLiteral("R300"), false);
    VerwendungszweckErgaenzen(r, QStringLiteral("4711"), QStringLiteral("R400"), false);
    EXPECT_EQ(r.Verwendungszweck, QStringLiteral("KN 4711 RN R100 R200 R300"));
    ASSERT_EQ(r.Erweiterungen.size(), 1u);
    EXPECT_EQ(r.Erweiterungen[0].f20a_Erweiterungstyp, QStringLiteral("02"));
    EXPECT_EQ(r.Erweiterungen[0].f20b_Beschreibung, QStringLiteral("R400"));
}

class Zahllauf : public Zahllaufumgebung {};

// A supplier invoice with discount is paid in full. The test follows it through file, collective
// tables, payment booking and open items, and checks that it is not proposed again.
TEST_F(Zahllauf, LieferantenrechnungMitSkontoWirdUeberwiesenGebuchtUndAusgeglichen) {
    skontoRechnungBuchen(false);
    const tZahllaufAuswahl a = auswahl();
    ASSERT_EQ(haken(a.Posten), QStringLiteral("x"));
    // fragen replays queued answers to the run's questions; the single Ja confirms the question
    // that asks to create the file, the last text checked below.
    fragen.antworten = {Antwort::Ja};
    const tZahllaufErgebnis r = ZahlungStarten(dm, a, true);
    ASSERT_TRUE(r.Ok) << fragen.texte().join(u'\n').toStdString();
    EXPECT_EQ(fragen.texte().last(),
              QStringLiteral("Möchten Sie die Zahlungsdatei(en) für die ausgewählten Posten "
                             "jetzt erstellen?"));
    // Before writing, the run leaves an automatic backup named after the business in the sicherung
    // folder.
    EXPECT_TRUE(QFile::exists(QDir(ordner.datei(QStringLiteral("sicherung")))
                                  .filePath(QStringLiteral("AutoSicherung_ZV_Test.dasi"))));
    EXPECT_EQ(r.Datei, datei(QStringLiteral("sepa_1000_L_0001_20240320.xml")));
    // One payment of 98000 cent: the invoice less the 2000 cent discount booked as the second line
    // further down.
    EXPECT_EQ(std::pair(r.Anzahl, r.Summe.cent()), std::pair(1, qint64(98000)));
    EXPECT_EQ(dateien(), QStringList{QStringLiteral("sepa_1000_L_0001_20240320.xml")});
    const QByteArray xml = inhalt(QStringLiteral("sepa_1000_L_0001_20240320.xml"));
    EXPECT_EQ(SchemaFehler(xml, SchemaDatei(SEPAFormat::DK_002, SEPAArt::Ueberweisung)),
              QStringList());
    // The purpose names customer number 4711 and invoice number 4711; the ZVUeberweisungen row
    // checked below carries both.
    EXPECT_TRUE(xml.contains("<Ustrd>KN 4711 RN 4711</Ustrd>"));
    EXPECT_TRUE(xml.contains("<InstdAmt Ccy=\"EUR\">980.00</InstdAmt>"));

    const qint64 sammler = r.Sammler;
    // The collective is stored with BuchungID 0, the file name, the paying bank's IBAN and the
    // total in cent, all in one row.
    EXPECT_EQ(
        zahl(QStringLiteral("SELECT count(*) FROM ZVBegleitschreiben WHERE ID=? AND "
                            "BuchungID=0 AND SEPADateiname2='sepa_1000_L_0001_20240320.xml' AND "
                            "ErstellerIBAN='DE89370400440532013000' AND SummeBetraege=98000"),
             {sammler}),
        1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM ZVUeberweisungen WHERE ID=? AND "
                                  "Konto=90001 AND ZahlBetrag=98000 AND Kundennummer='4711' AND "
                                  "Rechnungsnummer='4711'"),
                   {sammler}),
              1);
    // The only link row ties the transfer to the booking of the invoice it pays.
    EXPECT_EQ(zahl(QStringLiteral("SELECT BuchungsID FROM ZVUeberweisungBuchungsIDs")),
              rechnungsbuchung.BuchungsID);
    // The payment is the main booking written in area 99; its lines are read back through zeilen.
    const qint64 zahlung = zahl(QStringLiteral("SELECT ID FROM Erfassungen WHERE "
                                               "Hauptbuchung=1 AND BuchungsBereich=99"));
    const std::vector<tZeile> z = zeilen(zahlung);
    ASSERT_EQ(z.size(), 2u);
    // First line: clearing account 1460 against supplier 90001, 98000 cent on side A, with the
    // fixed and system flags set and the invoice number in the text. The second line books the
    // 2000 cent discount against the supplier on side E.
    EXPECT_EQ(std::tuple(z[0].konto, z[0].gkonto, z[0].cent, z[0].seite, z[0].text, z[0].fest,
                         z[0].system),
              std::tuple(qint64(1460), qint64(90001), qint64(98000), QStringLiteral("A"),
                         QStringLiteral("L (RN: 4711)"), true, true));
    EXPECT_EQ(std::tuple(z[1].gkonto, z[1].cent, z[1].seite, z[1].text),
              std::tuple(qint64(90001), qint64(2000), QStringLiteral("E"),
                         QStringLiteral("Skonto Konto: 90001 RechNr.: 4711")));
    // Payment 98000 plus discount 2000 equal the invoice, so its open balance is 0.
    EXPECT_EQ(saldo(90001, QStringLiteral("4711")), 0);
    // Each of the payment booking's two lines creates one open item row.
    EXPECT_EQ(
        zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE BuchungsID=?"), {zahlung}), 2);
    // The bank's booking of the collective clears the clearing account again.
    EXPECT_EQ(SaldoBerechnen(daten(), 1460, Heute(), Heute()).Endsaldo().cent() +
                  SaldoWirkung(1460, 1800, 1460, QStringLiteral("A"), r.Summe).cent(),
              0);

    // Paid items are not proposed again.
    EXPECT_EQ(haken(auswahl().Posten), QString());
}

// The online installation keeps every run's file in the business folder under its own name.
TEST_F(Zahllauf, OnlineJederLaufMitEigenemDateinamen) {
    // With the online option the file goes into the zb_2 folder of the business directory, and its
    // name carries no business number.
    Sitzung().Optionen.Online = true;
    for (const char* nummer : {"R1", "R2"}) {
        // Each pass books one more invoice of 5000 cent and clears Bankeinzug on all items, so
        // only that invoice is open for the supplier run.
        op(90001, QString::fromLatin1(nummer), 5000, 0, "2024-01-01");
        daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=0"));
        fragen.antworten = {Antwort::Ja};
        const tZahllaufErgebnis r = ZahlungStarten(dm, auswahl(), true);
        ASSERT_TRUE(r.Ok) << fragen.texte().join(u'\n').toStdString();
        // The collective ID padded to four digits is what keeps the names apart, e.g. 0001 for the
        // first pass and 0002 for the second.
        const QString name =
            QStringLiteral("sepa_L_%1_20240320.xml").arg(r.Sammler, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(r.Datei,
                  BetriebsVerzeichnis(inst.datenverzeichnis(), inst.bereich(), inst.mnr()) +
                      QStringLiteral("/zb_2/") + name);
        EXPECT_TRUE(QFile::exists(r.Datei));
        // The collective stores the folder as the relative name zb_2 next to the file name.
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM ZVBegleitschreiben WHERE ID=? AND "
                                      "SEPAVerzeichnis='zb_2' AND SEPADateiname2=?"),
                       {r.Sammler, name}),
                  1);
    }
}

// A run that fails after it has started writing must not book anything, and must not replace a
// file already lying under its name.
TEST_F(Zahllauf, FehlerNachDemSchreibenHinterlaesstWederDateiNochZeilen) {
    skontoRechnungBuchen(false);
    QDir().mkpath(ordner.datei(QStringLiteral("zv")));
    // A file of the run's name, left by a run before a restore of the data.
    ordner.schreiben(QStringLiteral("zv/sepa_1000_L_0001_20240320.xml"), "alt");
    // zvInhalt snapshots the payment tables as text, so any row the failed run leaves behind shows
    // as a difference.
    const QString vorher = zvInhalt();
    // The trigger aborts every insert of a transfer line, so the run fails inside its write step
    // with the given message.
    daten().skript(QStringLiteral("CREATE TRIGGER stoerung BEFORE INSERT ON ZVUeberweisungen "
                                  "BEGIN SELECT RAISE(ABORT, 'Datenträger voll'); END"));
    fragen.antworten = {Antwort::Ja};
    EXPECT_FALSE(ZahlungStarten(dm, auswahl(), true).Ok);
    EXPECT_TRUE(fragen.letzterText().startsWith(QStringLiteral("Fehler beim Erstellen der "
                                                               "Zahlungsdatei!")));
    EXPECT_EQ(zvInhalt(), vorher);
    // The leftover file keeps its name and its content 'alt'; the failed run neither replaced nor
    // removed it.
    EXPECT_EQ(dateien(), QStringList{QStringLiteral("sepa_1000_L_0001_20240320.xml")});
    EXPECT_EQ(inhalt(QStringLiteral("sepa_1000_L_0001_20240320.xml")), QByteArray("alt"));

    // Without the fault the old file is kept under its name, business and time.
    daten().skript(QStringLiteral("DROP TRIGGER stoerung"));
    fragen.antworten = {Antwort::Ja};
    // Without the fault the run succeeds, and the old file moves to a name made of its own name,
    // the business number and a further suffix, still holding 'alt'.
    ASSERT_TRUE(ZahlungStarten(dm, auswahl(), true).Ok);
    const QStringList d = dateien();
    ASSERT_EQ(d.size(), 2);
    EXPECT_TRUE(d[1].startsWith(QStringLiteral("sepa_1000_L_0001_20240320.xml_1000_")))
        << d[1].toStdString();
    EXPECT_EQ(inhalt(d[1]), QByteArray("alt"));
}

// The run's bookings reach the search index in one step before its commit: a search afterwards
// finds every one of them, and a run that fails halfway leaves the index as it was.
TEST_F(Zahllauf, SucheFindetJedeBuchungDesLaufsUndEinAbbruchLaesstDenIndexStehen) {
    // Six invoices S1 to S6 of 1000 to 6000 cent on one supplier, all cleared of Bankeinzug so the
    // supplier run lists them.
    for (int i = 1; i <= 6; ++i)
        op(90001, QStringLiteral("S%1").arg(i), 1000 * i, 0, "2024-01-01");
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=0"));
    // Dumps every row of the full-text table in rowid order, each column followed by '|', so two
    // states compare as one string.
    const auto index = [&] {
        QString s;
        Abfrage q(daten(), QStringLiteral("SELECT rowid, * FROM Erfassungen_Suche ORDER BY rowid"));
        while (q.naechste())
            for (int i = 0; i < q.spaltenAnzahl(); ++i)
                s += q.text(i) + u'|';
        return s;
    };
    // Counts index rows whose Buchungstext matches the expression built for '(rn: s', which the
    // payment bookings' texts for S1 to S6 contain.
    const auto gefunden = [&] {
        return zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Suche WHERE "
                                   "Erfassungen_Suche MATCH ?"),
                    {SuchindexAusdruck(QStringLiteral("Buchungstext"), QStringLiteral("(rn: s"))});
    };
    const QString vorher = index();
    // The trigger aborts an insert once three transfer lines already exist, so the run fails
    // partway through its six payments.
    daten().skript(QStringLiteral("CREATE TRIGGER stoerung BEFORE INSERT ON ZVUeberweisungen WHEN "
                                  "(SELECT count(*) FROM ZVUeberweisungen) >= 3 BEGIN SELECT "
                                  "RAISE(ABORT, 'Datenträger voll'); END"));
    fragen.antworten = {Antwort::Ja};
    EXPECT_FALSE(ZahlungStarten(dm, auswahl(), true).Ok);
    // The index matches its earlier dump and finds none of the run's texts: nothing of the failed
    // run reached it.
    EXPECT_EQ(index(), vorher);
    EXPECT_EQ(gefunden(), 0);

    daten().skript(QStringLiteral("DROP TRIGGER stoerung"));
    fragen.antworten = {Antwort::Ja};
    ASSERT_TRUE(ZahlungStarten(dm, auswahl(), true).Ok) << fragen.letzterText().toStdString();
    // All six payment bookings are found, and the count equals the bookings whose text holds '(RN:
    // S'.
    EXPECT_EQ(gefunden(), 6);
    EXPECT_EQ(gefunden(), zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE "
                                              "Buchungstext LIKE '%(RN: S%'")));
    // The index holds exactly what its trigger would have given it.
    QString erwartet;
    // The expected dump takes each booking's ID and the four text columns through GROSS, in ID
    // order. It is built in the same format as the index dump, whose first column is the rowid.
    Abfrage q(daten(), QStringLiteral("SELECT ID, GROSS(Buchungstext), GROSS(Belegnummer), "
                                      "GROSS(Rechnungsnummer), GROSS(TSName) FROM Erfassungen "
                                      "ORDER BY ID"));
    while (q.naechste())
        for (int i = 0; i < q.spaltenAnzahl(); ++i)
            erwartet += q.text(i) + u'|';
    EXPECT_EQ(index(), erwartet);
}

// The settled marks of the paid items after a run are what the row-wise trigger gives, and a
// run that fails halfway leaves marks and trigger as they were.
TEST_F(Zahllauf, AusgleichsmarkenWieVomTriggerUndEinAbbruchLaesstSieStehen) {
    skontoRechnungBuchen(false);
    for (int i = 1; i <= 4; ++i)
        op(90001, QStringLiteral("S%1").arg(i), 1000 * i, 0, "2024-01-01");
    op(90001, QStringLiteral("T1"), 5000, 1000, "2024-01-01");
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=0"));
    // Lists each open item's ID, account, invoice and Ausgeglichen. NULL is written as the word,
    // so an unset mark cannot pass for an empty text.
    const auto marken = [&] {
        QString s;
        Abfrage q(daten(), QStringLiteral("SELECT ID, Konto, Rechnungsnummer, Ausgeglichen FROM "
                                          "OffenePosten ORDER BY ID"));
        while (q.naechste())
            s += QStringLiteral("%1 %2/%3: %4\n")
                     .arg(q.text(0), q.text(1), q.text(2),
                          q.istNull(3) ? QStringLiteral("NULL") : q.text(3));
        return s;
    };
    // Lists name and SQL of every schema entry on OffenePosten, so a run that alters its triggers
    // or indexes shows as a changed text.
    const auto trigger = [&] {
        QString s;
        Abfrage q(daten(), QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE "
                                          "tbl_name='OffenePosten' ORDER BY name"));
        while (q.naechste())
            s += q.text(0) + u'|' + q.text(1) + u'\n';
        return s;
    };
    const QString markenVorher = marken();
    const QString triggerVorher = trigger();
    // The row-wise insert trigger must exist at the start, or keeping the trigger text unchanged
    // would prove nothing.
    ASSERT_TRUE(triggerVorher.contains(QStringLiteral("OffenePosten_Ausgleich_einfuegen")));
    // Three transfer lines go through and the next insert aborts, so the run fails after some
    // items have been handled.
    daten().skript(QStringLiteral("CREATE TRIGGER stoerung BEFORE INSERT ON ZVUeberweisungen WHEN "
                                  "(SELECT count(*) FROM ZVUeberweisungen) >= 3 BEGIN SELECT "
                                  "RAISE(ABORT, 'Datenträger voll'); END"));
    fragen.antworten = {Antwort::Ja};
    EXPECT_FALSE(ZahlungStarten(dm, auswahl(), true).Ok);
    EXPECT_EQ(marken(), markenVorher);
    EXPECT_EQ(trigger(), triggerVorher);

    daten().skript(QStringLiteral("DROP TRIGGER stoerung"));
    fragen.antworten = {Antwort::Ja};
    ASSERT_TRUE(ZahlungStarten(dm, auswahl(), true).Ok) << fragen.letzterText().toStdString();
    EXPECT_EQ(trigger(), triggerVorher);
    // After the successful run every open item is marked settled, since every count matches the
    // total.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE Ausgeglichen=1")),
              zahl(QStringLiteral("SELECT count(*) FROM OffenePosten")));
    // The change trigger marks every item anew row by row; nothing may differ after it.
    const QString nachLauf = marken();
    // A no-op update fires the change trigger on every row. If it writes the same marks, the run's
    // own marking equals what the trigger gives.
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET ZahlBetrag=ZahlBetrag"));
    EXPECT_EQ(marken(), nachLauf);
}

TEST_F(Zahllauf, NichtBeschreibbarerOrdnerBuchtNichts) {
    // root can create files despite the missing permission, so the run would not fail and the test
    // would be meaningless.
    if (geteuid() == 0)
        GTEST_SKIP() << "root schreibt in jeden Ordner";
    skontoRechnungBuchen(false);
    QDir().mkpath(ordner.datei(QStringLiteral("zv")));
    // Read and execute only: the zv folder can be listed but no file can be created in it.
    QFile::setPermissions(ordner.datei(QStringLiteral("zv")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString vorher = zvInhalt();
    fragen.antworten = {Antwort::Ja};
    // The run must fail with the file error and leave the payment tables unchanged, as for any
    // other write failure.
    EXPECT_FALSE(ZahlungStarten(dm, auswahl(), true).Ok);
    EXPECT_TRUE(fragen.letzterText().startsWith(QStringLiteral("Fehler beim Erstellen der "
                                                               "Zahlungsdatei!")));
    EXPECT_EQ(zvInhalt(), vorher);
    // Write permission is given back so the test folder can be removed afterwards.
    QFile::setPermissions(ordner.datei(QStringLiteral("zv")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Zahllauf, ErsteLastschriftEinesMandatsIstFRSTJedeWeitereRCUR) {
    // Customer 10001 gets bank connection 3 and ZV data with mandate MANDAT-1 and a signature
    // date, so debits under that mandate can be drawn.
    verbindung(3, 10001, QStringLiteral("DE02120300000000202051"), QStringLiteral("BYLADEM1001"));
    zvDaten(10001, QStringLiteral("K1"), 3, QStringLiteral("MANDAT-1"), QDate(2023, 5, 1));
    for (const char* nummer : {"A1", "A2"}) {
        op(10001, QString::fromLatin1(nummer), -5000, 0, "2024-02-01");
        // Bankeinzug=1 marks the items for direct debit, so the customer run lists them.
        daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=1"));
        tZahllaufAuswahl a = auswahl(ZVModus::Kundenlastschriften);
        ASSERT_EQ(haken(a.Posten), QStringLiteral("x"));
        fragen.antworten = {Antwort::Ja};
        const tZahllaufErgebnis r = ZahlungStarten(dm, a, true);
        ASSERT_TRUE(r.Ok) << fragen.texte().join(u'\n').toStdString();
        const QByteArray xml = inhalt(QFileInfo(r.Datei).fileName());
        EXPECT_EQ(SchemaFehler(xml, SchemaDatei(SEPAFormat::DK_002, SEPAArt::Lastschrift)),
                  QStringList());
        // The first debit under the mandate must be FRST and the second RCUR, because the first
        // run stores the mandate's sequence in the archive.
        EXPECT_TRUE(xml.contains(nummer == QStringLiteral("A1") ? "<SeqTp>FRST</SeqTp>"
                                                                : "<SeqTp>RCUR</SeqTp>"))
            << nummer;
        EXPECT_EQ(saldo(10001, QString::fromLatin1(nummer)), 0);
    }
    // One sequence row exists for business 1000 and the creditor ID; value_or(-1) turns a failed
    // query into a mismatch instead of a pass.
    EXPECT_EQ(archiv()
                  .ganzzahlWert(QStringLiteral("SELECT count(*) FROM KundenSEPASequenz WHERE "
                                               "MNr='1000' AND GlaeubigerID='DE98ZZZ09999999999'"))
                  .value_or(-1),
              1);
}

// The sequence memory lives in the archive, committed after the bookings. When that commit
// fails, file and bookings stand: the run succeeds with a warning, so nobody starts it again.
TEST_F(Zahllauf, ScheiterndeLastschriftfolgeNachDemBuchenIstErfolgMitWarnung) {
    verbindung(3, 10001, QStringLiteral("DE02120300000000202051"), QStringLiteral("BYLADEM1001"));
    zvDaten(10001, QStringLiteral("K1"), 3, QStringLiteral("MANDAT-1"), QDate(2023, 5, 1));
    op(10001, QStringLiteral("A1"), -5000, 0, "2024-02-01");
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=1"));
    // The trigger inserts a child row whose parent never exists. The foreign key is deferred, so
    // the sequence insert itself succeeds and the archive's commit fails only after the bookings
    // are done.
    archiv().skript(QStringLiteral(
        "PRAGMA foreign_keys=ON; CREATE TABLE stoerung_eltern (ID INTEGER PRIMARY KEY); CREATE "
        "TABLE stoerung_kind (E INTEGER REFERENCES stoerung_eltern(ID) DEFERRABLE INITIALLY "
        "DEFERRED); CREATE TRIGGER stoerung AFTER INSERT ON KundenSEPASequenz BEGIN INSERT INTO "
        "stoerung_kind VALUES (1); END"));
    fragen.antworten = {Antwort::Ja};
    const tZahllaufErgebnis r = ZahlungStarten(dm, auswahl(ZVModus::Kundenlastschriften), true);
    // File and booking stand, so the run reports Ok; the failed archive commit shows as a warning,
    // and no sequence row remains.
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(QFile::exists(r.Datei));
    EXPECT_EQ(saldo(10001, QStringLiteral("A1")), 0);
    ASSERT_FALSE(fragen.meldungen.empty());
    EXPECT_EQ(fragen.meldungen.back().art, Meldungsart::Warnung);
    EXPECT_TRUE(fragen.letzterText().startsWith(
        QStringLiteral("Die Zahlungsdatei ist erstellt und die Zahlungen sind gebucht.")))
        << fragen.letzterText().toStdString();
    EXPECT_EQ(archiv().ganzzahlWert(QStringLiteral("SELECT count(*) FROM KundenSEPASequenz")), 0);
}

// ZahlungsLaufPruefen stops at the first check that fails. Each case breaks one condition and
// expects that check's message and its follow-up action.
TEST_F(Zahllauf, PruefungenInIhrerReihenfolge) {
    // Per case: the change to the selection, the answers queued for the questions, the start of
    // the last message, and the follow-up Folge. Folge is Keine when the check only refuses or the
    // user declines.
    struct tFall {
        const char* name;
        std::function<void(tZahllaufAuswahl&)> aendern;
        std::deque<Antwort> antworten;
        const char* meldung;
        ZahllaufFolge folge = ZahllaufFolge::Keine;
    };
    const auto faelle = std::vector<tFall>{
        {"keine Zahlbank",
         [](tZahllaufAuswahl& a) { a.Zahlbank.reset(); },
         {},
         "Wählen Sie eine Zahlbank aus!"},
        {"vor der Umstellung",
         [](tZahllaufAuswahl&) { Sitzung().Optionen.SEPAInfo.Umgestellt = false; },
         {Antwort::Ja},
         "Sie haben noch keine SEPA-Umstellung getätigt",
         ZahllaufFolge::SEPAUmstellung},
        {"Zahlbank ungeprüft",
         [](tZahllaufAuswahl& a) { a.Zahlbank->Verbindung.Geprueft = false; },
         {Antwort::Ja},
         "Der ausgewählten Zahlbank ist noch keine geprüfte Bankverbindung hinterlegt!",
         ZahllaufFolge::ZahlbankBearbeiten},
        {"ausländische Zahlbank mit falscher IBAN",
         [](tZahllaufAuswahl& a) {
             // A foreign IBAN on the paying bank counts as no checked connection; answering Nein
             // declines editing the bank, so Folge stays Keine.
             a.Zahlbank->Verbindung.IBAN = QStringLiteral("AT611904300234573202");
         },
         {Antwort::Nein},
         "Der ausgewählten Zahlbank ist noch keine geprüfte Bankverbindung hinterlegt!"},
        {"Ausführung gestern",
         [](tZahllaufAuswahl& a) { a.Ausfuehrung = Heute().addDays(-1); },
         {},
         "Das Ausführungsdatum darf nicht in der Vergangenheit liegen!"},
        {"Monat abgeschlossen",
         [this](tZahllaufAuswahl&) {
             // Closing the month of the fixed test day blocks bookings in it, so the run is
             // refused before anything is written.
             daten().ausfuehren(
                 QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2024)"));
         },
         {},
         "Der Monat 3/2024 ist bereits abgeschlossen"},
        {"nichts ausgewählt",
         [](tZahllaufAuswahl& a) { a.Posten[0].Haken = false; },
         {},
         "Der Gesamtzahlbetrag ist ungültig!"},
        {"mehrere Skontosätze",
         [](tZahllaufAuswahl& a) { a.Posten[0].MehrereSkontosaetze = true; },
         {},
         "Sie haben Zahlungen mit ungültigen Skontosätzen ausgewählt!"},
        {"ohne Kundennummer",
         [this](tZahllaufAuswahl&) {
             // An empty customer number on the supplier's ZV data; answering Ja asks for the
             // master data, so Folge is KontoBearbeiten.
             archiv().ausfuehren(QStringLiteral("UPDATE KontoZVDaten SET Kundennummer=''"));
         },
         {Antwort::Ja},
         "Die Kundennummer beim Konto \"L\" fehlt!\r\rMöchten Sie die Stammdaten anpassen?",
         ZahllaufFolge::KontoBearbeiten},
        {"Empfänger ungeprüft",
         [this](tZahllaufAuswahl&) {
             // The supplier's bank connection is marked unchecked; answering Nein leaves Folge at
             // Keine.
             archiv().ausfuehren(
                 QStringLiteral("UPDATE KontoBankverbindungen SET Geprueft=0 WHERE Konto=90001"));
         },
         {Antwort::Nein},
         "Die Bankverbindung beim Konto \"L\" fehlt, ist ungültig oder von Ihnen noch nicht als "
         "geprüft bestätigt!"},
        {"Zahlbetrag negativ",
         [this](tZahllaufAuswahl& a) {
             // A second account 90002 takes the invoice entry, while a copy named G with -50000
             // cent stays on 90001. That account's payment is negative, and the message names it.
             verbindung(4, 90002, QStringLiteral("DE02120300000000202051"),
                        QStringLiteral("BYLADEM1001"));
             zvDaten(90002, QStringLiteral("4712"), 4);
             a.Posten.push_back(a.Posten[0]);
             a.Posten[1].Rechnungsnummer = QStringLiteral("G");
             a.Posten[1].Zahlbetrag = Betrag::ausCent(-50000);
             a.Posten[0].Konto = 90002;
         },
         {},
         "Der Zahlbetrag beim Konto \"L\" ist ungültig!"},
    };
    skontoRechnungBuchen(false);
    // Each case runs on a fresh selection, with Transaktion objects open on both databases and the
    // session saved before the change.
    for (const tFall& f : faelle) {
        Transaktion probe(daten());
        Transaktion probeArchiv(archiv());
        const tSitzung gesichert = Sitzung();
        tZahllaufAuswahl a = auswahl();
        f.aendern(a);
        fragen.meldungen.clear();
        fragen.antworten = f.antworten;
        const tZahllaufPruefung p = ZahlungsLaufPruefen(dm, a, Heute());
        // The session is restored right after the check, before any assert, so a failing case
        // cannot pass its changed session on.
        Sitzung() = gesichert;
        EXPECT_FALSE(p.Ok) << f.name;
        EXPECT_TRUE(fragen.letzterText().startsWith(QString::fromUtf8(f.meldung)))
            << f.name << ": " << fragen.letzterText().toStdString();
        EXPECT_EQ(p.Folge, f.folge) << f.name;
        // All queued answers must be consumed, so the check asked the questions the case expects.
        EXPECT_TRUE(fragen.antworten.empty()) << f.name;
    }
}

// The checks alone ask nothing: each finding comes with its code, the field to mend and the
// text the questions show, warnings first and a refusal last.
TEST_F(Zahllauf, BefundeMitCodeFeldUndText) {
    using C = ZahllaufPruefcode;
    using F = ZahllaufFeld;
    // One expected finding; konto is 0 where the finding names no account.
    struct tErwartet {
        C code;
        F feld;
        const char* text;
        qint64 konto = 0;
    };
    struct tFall {
        const char* name;
        std::function<void(tZahllaufAuswahl&)> aendern;
        std::vector<tErwartet> befunde;
    };
    const char* umstellung = "Sie haben noch keine SEPA-Umstellung getätigt, daher kann es sein "
                             "dass Ihre Zahlungsdateien (DTAUS) von Ihrer Bank abgelehnt "
                             "werden.\r\rWir empfehlen Ihnen daher die SEPA-Umstellung zu tätigen.";
    // Turns off the SEPA conversion, gives every bank connection a bank code and account number,
    // and reloads the selection so the paying bank carries them.
    const auto dtausVerbindungen = [this](tZahllaufAuswahl& a) {
        Sitzung().Optionen.SEPAInfo.Umgestellt = false;
        archiv().ausfuehren(QStringLiteral("UPDATE KontoBankverbindungen SET "
                                           "Bankleitzahl='37040044', Kontonummer='532013000'"));
        a = auswahl();
    };
    // Sets up a customer with bank connection, ZV data and a -5000 cent item marked for debit,
    // then replaces the selection by a debit-run selection. Passing an empty mandate or signature
    // provokes the mandate findings.
    const auto kundenlauf = [this](tZahllaufAuswahl& a, const QString& mandat,
                                   const QDate& unterschrift) {
        verbindung(3, 10001, QStringLiteral("DE02120300000000202051"),
                   QStringLiteral("BYLADEM1001"));
        zvDaten(10001, QStringLiteral("K1"), 3, mandat, unterschrift);
        op(10001, QStringLiteral("A1"), -5000, 0, "2024-02-01");
        daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=1"));
        a = auswahl(ZVModus::Kundenlastschriften);
    };
    // Adds a hand-made item EB1 of 50000 cent and proposes a discount on every entry with
    // WannSkonto::Immer. mitRechnung decides whether the booked invoice stays ticked beside EB1.
    const auto handposten = [this](tZahllaufAuswahl& a, bool mitRechnung) {
        op(90001, "EB1", 50000, 0, "2024-03-05", 2, 1000);
        daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=0"));
        a = auswahl();
        for (tZVListeEintrag& e : a.Posten) {
            e.Haken = mitRechnung || e.Rechnungsnummer == QStringLiteral("EB1");
            SkontoVorschlagen(e, WannSkonto::Immer, false, Heute());
        }
    };
    const char* handtext = "Diese Posten werden nicht bezahlt:\r\rDer offene Posten \"EB1\" (Konto "
                           "90001) wurde von Hand angelegt. Ohne Buchung der Rechnung kann der "
                           "Skonto keinem Konto zugeordnet werden.";
    const auto faelle = std::vector<tFall>{
        {"alles in Ordnung", [](tZahllaufAuswahl&) {}, {}},
        {"keine Zahlbank",
         [](tZahllaufAuswahl& a) { a.Zahlbank.reset(); },
         {{C::KeineZahlbank, F::Zahlbank, "Wählen Sie eine Zahlbank aus!"}}},
        {"vor der Umstellung ohne Kontonummer der Zahlbank",
         [](tZahllaufAuswahl&) { Sitzung().Optionen.SEPAInfo.Umgestellt = false; },
         {{C::SEPANichtUmgestellt, F::Keines, umstellung},
          {C::ZahlbankVerbindung, F::Zahlbank,
           "Der ausgewählten Zahlbank ist noch keine geprüfte Bankverbindung hinterlegt!"}}},
        {"vor der Umstellung mit DTAUS-Verbindungen",
         [&](tZahllaufAuswahl& a) { dtausVerbindungen(a); },
         {{C::SEPANichtUmgestellt, F::Keines, umstellung},
          {C::DTAUS, F::Keines,
           "Die Zahlungsdatei wird im DTAUS-Format erstellt. Deutsche Banken nehmen "
           "DTAUS-Dateien seit 2016 nicht mehr an: Ihre Bank wird die Datei ablehnen, die Posten "
           "werden aber als bezahlt gebucht."}}},
        {"Zahlbank ungeprüft",
         [](tZahllaufAuswahl& a) { a.Zahlbank->Verbindung.Geprueft = false; },
         {{C::ZahlbankVerbindung, F::Zahlbank,
           "Der ausgewählten Zahlbank ist noch keine geprüfte Bankverbindung hinterlegt!"}}},
        {"Gläubiger-ID fehlt",
         [](tZahllaufAuswahl& a) {
             // Debit mode with a creditor ID of one space: a blank value counts as missing.
             a.Modus = ZVModus::Kundenlastschriften;
             Sitzung().Firma.GlaeubigerID = QStringLiteral(" ");
         },
         {{C::GlaeubigerIDFehlt, F::Firmendaten,
           "Gläubiger-ID fehlt!\rTragen Sie unter den Firmendaten Ihre Gläubiger-ID ein."}}},
        {"Ausführung gestern",
         [](tZahllaufAuswahl& a) { a.Ausfuehrung = Heute().addDays(-1); },
         {{C::AusfuehrungVergangen, F::Ausfuehrung,
           "Das Ausführungsdatum darf nicht in der Vergangenheit liegen!"}}},
        {"Lastschrift heute",
         [](tZahllaufAuswahl& a) {
             // A debit executed today is refused, and the text names the next TARGET2 business day
             // as the earliest date.
             a.Modus = ZVModus::Kundenlastschriften;
             a.Ausfuehrung = Heute();
         },
         {{C::AusfuehrungVorEinzugstag, F::Ausfuehrung,
           "Eine SEPA-Lastschrift muss der Bank mindestens einen TARGET2-Geschäftstag vor dem "
           "Einzug vorliegen, sonst weist die Bank sie ab.\rDas Ausführungsdatum darf daher "
           "frühestens der 21.03.2024 sein!"}}},
        {"Lastschrift in 15 Tagen",
         [](tZahllaufAuswahl& a) {
             // Fifteen days is one past the limit of 14 days ahead for a debit.
             a.Modus = ZVModus::Kundenlastschriften;
             a.Ausfuehrung = Heute().addDays(15);
         },
         {{C::AusfuehrungZuFern, F::Ausfuehrung,
           "Das Ausführungsdatum darf nicht mehr als 14 Tage in der Zukunft liegen!"}}},
        {"Monat abgeschlossen",
         [this](tZahllaufAuswahl&) {
             daten().ausfuehren(
                 QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2024)"));
         },
         {{C::MonatAbgeschlossen, F::Keines,
           "Der Monat 3/2024 ist bereits abgeschlossen!\rSie können daher keine weiteren "
           "Erfassungen in diesem Monat mehr vornehmen."}}},
        {"Handposten mit Skonto neben der Rechnung",
         [&](tZahllaufAuswahl& a) { handposten(a, true); },
         {{C::PostenAusgelassen, F::Posten, handtext}}},
        {"nur der Handposten mit Skonto",
         [&](tZahllaufAuswahl& a) { handposten(a, false); },
         {{C::KeinPostenBezahlbar, F::Posten, handtext}}},
        {"mehrere Skontosätze",
         [](tZahllaufAuswahl& a) { a.Posten[0].MehrereSkontosaetze = true; },
         {{C::MehrereSkontosaetze, F::Posten,
           "Sie haben Zahlungen mit ungültigen Skontosätzen ausgewählt!"}}},
        {"nichts ausgewählt",
         [](tZahllaufAuswahl& a) { a.Posten[0].Haken = false; },
         {{C::Gesamtbetrag, F::Posten, "Der Gesamtzahlbetrag ist ungültig!"}}},
        {"Lastschrift ohne Posten",
         [&](tZahllaufAuswahl& a) {
             // A debit run whose only item is unticked gives the debit wording of the total-amount
             // finding.
             kundenlauf(a, QStringLiteral("MANDAT-1"), QDate(2023, 5, 1));
             a.Posten[0].Haken = false;
         },
         {{C::Gesamtbetrag, F::Posten, "Der Gesamteinzugsbetrag ist ungültig!"}}},
        {"ohne Mandatsreferenz",
         [&](tZahllaufAuswahl& a) { kundenlauf(a, {}, {}); },
         {{C::Mandatsreferenz, F::Konto, "Die Mandatsreferenz beim Konto \"Kunde\" fehlt!",
           10001}}},
        {"ohne Mandatsunterschrift",
         [&](tZahllaufAuswahl& a) { kundenlauf(a, QStringLiteral("MANDAT-1"), {}); },
         {{C::Mandatsunterschrift, F::Konto, "Die Mandatsunterschrift beim Konto \"Kunde\" fehlt!",
           10001}}},
        {"ohne Kundennummer",
         [this](tZahllaufAuswahl&) {
             archiv().ausfuehren(QStringLiteral("UPDATE KontoZVDaten SET Kundennummer=''"));
         },
         {{C::Kundennummer, F::Konto, "Die Kundennummer beim Konto \"L\" fehlt!", 90001}}},
        {"Empfänger ungeprüft",
         [this](tZahllaufAuswahl&) {
             archiv().ausfuehren(
                 QStringLiteral("UPDATE KontoBankverbindungen SET Geprueft=0 WHERE Konto=90001"));
         },
         {{C::Bankverbindung, F::Konto,
           "Die Bankverbindung beim Konto \"L\" fehlt, ist ungültig oder von Ihnen noch nicht "
           "als geprüft bestätigt!",
           90001}}},
        {"Zahlbetrag negativ",
         [this](tZahllaufAuswahl& a) {
             verbindung(4, 90002, QStringLiteral("DE02120300000000202051"),
                        QStringLiteral("BYLADEM1001"));
             zvDaten(90002, QStringLiteral("4712"), 4);
             a.Posten.push_back(a.Posten[0]);
             a.Posten[1].Rechnungsnummer = QStringLiteral("G");
             a.Posten[1].Zahlbetrag = Betrag::ausCent(-50000);
             a.Posten[0].Konto = 90002;
         },
         {{C::Zahlbetrag, F::Posten, "Der Zahlbetrag beim Konto \"L\" ist ungültig!", 90001}}},
    };
    skontoRechnungBuchen(false);
    // Each case gets a fresh selection inside Transaktion objects, with the session saved and
    // restored as in the ordered checks.
    for (const tFall& f : faelle) {
        Transaktion probe(daten());
        Transaktion probeArchiv(archiv());
        const tSitzung gesichert = Sitzung();
        tZahllaufAuswahl a = auswahl();
        f.aendern(a);
        fragen.meldungen.clear();
        // Collecting findings must ask nothing, so no message reaches fragen; the next assert
        // checks this.
        const tZahllaufPruefung p = ZahlungsLaufBefunde(dm, a, Heute());
        Sitzung() = gesichert;
        EXPECT_TRUE(fragen.meldungen.empty()) << f.name;
        EXPECT_FALSE(p.Ok) << f.name;
        // ASSERT ends the whole test on a count mismatch, so the loop below never indexes past
        // p.Befunde.
        ASSERT_EQ(p.Befunde.size(), f.befunde.size()) << f.name;
        for (size_t i = 0; i < f.befunde.size(); ++i) {
            const tZahllaufBefund& b = p.Befunde[i];
            const tErwartet& e = f.befunde[i];
            EXPECT_EQ(b.Code, e.code) << f.name << " " << i;
            EXPECT_EQ(b.Feld, e.feld) << f.name << " " << i;
            EXPECT_EQ(b.Text, QString::fromUtf8(e.text)) << f.name << " " << i;
            EXPECT_EQ(b.Konto, e.konto) << f.name << " " << i;
        }
        // With no findings, the supplier with the ticked invoice is the single recipient prepared
        // for the run.
        if (f.befunde.empty()) {
            EXPECT_EQ(p.Empfaenger.size(), 1u) << f.name;
        }
    }
}

TEST_F(Zahllauf, KundenlaufBrauchtGlaeubigerIDMandatUndNaheAusfuehrung) {
    verbindung(3, 10001, QStringLiteral("DE02120300000000202051"), QStringLiteral("BYLADEM1001"));
    zvDaten(10001, QStringLiteral("K1"), 3);
    op(10001, QStringLiteral("A1"), -5000, 0, "2024-02-01");
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=1"));
    tZahllaufAuswahl a = auswahl(ZVModus::Kundenlastschriften);
    // Clears the messages and queues one Nein, so the question a failing check asks is declined
    // and its last text can be compared.
    const auto pruefen = [&] {
        fragen.meldungen.clear();
        fragen.antworten = {Antwort::Nein};
        return ZahlungsLaufPruefen(dm, a, Heute()).Ok;
    };
    // Fifteen days ahead fails on distance; fourteen passes that check and reaches the missing
    // mandate reference.
    a.Ausfuehrung = Heute().addDays(15);
    EXPECT_FALSE(pruefen());
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Das Ausführungsdatum darf nicht mehr als 14 Tage in der Zukunft "
                             "liegen!"));
    a.Ausfuehrung = Heute().addDays(14);
    EXPECT_FALSE(pruefen());
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die Mandatsreferenz beim Konto \"Kunde\" fehlt!\r\rMöchten Sie die "
                             "Stammdaten anpassen?"));
    // With the creditor ID cleared, that message wins over the missing mandate, so the creditor ID
    // is checked first.
    Sitzung().Firma.GlaeubigerID.clear();
    EXPECT_FALSE(pruefen());
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Gläubiger-ID fehlt!\rTragen Sie unter den "
                                                   "Firmendaten Ihre Gläubiger-ID ein."));
}

// A core debit must reach the bank one TARGET2 business day before collection; transfers may
// be executed today.
TEST_F(Zahllauf, LastschriftFruehestensAmNaechstenTARGET2Geschaeftstag) {
    // A debit handed over on the given day can be collected on the next TARGET2 business day,
    // which here skips the closed Easter days and the weekend between them. Refunds and transfers
    // keep the given day.
    EXPECT_EQ(AusfuehrungVorschlagen(ZVModus::Kundenlastschriften, QDate(2024, 3, 28)),
              QDate(2024, 4, 2));
    EXPECT_EQ(AusfuehrungVorschlagen(ZVModus::Kundenrueckzahlungen, QDate(2024, 3, 28)),
              QDate(2024, 3, 28));
    EXPECT_EQ(AusfuehrungVorschlagen(ZVModus::Lieferantenueberweisungen, QDate(2024, 3, 28)),
              QDate(2024, 3, 28));

    verbindung(3, 10001, QStringLiteral("DE02120300000000202051"), QStringLiteral("BYLADEM1001"));
    zvDaten(10001, QStringLiteral("K1"), 3, QStringLiteral("MANDAT-1"), QDate(2023, 5, 1));
    op(10001, QStringLiteral("A1"), -5000, 0, "2024-02-01");
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=1"));
    tZahllaufAuswahl a = auswahl(ZVModus::Kundenlastschriften);
    a.Ausfuehrung = Heute();
    // Execution today is refused for a debit; the text names the day after the fixed test day as
    // the earliest.
    EXPECT_FALSE(ZahlungsLaufPruefen(dm, a, Heute()).Ok);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Eine SEPA-Lastschrift muss der Bank mindestens einen "
                             "TARGET2-Geschäftstag vor dem Einzug vorliegen, sonst weist die Bank "
                             "sie ab.\rDas Ausführungsdatum darf daher frühestens der 21.03.2024 "
                             "sein!"));
    // Handed over on Friday, the debit can be collected on Monday, not on the weekend.
    a.Ausfuehrung = QDate(2024, 3, 17);
    // The check takes the handover day as a parameter, so a Friday handover is tested without
    // moving the fixed test day.
    EXPECT_FALSE(ZahlungsLaufPruefen(dm, a, QDate(2024, 3, 15)).Ok);
    EXPECT_TRUE(fragen.letzterText().endsWith(QStringLiteral("frühestens der 18.03.2024 sein!")));
    a.Ausfuehrung = Heute().addDays(1);
    // The day after the fixed test day is a TARGET2 business day and passes every check.
    EXPECT_TRUE(ZahlungsLaufPruefen(dm, a, Heute()).Ok) << fragen.letzterText().toStdString();

    a.Modus = ZVModus::Kundenrueckzahlungen;
    a.Ausfuehrung = Heute();
    // Refund mode reloads its items through ZahllaufPostenLaden so the selection fits the mode;
    // whatever the check decides, its last text must not mention TARGET2.
    a.Posten = ZahllaufPostenLaden(dm, a.Modus, 2, true, Heute());
    fragen.meldungen.clear();
    ZahlungsLaufPruefen(dm, a, Heute());
    EXPECT_FALSE(fragen.letzterText().contains(QStringLiteral("TARGET2")));
}

TEST_F(Zahllauf, VorDerUmstellungBrauchtDTAUSKontonummerUndBankleitzahl) {
    skontoRechnungBuchen(false);
    Sitzung().Optionen.SEPAInfo.Umgestellt = false;
    // The paying account 1800 gets a bank code and account number, which a DTAUS file needs for
    // the payer.
    archiv().ausfuehren(QStringLiteral("UPDATE KontoBankverbindungen SET Bankleitzahl='37040044', "
                                       "Kontonummer='532013000' WHERE Konto=1800"));
    // Only a foreign IBAN: DTAUS cannot pay it, so the run is refused before anything is booked.
    archiv().ausfuehren(QStringLiteral("UPDATE KontoBankverbindungen SET "
                                       "IBAN='AT611904300234573201' WHERE Konto=90001"));
    // Two Nein answers: the first declines the conversion question, the second declines editing
    // the master data.
    fragen.antworten = {Antwort::Nein, Antwort::Nein};
    EXPECT_FALSE(ZahlungStarten(dm, auswahl(), true).Ok);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die Bankverbindung beim Konto \"L\" fehlt, ist ungültig oder von "
                             "Ihnen noch nicht als geprüft bestätigt!\r\rMöchten Sie die "
                             "Stammdaten anpassen?"));

    // A domestic bank code and account number for supplier 90001 let DTAUS pay it, so the run goes
    // on to the DTAUS warning.
    archiv().ausfuehren(QStringLiteral("UPDATE KontoBankverbindungen SET Bankleitzahl='12030000', "
                                       "Kontonummer='202051' WHERE Konto=90001"));
    // No bank takes DTAUS any more: the run says so and writes nothing unless told to.
    const QString vorher = zvInhalt();
    fragen.antworten = {Antwort::Nein, Antwort::Nein};
    EXPECT_FALSE(ZahlungStarten(dm, auswahl(), true).Ok);
    // The warning is asked as a question; declining it writes no file and no rows.
    EXPECT_EQ(fragen.meldungen.back().art, Meldungsart::Warnung);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die Zahlungsdatei wird im DTAUS-Format erstellt. Deutsche Banken "
                             "nehmen DTAUS-Dateien seit 2016 nicht mehr an: Ihre Bank wird die "
                             "Datei ablehnen, die Posten werden aber als bezahlt gebucht.\r\r"
                             "Möchten Sie die DTAUS-Datei trotzdem erstellen?"));
    EXPECT_EQ(zvInhalt(), vorher);
    EXPECT_TRUE(dateien().isEmpty());
    // Nein to the conversion question, then Ja twice: once to the DTAUS warning and once to the
    // question that confirms the file.
    fragen.antworten = {Antwort::Nein, Antwort::Ja, Antwort::Ja};
    const tZahllaufErgebnis r = ZahlungStarten(dm, auswahl(), true);
    ASSERT_TRUE(r.Ok) << fragen.texte().join(u'\n').toStdString();
    EXPECT_EQ(r.Datei, datei(QStringLiteral("dtaus_1000_L_0001_20240320")));
    const QByteArray dtaus = inhalt(QStringLiteral("dtaus_1000_L_0001_20240320"));
    // DTAUS files consist of 128-byte records, so the size must be a multiple of 128.
    EXPECT_EQ(dtaus.size() % 128, 0);
    EXPECT_TRUE(dtaus.contains("KN 4711 RN 4711"));
    // The collective stores the DTAUS file name, and AnzahlCSaetze counts one payment record for
    // the one invoice.
    EXPECT_EQ(
        zahl(QStringLiteral("SELECT count(*) FROM ZVBegleitschreiben WHERE "
                            "DTausDateiname2='dtaus_1000_L_0001_20240320' AND AnzahlCSaetze=1")),
        1);
}

// Runs the admin tool's zahllauf command against the fixture's installation and compares its exit
// code, output and error text.
class Zahllaufbefehl : public Zahllauf, public KivoAdminAufruf {
protected:
    // The command runs on the real date, not the tests' fixed one.
    int zahllauf(QStringList optionen, const QDate& ausfuehrung = QDate::currentDate()) {
        // The execution date goes first, formatted dd.MM.yyyy, followed by the other options.
        return zahllaufOhneDatum(QStringList{ausfuehrung.toString(QStringLiteral("dd.MM.yyyy"))} +
                                 optionen);
    }
    int zahllaufOhneDatum(QStringList optionen) {
        // Passes data directory, area, business number, user and paying bank B, and feeds the
        // password and a newline on standard input.
        return starten(QStringList{QStringLiteral("zahllauf"), inst.datenverzeichnis(),
                                   inst.bereich(), inst.mnr(), inst.benutzer(),
                                   QStringLiteral("B")} +
                           optionen,
                       inst.passwort().toUtf8() + '\n');
    }
    // Builds the expected file name for today, e.g. art L and collective 1 give sepa_1000_L_0001_
    // followed by today as yyyyMMdd.
    static QString heuteName(const char* art, int sammler) {
        return QStringLiteral("sepa_1000_%1_%2_%3.xml")
            .arg(QString::fromLatin1(art))
            .arg(sammler, 4, 10, QLatin1Char('0'))
            .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    }
};

// Without AUSFUEHRUNG a debit run takes the earliest day the bank can collect on; today is
// refused with the reason.
TEST_F(Zahllaufbefehl, LastschriftOhneDatumAmNaechstenTARGET2Geschaeftstag) {
    daten().ausfuehren(QStringLiteral("UPDATE Firmendaten SET Firmenname='Apotheke am Markt', "
                                      "GlaeubigerID='DE98ZZZ09999999999'"));
    archiv().ausfuehren(QStringLiteral("INSERT INTO SEPAInfo (Umgestellt) VALUES (1)"));
    verbindung(3, 10001, QStringLiteral("DE02120300000000202051"), QStringLiteral("BYLADEM1001"));
    zvDaten(10001, QStringLiteral("K1"), 3, QStringLiteral("MANDAT-1"), QDate(2023, 5, 1));
    op(10001, QStringLiteral("A1"), -5000, 0, "2024-02-01");
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=1"));
    const QStringList optionen{QStringLiteral("kunden"), QStringLiteral("--verzeichnis"),
                               ordner.datei(QStringLiteral("zv"))};
    // The earliest collection day is computed from the real date, as the command itself uses.
    const QDate fruehestens = FruehesterEinzugstag(QDate::currentDate());

    // Passing today explicitly is refused with exit code 1 and the earliest day in the error text;
    // the -5000 cent item stays open.
    EXPECT_EQ(zahllauf(optionen), 1);
    EXPECT_TRUE(fehler.contains(QStringLiteral("frühestens der %1 sein!")
                                    .arg(fruehestens.toString(QStringLiteral("dd.MM.yyyy")))))
        << fehler.toStdString();
    EXPECT_EQ(saldo(10001, QStringLiteral("A1")), -5000);

    // Without a date the command takes that earliest day itself, books the debit, and stores it as
    // the collective's execution date.
    ASSERT_EQ(zahllaufOhneDatum(optionen), 0) << fehler.toStdString();
    EXPECT_EQ(saldo(10001, QStringLiteral("A1")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM ZVBegleitschreiben WHERE "
                                  "AusfuehrungsDatum=?"),
                   {fruehestens}),
              1);
}

TEST_F(Zahllaufbefehl, BezahltDieFaelligenPostenUndNenntDateiAnzahlUndSumme) {
    daten().ausfuehren(QStringLiteral("UPDATE Firmendaten SET Firmenname='Apotheke am Markt'"));
    archiv().ausfuehren(QStringLiteral("INSERT INTO SEPAInfo (Umgestellt) VALUES (1)"));
    op(90001, QStringLiteral("R7"), 5000, 0, "2024-03-01");
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=0"));

    // Bank B has no folder for payment files, so the command fails and tells how to pass one.
    EXPECT_EQ(zahllauf({}), 1);
    EXPECT_EQ(fehler, QStringLiteral("kivo-admin: Für die Zahlbank \"B\" ist kein Verzeichnis der "
                                     "Zahlungsdateien hinterlegt. Geben Sie es mit --verzeichnis "
                                     "ORDNER an.\n"));
    ASSERT_EQ(zahllauf({QStringLiteral("--verzeichnis"), ordner.datei(QStringLiteral("zv"))}), 0)
        << fehler.toStdString();
    // The output gives the file path, then the count, the sum in euro with a decimal comma, and
    // the collective number.
    EXPECT_EQ(aus,
              datei(heuteName("L", 1)) + QStringLiteral("\n1 Zahlung über 50,00 EUR, Sammler 1\n"));
    EXPECT_EQ(SchemaFehler(inhalt(heuteName("L", 1)),
                           SchemaDatei(SEPAFormat::DK_002, SEPAArt::Ueberweisung)),
              QStringList());
    EXPECT_EQ(saldo(90001, QStringLiteral("R7")), 0);
}

// A new installation starts after the SEPA conversion: the demo pays its supplier invoice with a
// SEPA file in the current format its new bank area takes, never with DTAUS.
class NeueInstallation : public testing::Test, protected KivoAdminAufruf {
protected:
    // Temporary folder holding the demo installation and the folder for payment files.
    TestVerzeichnis ordner;
};

TEST_F(NeueInstallation, ZahltMitSEPA) {
    const QString d = ordner.datei(QStringLiteral("demo"));
    // The demo command creates a new installation in folder d.
    ASSERT_EQ(starten({QStringLiteral("demo"), d}), 0) << fehler.toStdString();
    Datenbank archiv;
    archiv.oeffnen(ArchivDateiname(d, QStringLiteral("Demo"), 77), false);
    // The new installation's archive is already marked as converted to SEPA.
    EXPECT_TRUE(SEPAInfoLaden(archiv).Umgestellt);
    const QString zv = ordner.datei(QStringLiteral("zv"));
    // Runs the demo business's payment with its password on standard input, writing into zv.
    ASSERT_EQ(starten({QStringLiteral("zahllauf"), d, QStringLiteral("Demo"),
                       QStringLiteral("10001"), QStringLiteral("Administrator"),
                       QStringLiteral("Commerzbank"), QStringLiteral("--verzeichnis"), zv},
                      "demo\n"),
              0)
        << fehler.toStdString();
    EXPECT_EQ(fehler, QString());
    const QStringList xml = QDir(zv).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_EQ(xml.size(), 1) << QDir(zv).entryList(QDir::Files).join(u' ').toStdString();
    // The XML file is the only file in zv, so no DTAUS file or temporary file was left beside it.
    EXPECT_EQ(QDir(zv).entryList(QDir::Files).size(), 1);
    QFile datei(QDir(zv).filePath(xml.front()));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    Datenbank daten;
    daten.oeffnen(DatenDateiname(d, QStringLiteral("Demo"), QStringLiteral("10001")), false);
    // The bank area's stored format number is converted to an SEPAFormat; a missing value becomes
    // -1 through value_or.
    const SEPAFormat format = SEPAFormatAusZahl(
        daten
            .ganzzahlWert(QStringLiteral("SELECT SEPAFormat FROM Buchungsbereiche WHERE "
                                         "Bezeichnung='Commerzbank'"))
            .value_or(-1));
    EXPECT_EQ(format, SEPAFormatAktuell);
    EXPECT_EQ(SchemaFehler(datei.readAll(), SchemaDatei(format, SEPAArt::Ueberweisung)),
              QStringList());
}

// A supplier run and then a customer run before the upload: each file keeps its own name, and
// the customer run writes a valid direct debit file.
TEST_F(Zahllaufbefehl, KundenlaufSchreibtEigeneLastschriftdatei) {
    daten().ausfuehren(QStringLiteral("UPDATE Firmendaten SET Firmenname='Apotheke am Markt', "
                                      "GlaeubigerID='DE98ZZZ09999999999'"));
    archiv().ausfuehren(QStringLiteral("INSERT INTO SEPAInfo (Umgestellt) VALUES (1)"));
    verbindung(3, 10001, QStringLiteral("DE02120300000000202051"), QStringLiteral("BYLADEM1001"));
    zvDaten(10001, QStringLiteral("K1"), 3, QStringLiteral("MANDAT-1"), QDate(2023, 5, 1));
    op(90001, QStringLiteral("R7"), 5000, 0, "2024-03-01");
    op(10001, QStringLiteral("A1"), -3000, 0, "2024-02-01");
    op(10001, QStringLiteral("A2"), -4550, 0, "2024-02-01");
    // Bankeinzug becomes 1 for customer accounts below 80000 and 0 for supplier 90001, so each run
    // lists only its own items.
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=(Konto<80000)"));
    const QStringList zv{QStringLiteral("--verzeichnis"), ordner.datei(QStringLiteral("zv"))};
    // The supplier run goes first and takes collective 1.
    ASSERT_EQ(zahllauf(zv), 0) << fehler.toStdString();

    // Debits are collected a few working days ahead.
    QDate einzug = QDate::currentDate().addDays(5);
    // Pushes a Saturday or Sunday on to the next Monday, so the debit date is a weekday.
    while (einzug.dayOfWeek() > 5)
        einzug = einzug.addDays(1);
    ASSERT_EQ(zahllauf(QStringList{QStringLiteral("kunden")} + zv, einzug), 0)
        << fehler.toStdString();
    // 3000 plus 4550 cent make one debit of 75,50 EUR, so both items of the customer are drawn in
    // one payment under collective 2.
    EXPECT_EQ(aus,
              datei(heuteName("K", 2)) + QStringLiteral("\n1 Zahlung über 75,50 EUR, Sammler 2\n"));
    // Both files remain side by side under their own names, kept apart by the letter K or L and
    // the collective number.
    EXPECT_EQ(dateien(), (QStringList{heuteName("K", 2), heuteName("L", 1)}));
    const QByteArray xml = inhalt(heuteName("K", 2));
    EXPECT_EQ(SchemaFehler(xml, SchemaDatei(SEPAFormat::DK_002, SEPAArt::Lastschrift)),
              QStringList());
    // The file carries the customer's mandate reference and the combined amount.
    EXPECT_TRUE(xml.contains("<MndtId>MANDAT-1</MndtId>"));
    EXPECT_TRUE(xml.contains("<InstdAmt Ccy=\"EUR\">75.50</InstdAmt>"));
    EXPECT_EQ(saldo(10001, QStringLiteral("A1")) + saldo(10001, QStringLiteral("A2")), 0);
}

// Two workstations start a run at once: this one has read its list when the other one pays
// the same items. Inside its write transaction it finds them changed and pays nothing twice.
TEST_F(Zahllaufbefehl, ZweiterLaufZurGleichenZeitBezahltNichtsDoppelt) {
    daten().ausfuehren(QStringLiteral("UPDATE Firmendaten SET Firmenname='Apotheke am Markt'"));
    archiv().ausfuehren(QStringLiteral("INSERT INTO SEPAInfo (Umgestellt) VALUES (1)"));
    op(90001, QStringLiteral("R7"), 5000, 0, "2024-01-01");
    op(90001, QStringLiteral("R8"), 7000, 0, "2024-01-01");
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=0"));
    // The selection is read before the command runs, so it still shows R7 and R8 as open.
    const tZahllaufAuswahl a = auswahl();
    ASSERT_EQ(haken(a.Posten), QStringLiteral("xx"));

    // The command pays both items, standing in for the other workstation.
    ASSERT_EQ(zahllauf({QStringLiteral("--verzeichnis"), ordner.datei(QStringLiteral("zv"))}), 0)
        << fehler.toStdString();
    const QString vorher = zvInhalt();
    const QStringList dateienVorher = dateien();
    fragen.antworten = {Antwort::Ja};
    // Starting with the stale selection must fail with ListeVeraltet and leave tables and files as
    // the command left them.
    const tZahllaufErgebnis r = ZahlungStarten(dm, a, true);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.ListeVeraltet);
    // The first changed item named is R7, now 0,00 EUR open instead of 50,00 EUR, followed by the
    // request to check the list and start again.
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der offene Posten Konto 90001, Rechnung R7 wurde inzwischen "
                             "geändert: offen sind jetzt 0,00 EUR statt 50,00 EUR.\rDer "
                             "Zahlungslauf wurde nicht ausgeführt; bitte prüfen Sie die Liste und "
                             "starten Sie ihn erneut."));
    EXPECT_EQ(zvInhalt(), vorher);
    EXPECT_EQ(dateien(), dateienVorher);
    // Both items are settled exactly once, by the command's run.
    EXPECT_EQ(saldo(90001, QStringLiteral("R7")) + saldo(90001, QStringLiteral("R8")), 0);
}

} // namespace

/*
 * Tests the DATEV import: reading EXTF booking batches (CSV) and data carriers (an EV01 control
 * file plus its data files), then staging, grouping and moving the rows into the import pool. The
 * helpers above the tests build control and data files byte by byte, so each field sits at a fixed
 * offset that the parsers read. The parsing tests check that a faulty line is reported with its
 * line and reason while the lines around it are still read. The DatevGolddatei fixture runs whole
 * folders through read, stage, group and move, and compares one text rendering against
 * erwartet.txt.
 */
#include "Buchungspruefung.h"
#include "DatevDatentraeger.h"
#include "DatevExtf.h"
#include "DatevImport.h"
#include "DatevStaging.h"
#include "Golddatei.h"
#include "Importumgebung.h"

#include <QDir>
#include <QFile>

namespace {

// A control file: the header and the records, each padded to 128 characters.
QByteArray ev01(const std::vector<QByteArray>& saetze) {
    // The header holds consultant number 1234567 and data file count 00001, which
    // VerwaltungsdateiUeberliestSternsaetze expects back. leftJustified pads but does not
    // truncate, so a record longer than 128 bytes would shift every record after it.
    QByteArray b = QByteArray("      1234567Kanzlei   00001").leftJustified(128, ' ');
    for (const QByteArray& s : saetze)
        b += s.leftJustified(128, ' ');
    return b;
}

// A booking-data record for file 1 of business 01000, 1 December 2023 to 31 January 2024.
QByteArray buchungssatz(const QByteArray& passwort = "    ") {
    // Offsets as the tests use them: file number and application number at the start, consultant
    // at 10, business 01000 at 17, the two dates 011223 and 310124 at 32 and 38, and the password
    // at 47. FehlerDerVerwaltungsdateiWerdenAlleGenannt overwrites offsets 17 and 32.
    return QByteArray("V0000111  123456701000") + QByteArray(10, ' ') + "011223310124   " +
           passwort;
}

// The control record that Ev01Lesen makes of buchungssatz(). It is built directly so that data
// file tests need no control file.
tVerwaltungssatz dezemberJanuar() {
    tVerwaltungssatz v;
    v.DateiNr = 1;
    v.Anwendungsnummer = 11;
    v.DatumVon = QDate(2023, 12, 1);
    v.DatumBis = QDate(2024, 1, 31);
    v.ungueltig = false;
    return v;
}

// A data file: header, second record, then the booking records, each ending in "y".
QByteArray datendatei(const std::vector<QByteArray>& saetze) {
    QByteArray kopf(80, ' ');
    // The consultant, business and period sit at 10, 17 and 28. DatendateiKopfPruefen compares
    // these with the control record.
    kopf.replace(10, 7, "1234567").replace(17, 5, "01000").replace(28, 12, "011223310124");
    QByteArray b = kopf + "y  EUR  y";
    for (const QByteArray& s : saetze)
        b += s + "y";
    return b;
}

// A year is returned only if fields 15 and 16 are both full eight-digit dates in the same year. A
// period over the new year, a seven-digit date, an empty field or a header that is too short each
// give 0.
TEST(DatevBuchungsjahr, NurEinJahrAusDenFeldern15Und16) {
    const auto kopf = [](const char* von, const char* bis) {
        return QStringLiteral("\"EXTF\";700;21;\"Buchungsstapel\";13;;;;;;1;2;20240101;4;%1;%2;")
            .arg(QLatin1String(von), QLatin1String(bis));
    };
    EXPECT_EQ(DatevBuchungsjahr(kopf("20240301", "20240331")), 2024);
    EXPECT_EQ(DatevBuchungsjahr(kopf("20231201", "20240131")), 0);
    EXPECT_EQ(DatevBuchungsjahr(kopf("2024031", "20240331")), 0);
    EXPECT_EQ(DatevBuchungsjahr(kopf("", "20240331")), 0);
    EXPECT_EQ(DatevBuchungsjahr(QStringLiteral("\"EXTF\";700;21")), 0);
}

TEST(DatevExtf, LehntFremdeDateienUndUneindeutigeJahreGanzAb) {
    // A column line and one booking line shared by all three inputs, so only the first line
    // decides the outcome.
    const QByteArray zeile = "\n1;2\n100,00;\"S\";;;;;1600;4400;;0103;;;;\"x\"\n";
    EXPECT_TRUE(DatevExtfLesen("Datum;Betrag" + zeile).Abgelehnt.contains(u"kein DATEV"));
    EXPECT_TRUE(DatevExtfLesen("\"EXTF\";510;21;\"Buchungsstapel\"" + zeile)
                    .Abgelehnt.contains(u"Version 700"));
    const tDatevInhalt zweiJahre = DatevExtfLesen(
        "\"EXTF\";700;21;\"Buchungsstapel\";13;;;;;;1;2;20230101;4;20231201;20240131" + zeile);
    EXPECT_TRUE(zweiJahre.Abgelehnt.startsWith(u"Die Importdatei wurde abgelehnt, weil das "
                                               u"Buchungsjahr"));
    EXPECT_TRUE(zweiJahre.Saetze.empty());
}

TEST(DatevExtf, ZaehltJedeUnlesbareZeileMitGrund) {
    const QByteArray kopf = "\"EXTF\";700;21;\"Buchungsstapel\";13;;;;;;1;2;20240101;4;20240301;"
                            "20240331\nUmsatz;S/H\n";
    const struct {
        const char* zeile;
        const char* grund;
    } faelle[] = {
        {"1.234,56;\"S\";;;;;1600;4400;;0103;;;;", "Umsatz \"1.234,56\" ungültig"},
        {"-5,00;\"S\";;;;;1600;4400;;0103;;;;", "Umsatz \"-5,00\" ungültig"},
        {"5,00;\"K\";;;;;1600;4400;;0103;;;;", "Soll/Haben-Kennzeichen \"K\" ungültig"},
        {"5,00;\"S\";;;;;16OO;4400;;0103;;;;", "Konto \"16OO\" ungültig"},
        {"5,00;\"S\";;;;;1600;;;0103;;;;", "Gegenkonto \"\" ungültig"},
        {"5,00;\"S\";;;;;1600;4400;;3002;;;;", "Belegdatum \"3002\" ungültig"},
        {"5,00;\"S\";\"USD\";;;;1600;4400;;0103;;;;", "Fremdwährung \"USD\""},
        {"5,00;\"S\";;;;;1600;4400;;0103;;;x;", "Skonto \"x\" ungültig"},
    };
    for (const auto& f : faelle) {
        // The good line that follows must still be read. Its date "103" has no leading zero and
        // becomes 1 March 2024, taking the year from the header's period 20240301 to 20240331.
        const tDatevInhalt inhalt = DatevExtfLesen(kopf + f.zeile +
                                                   "\n7,00;\"H\";;;;;1600;4400;;"
                                                   "103;;;;\"gut\"\n");
        ASSERT_EQ(inhalt.Fehler.size(), 1u) << f.zeile;
        EXPECT_EQ(inhalt.Fehler[0].Zeile, 3);
        EXPECT_TRUE(inhalt.Fehler[0].Grund.contains(QString::fromUtf8(f.grund)))
            << inhalt.Fehler[0].Grund.toStdString();
        ASSERT_EQ(inhalt.Saetze.size(), 1u) << f.zeile;
        EXPECT_EQ(inhalt.Saetze[0].Belegdatum, QDate(2024, 3, 1));
        // 7,00 with "H" still gives +700 cents, so the amount stays unsigned here.
        EXPECT_EQ(inhalt.Saetze[0].Betrag, Betrag::ausCent(700));
    }
}

TEST(DatevDatentraeger, VerwaltungsdateiUeberliestSternsaetze) {
    // A record starting with "*" is skipped and counted in UeberleseneVerwaltungssaetze. It does
    // not appear among the control records.
    const tDatevSelfEV01 ev = Ev01Lesen(ev01({buchungssatz(), "*0000211"}));
    EXPECT_FALSE(ev.fehlerhaft()) << ev.sFehler.join(u'\n').toStdString();
    EXPECT_EQ(ev.Beraternummer, QStringLiteral("1234567"));
    EXPECT_EQ(ev.AnzahlDatendateien, 1);
    EXPECT_EQ(ev.UeberleseneVerwaltungssaetze, 1);
    ASSERT_EQ(ev.Verwaltungssaetze.size(), 1u);
    const tVerwaltungssatz& v = ev.Verwaltungssaetze[0];
    EXPECT_EQ(v.DateiNr, 1);
    EXPECT_FALSE(v.ungueltig);
    // The business field "01000" is read as the number 1000.
    EXPECT_EQ(v.Mandantennummer, 1000);
    EXPECT_EQ(v.DatumVon, QDate(2023, 12, 1));
    EXPECT_EQ(v.DatumBis, QDate(2024, 1, 31));
}

TEST(DatevDatentraeger, FehlerDerVerwaltungsdateiWerdenAlleGenannt) {
    QByteArray falsch = buchungssatz();
    // Breaking both the business number and the from-date must give one message each. Reading does
    // not stop at the first fault.
    falsch.replace(17, 5, "01X00").replace(32, 6, "311323");
    // The cut and the appended space give back 384 bytes: the header plus two records. "X" becomes
    // a second record that is reported as invalid.
    const tDatevSelfEV01 ev = Ev01Lesen(ev01({falsch, "X"}).left(128 * 3 - 1) + " ");
    EXPECT_EQ(ev.sFehler,
              QStringList({QStringLiteral("Verwaltungssatz #1: Ungültige Mandantennummer"),
                           QStringLiteral("Verwaltungssatz #1: Ungültiges Datum (von)"),
                           QStringLiteral("Verwaltungssatz #2: Verwaltungssatz ungültig")}));
    // Input shorter than one header record is reported first as a header length fault.
    EXPECT_EQ(Ev01Lesen("zu kurz").sFehler.first(),
              QStringLiteral("Datei-Header: Ungültige Satzlänge in Header der Verwaltungsdatei"));
}

TEST(DatevDatentraeger, KopfDerDatendateiMussZumVerwaltungssatzPassen) {
    // The control record carries password ABCD while the data file header has spaces there, so the
    // check reports a mismatch. After Passwort is cleared, no password is compared.
    tVerwaltungssatz v = Ev01Lesen(ev01({buchungssatz("ABCD")})).Verwaltungssaetze.at(0);
    EXPECT_EQ(DatendateiKopfPruefen(v, datendatei({})),
              QStringList{QStringLiteral("Verwaltungsdatei #1: Passwort unstimmig")});
    v.Passwort.clear();
    EXPECT_TRUE(DatendateiKopfPruefen(v, datendatei({})).isEmpty());
}

TEST(DatevDatentraeger, LiestDieFelderDerBuchungssaetze) {
    // Dates carry only day and month; the year comes from the December to January period. So
    // "d3112" becomes 31 December 2023 and "d1501" becomes 15 January 2024. "\xBE280224" is a full
    // due date, 28 February 2024.
    const tDatevInhalt inhalt = DatendateiLesen(datendatei({"-12345a8400\xBD"
                                                            "4711d3112e10001\x1E"
                                                            "Miete Dez\x1C\xB3"
                                                            "EUR",
                                                            "+990l19a1600\xBDRE-dez\x1C\xBE"
                                                            "280224\x1C"
                                                            "d1501e5400h20\x1E"
                                                            "Ware aus Dez\x1C\xB3"
                                                            "EUR"}),
                                                dezemberJanuar());
    ASSERT_TRUE(inhalt.Fehler.empty()) << inhalt.Fehler[0].Grund.toStdString();
    ASSERT_EQ(inhalt.Saetze.size(), 2u);
    const tDatevSatz& a = inhalt.Saetze[0];
    EXPECT_EQ(a.Betrag, Betrag::ausCent(-12345));
    EXPECT_EQ(a.GKonto, 8400);
    EXPECT_EQ(a.Konto, 10001);
    EXPECT_EQ(a.Rechnungsnummer, QStringLiteral("4711"));
    EXPECT_EQ(a.Belegdatum, QDate(2023, 12, 31));
    EXPECT_EQ(a.Buchungstext, QStringLiteral("Miete Dez"));
    const tDatevSatz& b = inhalt.Saetze[1];
    EXPECT_EQ(b.Betrag, Betrag::ausCent(990));
    EXPECT_EQ(b.Buchungsschluessel, QStringLiteral("19"));
    // For the booking key "19", DatevSteuerschluessel gives "9".
    EXPECT_EQ(DatevSteuerschluessel(b.Buchungsschluessel), QStringLiteral("9"));
    // A mark letter inside the invoice number does not start a field.
    EXPECT_EQ(b.Rechnungsnummer, QStringLiteral("RE-dez"));
    EXPECT_EQ(b.Faelligkeitsdatum, QDate(2024, 2, 28));
    EXPECT_EQ(b.Belegdatum, QDate(2024, 1, 15));
    EXPECT_EQ(b.Konto, 5400);
    // "h20" gives a Skonto of 20 cents.
    EXPECT_EQ(b.Skonto, Betrag::ausCent(20));
    EXPECT_EQ(b.Buchungstext, QStringLiteral("Ware aus Dez"));
}

TEST(DatevDatentraeger, UnvollstaendigeSaetzeWerdenMitGrundGezaehlt) {
    // Each case puts the faulty record first and a good record second. The fault is counted at
    // record 1 and the good record keeps number 2.
    const struct {
        QByteArray satz;
        const char* grund;
    } faelle[] = {
        {"+100a4400d0101\x1EOhne Konto\x1C\xB3"
         "EUR",
         "Konto fehlt"},
        {"+100a4400d0101e10001d0201\xB3"
         "EUR",
         "Feld Belegdatum mehrfach"},
        {"+100a4400d3102e10001\xB3"
         "EUR",
         "Belegdatum \"3102\" ungültig"},
        {"+100a123456d0101e10001\xB3"
         "EUR",
         "Gegenkonto \"123456\" ungültig"},
        {"a4400d0101e10001\xB3"
         "EUR",
         "Betrag fehlt"},
    };
    for (const auto& f : faelle) {
        const tDatevInhalt inhalt = DatendateiLesen(datendatei({f.satz, "+1a4400d0101e10001\xB3"
                                                                        "EUR"}),
                                                    dezemberJanuar());
        ASSERT_EQ(inhalt.Fehler.size(), 1u) << f.grund;
        EXPECT_EQ(inhalt.Fehler[0].Zeile, 1);
        EXPECT_TRUE(inhalt.Fehler[0].Grund.contains(QString::fromUtf8(f.grund)))
            << inhalt.Fehler[0].Grund.toStdString();
        ASSERT_EQ(inhalt.Saetze.size(), 1u) << f.grund;
        EXPECT_EQ(inhalt.Saetze[0].Zeile, 2);
    }
    const tDatevInhalt abgeschnitten =
        DatendateiLesen(datendatei({}) + "+100a4400d0101e10001", dezemberJanuar());
    ASSERT_EQ(abgeschnitten.Fehler.size(), 1u);
    EXPECT_TRUE(abgeschnitten.Fehler[0].Grund.contains(u"ohne Währung"));
}

// The golden folders: each holds a booking batch (EXTF_*.csv) or a data carrier (EV01 and its
// data files) and what the test run and the import run of all areas make of it.
class DatevGolddatei : public Importumgebung, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // The base SetUp must run first, because bereich and daten() work on the environment it
        // prepares.
        Importumgebung::SetUp();
        bereich(4, 4, 4400, QString());
        // Every area is set to S_H='S' before the golden folders are imported.
        daten().ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET S_H='S'"));
    }

    tDatevKontext kontext() {
        // The null QDate is passed as the last member of the context.
        return {Sitzung().BenutzerID, inst.mnr(), 77, Sitzung().Kontenbereiche, QDate()};
    }
};

QString ordner(const char* fall) {
    return QStringLiteral(KIVO_QUELL_DIR "/tests/import/daten/datev/") + QLatin1String(fall);
}

TEST_P(DatevGolddatei, TestlaufUndImportWieErwartet) {
    const QDir dir(ordner(GetParam()));
    // A folder holding any EXTF_*.csv is read as a batch; otherwise its EV01 is read as a data
    // carrier.
    const bool stapel = !dir.entryList({QStringLiteral("EXTF_*.csv")}).isEmpty();
    tDatevStaging e;
    if (stapel) {
        QFile f(dir.filePath(dir.entryList({QStringLiteral("EXTF_*.csv")}).first()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const tDatevInhalt inhalt = DatevExtfLesen(f.readAll());
        ASSERT_TRUE(inhalt.Abgelehnt.isEmpty()) << inhalt.Abgelehnt.toStdString();
        e = DatevCsvStagen(daten(), dm.ADOConnection_Stamm, archiv(), kontext(), inhalt);
    } else {
        const tDatevDatentraeger d = DatentraegerLesen(dir.filePath(QStringLiteral("EV01")));
        ASSERT_TRUE(d.Inhalt.Abgelehnt.isEmpty()) << d.Inhalt.Abgelehnt.toStdString();
        e = DatevSelfStagen(daten(), dm.ADOConnection_Stamm, kontext(), d.Inhalt);
    }
    // The staging table must match the path taken above, or DatevGruppenLaden and
    // DatevInPoolVerschieben would read the wrong rows.
    const DatevTabelle tabelle = stapel ? DatevTabelle::CSV : DatevTabelle::Self;
    QString s = QStringLiteral("Testlauf: %1 Sätze, %2 übernommen, %3 ausgelassen, %4 ohne "
                               "Bereich, %5 neue Personenkonten, %6 neue Sachkonten, %7 gesperrte "
                               "Konten\n")
                    .arg(e.Gesamt)
                    .arg(e.Gestaged)
                    .arg(e.Ausgelassen)
                    .arg(e.Unzugeordnet)
                    .arg(e.NeuePKonten)
                    .arg(e.NeueSKonten)
                    .arg(e.FehlerhafteKonten);
    for (const tDatevFehler& f : e.Fehler)
        s += QStringLiteral("Fehler %1: %2\n").arg(f.Zeile).arg(f.Grund);
    const std::vector<tDatevGruppe> gruppen =
        DatevGruppenLaden(daten(), tabelle, Sitzung().BenutzerID);
    for (const tDatevGruppe& g : gruppen)
        s += QStringLiteral("Gruppe %1 %2/%3: %4 Sätze %5 bis %6, Summe %7\n")
                 .arg(g.BereichID)
                 .arg(g.Monat, 2, 10, QLatin1Char('0'))
                 .arg(g.Jahr)
                 .arg(g.Anzahl)
                 .arg(g.DatumVon.toString(Qt::ISODate), g.DatumBis.toString(Qt::ISODate),
                      BetragText(g.Summe));
    const tDatevUebernahme u = DatevInPoolVerschieben(daten(), archiv(), kontext(), tabelle,
                                                      gruppen, QStringLiteral("AD"), {});
    s += QStringLiteral("Import: %1 Zeilen %2\n").arg(u.Anzahl).arg(u.Verweigert);
    // Ordering by ID keeps the rendered pool rows in a stable order against erwartet.txt.
    Abfrage q(daten(), QStringLiteral("SELECT BuchungsBereich, Belegdatum, Konto, GKonto, Betrag, "
                                      "Buchungsseite, Steuer, Rechnungsnummer, Buchungstext, "
                                      "BuchungsInfoArt, ErstelltVon, ID=BuchungsID FROM "
                                      "Erfassungen_Import ORDER BY ID"));
    while (q.naechste()) {
        QStringList felder;
        for (int i = 0; i < q.spaltenAnzahl(); ++i)
            felder << (i == 4 ? BetragText(q.betrag(i)) : q.text(i));
        s += felder.join(u'|') + u'\n';
    }
    EXPECT_TRUE(WieErwartet(s.toUtf8(), dir.filePath(QStringLiteral("erwartet.txt"))));
}

TEST_F(DatevGolddatei, StagingErsetztNurDieZeilenDesBenutzersUndNenntZuLangeNummern) {
    // One row for the current user and one for the next user ID. Staging must replace only the
    // first.
    daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen_DatevSelf (BenutzerID, Belegdatum, "
                                      "Buchungsbereich, Betrag, Konto, GKonto) VALUES (?, "
                                      "'2024-03-01', 1, 100, 1600, 4400), (?, '2024-03-01', 1, "
                                      "100, 1600, 4400)"),
                       {Sitzung().BenutzerID, Sitzung().BenutzerID + 1});
    tDatevSatz s;
    s.Zeile = 7;
    s.Belegdatum = QDate(2024, 3, 2);
    s.Betrag = Betrag::ausCent(500);
    s.Konto = 5400;
    s.GKonto = 1600;
    tDatevInhalt inhalt;
    inhalt.Saetze = {s, s};
    // 51 characters, one more than the limit named in the expected error.
    inhalt.Saetze[1].Rechnungsnummer = QString(51, u'R');
    // An inactive cash box takes no rows.
    daten().ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET Aktiv=0 WHERE BereichID=1"));
    const tDatevStaging e = DatevSelfStagen(daten(), dm.ADOConnection_Stamm, kontext(), inhalt);
    EXPECT_EQ(e.Gesamt, 2);
    EXPECT_EQ(e.Gestaged, 1);
    EXPECT_EQ(e.Unzugeordnet, 1);
    ASSERT_EQ(e.Fehler.size(), 1u);
    EXPECT_EQ(e.Fehler[0].Zeile, 7);
    EXPECT_TRUE(e.Fehler[0].Grund.contains(u"länger als 50 Zeichen"));
    // The user's earlier row is gone. One row remains, and its Buchungsbereich is 0, so no area
    // was assigned.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_DatevSelf WHERE BenutzerID=?"),
                   {Sitzung().BenutzerID}),
              1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT Buchungsbereich FROM Erfassungen_DatevSelf WHERE "
                                  "BenutzerID=?"),
                   {Sitzung().BenutzerID}),
              0);
    // The other user's row is untouched, so two rows remain in total.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_DatevSelf")), 2);
}

TEST_F(DatevGolddatei, ImportInEinenAbgeschlossenenMonatSchreibtNichts) {
    tDatevSatz s;
    s.Belegdatum = QDate(2024, 3, 2);
    s.Betrag = Betrag::ausCent(500);
    s.Konto = 5400;
    s.GKonto = 1600;
    tDatevInhalt inhalt;
    inhalt.Saetze = {s};
    DatevSelfStagen(daten(), dm.ADOConnection_Stamm, kontext(), inhalt);
    const std::vector<tDatevGruppe> gruppen =
        DatevGruppenLaden(daten(), DatevTabelle::Self, Sitzung().BenutzerID);
    ASSERT_EQ(gruppen.size(), 1u);
    // March 2024 is closed only after the groups are loaded, so the move itself must refuse.
    daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2024)"));
    const tDatevUebernahme u = DatevInPoolVerschieben(
        daten(), archiv(), kontext(), DatevTabelle::Self, gruppen, QStringLiteral("AD"), {});
    EXPECT_EQ(u.Anzahl, 0);
    EXPECT_EQ(u.Verweigert, MonatAbgeschlossenText(3, 2024));
    // The refusal writes no row into the pool.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import")), 0);
}

// The carrier's business number and password are checked when its rows are imported.
TEST_F(DatevGolddatei, DatentraegerFragtNachMandantUndPasswort) {
    tDatevTestlauf t;
    t.Verwaltungssaetze = Ev01Lesen(ev01({buchungssatz("ABCD")})).Verwaltungssaetze;
    // A business number one above the installation's triggers the mismatch question. Answering No
    // refuses the carrier.
    t.Verwaltungssaetze[0].Mandantennummer = inst.mnr().toLongLong() + 1;
    fragen.antworten = {Antwort::Nein};
    EXPECT_FALSE(DatevDatentraegerFreigeben(t, inst.mnr()));
    EXPECT_TRUE(fragen.letzterText().startsWith(
        QStringLiteral("Die Mandantennummer \"%1\" weicht von der in der Importdatei")
            .arg(inst.mnr())));
    t.Verwaltungssaetze[0].Mandantennummer = inst.mnr().toLongLong();
    // "abcd" is refused although it differs from ABCD only in case, so the password comparison is
    // case-sensitive.
    fragen.eingaben = {QStringLiteral("abcd")};
    EXPECT_FALSE(DatevDatentraegerFreigeben(t, inst.mnr()));
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Ungültiges Passwort!"));
    fragen.eingaben = {QStringLiteral("ABCD")};
    EXPECT_TRUE(DatevDatentraegerFreigeben(t, inst.mnr()));
}

// Each value names a folder under tests/import/daten/datev. The folder holds the input and its
// erwartet.txt.
INSTANTIATE_TEST_SUITE_P(Faelle, DatevGolddatei,
                         ::testing::Values("extf_grundfall", "datentraeger_grundfall"));

} // namespace

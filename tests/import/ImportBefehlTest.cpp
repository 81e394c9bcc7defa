#include "../tools/KivoAdminAufruf.h"
#include "Importumgebung.h"

#include <QFile>

namespace {

QByteArray fixtur(const char* name) {
    QFile f(QStringLiteral(KIVO_QUELL_DIR "/tests/import/daten/csv/") + QString::fromUtf8(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Importbefehl : public Importumgebung, public KivoAdminAufruf {
protected:
    int import(const QString& bereich, const QString& pfad, const QStringList& optionen = {}) {
        return starten(QStringList{QStringLiteral("import"), inst.datenverzeichnis(),
                                   inst.bereich(), inst.mnr(), inst.benutzer(), bereich,
                                   QStringLiteral("03.2024"), pfad} +
                           optionen,
                       inst.passwort().toUtf8() + '\n');
    }
    qint64 poolzeilen() { return zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import")); }
};

// Without --schnittstelle the file's columns choose the interface, which is named; the rows
// go into the pool as the dialog puts them, and the same file again only with --erneut.
TEST_F(Importbefehl, SchlaegtDieSchnittstelleVorUndImportiert) {
    const QString pfad = datei(fixtur("dkb.csv"), QStringLiteral("dkb.csv"));
    ASSERT_EQ(import(QStringLiteral("2"), pfad), 0) << fehler.toStdString();
    EXPECT_EQ(aus, QStringLiteral("Schnittstelle: DKB (CSV)\n2 Umsätze importiert, Summe "
                                  "149,50\n"));
    EXPECT_EQ(fehler, QString());
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import WHERE Konto=1800 AND "
                                  "mt940_Empfaenger='VERMIETER AG'")),
              1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE BuchungsBereich=2")), 0);
    EXPECT_EQ(import(QStringLiteral("2"), pfad), 1);
    EXPECT_TRUE(fehler.contains(QStringLiteral("Mit --erneut wird sie noch einmal importiert.")))
        << fehler.toStdString();
    EXPECT_EQ(poolzeilen(), 2);
    ASSERT_EQ(import(QStringLiteral("2"), pfad, {"--erneut"}), 0) << fehler.toStdString();
    EXPECT_EQ(poolzeilen(), 4);
}

// The interface named by name or ID; a name the area's kind does not have is refused.
TEST_F(Importbefehl, SchnittstelleNachNameOderNummer) {
    const QString pfad = datei(fixtur("postbank.csv"), QStringLiteral("pb.csv"));
    ASSERT_EQ(import(QStringLiteral("2"), pfad, {"--schnittstelle", "postbank (csv)"}), 0)
        << fehler.toStdString();
    EXPECT_EQ(aus, QStringLiteral("2 Umsätze importiert, Summe 149,50\n"));
    daten().skript(
        QStringLiteral("DELETE FROM Erfassungen_Import; DELETE FROM ImportierteDateien"));
    ASSERT_EQ(import(QStringLiteral("2"), pfad, {"--schnittstelle=22"}), 0) << fehler.toStdString();
    EXPECT_EQ(poolzeilen(), 2);
    EXPECT_EQ(import(QStringLiteral("2"), pfad, {"--schnittstelle", "Kassenbuch (CSV)"}), 1);
    EXPECT_EQ(fehler, QStringLiteral("kivo-admin: Die Schnittstelle \"Kassenbuch (CSV)\" gibt es "
                                     "für diesen Erfassungsbereich nicht.\n"));
}

// Refused files: faulty rows (each named with its line), no interface fits, the month closed.
// Nothing is written.
TEST_F(Importbefehl, VerweigerteDateien) {
    EXPECT_EQ(import(QStringLiteral("2"), datei(fixtur("ing.csv").replace("-100,50", "-1OO,50"),
                                                QStringLiteral("a.csv"))),
              1);
    EXPECT_EQ(fehler, QStringLiteral("kivo-admin: Zeile 16: Betrag: \"-1OO,50\" ist kein Betrag.\n"
                                     "kivo-admin: Die Importdatei enthält 1 fehlerhafte Sätze; es "
                                     "wurde nichts importiert.\n"));
    EXPECT_EQ(
        import(QStringLiteral("2"), datei("Datum;Wert\n01.03.2024;1\n", QStringLiteral("b.csv"))),
        1);
    EXPECT_EQ(fehler, QStringLiteral("kivo-admin: Zu den Spalten der Importdatei passt keine "
                                     "Importschnittstelle des Erfassungsbereichs; nennen Sie eine "
                                     "mit --schnittstelle.\n"));
    daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2024)"));
    EXPECT_EQ(import(QStringLiteral("2"), datei(fixtur("sparkasse.csv"), QStringLiteral("c.csv"))),
              1);
    EXPECT_TRUE(fehler.startsWith(QStringLiteral("kivo-admin: Der Monat 3/2024 ist bereits "
                                                 "abgeschlossen!")))
        << fehler.toStdString();
    EXPECT_EQ(poolzeilen(), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM ImportierteDateien")), 0);
}

// A cash book into the cash box area, by the area's name.
TEST_F(Importbefehl, KassenbuchInDenKassenbereich) {
    daten().ausfuehren(
        QStringLiteral("UPDATE Buchungsbereiche SET Bezeichnung='Kasse' WHERE BereichID=1"));
    ASSERT_EQ(
        import(QStringLiteral("Kasse"), datei(fixtur("kassenbuch.csv"), QStringLiteral("k.csv"))),
        0)
        << fehler.toStdString();
    EXPECT_EQ(aus, QStringLiteral("Schnittstelle: Kassenbuch (CSV)\n2 Umsätze importiert, Summe "
                                  "69,00\n"));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import WHERE BuchungsBereich=1 "
                                  "AND Konto=1600")),
              2);
}

} // namespace

// A DATEV batch is recognised by its first field and imported as the dialog does: the group of
// the named area and month goes into its pool; a second run only with --erneut.
TEST_F(Importbefehl, DatevBuchungsstapel) {
    const QByteArray stapel =
        "\"EXTF\";700;21;\"Buchungsstapel\";13;20240401120000000;;\"RE\";\"\";\"\";1234567;1000;"
        "20240101;4;20240301;20240331;\"Maerz\";\"\";1;0;0;\"EUR\";;\"\";;;\"03\";;;\"\";\"\"\r\n"
        "Umsatz (ohne Soll/Haben-Kz);Soll/Haben-Kennzeichen;WKZ Umsatz;Kurs;Basis-Umsatz;"
        "WKZ Basis-Umsatz;Konto;Gegenkonto (ohne BU-Schluessel);BU-Schluessel;Belegdatum;"
        "Belegfeld 1;Belegfeld 2;Skonto;Buchungstext\r\n"
        "119,00;\"S\";\"EUR\";;;;5400;90001;\"9\";0503;\"RE-4711\";\"\";;\"Ware\"\r\n"
        "59,50;\"S\";\"EUR\";;;;5400;90001;\"9\";1003;\"RE-4712\";\"\";;\"Ware 2\"\r\n";
    const QString pfad = datei(stapel, QStringLiteral("EXTF_Maerz.csv"));
    // The journal counts purchases as its receipts, as the demo's areas are set up.
    daten().ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET S_H='S'"));
    ASSERT_EQ(import(QStringLiteral("3"), pfad), 0) << fehler.toStdString();
    EXPECT_EQ(aus, QStringLiteral("Schnittstelle: DATEV-Buchungsstapel (EXTF)\n2 Umsätze "
                                  "importiert, Summe 178,50\n"));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import WHERE "
                                  "BuchungsBereich=3 AND GKonto=90001")),
              2);
    EXPECT_EQ(import(QStringLiteral("3"), pfad), 1);
    EXPECT_TRUE(fehler.contains(QStringLiteral("Mit --erneut"))) << fehler.toStdString();
    EXPECT_EQ(poolzeilen(), 2);
}

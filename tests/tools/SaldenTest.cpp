#include "Salden.h"
#include "../bookings/Buchungsumgebung.h"
#include "Benutzerrechte.h"
#include "BuchungSpeichern.h"
#include "Buchungspruefung.h"
#include "Einrichtung.h"
#include "KivoAdminAufruf.h"
#include "Konten.h"
#include "Saldenliste.h"

#include <map>

namespace {

// Business 1000 in March 2024, booked through the real check and save: cash opening 100,00 and
// bank opening -500,00 on 1 March; takings, costs, a split of the day's takings, a private
// withdrawal, a goods invoice and its payment from the bank on the 12th. The ordinary user
// Clara ("CL", password "clara") holds no right yet.
class Saldenbetrieb : public Buchungsumgebung {
protected:
    qint64 clara = 0;

    void SetUp() override {
        Buchungsumgebung::SetUp();
        for (const auto& [konto, name] :
             {std::pair{1600, u"Kasse"}, std::pair{1800, u"Bank"}, std::pair{4400, u"Erlöse 19 %"},
              std::pair{5400, u"Wareneingang"}, std::pair{6300, u"Porto und Bürobedarf"}})
            archiv().ausfuehren(QStringLiteral("UPDATE Sachkonten SET Bezeichnung=? WHERE Konto=?"),
                                {QString::fromUtf16(name), konto});
        for (const auto& [konto, name] :
             {std::pair{1490, u"Verrechnung Aufteilung"}, std::pair{2100, u"Privatentnahmen"},
              std::pair{4300, u"Erlöse 7 %"}})
            archiv().ausfuehren(QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung, "
                                               "Steuer, Steuerbereich) VALUES (?, ?, '0', 'kb')"),
                                {konto, QString::fromUtf16(name)});
        archiv().ausfuehren(QStringLiteral(
            "UPDATE Lieferanten SET Bezeichnung='Großhandel Süd' WHERE Konto=90001"));
        daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES "
                                          "(1800, '2024-03-01', -50000)"));

        buchen(maske(1, "5", 1600, 4400, "200,00", "E", "1", QStringLiteral("Tageslosung")));
        buchen(maske(1, "6", 1600, 6300, "30,00", "A", "2", QStringLiteral("Porto")));
        tMaskenZustand geteilt = maske(1, "8", 1600, 1490, "300,00", "E", "3");
        geteilt.AufteilungAktiv = true;
        geteilt.Aufteilung = {{"4400", "180,00", "0", "19 %"}, {"4300", "120,00", "0", "7 %"}};
        buchen(geteilt);
        buchen(maske(1, "9", 1600, 2100, "50,00", "A", "4", QStringLiteral("Privat")));
        tMaskenZustand rechnung = maske(3, "7", 5400, 90001, "119,00", "A");
        rechnung.Rechnungsnummer = QStringLiteral("R1");
        rechnung.Bankeinzug = KontoZVDatenLaden(archiv(), inst.mnr(), "90001").Bankeinzug;
        buchen(rechnung);
        tMaskenZustand zahlung = maske(2, "12", 1800, 90001, "119,00", "A");
        zahlung.Rechnungsnummer = QStringLiteral("R1");
        buchen(zahlung);

        clara = BenutzerAnlegen(inst.datenverzeichnis(), inst.bereich(),
                                {"Clara", "CL", "clara", Benutzerart::Benutzer});
    }

    void buchen(const tMaskenZustand& m) {
        tBuchung b;
        ASSERT_TRUE(BuchungPruefenMaske(dm, m, b) && AktuelleBuchungSpeichern(dm, b, m))
            << fragen.letzterText().toStdString();
    }

    void rechte(const std::vector<Recht>& rechte) {
        dm.ADOConnection_Bereich.ausfuehren(QStringLiteral("DELETE FROM Benutzerrechte"));
        for (const Recht& r : rechte)
            dm.ADOConnection_Bereich.ausfuehren(
                QStringLiteral("INSERT INTO Benutzerrechte VALUES (?, ?, ?, ?)"),
                {clara, inst.mnr(), r.RID1, r.RID2});
    }

    // Account -> balance in cents; the balances must add up to the opening balances.
    std::map<qint64, qint64> salden(const QDate& stichtag, qint64 anfangssalden) {
        std::map<qint64, qint64> ergebnis;
        qint64 summe = 0;
        for (const tSaldenlistenZeile& z : SaldenlisteBerechnen(
                 daten(), archiv(), inst.mnr(), stichtag, SaldenlistenUmfangLaden(dm))) {
            ergebnis[z.Konto] = z.Saldo().cent();
            summe += z.Saldo().cent();
        }
        EXPECT_EQ(summe, anfangssalden);
        return ergebnis;
    }
};

TEST_F(Saldenbetrieb, SollHabenJeKontoMitAnfangssaldenUndAufteilung) {
    std::vector<std::tuple<qint64, QString, qint64, qint64>> zeilen;
    for (const tSaldenlistenZeile& z : SaldenlisteBerechnen(
             daten(), archiv(), inst.mnr(), QDate(2024, 3, 20), SaldenlistenUmfangLaden(dm)))
        zeilen.emplace_back(z.Konto, z.Bezeichnung, z.Soll.cent(), z.Haben.cent());
    const std::vector<std::tuple<qint64, QString, qint64, qint64>> erwartet{
        {1490, "Verrechnung Aufteilung", 30000, 30000},
        {1600, "Kasse", 60000, 8000},
        {1800, "Bank", 0, 61900},
        {2100, "Privatentnahmen", 5000, 0},
        {4300, "Erlöse 7 %", 0, 12000},
        {4400, "Erlöse 19 %", 0, 38000},
        {5400, "Wareneingang", 11900, 0},
        {6300, "Porto und Bürobedarf", 3000, 0},
        {90001, "Großhandel Süd", 11900, 11900}};
    EXPECT_EQ(zeilen, erwartet);
    // The money accounts end where the entry mask's balance ends.
    const auto zwanzigster = salden(QDate(2024, 3, 20), -40000);
    for (const qint64 konto : {1600, 1800})
        EXPECT_EQ(zwanzigster.at(konto),
                  SaldoBerechnen(daten(), konto, QDate(2024, 3, 20), QDate(2024, 3, 1))
                      .Endsaldo()
                      .cent());

    const auto zehnter = salden(QDate(2024, 3, 10), -40000);
    EXPECT_EQ(zehnter.at(1800), -50000) << "the payment of the 12th is not yet counted";
    EXPECT_EQ(zehnter.at(90001), -11900);
    EXPECT_TRUE(salden(QDate(2024, 2, 29), 0).empty()) << "opening balances start on 1 March";
}

TEST_F(Saldenbetrieb, NurBereicheUndKontenDieDerBenutzerSieht) {
    // A payment the payment run posted in area 99, from the clearing account on side "A" as the
    // run writes it.
    daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, Hauptbuchung, "
                                      "BuchungsBereich, Belegdatum, Konto, GKonto, Betrag, "
                                      "Buchungsseite, ErstelltVon, Systembuchung) VALUES (0, 1, "
                                      "99, '2024-03-12', 1460, 90001, 11900, 'A', 'AD', 1)"));
    tSitzung& s = Sitzung();
    s.BenutzerID = clara;
    s.UserStatus = StatusBenutzer;
    s.Kuerzel = QStringLiteral("CL");
    const struct {
        const char* fall;
        std::vector<Recht> rechte;
        qint64 anfangssalden;
        std::map<qint64, qint64> erwartet;
    } faelle[] = {
        {"Kasse ohne Privatkonten",
         {Rechte::Buchungsbereich(1)},
         10000,
         {{1490, 0}, {1600, 57000}, {4300, -12000}, {4400, -38000}, {6300, 3000}}},
        {"Kasse mit Privatkonten",
         {Rechte::Buchungsbereich(1), Rechte::Privatkonten},
         10000,
         {{1490, 0}, {1600, 52000}, {2100, 5000}, {4300, -12000}, {4400, -38000}, {6300, 3000}}},
        {"Bank und Wareneingang",
         {Rechte::Buchungsbereich(2), Rechte::Buchungsbereich(3)},
         -50000,
         {{1800, -61900}, {5400, 11900}, {90001, 0}}},
        {"mit Zahlungsverkehr",
         {Rechte::Buchungsbereich(2), Rechte::Buchungsbereich(3), Rechte::Zahlungsverkehr},
         -50000,
         {{1460, -11900}, {1800, -61900}, {5400, 11900}, {90001, 11900}}},
        {"kein Bereich", {Rechte::Geldkontensalden}, 0, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        rechte(f.rechte);
        EXPECT_EQ(salden(QDate(2024, 3, 20), f.anfangssalden), f.erwartet);
    }
}

class Saldenbefehl : public Saldenbetrieb, protected KivoAdminAufruf {
protected:
    int salden(const QStringList& weitere, const QByteArray& eingabe) {
        return starten(QStringList{QStringLiteral("salden"), inst.datenverzeichnis()} + weitere,
                       eingabe);
    }
};

TEST_F(Saldenbefehl, ListeAlsTabulatorZeilen) {
    ASSERT_EQ(salden({"Test", "1000", "Admin", "20.03.2024"}, "geheim\n"), 0)
        << fehler.toStdString();
    EXPECT_EQ(aus, QStringLiteral("1490\tVerrechnung Aufteilung\t300,00\t300,00\t0,00\n"
                                  "1600\tKasse\t600,00\t80,00\t520,00\n"
                                  "1800\tBank\t0,00\t619,00\t-619,00\n"
                                  "2100\tPrivatentnahmen\t50,00\t0,00\t50,00\n"
                                  "4300\tErlöse 7 %\t0,00\t120,00\t-120,00\n"
                                  "4400\tErlöse 19 %\t0,00\t380,00\t-380,00\n"
                                  "5400\tWareneingang\t119,00\t0,00\t119,00\n"
                                  "6300\tPorto und Bürobedarf\t30,00\t0,00\t30,00\n"
                                  "90001\tGroßhandel Süd\t119,00\t119,00\t0,00\n"));
    EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();

    rechte({Rechte::Buchungsbereich(1), Rechte::Geldkontensalden});
    ASSERT_EQ(salden({"Test", "1000", "clara", "20.03.2024"}, "clara\n"), 0)
        << fehler.toStdString();
    EXPECT_EQ(aus.count(u'\n'), 5);
    EXPECT_TRUE(aus.contains(QStringLiteral("1600\tKasse\t600,00\t30,00\t570,00\n")));
}

TEST_F(Saldenbefehl, VerweigerungenOhneAusgabe) {
    rechte({Rechte::Buchungsbereich(1)});
    const struct {
        const char* fall;
        QStringList argumente;
        QByteArray eingabe;
        int status;
        QString meldung;
    } faelle[] = {
        {"falsches Passwort",
         {"Test", "1000", "Admin"},
         "Geheim\n",
         1,
         "kivo-admin: Ungültiges Passwort!\n"},
        {"ohne Recht Geldkontensalden",
         {"Test", "1000", "Clara"},
         "clara\n",
         1,
         "kivo-admin: Dem Benutzer \"Clara\" fehlt im Betrieb 1000 das Recht \"Geldkontensalden "
         "anzeigen\".\n"},
        {"kein Datum",
         {"Test", "1000", "Admin", "31.02.2024"},
         "geheim\n",
         1,
         "kivo-admin: \"31.02.2024\" ist kein gültiges Datum.\n"},
        {"zu wenige Argumente",
         {"Test", "1000"},
         "geheim\n",
         2,
         "kivo-admin: falscher Aufruf. Aufruf: kivo-admin salden VERZEICHNIS BEREICH MNR "
         "BENUTZER [STICHTAG]\n"},
        {"zu viele Argumente",
         {"Test", "1000", "Admin", "20.03.2024", "mehr"},
         "geheim\n",
         2,
         "kivo-admin: falscher Aufruf. Aufruf: kivo-admin salden VERZEICHNIS BEREICH MNR "
         "BENUTZER [STICHTAG]\n"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        EXPECT_EQ(salden(f.argumente, f.eingabe), f.status);
        EXPECT_EQ(fehler, f.meldung);
        EXPECT_TRUE(aus.isEmpty());
    }
}

} // namespace

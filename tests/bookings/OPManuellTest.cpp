#include "BuchungSpeichern.h"
#include "Buchungspruefung.h"
#include "Buchungsumgebung.h"
#include "Konten.h"
#include "OffenePosten.h"

namespace {

// 10000 cents, i.e. 100,00, used as the gross amount in the sign table and the due-date split.
const Betrag B100 = Betrag::ausCent(10000);
// 300 cents of discount, which gets the same sign as the amount it belongs to in every row of the
// table.
const Betrag B3 = Betrag::ausCent(300);

// For each kind and account side, the row fixes which of RechBetrag or ZahlBetrag carries the
// amount and with which sign. For example, a credit note on a customer account gives RechBetrag
// +10000 and Skonto +300, and the same on the other side gives -10000 and -300. OPArtErmitteln
// must then recover the kind from only the two signed amounts, so the table has to be reversible.
TEST(OPManuell, VorzeichenJeArtUndKontoUndZurueck) {
    const struct {
        int art;
        bool kunde;
        qint64 rech, zahl, skonto;
    } faelle[] = {
        {OPArt::Rechnung, false, 10000, 0, 300},
        {OPArt::Rechnung, true, -10000, 0, -300},
        {OPArt::Gutschrift, false, -10000, 0, -300},
        {OPArt::Gutschrift, true, 10000, 0, 300},
        {OPArt::Bezahlung, false, 0, 10000, 300},
        {OPArt::Bezahlung, true, 0, -10000, -300},
        {OPArt::GezahlteGutschrift, false, 0, -10000, -300},
        {OPArt::GezahlteGutschrift, true, 0, 10000, 300},
    };
    for (const auto& f : faelle) {
        const tOPBetraege b = OPBetraegeNachArt(f.art, f.kunde, B100, B3);
        EXPECT_EQ(b.RechBetrag.cent(), f.rech) << f.art << f.kunde;
        EXPECT_EQ(b.ZahlBetrag.cent(), f.zahl) << f.art << f.kunde;
        EXPECT_EQ(b.Skonto.cent(), f.skonto) << f.art << f.kunde;
        EXPECT_EQ(OPArtErmitteln(f.kunde, b.RechBetrag, b.ZahlBetrag), f.art);
    }
}

// Each case starts from a fully valid input and breaks one thing. The empty first case proves that
// the valid input passes with OPFeld::Keins and an empty text.
TEST(OPManuell, PruefungInIhrerReihenfolge) {
    tOPEingabe voll;
    voll.Konto = 10001;
    voll.Art = OPArt::Rechnung;
    voll.Rechnungsnummer = QStringLiteral("R1");
    voll.Betrag = B100;
    const struct {
        std::function<void(tOPEingabe&)> aendern;
        OPFeld feld;
        const char* text;
    } faelle[] = {
        {[](tOPEingabe&) {}, OPFeld::Keins, ""},
        {[](tOPEingabe& e) { e = tOPEingabe(); }, OPFeld::Konto, "Wählen Sie bitte ein Konto aus!"},
        {[](tOPEingabe& e) { e.Art = -1; }, OPFeld::Art,
         "Wählen Sie die Art des offenen Postens aus!"},
        {[](tOPEingabe& e) { e.Rechnungsnummer = QStringLiteral("  "); }, OPFeld::Rechnungsnummer,
         "Geben Sie eine Rechnungsnummer ein!"},
        {[](tOPEingabe& e) { e.Betrag = Betrag(); }, OPFeld::Betrag,
         "Geben Sie einen positiven Betrag ein!"},
    };
    // The reset case clears every field at once, yet only Konto is reported, so the checks stop at
    // the first failure in the order Konto, Art, Rechnungsnummer, Betrag. A number made only of
    // blanks counts as missing.
    for (const auto& f : faelle) {
        tOPEingabe e = voll;
        f.aendern(e);
        const tOPPruefung p = OPEingabePruefen(e);
        EXPECT_EQ(p.Feld, f.feld);
        EXPECT_EQ(p.Text, QString::fromUtf8(f.text));
    }
}

class OffenerPostenVonHand : public Buchungsumgebung {
protected:
    // Reads the log of the data directory and returns an empty list if the file cannot be opened.
    // SkipEmptyParts keeps a trailing newline from counting as an extra line.
    QStringList logzeilen() {
        QFile log(Sitzung().Datenverzeichnis + QStringLiteral("/logs/1000_logfile.csv"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

// A customer's credit note, changed into a payment and deleted: the row stays, marked deleted.
TEST_F(OffenerPostenVonHand, AnlegenAendernUndWeichLoeschen) {
    tOPEingabe e;
    e.Konto = 10001;
    e.Art = OPArt::Gutschrift;
    // The number holds both quote characters, so it must survive the insert, OPLaden and the log
    // text unchanged.
    e.Rechnungsnummer = QStringLiteral("G\"1'");
    e.Belegdatum = QDate(2024, 3, 20);
    e.Skontotage = 10;
    e.SkontoSatz = 3;
    e.Betrag = Betrag::ausCent(5000);
    e.Skonto = Betrag::ausCent(150);
    ASSERT_TRUE(OPManuellAnlegen(daten(), e));
    // The new row is taken to be the one with the highest ID, because OPManuellAnlegen returns
    // only success.
    const qint64 id = zahl(QStringLiteral("SELECT max(ID) FROM OffenePosten"));
    // BuchungsID -1 marks a row not tied to a booking. For this account a credit note lands as
    // positive RechBetrag, which matches the customer row of the sign table.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE ID=? AND "
                                  "BuchungsID=-1 AND RechBetrag=5000 AND ZahlBetrag=0 AND "
                                  "Skonto=150 AND SkontoTage=10 AND ErstelltVon='AD'"),
                   {id}),
              1);
    // OPLaden returns the ID paired with the input rebuilt from the row, so kind, amount and
    // number must come back as entered.
    const auto geladen = OPLaden(daten(), id, -1);
    ASSERT_TRUE(geladen);
    EXPECT_EQ(geladen->first, id);
    EXPECT_EQ(geladen->second.Art, OPArt::Gutschrift);
    EXPECT_EQ(geladen->second.Betrag.cent(), 5000);
    EXPECT_EQ(geladen->second.Rechnungsnummer, QStringLiteral("G\"1'"));

    tOPEingabe zahlung = geladen->second;
    zahlung.Art = OPArt::Bezahlung;
    zahlung.Betrag = Betrag::ausCent(4000);
    zahlung.Skonto = Betrag::ausCent(999);
    // Changed into a payment, the amount moves to ZahlBetrag as -4000 and RechBetrag becomes 0.
    // The assertion expects Skonto to stay 150 rather than take the 999 passed in.
    ASSERT_TRUE(OPAendern(daten(), id, zahlung));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE ID=? AND "
                                  "RechBetrag=0 AND ZahlBetrag=-4000 AND Skonto=150"),
                   {id}),
              1);

    // Queues the answer to the confirmation question that OPZeileLoeschen asks before deleting.
    fragen.antworten = {Antwort::Ja};
    ASSERT_TRUE(OPZeileLoeschen(daten(), id));
    // Deletion keeps the row and sets Geloescht, the deletion date and the user code.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE ID=? AND Geloescht=1 "
                                  "AND GeloeschtAm='2024-03-20' AND GeloeschtVon='AD'"),
                   {id}),
              1);
    const QStringList log = logzeilen();
    // One line comes from creating and one from deleting. The deletion line lists BuchungsID,
    // Belegdatum, account, the current signed amount -40,00 and the number.
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[1].endsWith(QStringLiteral(";1;Manuell OP-Eintrag gelöscht - OPInfo: -1 / "
                                               "20.03.2024 / 10001 / -40,00 / G\"1'")))
        << log[1].toStdString();

    EXPECT_FALSE(OPAendern(daten(), id + 1, zahlung));
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Fehler beim Ändern des offenen Postens!"));

    // With the open-item option switched off, creating an open item is refused.
    Sitzung().Optionen.OPOS = false;
    EXPECT_FALSE(OPManuellAnlegen(daten(), e));
}

TEST_F(OffenerPostenVonHand, FaelligkeitsaufteilungUeberDieAnmeldung) {
    // With no hook registered, the split yields an empty optional.
    EXPECT_FALSE(FaelligkeitenAufteilen(B100, QDate(2024, 4, 1)));
    std::optional<std::vector<tFaelligkeitsteil>> teile;
    {
        // The hook returns one part with the whole amount on the first date. The inner block ends
        // the registration before the later checks run.
        FaelligkeitsAbfrage::Anmeldung anmeldung([](Betrag betrag, const QDate& erste) {
            return std::optional{std::vector<tFaelligkeitsteil>{{erste, betrag}}};
        });
        teile = FaelligkeitenAufteilen(B100, QDate(2024, 4, 1));
    }
    // The hook is gone with its registration.
    EXPECT_FALSE(FaelligkeitsAbfrage::aktuell());
    EXPECT_FALSE(FaelligkeitenAufteilen(B100, QDate(2024, 4, 1)));
    ASSERT_TRUE(teile);
    ASSERT_EQ(teile->size(), 1u);
    EXPECT_EQ(teile->front().Datum, QDate(2024, 4, 1));
    EXPECT_EQ(teile->front().Betrag, B100);
}

// Counts saved bookings, so a cancelled save can be told from a stored one.
class FehlendesKonto : public Buchungsumgebung {
protected:
    qint64 buchungen() { return zahl(QStringLiteral("SELECT count(*) FROM Erfassungen")); }
};

// A booking on a supplier that does not exist asks for the account first; cancelling stores
// nothing, creating it lets the save go on.
TEST_F(FehlendesKonto, AbbrechenSpeichertNichtsAnlegenSpeichert) {
    // Account 90005 does not exist, and the name Großhandel is what the hook receives for creating
    // it.
    tMaskenZustand m = maske(3, "5", 5400, 90005, "100,00", "A", {}, QStringLiteral("Großhandel"));
    m.Rechnungsnummer = QStringLiteral("R7");
    m.Bankeinzug = true;
    tBuchung b;
    ASSERT_TRUE(BuchungPruefenMaske(dm, m, b));
    std::vector<std::tuple<qint64, int, QString>> aufrufe;
    bool anlegen = false;
    // Records every call and creates the supplier only when anlegen is set. The return value tells
    // the save whether to go on.
    KontoAnlage::Anmeldung anlage([&](qint64 konto, int art, const QString& name) {
        aufrufe.emplace_back(konto, art, name);
        if (anlegen)
            archiv().ausfuehren(QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung, "
                                               "Oeffentlich, AngelegtVonMNr) VALUES (?, ?, 1, "
                                               "?)"),
                                {konto, name, inst.mnr()});
        return anlegen;
    });
    // Ticks the "don't show again" box of the import hint shown during the save, so the flag is
    // stored in the session and in the Benutzer table.
    fragen.checkboxAnkreuzen = true;
    fragen.meldungen.clear();
    EXPECT_FALSE(AktuelleBuchungSpeichern(dm, b, m));
    EXPECT_EQ(buchungen(), 0);
    ASSERT_EQ(aufrufe.size(), 1u);
    EXPECT_EQ(aufrufe[0],
              std::tuple(qint64(90005), KontoArt::Lieferant, QStringLiteral("Großhandel")));
    ASSERT_EQ(fragen.texte().size(), 1);
    EXPECT_TRUE(fragen.texte().first().startsWith(
        QStringLiteral("Import Kundenrechnungen\rSie importieren Kundenrechnungen")));
    EXPECT_TRUE(Sitzung().HinweisImportKundenRechnungen);
    EXPECT_EQ(dm.ADOConnection_Bereich
                  .ganzzahlWert(QStringLiteral("SELECT HinweisImportKundenRechnungen FROM "
                                               "Benutzer WHERE ID=?"),
                                {inst.benutzerId()})
                  .value_or(0),
              1);

    // Now the hook creates the account. The hint is not shown again because its flag is already
    // set.
    anlegen = true;
    const qsizetype gezeigt = fragen.texte().size();
    ASSERT_TRUE(AktuelleBuchungSpeichern(dm, b, m));
    EXPECT_EQ(fragen.texte().size(), gezeigt);
    EXPECT_EQ(buchungen(), 1);
    // The account now exists, so the third save calls the hook no more and the call count stays at
    // two.
    ASSERT_TRUE(AktuelleBuchungSpeichern(dm, b, m));
    EXPECT_EQ(aufrufe.size(), 2u);
}

} // namespace

/*
 * Tests the booking-info functions on an import environment. They parse an account-or-key input,
 * build the proposal for an account, and show how manual and learned assignments behave when the
 * pool is assigned again. Fixture parts come from Importumgebung: the archive and data
 * connections, the user's number, the March file and bueroTextschluesselAnlegen.
 */
#include "BuchungsInfo.h"
#include "Importumgebung.h"
#include "LernEintraege.h"

namespace {

// The subclass only gives these tests their own suite name on top of Importumgebung.
class BuchungsInfo : public Importumgebung {};

TEST_F(BuchungsInfo, KontoOderTextschluesselEingeben) {
    bueroTextschluesselAnlegen();
    // value_or(-2) turns a missing key into an ID that no case expects, so the buero case fails
    // instead of passing by accident.
    const qint64 buero =
        archiv()
            .ganzzahlWert(QStringLiteral("SELECT ID FROM Textschluessel WHERE TSName='BUERO'"))
            .value_or(-2);
    struct Fall {
        const char* eingabe;
        std::optional<std::pair<qint64, qint64>> ergebnis;
    };
    // A plain account gives TSID -1 and surrounding blanks are trimmed. The lower-case name buero
    // finds the key stored as BUERO, with its ID and account 6310. Unknown numbers, an empty input
    // and an unknown name give no result.
    const Fall faelle[] = {{"6300", std::pair{-1, 6300}},
                           {" 90001 ", std::pair{-1, 90001}},
                           {"buero", std::pair{buero, 6310}},
                           {"12345", std::nullopt},
                           {"90009", std::nullopt},
                           {"", std::nullopt},
                           {"NIX", std::nullopt}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        // The first pair member is the key ID and the second the account.
        const std::optional<tTSKonto> k =
            TSKontoEingabe(archiv(), inst.mnr(), QString::fromUtf8(f.eingabe));
        ASSERT_EQ(k.has_value(), f.ergebnis.has_value());
        if (k)
            EXPECT_EQ(std::pair(k->TSID, k->Konto), *f.ergebnis);
    }
}

// The text and tax an account or key proposes; person accounts leave no tax to choose.
TEST_F(BuchungsInfo, VorschlagDesKontos) {
    bueroTextschluesselAnlegen();
    struct Fall {
        const char* eingabe;
        const char* text;
        const char* steuer;
        bool waehlbar;
    };
    // The key buero proposes its own text rather than that of an account. 90001 proposes no tax
    // and leaves none to choose.
    const Fall faelle[] = {
        {"6300", "K", "0", true}, {"90001", "L", "", false}, {"buero", "Bürobedarf", "0", true}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        const std::optional<tKontoVorschlag> v =
            KontoVorschlag(archiv(), inst.mnr(), QString::fromUtf8(f.eingabe));
        ASSERT_TRUE(v);
        EXPECT_EQ(v->Text, QString::fromUtf8(f.text));
        EXPECT_EQ(v->Steuer, QString::fromUtf8(f.steuer));
        EXPECT_EQ(v->SteuerWaehlbar, f.waehlbar);
    }
    // An unknown name gives no proposal at all.
    EXPECT_FALSE(KontoVorschlag(archiv(), inst.mnr(), QStringLiteral("NIX")));
}

// A row assigned by hand keeps its account when the learning entries assign the pool again; a
// row given a learning entry follows it.
TEST_F(BuchungsInfo, ManuelleKontierungBleibtLernEintragFolgt) {
    // The March file gives two pool rows. Entry 7 then searches the text MAERZ and proposes
    // account 4400.
    ASSERT_EQ(importieren(datei(maerz)), 2);
    archiv().ausfuehren(QStringLiteral("INSERT INTO LernEintraege (ID, AngelegtVonMNr, BereichID, "
                                       "Suchart, Suchtext, Konto, Steuer, TSID) VALUES (7, ?, -1, "
                                       "0, 'MAERZ', 4400, '0', -1)"),
                        {inst.mnr()});
    const qint64 erste = zahl(QStringLiteral("SELECT min(ID) FROM Erfassungen_Import"));
    const qint64 zweite = zahl(QStringLiteral("SELECT max(ID) FROM Erfassungen_Import"));
    BuchungsInfoManuellSpeichern(daten(), zweite, 6300, QString(), QStringLiteral("Miete"),
                                 QString());
    // The first row is tied to entry 7, and the second is set by hand to 6300 with the text Miete.
    BuchungsInfoLernEintragSpeichern(daten(), erste, 7, QString(), 4400);
    // After the pool is assigned again, the learned row shows GKonto 0. The manual row keeps 6300,
    // Miete and BuchungsInfoArt 2, along with its imported recipient and amount.
    ImportBuchungenKontieren(dm, 2, 3, 2024);
    const std::optional<tBuchungsInfo> e = BuchungsInfoLaden(daten(), erste);
    const std::optional<tBuchungsInfo> z = BuchungsInfoLaden(daten(), zweite);
    ASSERT_TRUE(e && z);
    EXPECT_EQ(e->GKonto, 0);
    EXPECT_EQ(z->GKonto, 6300);
    EXPECT_EQ(z->Buchungstext, QStringLiteral("Miete"));
    EXPECT_EQ(z->Steuer, QStringLiteral("0"));
    EXPECT_EQ(z->BuchungsInfoArt, 2);
    EXPECT_EQ(z->Empfaenger, QStringLiteral("VERMIETER AG"));
    EXPECT_EQ(z->Betrag, Betrag::ausCent(10050));
}

} // namespace

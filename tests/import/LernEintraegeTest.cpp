/*
 * Tests the learning entries that give imported bank rows a counter account and a booking text.
 * One test matches single rules in memory against the features of a row: the search field, case,
 * umlauts, wildcards, amount, a second condition and the area. The Kontierung fixture writes
 * entries into the archive's LernEintraege and runs ImportBuchungenKontieren on the March pool. A
 * row with exactly one matching entry is assigned, a row with several is not, and an assignment
 * stays until its entry no longer matches. Further tests cover the list of matching entries for
 * one pool row, and the normalising and duplicate check of LernEintragSchreiben.
 */
#include "LernEintraege.h"
#include "Importumgebung.h"

namespace {

// Builds a rule with ID 1. By default the second condition is Ueberall with empty text and amount
// 0, which the cases show does not restrict the match.
tLernRegel regel(int art, const char* text, qint64 cent = 0, int art2 = Suchart::Ueberall,
                 const char* text2 = "", qint64 cent2 = 0) {
    tLernRegel r;
    r.ID = 1;
    r.Suchart = art;
    r.Suchtext = QString::fromUtf8(text);
    r.Suchbetrag = Betrag::ausCent(cent);
    // A '*' makes the text a whole-value pattern: "BÄCK*GMBH" matches "Bäckerei \"Müller\" GmbH",
    // but "MÜLLER*" does not, because the value does not start with it.
    r.SuchtextVollSuche = r.Suchtext.contains(u'*');
    r.Suchart2 = art2;
    r.Suchtext2 = QString::fromUtf8(text2);
    r.Suchbetrag2 = Betrag::ausCent(cent2);
    return r;
}

TEST(LernAbgleich, Faelle) {
    tLernMerkmale zeile;
    zeile.BereichID = 2;
    zeile.Empfaenger = QStringLiteral("Bäckerei \"Müller\" GmbH");
    zeile.Verwendung = QStringLiteral("MIETE JANUAR\r\nWohnung 3");
    // The leading zero stays in the row, yet "532013" is found inside it.
    zeile.Kontonummer = QStringLiteral("0532013000");
    zeile.Buchungstext = QStringLiteral("LASTSCHRIFT");
    zeile.Betrag = Betrag::ausCent(4990);
    const struct {
        tLernRegel r;
        bool passt;
    } faelle[] = {
        {regel(Suchart::Ueberall, "MIETE"), true},
        {regel(Suchart::Ueberall, "miete"), true},
        {regel(Suchart::Empfaenger, "MIETE"), false},
        {regel(Suchart::Verwendung, "januar"), true},
        // Umlauts compare without case, quotes of the bank text do not count.
        {regel(Suchart::Empfaenger, "BÄCKEREI MÜLLER"), true},
        {regel(Suchart::Empfaenger, "bäckerei müller"), true},
        {regel(Suchart::Kontonummer, "532013"), true},
        {regel(Suchart::Buchungstext, "LASTSCHRIFT"), true},
        {regel(Suchart::Buchungstext, "GUTSCHRIFT"), false},
        // Wildcards inside a text, and a whole-value pattern.
        {regel(Suchart::Verwendung, "MIETE%WOHNUNG"), true},
        {regel(Suchart::Verwendung, "MI_TE"), true},
        {regel(Suchart::Empfaenger, "BÄCK*GMBH"), true},
        {regel(Suchart::Empfaenger, "MÜLLER*"), false},
        {regel(Suchart::Betrag, "49,90", 4990), true},
        {regel(Suchart::Betrag, "49,91", 4991), false},
        // A second condition restricts; an empty one does not.
        {regel(Suchart::Ueberall, "MIETE", 0, Suchart::Betrag, "10,00", 1000), false},
        {regel(Suchart::Ueberall, "MIETE", 0, Suchart::Betrag, "49,90", 4990), true},
        {regel(Suchart::Ueberall, "MIETE", 0, Suchart::Empfaenger, "", 0), true},
        {regel(Suchart::Ueberall, "MIETE", 0, Suchart::Empfaenger, "LIDL"), false},
        // Short texts are found too.
        {regel(Suchart::Verwendung, "3"), true},
        {regel(Suchart::Verwendung, ""), false},
    };
    // A rule fits when treffer returns at least one match. The message names the search type and
    // both texts of the failing case.
    for (const auto& f : faelle)
        EXPECT_EQ(!tLernAbgleich({f.r}).treffer(zeile).empty(), f.passt)
            << f.r.Suchart << ' ' << f.r.Suchtext.toStdString() << ' '
            << f.r.Suchtext2.toStdString();
    // The row belongs to area 2, so the same rule set to area 3 finds nothing.
    tLernRegel andererBereich = regel(Suchart::Ueberall, "MIETE");
    andererBereich.BereichID = 3;
    EXPECT_TRUE(tLernAbgleich({andererBereich}).treffer(zeile).empty());
}

// Learning entries of business 1000 for the bank pool of March.
class Kontierung : public Importumgebung {
protected:
    // Inserts an entry for all areas (BereichID -1) with tax '0', TSID -1 and amount 0, and
    // returns the new ID. mnr is the business that created it, and oeffentlich makes it visible to
    // others.
    qint64 lernEintrag(int art, const QString& text, qint64 konto, const QString& buchungstext = {},
                       const QString& mnr = QStringLiteral("1000"), bool oeffentlich = false) {
        archiv().ausfuehren(QStringLiteral("INSERT INTO LernEintraege (AngelegtVonMNr, "
                                           "Oeffentlich, BereichID, Suchart, Suchtext, Konto, "
                                           "Buchungstext, Steuer, TSID, Suchbetrag) VALUES (?, "
                                           "?, -1, ?, ?, ?, ?, '0', -1, 0)"),
                            {mnr, oeffentlich, art, text, konto, buchungstext});
        return archiv().letzteId();
    }
    // A pool row's counter account, booking text, assigned learning entry and count of matching
    // entries.
    struct tZeile {
        qint64 GKonto;
        QString Buchungstext;
        qint64 LernID;
        qint64 Anzahl;
    };
    // Finds the pool row by its recipient, which is unique in the March file.
    tZeile zeile(const char* empfaenger) {
        Abfrage q(daten(),
                  QStringLiteral("SELECT GKonto, Buchungstext, LernID, AnzahlLerneintraege FROM "
                                 "Erfassungen_Import WHERE mt940_Empfaenger=?"),
                  {QString::fromLatin1(empfaenger)});
        EXPECT_TRUE(q.naechste());
        return {q.ganzzahl(0), q.text(1), q.ganzzahl(2), q.ganzzahl(3)};
    }
};

TEST_F(Kontierung, EinTrefferWeistZuMehrereNicht) {
    ASSERT_EQ(importieren(datei(maerz)), 2);
    const qint64 muster = lernEintrag(Suchart::Empfaenger, QStringLiteral("muster"), 4400,
                                      QStringLiteral("Erlöse Muster"));
    lernEintrag(Suchart::Verwendung, QStringLiteral("MIETE"), 6310);
    lernEintrag(Suchart::Ueberall, QStringLiteral("VERMIETER"), 6300);
    // Another business's private entry is not seen.
    lernEintrag(Suchart::Ueberall, QStringLiteral("MUSTER"), 6300, {}, QStringLiteral("2000"));
    // The result is 2 although only one of the two rows gets an account.
    EXPECT_EQ(ImportBuchungenKontieren(dm, 2, 3, 2024), 2);
    // Only one entry matches MUSTER GMBH, because the other business's private entry is left out,
    // so its account and text are taken.
    const tZeile m = zeile("MUSTER GMBH");
    EXPECT_EQ(m.GKonto, 4400);
    EXPECT_EQ(m.Buchungstext, QStringLiteral("Erlöse Muster"));
    EXPECT_EQ(m.LernID, muster);
    EXPECT_EQ(m.Anzahl, 1);
    // Two entries match the rent row: MIETE in the purpose and VERMIETER anywhere. The row keeps
    // account 0 and its recipient as text, and records the count of 2.
    const tZeile v = zeile("VERMIETER AG");
    EXPECT_EQ(v.GKonto, 0);
    EXPECT_EQ(v.Buchungstext, QStringLiteral("VERMIETER AG"));
    EXPECT_EQ(v.LernID, 0);
    EXPECT_EQ(v.Anzahl, 2);
}

TEST_F(Kontierung, ZuweisungBleibtBisIhrEintragNichtMehrPasst) {
    ASSERT_EQ(importieren(datei(maerz)), 2);
    const qint64 erster = lernEintrag(Suchart::Empfaenger, QStringLiteral("VERMIETER"), 6300);
    ImportBuchungenKontieren(dm, 2, 3, 2024);
    const qint64 zweiter = lernEintrag(Suchart::Verwendung, QStringLiteral("MIETE"), 6310);
    // The new entry also matches, but the existing assignment stays with the first entry.
    ImportBuchungenKontieren(dm, 2, 3, 2024);
    EXPECT_EQ(zeile("VERMIETER AG").LernID, erster);
    EXPECT_EQ(zeile("VERMIETER AG").GKonto, 6300);
    // With the first entry deleted, the second is the only match and is assigned on the next run.
    archiv().ausfuehren(QStringLiteral("DELETE FROM LernEintraege WHERE ID=?"), {erster});
    ImportBuchungenKontieren(dm, 2, 3, 2024);
    EXPECT_EQ(zeile("VERMIETER AG").LernID, zweiter);
    EXPECT_EQ(zeile("VERMIETER AG").GKonto, 6310);
    // With no entry left, the account, the entry and the text fall back to 0, 0 and the recipient.
    archiv().ausfuehren(QStringLiteral("DELETE FROM LernEintraege WHERE ID=?"), {zweiter});
    ImportBuchungenKontieren(dm, 2, 3, 2024);
    EXPECT_EQ(zeile("VERMIETER AG").LernID, 0);
    EXPECT_EQ(zeile("VERMIETER AG").GKonto, 0);
    EXPECT_EQ(zeile("VERMIETER AG").Buchungstext, QStringLiteral("VERMIETER AG"));
}

TEST_F(Kontierung, TrefferlisteFuerDieMaske) {
    ASSERT_EQ(importieren(datei(maerz)), 2);
    // "Miete" matches "MIETE MAERZ" regardless of case.
    const qint64 id = lernEintrag(Suchart::Verwendung, QStringLiteral("Miete"), 6310);
    // Public, so this entry of business 2000 is found, unlike the private one in the first test.
    lernEintrag(Suchart::Ueberall, QStringLiteral("VERMIETER"), 6300, {}, QStringLiteral("2000"),
                true);
    ImportBuchungenKontieren(dm, 2, 3, 2024);
    const qint64 pool = zahl(
        QStringLiteral("SELECT ID FROM Erfassungen_Import WHERE mt940_Empfaenger='VERMIETER AG'"));
    // Both matches are listed for the row, the own entry first. With two matches neither was
    // assigned, and the first one is checked as not active.
    const tLernEintraege liste = LernEintraegeSuchen(dm, pool);
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].ID, id);
    EXPECT_FALSE(liste[0].aktiv);
    EXPECT_EQ(liste[1].Konto, 6300);
}

TEST_F(Kontierung, LernEintragSchreibenUndDoppeltAblehnen) {
    tLernRegel r;
    r.Suchart = Suchart::Betrag;
    r.Suchbetrag = Betrag::ausCent(4990);
    r.Konto = 6300;
    // An amount rule gets its search text from the amount, formatted as "49,90", and receives an
    // ID when it is written.
    ASSERT_TRUE(LernEintragSchreiben(archiv(), r, false, true));
    EXPECT_GT(r.ID, 0);
    EXPECT_EQ(r.Suchtext, QStringLiteral("49,90"));
    tLernRegel name;
    name.Suchart = Suchart::Empfaenger;
    name.Suchtext = QStringLiteral(" Vermieter AG ");
    ASSERT_TRUE(LernEintragSchreiben(archiv(), name, false, true));
    // The search text is stored trimmed.
    EXPECT_EQ(name.Suchtext, QStringLiteral("Vermieter AG"));
    // The same search again, in other case or as an amount entry again, is refused.
    for (tLernRegel doppelt : {name, r}) {
        doppelt.ID = -1;
        doppelt.Suchtext = doppelt.Suchtext.toUpper();
        EXPECT_FALSE(LernEintragSchreiben(archiv(), doppelt, false, true));
        EXPECT_EQ(fragen.letzterText(),
                  QStringLiteral("Ein Lerneintrag für den Suchtext ist bereits vorhanden!"));
    }
    // Both written rules are loaded for the business, and the creation time is the test clock's.
    const std::vector<tLernRegel> regeln = LernRegelnLaden(archiv(), inst.mnr());
    ASSERT_EQ(regeln.size(), 2u);
    EXPECT_EQ(regeln[0].Suchbetrag, Betrag::ausCent(4990));
    EXPECT_EQ(regeln[1].ErstelltAm, Jetzt());
}

} // namespace

/*
 * Drives the learn-entry dialog through its short form, its checks before saving, the amount
 * search field, the list form and the read-only refusal, and checks both the widgets and the rows
 * left in the LernEintraege table. The fixture's eintraege() flattens that table into one string,
 * so each test can compare the stored result in a single assertion. Tests that call Execute hand a
 * callback to sobaldOffen, which operates the dialog and ends it with a button click so the call
 * returns.
 */
#include "../import/Importumgebung.h"
#include "Fensterhilfen.h"
#include "LernEintragPflege.h"
#include "TformLernEintraege.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class LernEintraegeFenster : public Importumgebung {
protected:
    // Only the colour name in the style sheet is checked, so any sheet containing limegreen counts
    // as green and every other sheet, including an empty one, counts as off.
    static bool gruen(const QLabel* lampe) {
        return lampe->styleSheet().contains(QStringLiteral("limegreen"));
    }
    // Each row becomes "Suchart Suchtext cents Konto TSID 'Buchungstext' Oeffentlich;" in ID
    // order, so an empty table yields an empty string and an amount of 49,90 shows as 4990.
    QString eintraege() {
        QString s;
        Abfrage q(archiv(), QStringLiteral("SELECT Suchart, Suchtext, Suchbetrag, Konto, TSID, "
                                           "Buchungstext, Oeffentlich FROM LernEintraege ORDER "
                                           "BY ID"));
        while (q.naechste())
            s += QStringLiteral("%1 %2 %3 %4 %5 '%6' %7;")
                     .arg(q.ganzzahl(0))
                     .arg(q.text(1))
                     .arg(q.betrag(2).cent())
                     .arg(q.ganzzahl(3))
                     .arg(q.ganzzahl(4))
                     .arg(q.text(5))
                     .arg(q.ganzzahl(6));
        return s;
    }
};

// The short form from a pool row's payee: the account typed, "Lerneintrag anfügen" saves and
// closes.
TEST_F(LernEintraegeFenster, KurzformLegtEinenEintragAn) {
    // Set inside the callback so the lamp state seen while the dialog is open can still be
    // asserted after Execute returns.
    bool frei = false;
    sobaldOffen<TformLernEintraege>([&](TformLernEintraege* d) {
        EXPECT_TRUE(d->lvLerneintraege->isHidden());
        EXPECT_EQ(d->cbSuchfeld1->currentText(), QStringLiteral("Empfänger"));
        EXPECT_EQ(d->edSuchtext1->text(), QStringLiteral("STROM AG"));
        frei = gruen(d->laLampe);
        QTest::keyClicks(d->cbKontoTS->lineEdit(), QStringLiteral("6300"));
        d->btnAnfuegen->click();
    });
    TformLernEintraege d(dm);
    // Passing a search text and a Suchart opens the short form with the list hidden; the stored
    // row then has Suchart 1, no amount, TSID -1 and an empty booking text.
    EXPECT_TRUE(d.Execute(-1, QStringLiteral("STROM AG"), Suchart::Empfaenger, Betrag(),
                          QStringLiteral("0")));
    EXPECT_TRUE(frei);
    EXPECT_EQ(eintraege(), QStringLiteral("1 STROM AG 0 6300 -1 '' 0;"));
}

// The checks before saving, in their order, each with its message; nothing is stored.
TEST_F(LernEintraegeFenster, PruefungenVorDemSpeichern) {
    TformLernEintraege d(dm);
    d.NeuerLernEintrag();
    struct Fall {
        const char* text;
        const char* konto;
        const char* meldung;
    };
    // Each case breaks exactly one input and leaves the others valid, so the message captured by
    // fragen names the check that refused the save.
    const Fall faelle[] = {
        {"MIETE \"X\"", "6300", "Das Zeichen (\") ist im Suchtext nicht erlaubt!"},
        {"  ", "6300", "Geben Sie bitte einen Suchtext bzw. Suchbetrag ein!"},
        {"MIETE", "GIBTSNICHT", "Konto bzw. Textschlüssel konnte nicht gefunden werden!"},
    };
    for (const Fall& f : faelle) {
        d.edSuchtext1->setText(QString::fromUtf8(f.text));
        d.cbKontoTS->setEditText(QString::fromUtf8(f.konto));
        EXPECT_FALSE(d.LernEintragSpeichern(-1));
        EXPECT_EQ(fragen.letzterText(), QString::fromUtf8(f.meldung));
    }
    EXPECT_EQ(eintraege(), QString());
}

// "Betrag" swaps the text for an amount, stored as text with two decimals; the lamp turns red
// once the entry exists.
TEST_F(LernEintraegeFenster, BetragAlsSuchfeld) {
    TformLernEintraege d(dm);
    d.NeuerLernEintrag();
    d.edSuchtext1->setText(QStringLiteral("weg"));
    // Switching to Betrag hides the text field, so the earlier "weg" does not become the search
    // text; the lamp stays off until an amount is typed.
    d.cbSuchfeld1->setCurrentIndex(Suchart::Betrag);
    EXPECT_TRUE(d.edSuchtext1->isHidden());
    EXPECT_FALSE(d.edSuchbetrag1->isHidden());
    EXPECT_FALSE(gruen(d.laLampe));
    d.edSuchbetrag1->setText(QStringLiteral("49,90"));
    EXPECT_TRUE(gruen(d.laLampe));
    d.cbKontoTS->setEditText(QStringLiteral("4400"));
    ASSERT_TRUE(d.LernEintragSpeichern(-1));
    // Suchart 5, with the amount kept twice: as the text 49,90 and as 4990 cents in Suchbetrag.
    EXPECT_EQ(eintraege(), QStringLiteral("5 49,90 4990 4400 -1 '' 0;"));
    EXPECT_FALSE(gruen(d.laLampe));
}

// The list form: ordered by search text, the chosen entry loaded, changed and deleted after
// the question.
TEST_F(LernEintraegeFenster, ListeAendernUndLoeschen) {
    // VERMIETER is inserted first and so gets ID 1, which Execute below selects even though MUSTER
    // sorts above it in the list.
    for (const char* text : {"VERMIETER", "MUSTER"})
        archiv().ausfuehren(QStringLiteral("INSERT INTO LernEintraege (AngelegtVonMNr, "
                                           "BereichID, Suchart, Suchtext, Konto, Steuer, TSID) "
                                           "VALUES (?, -1, 1, ?, 90001, '', -1)"),
                            {inst.mnr(), text});
    sobaldOffen<TformLernEintraege>([this](TformLernEintraege* d) {
        ASSERT_EQ(d->lvLerneintraege->topLevelItemCount(), 2);
        EXPECT_EQ(d->lvLerneintraege->topLevelItem(0)->text(0), QStringLiteral("MUSTER"));
        EXPECT_EQ(d->lvLerneintraege->currentItem()->text(0), QStringLiteral("VERMIETER"));
        EXPECT_EQ(d->cbKontoTS->currentText(), QStringLiteral("90001"));
        d->cbKontoTS->setEditText(QStringLiteral("6300"));
        d->chkErfassungstext->setChecked(true);
        d->cbErfassungstext->setEditText(QStringLiteral("Miete"));
        d->chkOeffentlich->setChecked(true);
        d->btnAendern->click();
        d->lvLerneintraege->setCurrentItem(d->lvLerneintraege->topLevelItem(0));
        // The queued Ja answers the confirmation that the delete button asks for, so MUSTER is
        // removed.
        fragen.antworten.push_back(Antwort::Ja);
        d->btnLoeschen->click();
        EXPECT_EQ(fragen.letzterText(),
                  QStringLiteral("Möchten Sie den ausgewählten Lerneintrag wirklich löschen?"));
        d->btnSchliessen->click();
    });
    TformLernEintraege d(dm);
    EXPECT_TRUE(d.Execute(1, QString(), 0, Betrag(), QString()));
    // Only the changed VERMIETER row remains, now with account 6300, booking text Miete and the
    // public flag set.
    EXPECT_EQ(eintraege(), QStringLiteral("1 VERMIETER 0 6300 -1 'Miete' 1;"));
}

TEST_F(LernEintraegeFenster, LeereListeUndNurLesen) {
    TformLernEintraege d(dm);
    // With no entries the list holds a single placeholder row rather than being empty.
    d.LernEintraegeEintragen(-1);
    ASSERT_EQ(d.lvLerneintraege->topLevelItemCount(), 1);
    EXPECT_EQ(d.lvLerneintraege->topLevelItem(0)->text(0),
              QStringLiteral("Keine Lerneinträge vorhanden"));
    // In a read-only session Execute returns false and reports the missing permission.
    Sitzung().NurLesen = true;
    EXPECT_FALSE(d.Execute(-1, QString(), 0, Betrag(), QString()));
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Sie haben hierfür keine Berechtigung!"));
}

} // namespace

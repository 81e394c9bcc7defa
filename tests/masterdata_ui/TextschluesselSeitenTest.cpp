/*
 * Creates a text key with two split accounts and a central regulator with two partners through
 * their pages, then reads the results back from the stored data. Each account is picked in
 * TformKontoauswahl the way a user would pick it. kontoWaehlen only arms the picker handler, so
 * each call has to come directly before the action that opens the picker it serves.
 */
#include "../masterdata/Stammdatenumgebung.h"
#include "AufteilungskontenListen.h"
#include "Fensterhilfen.h"
#include "Textschluessel.h"
#include "TformKontoauswahl.h"
#include "TformTextschluessel.h"
#include "TfrmAufteilungskontenAuswahl.h"
#include "TfrmKooperationen.h"
#include "TfrmPersonenkonten.h"
#include "TfrmTextschluessel.h"
#include "Zentralregulierung.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Picks the account in the picker as a user does: widen a person list to the accounts not used
// yet, select its line, press "Übernehmen".
void kontoWaehlen(qint64 konto) {
    sobaldOffen<TformKontoauswahl>([konto](TformKontoauswahl* f) {
        // A person list may show only accounts already in use; unchecking the box brings in the
        // suppliers added in SetUp.
        if (auto* personen = qobject_cast<TfrmPersonenkonten*>(f->tabs->currentWidget()))
            personen->chkNurVerwendete->setChecked(false);
        // Takes the first table in the current tab.
        auto* liste = f->tabs->currentWidget()->findChild<QTableWidget*>();
        ASSERT_NE(liste, nullptr);
        // An exact match, so 9100 would not match 91001.
        const auto treffer = liste->findItems(QString::number(konto), Qt::MatchExactly);
        // Exactly one hit is required, so a missing or doubled account fails here instead of
        // selecting a wrong row.
        ASSERT_EQ(treffer.size(), 1);
        liste->selectRow(treffer.first()->row());
        f->btnUebernehmen->click();
    });
}

class Stammdatenseiten : public Stammdatenumgebung {
protected:
    // Three suppliers for the regulator and two ledger accounts to split on. INSERT OR IGNORE does
    // not fail if a ledger number already exists.
    void SetUp() override {
        Stammdatenumgebung::SetUp();
        for (const qint64 k : {91001, 91002, 91003})
            archiv().ausfuehren(QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung, "
                                               "Oeffentlich) VALUES (?, ?, 1)"),
                                {k, QStringLiteral("Lieferant %1").arg(k)});
        for (const qint64 k : {4300, 4400})
            archiv().ausfuehren(QStringLiteral("INSERT OR IGNORE INTO Sachkonten (Konto, "
                                               "Bezeichnung) VALUES (?, ?)"),
                                {k, QStringLiteral("Erlöse %1").arg(k)});
    }
};

TEST_F(Stammdatenseiten, TextschluesselMitZweiAufteilungskontenAnlegen) {
    TfrmTextschluessel seite(dm);
    seite.show();
    sobaldOffen<TformTextschluessel>([](TformTextschluessel* f) {
        QTest::keyClicks(f->edTSName, QStringLiteral("Tageskasse"));
        // Booking side index 1 is stored as 'E'.
        f->cbBuchungsseite->setCurrentIndex(1);
        f->cbSteuer->setCurrentIndex(0);
        // Serves the btnNeuesKonto click after it. The stored order 4400, 4300 follows the order
        // of the picks.
        kontoWaehlen(4400);
        f->frmAufteilungskonten->btnNeuesKonto->click();
        kontoWaehlen(4300);
        f->frmAufteilungskonten->btnNeuesKonto->click();
        f->btnOK->click();
    });
    seite.acTextschluesselNeu->trigger();

    const auto ts = TextschluesselLesen(archiv(), QStringLiteral("Tageskasse"));
    ASSERT_TRUE(ts);
    EXPECT_EQ(ts->Buchungsseite, QStringLiteral("E"));
    EXPECT_EQ(ts->Aufteilungskonten, (std::vector<qint64>{4400, 4300}));
    EXPECT_EQ(seite.laAnzahl->text(), QStringLiteral("1 Textschlüssel"));
}

TEST_F(Stammdatenseiten, ZentralregulierungMitZweiPartnernAnlegen) {
    TfrmKooperationen seite(dm);
    seite.show();
    // Serves acZentralreguliererNeu, which opens the picker.
    kontoWaehlen(91001);
    seite.acZentralreguliererNeu->trigger();
    ASSERT_EQ(seite.lvZentralregulierer->topLevelItemCount(), 1);
    // The regulator is selected so the partners added next attach to it.
    seite.lvZentralregulierer->setCurrentItem(seite.lvZentralregulierer->topLevelItem(0));
    for (const qint64 partner : {91002, 91003}) {
        kontoWaehlen(partner);
        seite.acKontoHinzufuegen->trigger();
    }
    EXPECT_EQ(seite.lvPartner->topLevelItemCount(), 2);
    // The partners are read from the data in the order they were added.
    EXPECT_EQ(ZentralreguliererPartnerListe(daten(), 91001), (std::vector<qint64>{91002, 91003}));
}

} // namespace

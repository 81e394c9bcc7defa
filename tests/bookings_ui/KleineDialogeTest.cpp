/*
 * Runs two small dialogs modally, answering each from a callback registered with sobaldOffen. The
 * first is the placeholder picker, whose chosen entry, or an empty string, comes back from
 * GetPlatzhalter. The second is the query about a negative cash balance, reached through the
 * booking check once the dialog is registered on a window.
 */
#include "../bookings/Buchungsumgebung.h"
#include "Buchungspruefung.h"
#include "Fensterhilfen.h"
#include "TformKassenminusbestandAbfrage.h"
#include "TformPlatzhalter.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

TEST(KleineDialoge, PlatzhalterWaehlenUndAbbrechen) {
    TformPlatzhalter dialog;
    sobaldOffen<TformPlatzhalter>([](TformPlatzhalter* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Platzhalter"));
        // Nineteen placeholders are listed, and inserting needs a selection first; the fifth entry
        // is %Monat2%.
        EXPECT_EQ(f->lvPlatzhalter->topLevelItemCount(), 19);
        EXPECT_FALSE(f->btnEinfuegen->isEnabled());
        f->lvPlatzhalter->setCurrentItem(f->lvPlatzhalter->topLevelItem(4));
        EXPECT_TRUE(f->btnEinfuegen->isEnabled());
        QTest::mouseClick(f->btnEinfuegen, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.GetPlatzhalter(), QStringLiteral("%Monat2%"));
    sobaldOffen<TformPlatzhalter>(
        [](TformPlatzhalter* f) { QTest::mouseClick(f->btnAbbrechen, Qt::LeftButton); });
    // Cancelling answers an empty string.
    EXPECT_EQ(dialog.GetPlatzhalter(), QString());
}

class Kassenminusdialog : public Buchungsumgebung {};

// The dialog answers the booking check's question; its box switches the check off.
TEST_F(Kassenminusdialog, NeinStopptUndDerHakenSchaltetDiePruefungAb) {
    QWidget fenster;
    // Kept until the test ends, so that the booking check asks through this dialog.
    const auto anmeldung = TformKassenminusbestandAbfrage::Anmelden(&fenster);
    tMaskenZustand m = maske(1, "5", 1600, 6300, "150,00", "A");
    tBuchung b = BuchungAusMaske(dm, m);
    sobaldOffen<TformKassenminusbestandAbfrage>([](TformKassenminusbestandAbfrage* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Kassenminusbestand"));
        EXPECT_TRUE(f->laMeldung->text().contains(QStringLiteral("-50,00 €")));
        f->cbNichtMehrAnzeigen->setChecked(true);
        QTest::mouseClick(f->btnNein, Qt::LeftButton);
    });
    // Nein stops the booking. The checked box also sets the ignore option, both in the session and
    // in the stored options.
    EXPECT_TRUE(StoppenWegenKassenMinusPruefung(dm, b, -1, -1));
    EXPECT_TRUE(Sitzung().Optionen.KassenminusbestandIgnorieren);
    tOptionen gespeichert;
    OptionenLaden(dm, gespeichert);
    EXPECT_TRUE(gespeichert.KassenminusbestandIgnorieren);
}

} // namespace

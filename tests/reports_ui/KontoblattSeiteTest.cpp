/*
 * Checks the account sheet page: Return in the account field either refuses the input with a
 * message or replaces the selection with the preview, and the preview's close button brings the
 * selection back. The fixture starts entry in mid-January with one March booking; eingeben clears
 * the field before typing so earlier text cannot merge with the new key.
 */
#include "../reports/Berichtsumgebung.h"
#include "TfrmFastReportNavigator.h"
#include "TfrmKontoblatt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class KontoblattSeite : public Berichtsumgebung {
protected:
    void SetUp() override {
        Berichtsumgebung::SetUp();
        Sitzung().Firma.ErfassungsBeginn = QDate(2024, 1, 15);
        zeile(1, true, 1, "2024-03-02", 1600, 8400, 5000, "E", "Tageseinnahme", "K-1");
    }
    void eingeben(TfrmKontoblatt& s, const QString& text) {
        s.cbKonto->lineEdit()->clear();
        QTest::keyClicks(s.cbKonto->lineEdit(), text);
        QTest::keyClick(s.cbKonto->lineEdit(), Qt::Key_Return);
    }
};

// Return in the account field shows the sheet of the month in place of the selection; closing
// brings the selection back. An unknown text key and a reversed day range are refused.
TEST_F(KontoblattSeite, DruckansichtUndSchliessen) {
    TfrmKontoblatt seite(dm);
    seite.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&seite));
    // The months offered run from the entry start to March, three in all, with the latest
    // preselected.
    EXPECT_EQ(seite.cbMonat->count(), 3);
    EXPECT_EQ(seite.cbMonat->currentText(), QStringLiteral("03/2024"));

    eingeben(seite, QStringLiteral("XYZ"));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der Textschlüssel \"XYZ\" wurde nicht gefunden!"));
    EXPECT_FALSE(seite.Vorschau->isVisible());

    // Day printing uses the day range, so a range from 31 back to 1 March is refused before any
    // preview.
    seite.rbTagesdruck->setChecked(true);
    seite.deVon->setDate(QDate(2024, 3, 31));
    seite.deBis->setDate(QDate(2024, 3, 1));
    eingeben(seite, QStringLiteral("1600"));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Das Enddatum darf nicht kleiner als der Beginn sein!"));
    EXPECT_FALSE(seite.Vorschau->isVisible());

    seite.rbMonatsdruck->setChecked(true);
    eingeben(seite, QStringLiteral("1600"));
    ASSERT_TRUE(seite.Vorschau->isVisible());
    EXPECT_FALSE(seite.Auswahl->isVisible());
    EXPECT_TRUE(BerichtAlsText(*seite.Vorschau->Bericht())
                    .contains(QStringLiteral("Auswertungszeitraum: 01.03.2024 - 31.03.2024")));
    QTest::mouseClick(seite.Vorschau->btnSchliessen, Qt::LeftButton);
    EXPECT_TRUE(seite.Auswahl->isVisible());
    EXPECT_FALSE(seite.Vorschau->isVisible());
    // The two refusals are the only messages; the successful print adds none.
    EXPECT_EQ(fragen.meldungen.size(), 2u) << fragen.texte().join(u'|').toStdString();
}

} // namespace

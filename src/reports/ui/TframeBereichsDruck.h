#pragma once

#include "Bereichsdruck.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabBar;
class TDataModule1;
class TfrmFastReportNavigator;

// The area print page: the areas the user may print, checked, a month or a day range and the
// order of the journals; "Druckansicht" shows a tab per checked area above the preview, and each
// tab shows its area's report, built when the tab is chosen. While a report is built the tabs
// take no click, so a quick second change waits for the first instead of being refused.
class TframeBereichsDruck : public QWidget {
    Q_OBJECT
public:
    explicit TframeBereichsDruck(TDataModule1& dm, QWidget* parent = nullptr);

    void Druckansicht();

    QListWidget* clbBereiche;
    QRadioButton* rbTagesdruck;
    QDateEdit* deVon;
    QDateEdit* deBis;
    QRadioButton* rbMonatsdruck;
    QComboBox* cbMonat;
    QComboBox* cbSortierung;
    QPushButton* btnDruckansicht;
    QWidget* Auswahl;
    QTabBar* tcBereiche;
    TfrmFastReportNavigator* Vorschau;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDataModule1& dm;
    std::vector<tDruckbereich> bereiche;
    // The checked areas in list order, one per tab (BereichsDruckListe).
    std::vector<tDruckbereich> BereichsDruckListe;
    QDate dtVon;
    QDate dtBis;
    int gezeigterReiter = -1;

    void listenFuellen();
    void zeitraumUmschalten();
    void reiterGewaehlt(int reiter);
    void vorschauGeschlossen();
};

#pragma once

#include "Kontenstatistik.h"

#include <QWidget>

class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class TDataModule1;
class TfrmErfassungsliste;

// "Kontenstatistik": the bookings of a group of accounts in a period, their receipts and payments
// per month as a bar chart above the list, and the totals below it.
class TfrmKontenstatistik : public QWidget {
    Q_OBJECT
public:
    TfrmKontenstatistik(TDataModule1& dm, QWidget* eltern);

    QDateEdit* deVon = nullptr;
    QDateEdit* deBis = nullptr;
    QComboBox* cbSortierung = nullptr;
    QComboBox* cbKontenbereich = nullptr;
    QPushButton* btnAnzeigen = nullptr;
    QChartView* Diagramm = nullptr;
    TfrmErfassungsliste* Liste = nullptr;
    QLabel* laAnzahl = nullptr;
    QLabel* laEinnahmen = nullptr;
    QLabel* laAusgaben = nullptr;

    // "anzeigen": the chosen group in the chosen period.
    void Anzeigen();
    const tKontenstatistik& Statistik() const { return statistik; }

private:
    TDataModule1& dm;
    std::vector<tKontenstatistikGruppe> gruppen;
    tKontenstatistik statistik;

    void diagrammZeichnen();
};

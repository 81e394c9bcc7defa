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
class TfrmFastReportNavigator;

// "Kontenstatistik": the bookings of a group of accounts, or of one account, in a period, their
// receipts and payments per month as a bar chart above the list, and the totals below it.
// "Druckansicht" shows the printed statistics in place of all that; closing the preview brings
// it back.
class TfrmKontenstatistik : public QWidget {
    Q_OBJECT
public:
    TfrmKontenstatistik(TDataModule1& dm, QWidget* eltern);

    QWidget* Auswahl = nullptr;
    QDateEdit* deVon = nullptr;
    QDateEdit* deBis = nullptr;
    QComboBox* cbSortierung = nullptr;
    QLabel* laKontenbereich = nullptr;
    QComboBox* cbKontenbereich = nullptr;
    // In place of the group when the page shows one account.
    QLabel* laKonto = nullptr;
    QPushButton* btnAnzeigen = nullptr;
    QChartView* Diagramm = nullptr;
    TfrmErfassungsliste* Liste = nullptr;
    QLabel* laAnzahl = nullptr;
    QLabel* laEinnahmen = nullptr;
    QLabel* laAusgaben = nullptr;
    QPushButton* btnDruckansicht = nullptr;
    TfrmFastReportNavigator* Vorschau = nullptr;

    // "anzeigen": the chosen group (or the account) in the chosen period.
    void Anzeigen();
    // From now on the page shows this account instead of a group, at once for the period.
    void KontoAnzeigen(qint64 konto, const QDate& von, const QDate& bis);
    void Druckansicht();
    const tKontenstatistik& Statistik() const { return statistik; }

private:
    TDataModule1& dm;
    std::vector<tKontenstatistikGruppe> gruppen;
    tKontenstatistik statistik;
    qint64 konto = 0;
    // The head line of the printout for what was shown last.
    QString auswahltext;

    void diagrammZeichnen();
    void vorschauGeschlossen();
};

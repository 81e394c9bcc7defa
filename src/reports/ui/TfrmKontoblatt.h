#pragma once

#include <QWidget>

class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;
class TDataModule1;
class TfrmFastReportNavigator;

// The account sheet page: an account number or a text key's name, a month or a day range, and
// "Druckansicht", which shows the sheet in the embedded preview in place of the selection.
// Closing the preview brings the selection back.
class TfrmKontoblatt : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKontoblatt(TDataModule1& dm, QWidget* parent = nullptr);

    void Druckansicht();

    QComboBox* cbKonto;
    QPushButton* btnKontoauswahl;
    QRadioButton* rbMonatsdruck;
    QComboBox* cbMonat;
    QRadioButton* rbTagesdruck;
    QDateEdit* deVon;
    QDateEdit* deBis;
    QPushButton* btnDruckansicht;
    QWidget* Auswahl;
    TfrmFastReportNavigator* Vorschau;

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TDataModule1& dm;

    void listenFuellen();
    void zeitraumUmschalten();
    void vorschauGeschlossen();
};

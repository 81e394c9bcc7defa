#pragma once

#include "SicherungsEinstellungen.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TDataModule1;

// The backup page: folder and name mask of manual backups, the file name the mask gives today,
// the recorded backups of the Bereich (newest first), "Sicherung erstellen", "Kopieren nach",
// "Online übertragen" and "Einstellungen bearbeiten".
class TfrmDatensicherung : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDatensicherung(TDataModule1& dm, QWidget* parent = nullptr);

    void LetzteSicherungenLaden();
    void acSicherungErstellenExecute();
    void acKopierenNachExecute();
    void acOnlineUebertragenExecute();
    void acEinstellungenExecute();

    QLineEdit* edVerzeichnis;
    QLineEdit* edMaske;
    QLabel* laDateiname;
    QPushButton* btnSicherungErstellen;
    QPushButton* btnKopierenNach;
    QPushButton* btnOnlineUebertragen;
    QPushButton* btnEinstellungen;
    QTreeWidget* lvSicherungen;

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    TDataModule1& dm;
    void dateinameAnzeigen();
    void einstellungenAnzeigen();
};

#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TDataModule1;

// The backup page: folder and name mask of manual backups, the file name the mask gives today,
// the recorded backups of the Bereich (newest first), "Sicherung erstellen" and "Kopieren nach".
class TfrmDatensicherung : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDatensicherung(TDataModule1& dm, QWidget* parent = nullptr);

    void LetzteSicherungenLaden();
    void acSicherungErstellenExecute();
    void acKopierenNachExecute();

    QLineEdit* edVerzeichnis;
    QLineEdit* edMaske;
    QLabel* laDateiname;
    QPushButton* btnSicherungErstellen;
    QPushButton* btnKopierenNach;
    QTreeWidget* lvSicherungen;

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    TDataModule1& dm;
    void dateinameAnzeigen();
};

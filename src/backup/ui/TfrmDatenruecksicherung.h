#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TDataModule1;

// The restore page: the business or the whole Bereich, the backup file (chosen or taken from
// the recorded backups) with its time and size, and "Rücksicherung starten". After a successful
// restore the program ends.
class TfrmDatenruecksicherung : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDatenruecksicherung(TDataModule1& dm, QWidget* parent = nullptr);

    void btnRuecksicherungStartenClick();
    void btnDateiauswahlClick();
    void DateiInfoAktualisieren();
    void AnsichtAnpassen();

    QRadioButton* rbRuecksicherungBetrieb;
    QRadioButton* rbRuecksicherungKomplett;
    QLineEdit* edDatei;
    QPushButton* btnDateiauswahl;
    QTreeWidget* lvSicherungen;
    QLabel* laDatum;
    QLabel* laGroesse;
    QPushButton* btnRuecksicherungStarten;

Q_SIGNALS:
    // The restore is done; the program must end before anyone works on.
    void beenden();

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    TDataModule1& dm;
    QWidget* dateiBereich;
    void sicherungUebernehmen();
};

#pragma once

#include "Buchung.h"
#include "OffenePosten.h"

#include <QDialog>
#include <memory>

class QPushButton;
class TDataModule1;
class TfrmZahlungsverkehrNeu;

// The settlement of a cash or bank payment: the user checks the items the payment covers, and
// "Ausgleichen" turns the booking into its split lines and open-item rows.
class TformOPAusgleich : public QDialog {
    Q_OBJECT
public:
    explicit TformOPAusgleich(TDataModule1& dm, QWidget* parent = nullptr);

    // betrag is signed as the items count it (- for side "E"). True when the booking was
    // settled; on "Abbrechen" it stays as it was.
    bool Oeffnen(tBuchung& buchung, qint64 konto, bool positionMerken, const QDate& datum,
                 Betrag betrag);

    // The dialog for the booking engine's save, while the window lives.
    static std::unique_ptr<OPAusgleichAbfrage::Anmeldung> Anmelden(TDataModule1& dm,
                                                                   QWidget* parent);

    TfrmZahlungsverkehrNeu* Liste;
    QPushButton* btnAusgleichen;
    QPushButton* btnAbbrechen;

private:
    TDataModule1& dm;
    tBuchung* buchung = nullptr;
    qint64 konto = 0;
    QDate datum;

    void breiteAnpassen();
    void ausgleichenKlick();
};

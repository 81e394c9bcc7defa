#pragma once

#include "ZVModus.h"
#include "Zahlbanken.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QPushButton;
class QTreeWidget;
class TDataModule1;
class TfrmZahlungsverkehrNeu;

// The payment-run pages ("Lieferantenüberweisung", "Kundenlastschrift", "Kundenrückzahlungen"):
// the paying banks with their balances, the dates of the run and, below, the open-item list in
// its payment mode, whose checks the proposal sets. "Zahlung starten" writes the payment file
// and books the run.
class TfrmZahllauf : public QWidget {
    Q_OBJECT
public:
    TfrmZahllauf(TDataModule1& dm, ZVModus modus, QWidget* parent = nullptr);

    // Refills the bank list; the selected bank stays selected.
    void ZahlbankenEintragen();
    // The proposal over the listed items; with neu also over those the user already chose.
    void ZahlungenVorschlagen(bool neu);
    void ZahlungStarten();

    TfrmZahlungsverkehrNeu* Liste;
    QTreeWidget* lvZahlbanken;
    QDateEdit* deAusfuehrung;
    QDateEdit* deFaelligBis;
    QDateEdit* deSkontoBis;
    QPushButton* btnMarkieren;
    QCheckBox* chkSammelbuchung;
    QCheckBox* chkNurZugeordnete;
    QPushButton* btnZahlungStarten;

Q_SIGNALS:
    // A run booked its payments, or the list changed open items.
    void OffenePostenGeaendert();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDataModule1& dm;
    ZVModus modus;
    std::vector<tZahlbank> banken;

    const tZahlbank* gewaehlteBank() const;
    void bankGewaehlt();
    void summenZeigen();
    bool saldoSichtbar() const;
    void datumBestaetigt(QDateEdit* feld);
};

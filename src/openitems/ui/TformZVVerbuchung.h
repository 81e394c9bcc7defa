#pragma once

#include "ZVVerbuchung.h"

#include <QDialog>
#include <memory>

class QPushButton;
class TDataModule1;
class TfrmZVAusdrucke;

// The posting of a payment collective ("ZV-Verbuchung"): the user picks the collective, not yet
// posted, that a bank statement line pays, or takes one off the list.
class TformZVVerbuchung : public QDialog {
    Q_OBJECT
public:
    explicit TformZVVerbuchung(TDataModule1& dm, QWidget* parent = nullptr);

    // With bestimmterBetrag only the collective of that amount negated is accepted. The chosen
    // collective and its sum; nullopt when the user cancels.
    std::optional<tSammlerWahl> Execute(std::optional<Betrag> bestimmterBetrag);

    // The dialog for the entry mask and the import pool, while the window lives.
    static std::unique_ptr<ZVVerbuchungAbfrage::Anmeldung> Anmelden(TDataModule1& dm,
                                                                    QWidget* parent);

    TfrmZVAusdrucke* Liste;
    QPushButton* btnVerbuchen;
    QPushButton* btnEntfernen;
    QPushButton* btnAbbrechen;

private:
    TDataModule1& dm;
    std::optional<Betrag> betrag;
    std::optional<tSammlerWahl> ergebnis;

    void verbuchenKlick();
    void entfernenKlick();
};

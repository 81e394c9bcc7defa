#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// Asks for the invoice number of a customer's overpayment: one of the settled items' numbers or
// a new one.
class TformAuswahlRechNr : public QDialog {
    Q_OBJECT
public:
    explicit TformAuswahlRechNr(QWidget* parent = nullptr);

    // The chosen number; nullopt when the user cancels.
    std::optional<QString> Auswahl(const QStringList& nummern);

    QComboBox* cbRechnungsnummer;
    QPushButton* btnOK;
    QPushButton* btnAbbrechen;
};

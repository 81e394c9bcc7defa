/*
 * Asks for the invoice number of an overpayment in a modal dialog. Auswahl fills the editable
 * combo box with the checked items' numbers, runs the dialog and returns the trimmed text, or
 * nullopt on cancel.
 */
#include "TformAuswahlRechNr.h"

#include "Benutzeraktion.h"
#include "Rueckfragen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TformAuswahlRechNr::TformAuswahlRechNr(QWidget* parent)
    : QDialog(parent), cbRechnungsnummer(new QComboBox(this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnAbbrechen(new QPushButton(QStringLiteral("Abbrechen"), this)) {
    setWindowTitle(QStringLiteral("Auswahl der Rechnungsnummer"));
    cbRechnungsnummer->setEditable(true);
    // Typed numbers are cut at 50 characters.
    cbRechnungsnummer->lineEdit()->setMaxLength(50);
    auto* text = new QLabel(
        QStringLiteral("Sie erfassen gerade eine Überzahlung. Wählen Sie bitte eine "
                       "Rechnungsnummer aus oder geben eine neue Rechnungsnummer für den "
                       "Überzahlungsbetrag ein!"),
        this);
    text->setWordWrap(true);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(btnAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(cbRechnungsnummer);
    layout->addLayout(knoepfe);
    btnOK->setDefault(true);
    Verbinden(btnOK, &QPushButton::clicked, this, [this] {
        // A blank or whitespace-only entry keeps the dialog open with an error, so OK accepts only
        // a non-blank number.
        if (cbRechnungsnummer->currentText().trimmed().isEmpty()) {
            Benutzer().fehler(QStringLiteral("Bitte geben Sie eine Rechnungsnummer ein!"));
            return;
        }
        accept();
    });
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QString> TformAuswahlRechNr::Auswahl(const QStringList& nummern) {
    // Cleared first so a reused dialog shows only this call's numbers.
    cbRechnungsnummer->clear();
    cbRechnungsnummer->addItems(nummern);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return cbRechnungsnummer->currentText().trimmed();
}

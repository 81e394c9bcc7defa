/*
 * Asks for a password in a modal dialog with a masked field; Pruefen runs it and compares the
 * entry with the expected text.
 */
#include "TformPasswort.h"

#include "Benutzeraktion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TformPasswort::TformPasswort(QWidget* parent)
    : QDialog(parent), edPasswort(new QLineEdit(this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnAbbrechen(new QPushButton(QStringLiteral("Abbrechen"), this)) {
    setWindowTitle(QStringLiteral("Passwort"));
    edPasswort->setEchoMode(QLineEdit::Password);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(new QLabel(QStringLiteral("Passwort:"), this));
    zeile->addWidget(edPasswort);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(btnAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(zeile);
    layout->addLayout(knoepfe);
    btnOK->setDefault(true);
    Verbinden(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

bool TformPasswort::Pruefen(const QString& erwartet) {
    // Cleared on every call, so an earlier entry never carries over.
    edPasswort->clear();
    // Cancelling returns false without comparing; the comparison is exact and case sensitive.
    return exec() == QDialog::Accepted && edPasswort->text() == erwartet;
}

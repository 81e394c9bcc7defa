/*
 * Asks a yes/no question when the booking check raises the cash-minus case, with a box to stop the
 * hint. Execute sets the message, unticks the box, runs the dialog and reports both the answer and
 * the box. Anmelden hands the check a callback that builds a fresh dialog for each question.
 */
#include "TformKassenminusbestandAbfrage.h"

#include "Benutzeraktion.h"
#include "Buchungspruefung.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TformKassenminusbestandAbfrage::TformKassenminusbestandAbfrage(QWidget* parent)
    : QDialog(parent), laMeldung(new QLabel(this)),
      cbNichtMehrAnzeigen(new QCheckBox(QStringLiteral("Hinweis nicht mehr anzeigen"), this)),
      btnJa(new QPushButton(QStringLiteral("Ja"), this)),
      btnNein(new QPushButton(QStringLiteral("Nein"), this)) {
    setWindowTitle(QStringLiteral("Kassenminusbestand"));
    laMeldung->setWordWrap(true);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(cbNichtMehrAnzeigen);
    knoepfe->addStretch();
    knoepfe->addWidget(btnJa);
    knoepfe->addWidget(btnNein);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(laMeldung);
    layout->addLayout(knoepfe);
    // "Nein" is the default, so Return declines the booking.
    btnNein->setDefault(true);
    Verbinden(btnJa, &QPushButton::clicked, this, &QDialog::accept);
    Verbinden(btnNein, &QPushButton::clicked, this, &QDialog::reject);
}

bool TformKassenminusbestandAbfrage::Execute(const QString& Meldung, bool& nichtMehrAnzeigen) {
    laMeldung->setText(Meldung);
    // Unticks the box each time, so an earlier choice never carries over into the next question.
    cbNichtMehrAnzeigen->setChecked(false);
    const bool ja = exec() == QDialog::Accepted;
    // The box state is reported even when the answer is "Nein" or the dialog was closed.
    nichtMehrAnzeigen = cbNichtMehrAnzeigen->isChecked();
    return ja;
}

std::unique_ptr<KassenminusAbfrage::Anmeldung>
TformKassenminusbestandAbfrage::Anmelden(QWidget* parent) {
    // If the window is gone, the guarded pointer yields nullptr and the dialog opens without a
    // parent.
    QPointer<QWidget> fenster(parent);
    return std::make_unique<KassenminusAbfrage::Anmeldung>(
        [fenster](const QString& meldung, bool& nichtMehrAnzeigen) {
            TformKassenminusbestandAbfrage dialog(fenster);
            return dialog.Execute(meldung, nichtMehrAnzeigen);
        });
}

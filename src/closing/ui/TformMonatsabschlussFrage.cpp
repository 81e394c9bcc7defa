/*
 * Asks whether to close the month and has the user confirm or correct the business's e-mail
 * address. Execute fills in the message and the address, sizes the dialog to the wrapped text and
 * runs it modally. jaGeklickt checks the trimmed address with EMailAdresseGueltig: a bad one keeps
 * the dialog open with the focus on the field, a good one accepts it. "Nein" rejects without any
 * check.
 */
#include "TformMonatsabschlussFrage.h"

#include "Hilfe.h"
#include "Monatsabschluss.h"
#include "Rueckfragen.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TformMonatsabschlussFrage::TformMonatsabschlussFrage(QWidget* parent) : QDialog(parent) {
    HilfekapitelSetzen(this, QStringLiteral("monatsabschluss"));
    setWindowTitle(QStringLiteral("Monatsabschluss"));
    auto* frage = new QLabel(QStringLiteral("Monat jetzt abschließen?"), this);
    QFont fett = frage->font();
    fett.setBold(true);
    frage->setFont(fett);
    laMeldung = new QLabel(this);
    laMeldung->setWordWrap(true);
    edEMail = new QLineEdit(this);
    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* ja = knoepfe->addButton(QStringLiteral("Ja"), QDialogButtonBox::AcceptRole);
    QPushButton* nein = knoepfe->addButton(QStringLiteral("Nein"), QDialogButtonBox::RejectRole);
    connect(ja, &QPushButton::clicked, this, &TformMonatsabschlussFrage::jaGeklickt);
    connect(nein, &QPushButton::clicked, this, &QDialog::reject);
    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("E-Mail Adresse:"), edEMail);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frage);
    layout->addWidget(laMeldung);
    layout->addLayout(formular);
    layout->addWidget(knoepfe);
}

void TformMonatsabschlussFrage::jaGeklickt() {
    // The check sees the same trimmed text that eMail() returns, so surrounding spaces never make
    // an address fail.
    if (!EMailAdresseGueltig(eMail())) {
        Benutzer().fehler(QStringLiteral("Geben Sie eine korrekte E-Mail-Adresse ein!"));
        edEMail->setFocus();
        return;
    }
    accept();
}

QString TformMonatsabschlussFrage::eMail() const {
    return edEMail->text().trimmed();
}

bool TformMonatsabschlussFrage::Execute(const QString& sMeldung, const QString& adresse) {
    // The message marks its line breaks with '\r'; they become '\n' so the label breaks there.
    laMeldung->setText(QString(sMeldung).replace(u'\r', u'\n'));
    edEMail->setText(adresse);
    // The wrapped message decides the height, so it is measured only once it is set.
    const int breite = 480;
    // heightForWidth gives the height the word-wrapped layout needs at this width. The larger of
    // that and sizeHint is used, so the text is not cut off.
    resize(breite, std::max(sizeHint().height(), heightForWidth(breite)));
    return exec() == QDialog::Accepted;
}

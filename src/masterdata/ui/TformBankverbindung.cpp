/*
 * Dialog for editing a tBankverbindung: IBAN, BIC, bank code, account number and an optional
 * deviating account holder. The bank directory is filled into tvBanken on the first call and
 * serves as the lookup from bank code to BIC. Bank code and account number propose a German IBAN
 * while the IBAN is empty or still a proposal, and typing a valid German IBAN fills both fields
 * back. BankverbindungBearbeiten fills the fields and runs exec. btnOKClick validates the input
 * and sets OKiDO before accept, and only then are the values copied back into v.
 */
#include "TformBankverbindung.h"

#include "Bankverbindungen.h"
#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Feldlaengen.h"
#include "IBAN.h"
#include "Rueckfragen.h"
#include "Text.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Used wherever IBAN text is read for checking or storing.
QString ohneLeerzeichen(const QString& t) {
    return Trimmen(t, 4);
}

// Empty or blank text does not count as wrong, so the hint stays hidden for an empty field.
bool ibanFalsch(const QString& t) {
    return !t.trimmed().isEmpty() && IBANPruefen(t) != IBANBefund::Gueltig;
}
} // namespace

TformBankverbindung::TformBankverbindung(TDataModule1& dm, QWidget* parent)
    : QDialog(parent), dm(dm) {
    setWindowTitle(QStringLiteral("Bankverbindung"));
    edIBAN = new QLineEdit(this);
    // Letters, digits and the blanks of the grouped form; 34 characters plus eight blanks.
    edIBAN->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9 ]*")), edIBAN));
    edIBAN->setMaxLength(42);
    edBIC = new QLineEdit(this);
    // The BIC and holder lengths come from Feldlaenge for the matching columns of
    // KontoBankverbindungen.
    edBIC->setMaxLength(Feldlaenge(QStringLiteral("archiv"),
                                   QStringLiteral("KontoBankverbindungen"), QStringLiteral("BIC")));
    edBankleitzahl = new QLineEdit(this);
    edKontonummer = new QLineEdit(this);
    cbKontoinhaber = new QCheckBox(QStringLiteral("abweichender Kontoinhaber:"), this);
    edKontoinhaber = new QLineEdit(this);
    edKontoinhaber->setMaxLength(Feldlaenge(QStringLiteral("archiv"),
                                            QStringLiteral("KontoBankverbindungen"),
                                            QStringLiteral("AbweichenderKontoinhaber")));
    laIBANHinweis = new QLabel(QStringLiteral("Bitte überprüfen Sie die Eingabe der IBAN"), this);
    laBLZNichtGefunden = new QLabel(QStringLiteral("Bankleitzahl wurde nicht gefunden!"), this);
    laBLZNichtGefunden->setStyleSheet(QStringLiteral("color: red"));
    // Column 0 holds the BIC, column 1 the bank code and column 2 the bank name. bankSuchen
    // matches only column 1, and the BIC is read from column 0.
    tvBanken = new QTableWidget(0, 3, this);
    tvBanken->setHorizontalHeaderLabels(
        {QStringLiteral("BIC"), QStringLiteral("Bankleitzahl"), QStringLiteral("Bankname")});
    tvBanken->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvBanken->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvBanken->horizontalHeader()->setStretchLastSection(true);
    tvBanken->verticalHeader()->hide();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("IBAN:"), edIBAN);
    form->addRow(QString(), laIBANHinweis);
    form->addRow(QStringLiteral("BIC:"), edBIC);
    form->addRow(QStringLiteral("Bankleitzahl:"), edBankleitzahl);
    form->addRow(QString(), laBLZNichtGefunden);
    form->addRow(QStringLiteral("Kontonummer:"), edKontonummer);
    form->addRow(cbKontoinhaber, edKontoinhaber);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(btnAbbrechen);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(form);
    haupt->addWidget(tvBanken);
    haupt->addLayout(knoepfe);

    // textEdited fires only on user input, not on setText, so proposals written by IBAN_Setzen
    // never reach ibanBearbeitet. textChanged fires for both and keeps the hint current.
    Verbinden(edIBAN, &QLineEdit::textEdited, this, [this] { ibanBearbeitet(); });
    Verbinden(edIBAN, &QLineEdit::textChanged, this,
              [this](const QString& t) { laIBANHinweis->setVisible(ibanFalsch(t)); });
    // A bank code change also looks up the BIC; an account number change only renews the proposal.
    Verbinden(edBankleitzahl, &QLineEdit::textChanged, this, [this] { bankleitzahlGeaendert(); });
    Verbinden(edKontonummer, &QLineEdit::textChanged, this, [this] { IBAN_Setzen(); });
    Verbinden(cbKontoinhaber, &QCheckBox::toggled, edKontoinhaber, &QWidget::setEnabled);
    // OK goes through btnOKClick's checks instead of accepting directly.
    Verbinden(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

bool TformBankverbindung::NeueBankverbindung(tBankverbindung& v, bool freiesFormat,
                                             bool inhaberZeigen) {
    // Same dialog run; any values already in v are shown as the start.
    return BankverbindungBearbeiten(v, freiesFormat, inhaberZeigen);
}

bool TformBankverbindung::BankverbindungBearbeiten(tBankverbindung& v, bool freiesFormat,
                                                   bool inhaberZeigen) {
    // The directory is loaded once per dialog object, and later calls reuse the table. Bank codes
    // are stored via QString::number, so leading zeros drop out, and bankSuchen normalises its
    // input the same way.
    if (!verzeichnisGeladen) {
        const std::vector<tBank> banken = BankenLaden(dm.ADOConnection_Stamm);
        tvBanken->setRowCount(int(banken.size()));
        for (int i = 0; i < int(banken.size()); ++i) {
            tvBanken->setItem(i, 0, new QTableWidgetItem(banken[i].BIC));
            tvBanken->setItem(i, 1, new QTableWidgetItem(QString::number(banken[i].Bankleitzahl)));
            tvBanken->setItem(i, 2, new QTableWidgetItem(banken[i].Bankname));
        }
        verzeichnisGeladen = true;
    }
    // Reset so that OK from an earlier run cannot carry over.
    OKiDO = false;
    // The old validators are removed before new ones are set, so repeated calls do not stack them.
    // In free format both fields stay without a validator.
    delete edBankleitzahl->validator();
    delete edKontonummer->validator();
    if (freiesFormat) {
        // 32767 is QLineEdit's default maximum length, so free format lifts the limit.
        edBankleitzahl->setMaxLength(32767);
        edKontonummer->setMaxLength(32767);
    } else {
        edBankleitzahl->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,8}")), edBankleitzahl));
        edKontonummer->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,10}")), edKontonummer));
        edBankleitzahl->setMaxLength(8);
        edKontonummer->setMaxLength(10);
    }
    cbKontoinhaber->setVisible(inhaberZeigen);
    edKontoinhaber->setVisible(inhaberZeigen);
    // The stored values come back as they were; no proposal replaces them.
    IBAN_AutoErmittlung = false;
    edIBAN->setText(v.IBAN);
    // Blocking stops IBAN_Setzen and bankleitzahlGeaendert from running here: with an empty stored
    // IBAN they would write a proposal, and they would clear the BIC for an unknown bank code.
    edBankleitzahl->blockSignals(true);
    edKontonummer->blockSignals(true);
    edBankleitzahl->setText(v.Bankleitzahl);
    edKontonummer->setText(v.Kontonummer);
    edBankleitzahl->blockSignals(false);
    edKontonummer->blockSignals(false);
    edBIC->setText(v.BIC);
    // A bank code found in the directory replaces the stored BIC with the directory's BIC. One not
    // found clears the BIC field, even if v had a BIC.
    if (!v.Bankleitzahl.trimmed().isEmpty()) {
        const int zeile = bankSuchen(v.Bankleitzahl);
        edBIC->setText(zeile >= 0 ? tvBanken->item(zeile, 0)->text() : QString());
    }
    laBLZNichtGefunden->setVisible(!v.Bankleitzahl.trimmed().isEmpty() &&
                                   bankSuchen(v.Bankleitzahl) < 0);
    laIBANHinweis->setVisible(ibanFalsch(v.IBAN));
    // Removes the blue italic proposal style that a previous run may have left.
    edIBAN->setStyleSheet(QString());
    cbKontoinhaber->setChecked(!v.AbweichenderKontoinhaber.isEmpty());
    edKontoinhaber->setEnabled(cbKontoinhaber->isChecked());
    edKontoinhaber->setText(v.AbweichenderKontoinhaber);
    edIBAN->setFocus();
    // The exec result is not used. Only btnOKClick sets OKiDO, so OKiDO alone decides whether v is
    // written.
    exec();
    laBLZNichtGefunden->hide();
    if (!OKiDO)
        return false;
    v.IBAN = ohneLeerzeichen(edIBAN->text()).toUpper();
    v.BIC = edBIC->text().toUpper();
    v.Bankleitzahl = edBankleitzahl->text();
    v.Kontonummer = edKontonummer->text();
    // Holder text typed while the box is unchecked is dropped.
    v.AbweichenderKontoinhaber = cbKontoinhaber->isChecked() ? edKontoinhaber->text() : QString();
    return true;
}

// Returns the directory row whose bank code column equals the input, or -1. Input that is not only
// digits gives -1. toLongLong strips leading zeros, so "00012345" matches a stored "12345".
// findItems searches every column, so hits outside column 1 are skipped.
int TformBankverbindung::bankSuchen(const QString& bankleitzahl) {
    const QString blz = bankleitzahl.trimmed();
    if (!NurZiffern(blz))
        return -1;
    const auto treffer = tvBanken->findItems(QString::number(blz.toLongLong()), Qt::MatchExactly);
    for (QTableWidgetItem* i : treffer)
        if (i->column() == 1)
            return i->row();
    return -1;
}

void TformBankverbindung::IBAN_Setzen() {
    // A user-typed IBAN is left alone. An empty field or an earlier proposal gets replaced.
    if (!IBAN_AutoErmittlung && !edIBAN->text().trimmed().isEmpty())
        return;
    // Stays true until the user types in the IBAN field, so every further change to the bank code
    // or account number renews the proposal.
    IBAN_AutoErmittlung = true;
    edIBAN->setStyleSheet(QStringLiteral("color: blue; font-style: italic"));
    const QString blz = edBankleitzahl->text().trimmed();
    const QString konto = edKontonummer->text().trimmed();
    QString vorschlag;
    // Without two digit-only fields the proposal is empty, which clears an earlier proposal.
    if (!blz.isEmpty() && !konto.isEmpty() && NurZiffern(blz) && NurZiffern(konto))
        vorschlag = IBANBilden(QStringLiteral("DE"), blz, konto);
    edIBAN->setText(vorschlag);
}

void TformBankverbindung::bankleitzahlGeaendert() {
    IBAN_Setzen();
    const QString blz = edBankleitzahl->text().trimmed();
    const int zeile = bankSuchen(blz);
    if (zeile >= 0) {
        edBIC->setText(tvBanken->item(zeile, 0)->text());
        tvBanken->selectRow(zeile);
    } else {
        edBIC->clear();
    }
    laBLZNichtGefunden->setVisible(!blz.isEmpty() && zeile < 0);
}

// Typing ends proposal mode. Upper-casing restores the cursor, and this setText fires only
// textChanged, so the handler does not call itself.
void TformBankverbindung::ibanBearbeitet() {
    IBAN_AutoErmittlung = false;
    edIBAN->setStyleSheet(QString());
    const int pos = edIBAN->cursorPosition();
    const QString gross = edIBAN->text().toUpper();
    if (gross != edIBAN->text()) {
        edIBAN->setText(gross);
        edIBAN->setCursorPosition(pos);
    }
    // A German IBAN carries bank code and account number; the directory then gives the BIC.
    const QString iban = ohneLeerzeichen(gross);
    if (iban.startsWith(QLatin1String("DE")) && IBANPruefen(iban) == IBANBefund::Gueltig) {
        // In a German IBAN, positions 4 to 11 hold the bank code and 12 to 21 the account number.
        // Leading zeros are stripped but one digit always stays, so "0000123456" becomes "123456"
        // and "0000000000" becomes "0". Both setText calls reach IBAN_Setzen, which returns
        // because proposal mode is off and the IBAN is not empty.
        QString konto = iban.mid(12, 10);
        while (konto.size() > 1 && konto.startsWith(u'0'))
            konto.remove(0, 1);
        edKontonummer->setText(konto);
        edBankleitzahl->setText(iban.mid(4, 8));
    }
}

// Returns void, so the checks can write return fehlerIn(...) and stop at the first error.
void TformBankverbindung::fehlerIn(QLineEdit* feld, const QString& text) {
    Benutzer().fehler(text);
    feld->setFocus();
}

void TformBankverbindung::btnOKClick() {
    const QString iban = ohneLeerzeichen(edIBAN->text()).toUpper();
    const bool deutsch = iban.startsWith(QLatin1String("DE"));
    const QString konto = edKontonummer->text();
    const QString blz = edBankleitzahl->text();
    if (iban.isEmpty())
        return fehlerIn(edIBAN, QStringLiteral("Geben Sie bitte eine IBAN ein!"));
    const IBANBefund befund = IBANPruefen(iban);
    if (befund != IBANBefund::Gueltig)
        return fehlerIn(edIBAN, IBANMeldung(befund));
    if (konto.size() > 10)
        return fehlerIn(edKontonummer,
                        QStringLiteral("Eine Kontonummer darf maximal 10 Stellen lang sein!"));
    // The digit checks apply only to German IBANs; other countries may use any characters here.
    if (deutsch && !konto.isEmpty() && !NurZiffern(konto))
        return fehlerIn(edKontonummer,
                        QStringLiteral("Geben Sie bitte eine korrekte Kontonummer ein!"));
    // Nine or more characters means more than eight, checked on the untrimmed text.
    if (blz.size() >= 9)
        return fehlerIn(edBankleitzahl,
                        QStringLiteral("Eine Bankleitzahl darf maximal 8 Stellen lang sein!"));
    if (deutsch && !blz.isEmpty() && !NurZiffern(blz))
        return fehlerIn(edBankleitzahl,
                        QStringLiteral("Geben Sie bitte eine korrekte Bankleitzahl ein!"));
    // An unknown bank code needs a Ja to pass. Nein puts the focus back on the bank code field.
    if (!blz.trimmed().isEmpty() && bankSuchen(blz) < 0 &&
        Benutzer().frage(Meldungsart::Fehler,
                         QStringLiteral("Die von Ihnen eingegebene Bankleitzahl ist nicht im "
                                        "Stamm vorhanden!\r\rTrotzdem übernehmen?"),
                         Knoepfe::JaNein) != Antwort::Ja) {
        edBankleitzahl->setFocus();
        return;
    }
    // Must be set before accept, because BankverbindungBearbeiten reads it after exec returns.
    OKiDO = true;
    accept();
}

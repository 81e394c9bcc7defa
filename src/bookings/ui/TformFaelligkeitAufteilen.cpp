/*
 * Splits an invoice amount over up to ten due dates. FaelligkeitenAufteilen resets the rows, puts
 * the fixed first due date and the full amount into row 0, and runs the dialog. Leaving a date
 * field fills an empty amount with the remainder. Leaving the last filled amount field warns when
 * the rows exceed the invoice total. OK collects the rows via teile, validates them with
 * FaelligkeitsAufteilungPruefen and stores them in FaelligkeitsAufteilung. Anmelden wraps this in
 * a callback that returns the split, an empty split after removal, or nullopt after cancel.
 */
#include "TformFaelligkeitAufteilen.h"

#include "Benutzeraktion.h"
#include "Datum.h"
#include "OffenePosten.h"
#include "Rueckfragen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TformFaelligkeitAufteilen::TformFaelligkeitAufteilen(QWidget* parent)
    : QDialog(parent), laHinweis(new QLabel(QStringLiteral("Hier sind nur skontierte Beträge zu "
                                                           "erfassen!"),
                                            this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnEntfernen(new QPushButton(QStringLiteral("Fälligkeitsaufteilung entfernen"), this)) {
    auto* raster = new QGridLayout;
    raster->addWidget(new QLabel(QStringLiteral("Fälligkeitsdatum"), this), 0, 0);
    raster->addWidget(new QLabel(QStringLiteral("Betrag in €"), this), 0, 1);
    for (int i = 0; i < Zeilen; ++i) {
        edDatum[size_t(i)] = new QLineEdit(this);
        edBetrag[size_t(i)] = new QLineEdit(this);
        raster->addWidget(edDatum[size_t(i)], i + 1, 0);
        raster->addWidget(edBetrag[size_t(i)], i + 1, 1);
        Verbinden(edDatum[size_t(i)], &QLineEdit::editingFinished, this,
                  [this, i] { datumVerlassen(i); });
        Verbinden(edBetrag[size_t(i)], &QLineEdit::editingFinished, this,
                  [this, i] { betragVerlassen(i); });
    }
    // Row 0's date is the caller's first due date. teile takes it from ErsteFaelligkeit, not from
    // this field.
    edDatum[0]->setReadOnly(true);
    // Return finishes a field here; it must not close the dialog.
    for (QPushButton* k : {btnOK, btnEntfernen})
        k->setAutoDefault(false);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnEntfernen);
    knoepfe->addStretch();
    knoepfe->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(laHinweis);
    layout->addLayout(raster);
    layout->addLayout(knoepfe);
    Verbinden(btnOK, &QPushButton::clicked, this, &TformFaelligkeitAufteilen::okKlick);
    Verbinden(btnEntfernen, &QPushButton::clicked, this, [this] {
        // Removal ends with the custom result Entfernt and an empty split, which lets the caller
        // tell removal apart from cancel; both leave exec non-Accepted.
        MaskeIstLeer = true;
        FaelligkeitsAufteilung.clear();
        done(Entfernt);
    });
}

bool TformFaelligkeitAufteilen::FaelligkeitenAufteilen(Betrag rechnungsbetrag,
                                                       const QDate& ersteFaelligkeit) {
    Rechnungsbetrag = rechnungsbetrag;
    ErsteFaelligkeit = ersteFaelligkeit;
    setWindowTitle(BetragText(rechnungsbetrag) + QStringLiteral(" - Fälligkeit aufteilen"));
    for (int i = 0; i < Zeilen; ++i) {
        edDatum[size_t(i)]->clear();
        edBetrag[size_t(i)]->clear();
    }
    edDatum[0]->setText(DatumText(ersteFaelligkeit));
    // With an invoice of 1000,00 €, row 0 shows the first due date and 1000,00 until the user
    // lowers the amount.
    edBetrag[0]->setText(BetragText(rechnungsbetrag));
    MaskeIstLeer = true;
    FaelligkeitsAufteilung.clear();
    return exec() == QDialog::Accepted;
}

std::unique_ptr<FaelligkeitsAbfrage::Anmeldung>
TformFaelligkeitAufteilen::Anmelden(QWidget* parent) {
    // The guarded pointer turns into nullptr if the window is destroyed while the registration
    // lives, so the dialog is then parentless instead of getting a dangling parent.
    QPointer<QWidget> fenster(parent);
    return std::make_unique<FaelligkeitsAbfrage::Anmeldung>(
        [fenster](Betrag betrag,
                  const QDate& erste) -> std::optional<std::vector<tFaelligkeitsteil>> {
            TformFaelligkeitAufteilen dialog(fenster);
            // After removal, FaelligkeitenAufteilen is false but result() is Entfernt. The empty
            // list is then returned, which differs from the nullopt returned on cancel.
            if (dialog.FaelligkeitenAufteilen(betrag, erste) || dialog.result() == Entfernt)
                return dialog.FaelligkeitsAufteilung;
            return std::nullopt;
        });
}

Betrag TformFaelligkeitAufteilen::zeilenBetrag(int zeile) const {
    // Empty or unparseable amount fields count as zero.
    return BetragAusText(edBetrag[size_t(zeile)]->text()).value_or(Betrag());
}

// Rechnungsbetrag minus all row amounts. For example, 1000,00 with rows of 600,00 and 300,00
// leaves 100,00.
Betrag TformFaelligkeitAufteilen::restbetrag() const {
    Betrag rest = Rechnungsbetrag;
    for (int i = 0; i < Zeilen; ++i)
        rest -= zeilenBetrag(i);
    return rest;
}

std::vector<tFaelligkeitsteil> TformFaelligkeitAufteilen::teile() const {
    std::vector<tFaelligkeitsteil> liste;
    // Later dates are parsed with the first due date's month and year passed to DatumAusText. An
    // unparseable date becomes an invalid QDate, which is left for the check in okKlick.
    for (int i = 0; i < Zeilen; ++i)
        liste.push_back({i == 0 ? ErsteFaelligkeit
                                : DatumAusText(edDatum[size_t(i)]->text(), ErsteFaelligkeit.month(),
                                               ErsteFaelligkeit.year())
                                      .value_or(QDate()),
                         zeilenBetrag(i)});
    // Only trailing rows without an amount are dropped; gaps stay. Amounts in rows 0 and 2 give
    // three entries with a zero entry in the middle.
    while (!liste.empty() && liste.back().Betrag.istNull())
        liste.pop_back();
    return liste;
}

void TformFaelligkeitAufteilen::betragVerlassen(int zeile) {
    // Checks only at the last filled row. While the next row already has an amount, the user is
    // still redistributing and no warning is shown.
    if (zeile + 1 < Zeilen && !zeilenBetrag(zeile + 1).istNull())
        return;
    if (restbetrag().cent() < 0) {
        Benutzer().fehler(QStringLiteral("Der Restbetrag darf nicht negativ sein!"));
        edBetrag[size_t(zeile)]->setFocus();
    }
}

void TformFaelligkeitAufteilen::datumVerlassen(int zeile) {
    // Fills only an empty or zero amount. If row 0 was lowered to 600,00 of 1000,00, leaving row
    // 1's date puts 400,00 into row 1.
    if (zeilenBetrag(zeile).istNull())
        edBetrag[size_t(zeile)]->setText(BetragText(restbetrag()));
}

void TformFaelligkeitAufteilen::okKlick() {
    const std::vector<tFaelligkeitsteil> liste = teile();
    // An empty error text means the split is valid.
    const QString fehler = FaelligkeitsAufteilungPruefen(Rechnungsbetrag, liste);
    if (!fehler.isEmpty()) {
        Benutzer().fehler(fehler);
        return;
    }
    FaelligkeitsAufteilung = liste;
    MaskeIstLeer = false;
    accept();
}

/*
 * Creates, edits or shows one open item for a customer or supplier account. Execute opens it for a
 * new item with the caller's defaults; OPBearbeiten loads an existing row via OPLaden and may lock
 * every field. Three day counters and three dates are kept in step: valuta is the voucher date
 * plus the valuta days, and the discount and due dates are valuta plus their days. Editing a date
 * writes its day count back. Discount rate and discount amount derive from each other, and the
 * payable amount is shown below them. anlegenKlick checks the input with OPEingabePruefen and
 * writes via OPAendern or OPManuellAnlegen.
 */
#include "TformOP.h"

#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Datumsfeld.h"
#include "Konten.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TformKontoauswahl.h"
#include "Uhr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox* tagefeld(QWidget* eltern) {
    auto* s = new QSpinBox(eltern);
    // Day counters accept 0 to 999; negative offsets are impossible.
    s->setRange(0, 999);
    return s;
}

QString SatzText(double satz) {
    // German locale, so a rate shows with a decimal comma, such as 2,5. SatzAusText reads the same
    // format and gives 0 for text it cannot parse.
    return QLocale(QLocale::German).toString(satz);
}

double SatzAusText(const QString& text) {
    return QLocale(QLocale::German).toDouble(text.trimmed());
}

} // namespace

TformOP::TformOP(TDataModule1& dm, QWidget* parent)
    : QDialog(parent), laKonto(new QLabel(this)), edKonto(new QLineEdit(this)),
      btnKontoauswahl(new QPushButton(this)), cbRechnungsart(new QComboBox(this)),
      edRechnungsnummer(new QLineEdit(this)),
      cbBankeinzug(new QCheckBox(QStringLiteral("Bankeinzug"), this)),
      deBelegdatum(Datumsfeld(this)), seValutatage(tagefeld(this)), deValutadatum(Datumsfeld(this)),
      seSkontotage(tagefeld(this)), deSkontodatum(Datumsfeld(this)), seNettotage(tagefeld(this)),
      deFaelligkeitsdatum(Datumsfeld(this)), edBetrag(new QLineEdit(this)),
      edSkontoSatz(new QLineEdit(this)), edSkonto(new QLineEdit(this)),
      laZahlbetrag(new QLabel(this)), btnAnlegen(new QPushButton(this)),
      btnAbbrechen(new QPushButton(QStringLiteral("Abbrechen"), this)), dm(dm) {
    // The combo index is stored as the item's Art, so these four entries must stay in this order.
    cbRechnungsart->addItems({QStringLiteral("Rechnung"), QStringLiteral("Gutschrift"),
                              QStringLiteral("Bezahlung"), QStringLiteral("gezahlte Gutschrift")});
    auto* konto = new QHBoxLayout;
    konto->addWidget(edKonto);
    konto->addWidget(btnKontoauswahl);
    auto zeile = [this](QSpinBox* tage, QDateEdit* datum) {
        auto* l = new QHBoxLayout;
        l->addWidget(tage);
        l->addWidget(new QLabel(QStringLiteral("Tage"), this));
        l->addWidget(datum);
        return l;
    };
    auto* form = new QFormLayout;
    form->addRow(laKonto, konto);
    form->addRow(QStringLiteral("Rechnungsart:"), cbRechnungsart);
    form->addRow(QStringLiteral("Rechnungsnummer:"), edRechnungsnummer);
    form->addRow(QString(), cbBankeinzug);
    form->addRow(QStringLiteral("Belegdatum:"), deBelegdatum);
    form->addRow(QStringLiteral("Valuta:"), zeile(seValutatage, deValutadatum));
    form->addRow(QStringLiteral("Skonto bis:"), zeile(seSkontotage, deSkontodatum));
    form->addRow(QStringLiteral("Fällig:"), zeile(seNettotage, deFaelligkeitsdatum));
    form->addRow(QStringLiteral("Betrag:"), edBetrag);
    form->addRow(QStringLiteral("Skontosatz:"), edSkontoSatz);
    form->addRow(QStringLiteral("Skonto:"), edSkonto);
    form->addRow(QString(), laZahlbetrag);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnAnlegen);
    knoepfe->addWidget(btnAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(knoepfe);
    for (QPushButton* k : {btnKontoauswahl, btnAnlegen, btnAbbrechen})
        k->setAutoDefault(false);

    for (QSpinBox* s : {seValutatage, seSkontotage, seNettotage})
        Verbinden(s, &QSpinBox::valueChanged, this, &TformOP::datenAbgleichen);
    Verbinden(deBelegdatum, &QDateEdit::dateChanged, this, &TformOP::datenAbgleichen);
    for (QDateEdit* d : {deValutadatum, deSkontodatum, deFaelligkeitsdatum})
        Verbinden(d, &QDateEdit::dateChanged, this, [this, d] { datumGeaendert(d); });
    Verbinden(edSkontoSatz, &QLineEdit::editingFinished, this, &TformOP::satzGeaendert);
    Verbinden(edSkonto, &QLineEdit::editingFinished, this, &TformOP::skontoGeaendert);
    // Editing the amount recomputes the discount amount from the rate; the rate itself stays
    // unchanged.
    Verbinden(edBetrag, &QLineEdit::editingFinished, this, &TformOP::satzGeaendert);
    Verbinden(btnKontoauswahl, &QPushButton::clicked, this, [this] {
        // Customer accounts get the customer tab. Any other kind gets the supplier and
        // supplier-cost tabs.
        const unsigned tabs = KontoArt == KontoArt::Kunde
                                  ? Kontoauswahl::Kunden
                                  : Kontoauswahl::Lieferanten | Kontoauswahl::LieferantenKosten;
        if (const auto konto = TformKontoauswahl::KontoWaehlen(this->dm, tabs, this))
            edKonto->setText(QString::number(*konto));
    });
    Verbinden(btnAnlegen, &QPushButton::clicked, this, &TformOP::anlegenKlick);
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

bool TformOP::Execute(int kontoArt, int art, double skontoSatz, bool bankeinzug, Betrag betrag,
                      const QString& rechnungsnummer, qint64 konto) {
    if (Sitzung().NurLesen) {
        Benutzer().fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    // A ZeilenID of -1 marks a new item, which makes anlegenKlick insert rather than update.
    ZeilenID = -1;
    NurLesen = false;
    setWindowTitle(QStringLiteral("Neuer offener Posten"));
    btnAnlegen->setText(QStringLiteral("Anlegen"));
    kontoartSetzen(kontoArt);
    tOPEingabe e;
    e.Konto = konto;
    e.Art = art;
    e.Rechnungsnummer = rechnungsnummer;
    e.Bankeinzug = bankeinzug;
    e.Belegdatum = Heute();
    e.SkontoSatz = skontoSatz;
    e.Betrag = betrag;
    // The rate is given in percent and Anteil receives a fraction: 2 becomes 0.02 of the amount.
    e.Skonto = Anteil(betrag, skontoSatz / 100);
    anzeigen(e);
    return exec() == QDialog::Accepted;
}

bool TformOP::OPBearbeiten(qint64 id, qint64 buchungsId, bool nurLesen) {
    const auto zeile = OPLaden(dm.ADOConnection_Daten, id, buchungsId);
    // If the row cannot be loaded, the dialog is not shown and the result is false.
    if (!zeile)
        return false;
    ZeilenID = zeile->first;
    setWindowTitle(nurLesen ? QStringLiteral("Offenen Posten anzeigen")
                            : QStringLiteral("Offenen Posten bearbeiten"));
    btnAnlegen->setText(nurLesen ? QStringLiteral("Schließen") : QStringLiteral("Ändern"));
    // In read mode only the one renamed button remains, and anlegenKlick turns it into a plain
    // close.
    btnAbbrechen->setVisible(!nurLesen);
    kontoartSetzen(KontoArtErmitteln(zeile->second.Konto));
    anzeigen(zeile->second);
    btnKontoauswahl->setEnabled(!nurLesen);
    for (QWidget* w : std::initializer_list<QWidget*>{
             edKonto, cbRechnungsart, edRechnungsnummer, cbBankeinzug, deBelegdatum, seValutatage,
             deValutadatum, seSkontotage, deSkontodatum, seNettotage, deFaelligkeitsdatum, edBetrag,
             edSkontoSatz, edSkonto})
        w->setEnabled(!nurLesen);
    // Set before exec, so anlegenKlick sees the mode of this call.
    NurLesen = nurLesen;
    return exec() == QDialog::Accepted;
}

void TformOP::kontoartSetzen(int kontoArt) {
    KontoArt = kontoArt;
    const bool kunde = kontoArt == KontoArt::Kunde;
    laKonto->setText(kunde ? QStringLiteral("Kunde:") : QStringLiteral("Lieferant:"));
    btnKontoauswahl->setText(kunde ? QStringLiteral("Kundenauswahl")
                                   : QStringLiteral("Lieferantenauswahl"));
}

void TformOP::anzeigen(const tOPEingabe& e) {
    edKonto->setText(e.Konto ? QString::number(e.Konto) : QString());
    cbRechnungsart->setCurrentIndex(e.Art);
    edRechnungsnummer->setText(e.Rechnungsnummer);
    cbBankeinzug->setChecked(e.Bankeinzug);
    {
        // Blocks signals while the voucher date and counters are set, so datenAbgleichen does not
        // run on half-set values. It runs once afterwards, and the dates are derived from the
        // counters rather than loaded.
        const QSignalBlocker a(deBelegdatum), b(seValutatage), c(seSkontotage), d(seNettotage);
        deBelegdatum->setDate(e.Belegdatum);
        seValutatage->setValue(e.Valutatage);
        seSkontotage->setValue(e.Skontotage);
        seNettotage->setValue(e.Nettotage);
    }
    datenAbgleichen();
    edBetrag->setText(BetragText(e.Betrag));
    edSkontoSatz->setText(SatzText(e.SkontoSatz));
    edSkonto->setText(BetragText(e.Skonto));
    zahlbetragZeigen();
}

tOPEingabe TformOP::eingabe() const {
    tOPEingabe e;
    // An empty or non-numeric account becomes 0, which is left for OPEingabePruefen to report.
    e.Konto = edKonto->text().trimmed().toLongLong();
    e.Art = cbRechnungsart->currentIndex();
    e.Rechnungsnummer = edRechnungsnummer->text().trimmed();
    e.Bankeinzug = cbBankeinzug->isChecked();
    e.Belegdatum = deBelegdatum->date();
    e.Valutatage = seValutatage->value();
    e.Skontotage = seSkontotage->value();
    e.Nettotage = seNettotage->value();
    e.SkontoSatz = SatzAusText(edSkontoSatz->text());
    e.Betrag = BetragAusText(edBetrag->text()).value_or(Betrag());
    e.Skonto = BetragAusText(edSkonto->text()).value_or(Betrag());
    return e;
}

void TformOP::datenAbgleichen() {
    // Blocking the date editors keeps their dateChanged from calling datumGeaendert, which would
    // write the counters back in a loop.
    const QSignalBlocker a(deValutadatum), b(deSkontodatum), c(deFaelligkeitsdatum);
    // With voucher date 1.3., 10 valuta days, 14 discount days and 30 net days, the dates become
    // valuta 11.3., discount 25.3. and due 10.4.
    const QDate valuta = deBelegdatum->date().addDays(seValutatage->value());
    deValutadatum->setDate(valuta);
    deSkontodatum->setDate(valuta.addDays(seSkontotage->value()));
    deFaelligkeitsdatum->setDate(valuta.addDays(seNettotage->value()));
}

void TformOP::datumGeaendert(QDateEdit* datum) {
    const bool valuta = datum == deValutadatum;
    // Valuta counts from the voucher date; the discount and due dates count from valuta. With
    // valuta 11.3., setting the due date to 10.4. gives 30 net days.
    const QDate basis = valuta ? deBelegdatum->date() : deValutadatum->date();
    QSpinBox* tage = valuta ? seValutatage : datum == deSkontodatum ? seSkontotage : seNettotage;
    const QSignalBlocker sperre(tage);
    // A date before its base gives 0 days, and datenAbgleichen then moves the date back onto the
    // base. The blocked counter does not fire, so the recompute happens once.
    tage->setValue(int(qMax<qint64>(0, basis.daysTo(datum->date()))));
    datenAbgleichen();
}

void TformOP::satzGeaendert() {
    const Betrag betrag = BetragAusText(edBetrag->text()).value_or(Betrag());
    edSkonto->setText(BetragText(Anteil(betrag, SatzAusText(edSkontoSatz->text()) / 100)));
    zahlbetragZeigen();
}

void TformOP::skontoGeaendert() {
    const Betrag betrag = BetragAusText(edBetrag->text()).value_or(Betrag());
    const Betrag skonto = BetragAusText(edSkonto->text()).value_or(Betrag());
    edSkontoSatz->setText(
        SatzText(betrag.istNull() ? 0 : double(skonto.cent()) * 100 / double(betrag.cent())));
    zahlbetragZeigen();
}

void TformOP::zahlbetragZeigen() {
    const Betrag betrag = BetragAusText(edBetrag->text()).value_or(Betrag());
    const Betrag skonto = BetragAusText(edSkonto->text()).value_or(Betrag());
    // The payable amount is the amount minus the discount, for example 1000,00 − 20,00 = 980,00.
    laZahlbetrag->setText(QStringLiteral("Zahlbetrag: ") + BetragText(betrag - skonto));
}

void TformOP::anlegenKlick() {
    if (NurLesen) {
        reject();
        return;
    }
    const tOPEingabe e = eingabe();
    const tOPPruefung p = OPEingabePruefen(e);
    if (p.Feld != OPFeld::Keins) {
        Benutzer().fehler(p.Text);
        // Moves focus to the field the check names. Any other field reported falls back to the
        // amount.
        QWidget* feld = edBetrag;
        if (p.Feld == OPFeld::Konto)
            feld = edKonto;
        else if (p.Feld == OPFeld::Art)
            feld = cbRechnungsart;
        else if (p.Feld == OPFeld::Rechnungsnummer)
            feld = edRechnungsnummer;
        feld->setFocus();
        return;
    }
    Datenbank& daten = dm.ADOConnection_Daten;
    // A failed write rejects the dialog, so the caller sees false just as after a cancel.
    if (ZeilenID >= 0) {
        if (OPAendern(daten, ZeilenID, e))
            accept();
        else
            reject();
        return;
    }
    if (OPManuellAnlegen(daten, e))
        accept();
    else
        reject();
}

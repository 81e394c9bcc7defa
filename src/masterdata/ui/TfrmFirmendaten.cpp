/*
 * Shows the company record held in the session as a form that stays read-only until Bearbeiten
 * switches it to edit mode, and writes it back with Speichern. FirmendatenEintragen copies the
 * session's tFirma into the widgets and always ends in read-only mode. EingabeErlauben switches
 * the mode and clears the edited flag. Speichern checks a copy of the record, stores it, updates
 * the session and refills the form. User edits set geaendert, which AenderungenKlaeren uses to
 * decide whether to ask before leaving, and an event filter on the town field fills the town from
 * the postal code.
 */
#include "TfrmFirmendaten.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Feldlaengen.h"
#include "Firmendaten.h"
#include "Firmendatenbericht.h"
#include "Hauptfensterdaten.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TformBerichtsvorschau.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmFirmendaten::TfrmFirmendaten(TDataModule1& dm, QWidget* parent) : QWidget(parent), dm(dm) {
    auto* form = new QFormLayout;
    // Creates a line edit whose maximum length is the column length in the Firmendaten table of
    // "daten" when that length is positive. It also registers the edit for read-only switching and
    // adds a form row.
    const auto feld = [&](const char* spalte, const char* beschriftung) {
        auto* e = new QLineEdit(this);
        if (const int n = Feldlaenge(QStringLiteral("daten"), QStringLiteral("Firmendaten"),
                                     QString::fromLatin1(spalte));
            n > 0)
            e->setMaxLength(n);
        // textEdited fires only on user input, not on setText, so filling the form does not count
        // as a change.
        Verbinden(e, &QLineEdit::textEdited, this, [this] { geaendert = true; });
        textfelder.push_back(e);
        form->addRow(QString::fromUtf8(beschriftung), e);
        return e;
    };
    laMNr = new QLabel(this);
    form->addRow(QStringLiteral("Mandantennummer:"), laMNr);
    edFirmenname = feld("Firmenname", "Firmenname:");
    edInhaber = feld("Inhaber", "Inhaber:");
    edStrasse = feld("Strasse", "Straße:");
    edPLZ = feld("PLZ", "PLZ:");
    edOrt = feld("Ort", "Ort:");
    edTelefonnummer = feld("Telefonnummer", "Telefon:");
    edFaxnummer = feld("Faxnummer", "Fax:");
    edEMail = feld("eMail", "E-Mail:");
    edEMailASPZV = feld("eMailASPZV", "E-Mail Zahlungsverkehr:");
    edInternetAdresse = feld("InternetAdresse", "Internet:");
    edAmtsgericht = feld("Amtsgericht", "Amtsgericht:");
    edHRNummer = feld("HRNummer", "HR-Nummer:");
    edSteuerNummer = feld("SteuerNummer", "Steuernummer:");
    edUmsatzIDNummer = feld("UmsatzIDNummer", "USt-IdNr.:");
    edGlaeubigerID = feld("GlaeubigerID", "Gläubiger-ID:");
    cbErfassungsMonat = new QComboBox(this);
    // Combo index i stands for month i+1.
    cbErfassungsMonat->addItems(Monatsnamen());
    edErfassungsJahr = new QLineEdit(this);
    // Accepts an empty text or up to four digits. Whether the year is valid is decided by
    // ErfassungsBeginnPruefen on save.
    edErfassungsJahr->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,4}")), edErfassungsJahr));
    Verbinden(edErfassungsJahr, &QLineEdit::textEdited, this, [this] { geaendert = true; });
    auto* beginn = new QHBoxLayout;
    beginn->addWidget(cbErfassungsMonat);
    beginn->addWidget(edErfassungsJahr);
    form->addRow(QStringLiteral("Erfassungsbeginn:"), beginn);
    cbWirtschaftsBeginn = new QComboBox(this);
    cbWirtschaftsBeginn->addItems(Monatsnamen());
    form->addRow(QStringLiteral("Beginn Wirtschaftsjahr:"), cbWirtschaftsBeginn);
    // activated fires only when the user picks an entry, so setting the month from code does not
    // flag a change.
    for (QComboBox* c : {cbErfassungsMonat, cbWirtschaftsBeginn})
        Verbinden(c, &QComboBox::activated, this, [this] { geaendert = true; });
    laKontenplan = new QLabel(this);
    form->addRow(QStringLiteral("Kontenplan:"), laKontenplan);
    // Focus-in on the town field drives the postal-code lookup in eventFilter.
    edOrt->installEventFilter(this);

    btnBearbeiten = new QPushButton(QStringLiteral("Bearbeiten"), this);
    btnSpeichern = new QPushButton(QStringLiteral("Speichern"), this);
    btnDruckansicht = new QPushButton(QStringLiteral("Druckansicht"), this);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnBearbeiten);
    knoepfe->addWidget(btnSpeichern);
    knoepfe->addWidget(btnDruckansicht);
    knoepfe->addStretch();
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(knoepfe);
    haupt->addLayout(form);
    haupt->addStretch();

    Verbinden(btnBearbeiten, &QPushButton::clicked, this, [this] {
        // Edit mode starts only if AenderungErlaubt agrees.
        if (AenderungErlaubt())
            EingabeErlauben(true);
    });
    Verbinden(btnSpeichern, &QPushButton::clicked, this, [this] { Speichern(); });
    Verbinden(btnDruckansicht, &QPushButton::clicked, this,
              [this] { TformBerichtsvorschau(FirmendatenDrucken(Sitzung().Firma), this).exec(); });
    FirmendatenEintragen();
}

void TfrmFirmendaten::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The form is refreshed from the session each time it appears, except while editing, so
    // unsaved input survives leaving the page and coming back.
    if (!eingabeModus)
        Benutzeraktion([this] { FirmendatenEintragen(); });
}

// Entering the town with a postal code and no town yet fills it from the directory.
bool TfrmFirmendaten::eventFilter(QObject* o, QEvent* e) {
    // Runs only in edit mode with PLZ filled and Ort empty, so a town the user typed is never
    // overwritten.
    if (o == edOrt && e->type() == QEvent::FocusIn && eingabeModus &&
        !edPLZ->text().trimmed().isEmpty() && edOrt->text().trimmed().isEmpty()) {
        Benutzeraktion([this] {
            const QString ort = OrtZurPLZ(dm.ADOConnection_Stamm, edPLZ->text().trimmed());
            // An empty lookup result leaves the field and the edited flag untouched.
            if (!ort.isEmpty()) {
                edOrt->setText(ort);
                edOrt->selectAll();
                geaendert = true;
            }
        });
    }
    // The event is passed on, so the field still receives focus.
    return QWidget::eventFilter(o, e);
}

void TfrmFirmendaten::FirmendatenEintragen() {
    const tFirma& f = Sitzung().Firma;
    laMNr->setText(f.MNr);
    laKontenplan->setText(QString::number(f.Kontenplan));
    edFirmenname->setText(f.Firmenname);
    edInhaber->setText(f.Inhaber);
    edStrasse->setText(f.Strasse);
    edPLZ->setText(f.PLZ);
    edOrt->setText(f.Ort);
    edTelefonnummer->setText(f.Telefonnummer);
    edFaxnummer->setText(f.Faxnummer);
    edEMail->setText(f.eMail);
    edEMailASPZV->setText(f.eMailASPZV);
    edInternetAdresse->setText(f.InternetAdresse);
    edAmtsgericht->setText(f.Amtsgericht);
    edHRNummer->setText(f.HRNummer);
    edSteuerNummer->setText(f.SteuerNummer);
    edUmsatzIDNummer->setText(f.UmsatzIDNummer);
    edGlaeubigerID->setText(f.GlaeubigerID);
    // For example, March gives index 2. An invalid date gives -1, which leaves no month chosen.
    cbErfassungsMonat->setCurrentIndex(f.ErfassungsBeginn.isValid() ? f.ErfassungsBeginn.month() - 1
                                                                    : -1);
    edErfassungsJahr->setText(
        f.ErfassungsBeginn.isValid() ? QString::number(f.ErfassungsBeginn.year()) : QString());
    // The value is clamped to 1..12 before becoming an index, so 0 shows January and 14 shows
    // December.
    cbWirtschaftsBeginn->setCurrentIndex(qBound(1, f.WirtschaftsBeginn, 12) - 1);
    // Ends in read-only mode, which also clears geaendert.
    EingabeErlauben(false);
}

void TfrmFirmendaten::EingabeErlauben(bool erlauben) {
    eingabeModus = erlauben;
    // Every mode switch starts with no pending changes.
    geaendert = false;
    for (QLineEdit* e : textfelder)
        e->setReadOnly(!erlauben);
    // The entry start and the fiscal-year start become editable only if the database allows it.
    // This is checked again each time editing starts.
    const bool beginn = erlauben && ErfassungsBeginnAenderbar(dm.ADOConnection_Daten);
    cbErfassungsMonat->setEnabled(beginn);
    edErfassungsJahr->setEnabled(beginn);
    cbWirtschaftsBeginn->setEnabled(erlauben && WirtschaftsBeginnAenderbar(dm.ADOConnection_Daten));
    btnBearbeiten->setEnabled(!erlauben);
    btnSpeichern->setEnabled(erlauben);
}

bool TfrmFirmendaten::Speichern() {
    if (!eingabeModus || !AenderungErlaubt())
        return false;
    // Whether the entry start is saved follows from whether EingabeErlauben enabled the year
    // field.
    const bool mitBeginn = edErfassungsJahr->isEnabled();
    // Works on a copy, so the session keeps its values if a check fails.
    tFirma f = Sitzung().Firma;
    if (mitBeginn) {
        QDate beginn;
        // The month is passed as index + 1, so index 2 goes in as 3. A month or year error focuses
        // that widget and aborts; Keines takes over the date that was filled in.
        switch (ErfassungsBeginnPruefen(dm.ADOConnection_Daten,
                                        cbErfassungsMonat->currentIndex() + 1,
                                        edErfassungsJahr->text(), beginn)) {
        case Firmenfeld::Monat:
            cbErfassungsMonat->setFocus();
            return false;
        case Firmenfeld::Jahr:
            edErfassungsJahr->setFocus();
            return false;
        case Firmenfeld::Keines:
            f.ErfassungsBeginn = beginn;
            break;
        case Firmenfeld::Firmenname:
            break;
        }
    }
    f.Firmenname = edFirmenname->text();
    f.Inhaber = edInhaber->text();
    f.Strasse = edStrasse->text();
    f.PLZ = edPLZ->text();
    f.Ort = edOrt->text();
    f.Telefonnummer = edTelefonnummer->text();
    f.Faxnummer = edFaxnummer->text();
    f.eMail = edEMail->text();
    f.eMailASPZV = edEMailASPZV->text();
    f.InternetAdresse = edInternetAdresse->text();
    f.Amtsgericht = edAmtsgericht->text();
    f.HRNummer = edHRNummer->text();
    f.SteuerNummer = edSteuerNummer->text();
    f.UmsatzIDNummer = edUmsatzIDNummer->text();
    f.GlaeubigerID = edGlaeubigerID->text();
    f.WirtschaftsBeginn = cbWirtschaftsBeginn->currentIndex() + 1;
    // Checks the whole record. On any failure the message is shown and the company name gets
    // focus, whichever field was reported.
    if (const auto [feld, meldung] = FirmendatenPruefen(f); feld != Firmenfeld::Keines) {
        Benutzer().fehler(meldung);
        edFirmenname->setFocus();
        return false;
    }
    // The database is written before the session is updated. The refill then returns the form to
    // read-only mode.
    FirmendatenSpeichern(dm.ADOConnection_Daten, f, mitBeginn);
    Sitzung().Firma = f;
    FirmendatenEintragen();
    return true;
}

bool TfrmFirmendaten::AenderungenKlaeren() {
    // Outside edit mode, or without user edits, there is nothing to ask, so closing may go on.
    if (!eingabeModus || !geaendert)
        return true;
    // Passes a save action and a discard action. Discarding reloads the session data, which also
    // leaves edit mode.
    return ::AenderungenKlaeren(
        QStringLiteral("Möchten Sie die Änderungen an den Firmendaten speichern?"),
        [this] { return Speichern(); }, [this] { FirmendatenEintragen(); });
}

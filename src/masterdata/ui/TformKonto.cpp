/*
 * Edits a customer or supplier account in a modal dialog, covering address, person or company
 * name, payment terms, SEPA mandate, bank connections and text keys. `NeuesKonto` and
 * `KontoBearbeiten` set `daten` first, call `MaskeLeeren` to reset and reload the widgets, fill
 * them, and run `zeigen`. Bank edits change `daten.Bankverbindungen` and `standardBank` in memory.
 * Text-key commands write to the database immediately. `btnOKClick` composes a copy of `daten`
 * from the widgets and passes it to `KontoPruefen`, which returns field errors that `feldWidget`
 * maps to widgets to be marked red. Only a clean result is saved. The red mark is the stylesheet
 * string `rot`, and it is found again by exact comparison.
 */
#include "TformKonto.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Feldlaengen.h"
#include "Firmendaten.h"
#include "Hilfe.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Stammdatenlisten.h"
#include "Text.h"
#include "Textschluessel.h"
#include "TformBankverbindung.h"
#include "TformTextschluessel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Marked widgets are recognised by comparing their stylesheet to this exact string. `markieren`
// must therefore set precisely this value.
const QString rot = QStringLiteral("background-color: #ffb0b0;");

// Accepts 0 to n digits. For example, n = 3 builds "[0-9]{0,3}", so the field takes "" through
// "999".
QRegularExpressionValidator* ziffern(int n, QObject* eltern) {
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(n)),
                                           eltern);
}

} // namespace

// Maps a field named in a check result to the widget that is marked red. The name maps to
// `edNachname` for persons because `edBezeichnung` is hidden then. Returns nullptr for any value
// not listed in the switch.
QWidget* TformKonto::feldWidget(Kontofeld feld, bool person) const {
    switch (feld) {
    case Kontofeld::Filialuebergreifend:
        return cbFilialuebergreifend;
    case Kontofeld::Bankverbindungen:
        return gbBank;
    case Kontofeld::Mandatsreferenz:
        return edMandatsreferenz;
    case Kontofeld::Mandatsdatum:
        return edMandatsdatum;
    case Kontofeld::PLZ:
        return edPLZ;
    case Kontofeld::Kundennummer:
        return edKundennummer;
    case Kontofeld::Textschluessel:
        return edTextschluessel;
    case Kontofeld::TextschluesselListe:
        return gbTextschluessel;
    case Kontofeld::SkontoSatz:
        return edSkontoSatz;
    case Kontofeld::Bezeichnung:
        return person ? edNachname : edBezeichnung;
    case Kontofeld::EMail:
        return edEMail;
    }
    return nullptr;
}

// Widgets must exist before layout and wiring. The wiring in `namenVerbinden` also collects every
// existing line edit through `findChildren`.
TformKonto::TformKonto(TDataModule1& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    HilfekapitelSetzen(this, QStringLiteral("konto"));
    felderAnlegen();
    layoutAufbauen();
    namenVerbinden();
    bankenVerbinden();
    textschluesselVerbinden();
    Verbinden(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

void TformKonto::felderAnlegen() {
    // Lengths come from the "archiv" schema. A non-positive length leaves Qt's default.
    const auto feld = [this](const char* tabelle, const char* spalte) {
        auto* e = new QLineEdit(this);
        if (const int n = Feldlaenge(QStringLiteral("archiv"), QString::fromLatin1(tabelle),
                                     QString::fromLatin1(spalte));
            n > 0)
            e->setMaxLength(n);
        return e;
    };
    laNummer = new QLabel(this);
    cbPersonentyp = new QComboBox(this);
    cbPersonentyp->addItems({QStringLiteral("Firma"), QStringLiteral("Person")});
    edBezeichnung = feld("Lieferanten", "Bezeichnung");
    btnAehnlich = new QToolButton(this);
    btnAehnlich->setToolTip(QStringLiteral("Ähnliche Konten"));
    btnBezeichnungUebernehmen = new QPushButton(QStringLiteral("Bezeichnung übernehmen"), this);
    btnBezeichnungUebernehmen->setCheckable(true);
    btnBezeichnungAendern = new QPushButton(QStringLiteral("Bezeichnung ändern"), this);
    edTitel = feld("Lieferanten", "Titel");
    edNachname = feld("Lieferanten", "Nachname");
    edVorname = feld("Lieferanten", "Vorname");
    edBezeichnung2 = feld("Lieferanten", "Bezeichnung2");
    edBezeichnung3 = feld("Lieferanten", "Bezeichnung3");
    edStrasse = feld("Lieferanten", "Strasse");
    edPLZ = new QLineEdit(this);
    // Postcode and mandate fields use fixed limits instead of schema lengths. The date limit of 10
    // matches the "TT.MM.JJJJ" pattern.
    edPLZ->setMaxLength(5);
    edOrt = feld("Lieferanten", "Ort");
    edPostfach = feld("Lieferanten", "Postfach");
    edTelefonnummer = feld("Lieferanten", "Telefonnummer");
    edFaxnummer = feld("Lieferanten", "Faxnummer");
    edEMail = feld("Lieferanten", "eMailAdresse");
    cbZusatztextPopup = new QCheckBox(QStringLiteral("Zusatztext beim Erfassen anzeigen"), this);
    edZusatztext = new QPlainTextEdit(this);
    edZusatztext->setMaximumHeight(60);
    cbFilialuebergreifend = new QCheckBox(QStringLiteral("filialübergreifend"), this);
    edKundennummer = feld("KontoZVDaten", "Kundennummer");
    edSkontoSatz = new QLineEdit(this);
    edSkontoTage = new QLineEdit(this);
    edSkontoTage->setValidator(ziffern(3, edSkontoTage));
    edNettoTage = new QLineEdit(this);
    edNettoTage->setValidator(ziffern(3, edNettoTage));
    cbNettoMonatsende = new QCheckBox(QStringLiteral("Nettofälligkeit am Monatsende"), this);
    cbBankeinzug = new QCheckBox(QStringLiteral("Bankeinzug"), this);
    cbZVBank = new QComboBox(this);
    cbOPOS = new QCheckBox(QStringLiteral("Anlage offener Posten"), this);
    laMandatsreferenz = new QLabel(QStringLiteral("Mandatsreferenz:"), this);
    edMandatsreferenz = new QLineEdit(this);
    edMandatsreferenz->setMaxLength(35);
    laMandatsdatum = new QLabel(QStringLiteral("Mandatsunterschrift:"), this);
    edMandatsdatum = new QLineEdit(this);
    edMandatsdatum->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    edMandatsdatum->setMaxLength(10);
    gbBank = new QGroupBox(QStringLiteral("Bankverbindungen"), this);
    // The seven columns match the order of the values written by `bankenZeigen`. Cells are
    // read-only, so rows change only through the bank dialog.
    tvBankverbindungen = new QTableWidget(0, 7, gbBank);
    tvBankverbindungen->setHorizontalHeaderLabels(
        {QStringLiteral("Standard"), QStringLiteral("geprüft"), QStringLiteral("IBAN"),
         QStringLiteral("BIC"), QStringLiteral("Kontonummer"), QStringLiteral("Bankleitzahl"),
         QStringLiteral("abw. Kontoninhaber")});
    tvBankverbindungen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvBankverbindungen->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvBankverbindungen->setSelectionMode(QAbstractItemView::SingleSelection);
    tvBankverbindungen->verticalHeader()->hide();
    btnBankHinzufuegen = new QPushButton(QStringLiteral("Bankverb. hinzufügen"), gbBank);
    btnBankBearbeiten = new QPushButton(QStringLiteral("Bankverb. bearbeiten"), gbBank);
    btnBankLoeschen = new QPushButton(QStringLiteral("Bankverb. löschen"), gbBank);
    btnBankStandard = new QPushButton(QStringLiteral("als Standard definieren"), gbBank);
    btnBankGeprueft = new QPushButton(QStringLiteral("Bankverb. SEPA geprüft"), gbBank);
    laTextschluessel = new QLabel(QStringLiteral("Textschlüssel:"), this);
    edTextschluessel = feld("Textschluessel", "TSName");
    gbTextschluessel = new QGroupBox(QStringLiteral("Textschlüssel"), this);
    tvTextschluessel = new QTableWidget(0, 2, gbTextschluessel);
    tvTextschluessel->setHorizontalHeaderLabels(
        {QStringLiteral("Textschlüssel"), QStringLiteral("Erfassungstext")});
    tvTextschluessel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvTextschluessel->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvTextschluessel->setSelectionMode(QAbstractItemView::SingleSelection);
    tvTextschluessel->horizontalHeader()->setStretchLastSection(true);
    tvTextschluessel->verticalHeader()->hide();
    btnTSHinzufuegen =
        new QPushButton(QStringLiteral("Textschlüssel hinzufügen"), gbTextschluessel);
    btnTSBearbeiten = new QPushButton(QStringLiteral("Textschlüssel bearbeiten"), gbTextschluessel);
    btnTSLoeschen = new QPushButton(QStringLiteral("Textschlüssel löschen"), gbTextschluessel);
    laFehler = new QLabel(QStringLiteral("rot = benötigte oder fehlerhafte Einträge"), this);
    laFehler->setStyleSheet(QStringLiteral("color: red"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
}

// The left column holds name and address, the right column holds payment data, and the bank and
// text-key groups span the full width below.
void TformKonto::layoutAufbauen() {
    auto* form = new QFormLayout;
    form->addRow(QString(), laNummer);
    form->addRow(QStringLiteral("Typ:"), cbPersonentyp);
    auto* name = new QHBoxLayout;
    name->addWidget(edBezeichnung, 1);
    name->addWidget(btnAehnlich);
    name->addWidget(btnBezeichnungUebernehmen);
    name->addWidget(btnBezeichnungAendern);
    form->addRow(QStringLiteral("Bezeichnung:"), name);
    form->addRow(QStringLiteral("Titel:"), edTitel);
    form->addRow(QStringLiteral("Nachname:"), edNachname);
    form->addRow(QStringLiteral("Vorname:"), edVorname);
    form->addRow(QStringLiteral("Bezeichnung 2:"), edBezeichnung2);
    form->addRow(QStringLiteral("Bezeichnung 3:"), edBezeichnung3);
    form->addRow(QStringLiteral("Straße:"), edStrasse);
    auto* ort = new QHBoxLayout;
    ort->addWidget(edPLZ);
    ort->addWidget(edOrt, 1);
    form->addRow(QStringLiteral("PLZ / Ort:"), ort);
    form->addRow(QStringLiteral("Postfach:"), edPostfach);
    form->addRow(QStringLiteral("Telefon:"), edTelefonnummer);
    form->addRow(QStringLiteral("Fax:"), edFaxnummer);
    form->addRow(QStringLiteral("E-Mail:"), edEMail);
    form->addRow(QString(), cbZusatztextPopup);
    form->addRow(QStringLiteral("Zusatztext:"), edZusatztext);
    form->addRow(QString(), cbFilialuebergreifend);
    auto* zv = new QFormLayout;
    zv->addRow(QStringLiteral("Kundennummer:"), edKundennummer);
    zv->addRow(QStringLiteral("Skontosatz (%):"), edSkontoSatz);
    zv->addRow(QStringLiteral("Skontotage:"), edSkontoTage);
    zv->addRow(QStringLiteral("Nettotage:"), edNettoTage);
    zv->addRow(QString(), cbNettoMonatsende);
    zv->addRow(QString(), cbBankeinzug);
    zv->addRow(QStringLiteral("ZV-Bank:"), cbZVBank);
    zv->addRow(QString(), cbOPOS);
    zv->addRow(laMandatsreferenz, edMandatsreferenz);
    zv->addRow(laMandatsdatum, edMandatsdatum);
    zv->addRow(laTextschluessel, edTextschluessel);
    auto* bank = new QVBoxLayout(gbBank);
    bank->addWidget(tvBankverbindungen);
    auto* bankKnoepfe = new QHBoxLayout;
    for (QPushButton* k :
         {btnBankHinzufuegen, btnBankBearbeiten, btnBankLoeschen, btnBankStandard, btnBankGeprueft})
        bankKnoepfe->addWidget(k);
    bank->addLayout(bankKnoepfe);
    auto* tsLayout = new QVBoxLayout(gbTextschluessel);
    tsLayout->addWidget(tvTextschluessel);
    auto* tsKnoepfe = new QHBoxLayout;
    for (QPushButton* k : {btnTSHinzufuegen, btnTSBearbeiten, btnTSLoeschen})
        tsKnoepfe->addWidget(k);
    tsKnoepfe->addStretch();
    tsLayout->addLayout(tsKnoepfe);
    auto* spalten = new QHBoxLayout;
    spalten->addLayout(form, 1);
    spalten->addLayout(zv, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(laFehler);
    knoepfe->addStretch();
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(btnAbbrechen);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(spalten);
    haupt->addWidget(gbBank);
    haupt->addWidget(gbTextschluessel);
    haupt->addLayout(knoepfe);
}

// Name, person type, payment terms and the place from the postcode.
void TformKonto::namenVerbinden() {
    Verbinden(cbPersonentyp, &QComboBox::activated, this, [this] {
        // When switching to a person with no surname yet, the current company name becomes the
        // surname so it is not lost. `personentypGeaendert` then rebuilds the name from surname
        // and first name.
        if (cbPersonentyp->currentIndex() == 1 && edNachname->text().isEmpty())
            edNachname->setText(edBezeichnung->text());
        personentypGeaendert();
    });
    // `textEdited` fires only on user typing. Programmatic `setText` during filling therefore does
    // not rebuild the name.
    for (QLineEdit* e : {edNachname, edVorname})
        Verbinden(e, &QLineEdit::textEdited, this, [this] { nameAusPerson(); });
    // `textChanged` also fires on programmatic changes, including `nameAusPerson`. The similarity
    // check therefore runs on every change of the name field.
    Verbinden(edBezeichnung, &QLineEdit::textChanged, this, [this] { BezeichnungsPruefung(); });
    for (QLineEdit* e : {edBezeichnung, edNachname})
        Verbinden(e, &QLineEdit::editingFinished, this, [this] { mandatsreferenzVorschlagen(); });
    Verbinden(btnAehnlich, &QToolButton::clicked, this, [this] {
        if (!aehnlichHinweis.isEmpty())
            Benutzer().information(aehnlichHinweis);
    });
    // Once the name is confirmed, the button disables itself so the confirmation cannot be
    // withdrawn. `MaskeLeeren` enables it again.
    Verbinden(btnBezeichnungUebernehmen, &QPushButton::toggled, this,
              [this](bool gedrueckt) { btnBezeichnungUebernehmen->setEnabled(!gedrueckt); });
    // Changing the name also counts as confirmation, and it unlocks the type and name fields that
    // `NeuesKonto` or `KontoBearbeiten` made read-only.
    Verbinden(btnBezeichnungAendern, &QPushButton::clicked, this, [this] {
        btnBezeichnungUebernehmen->setChecked(true);
        cbPersonentyp->setEnabled(true);
        for (QLineEdit* e : {edBezeichnung, edTitel, edNachname, edVorname})
            e->setReadOnly(false);
    });
    Verbinden(cbBankeinzug, &QCheckBox::toggled, this, [this] { bankeinzugGeaendert(); });
    // Net days are meaningless when payment is due at month end, so that field is disabled while
    // the box is checked.
    Verbinden(cbNettoMonatsende, &QCheckBox::toggled, edNettoTage,
              [this](bool an) { edNettoTage->setEnabled(!an); });
    // Uses `clicked` rather than `toggled`, so the warning appears only on user clicks and not
    // when the dialog sets the box itself.
    Verbinden(cbOPOS, &QCheckBox::clicked, this, [](bool an) {
        if (!an)
            Benutzer().warnung(
                QStringLiteral("Wenn Sie die Anlage der offenen Posten für dieses Konto "
                               "entfernen,\rist kein OPOS-Ausgleich und Zahlungsverkehr mehr "
                               "möglich!"));
    });
    Verbinden(edSkontoSatz, &QLineEdit::editingFinished, this, [this] { skontoSatzVerlassen(); });
    // Warns when another account of the same kind already uses the customer number. The current
    // account number is passed along, and the entry is not blocked.
    Verbinden(edKundennummer, &QLineEdit::editingFinished, this, [this] {
        const QString nummer = edKundennummer->text().trimmed();
        if (nummer.isEmpty())
            return;
        const QString anderes = KundennummerVergebenAn(dm.ADOConnection_Archiv, Sitzung().MNr,
                                                       daten.KontoArt, nummer, daten.Konto);
        if (!anderes.isEmpty())
            Benutzer().information(QStringLiteral("Folgendes Konto ist mit der Kundennummer "
                                                  "\"%1\" bereits angelegt:\r\r\"%2\"")
                                       .arg(nummer, anderes));
    });
    // Lets `eventFilter` see focus events on the place field so the place can be filled from the
    // postcode.
    edOrt->installEventFilter(this);
    // A marked field is fixed by typing into it: its marker goes at once, not at the next OK.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        Verbinden(e, &QLineEdit::textEdited, this, [this, e] { markieren(e, false); });
}

// Bank rows are addressed by the current table row. Every change ends with `bankenZeigen`, which
// keeps table rows and vector indices aligned.
void TformKonto::bankenVerbinden() {
    Verbinden(btnBankHinzufuegen, &QPushButton::clicked, this, [this] { bankBearbeiten(true); });
    Verbinden(btnBankBearbeiten, &QPushButton::clicked, this, [this] { bankBearbeiten(false); });
    Verbinden(tvBankverbindungen, &QTableWidget::cellDoubleClicked, this,
              [this] { bankBearbeiten(false); });
    Verbinden(btnBankLoeschen, &QPushButton::clicked, this, [this] {
        const int z = tvBankverbindungen->currentRow();
        if (z < 0 ||
            Benutzer().frage(Meldungsart::Warnung,
                             QStringLiteral("Wollen Sie die ausgewählte Bankverbindung wirklich "
                                            "entfernen?"),
                             Knoepfe::JaNein) != Antwort::Ja)
            return;
        daten.Bankverbindungen.erase(daten.Bankverbindungen.begin() + z);
        // Keeps the standard pointing at the same connection. Deleting the standard clears it to
        // -1. For example, with the standard at 2, deleting row 0 moves it to 1, and deleting row
        // 3 leaves it at 2.
        standardBank = standardBank == z ? -1 : standardBank > z ? standardBank - 1 : standardBank;
        bankenZeigen();
    });
    Verbinden(btnBankStandard, &QPushButton::clicked, this, [this] {
        if (tvBankverbindungen->currentRow() >= 0) {
            // Any selected row can become the standard, which replaces the previous one.
            standardBank = tvBankverbindungen->currentRow();
            bankenZeigen();
        }
    });
    Verbinden(btnBankGeprueft, &QPushButton::clicked, this, [this] {
        const int z = tvBankverbindungen->currentRow();
        if (z < 0)
            return;
        // A row without an IBAN cannot be marked as checked, and the flag stays unchanged.
        if (daten.Bankverbindungen[z].IBAN.trimmed().isEmpty()) {
            Benutzer().information(QStringLiteral(
                "Nur Bankverbindung mit einer IBAN können auf geprüft gesetzt werden!"));
            return;
        }
        daten.Bankverbindungen[z].Geprueft = true;
        bankenZeigen();
    });
}

void TformKonto::textschluesselVerbinden() {
    // The text-key commands write at once, independent of OK.
    Verbinden(btnTSHinzufuegen, &QPushButton::clicked, this, [this] {
        TformTextschluessel dialog(dm, this);
        // The new key is seeded from the stored name and number in `daten`, not from the possibly
        // edited name field.
        if (!dialog.NeuerTexschluessel(QString(), daten.Bezeichnung, daten.Konto))
            return;
        // Something has already been written, so "Abbrechen" no longer undoes everything and is
        // renamed. `zeigen` restores the label for the next run.
        btnAbbrechen->setText(QStringLiteral("Schließen"));
        textschluesselZeigen();
    });
    // One handler serves both the button and a double-click. It does nothing without a selected
    // key, and it refreshes the list only after a successful edit.
    const auto tsBearbeiten = [this] {
        const QString name = gewaehlterTextschluessel();
        TformTextschluessel dialog(dm, this);
        if (!name.isEmpty() && dialog.TexschluesselBearbeiten(name, false))
            textschluesselZeigen();
    };
    Verbinden(btnTSBearbeiten, &QPushButton::clicked, this, tsBearbeiten);
    Verbinden(tvTextschluessel, &QTableWidget::cellDoubleClicked, this, tsBearbeiten);
    Verbinden(btnTSLoeschen, &QPushButton::clicked, this, [this] {
        const QString name = gewaehlterTextschluessel();
        // Deleting a key needs a selected row and permission to change data, and the list is
        // refreshed only when the deletion succeeds.
        if (name.isEmpty() || !AenderungErlaubt())
            return;
        if (TextschluesselLoeschen(dm.ADOConnection_Archiv, name))
            textschluesselZeigen();
    });
}

// A positive `konto` means the number and name are given. The name is then locked, and the user
// must confirm it through "Bezeichnung übernehmen" or "Bezeichnung ändern" before OK passes.
bool TformKonto::NeuesKonto(qint64 konto, int kontoArt, const QString& name) {
    if (!AenderungErlaubt())
        return false;
    daten = tKontoDaten();
    daten.KontoArt = kontoArt;
    daten.Konto = konto;
    // `daten` must hold the account kind and number before this call, because `MaskeLeeren` uses
    // them for the branch flag, the direct-debit default and the mandate field visibility.
    MaskeLeeren();
    setWindowTitle((kontoArt == KontoArt::Kunde ? QStringLiteral("Neuer Kunde")
                    : kontoArt == KontoArt::Lieferant
                        ? QStringLiteral("Neuer Lieferant")
                        : QStringLiteral("Neuer Lieferant (Kosten)")) +
                   (konto > 0 ? QStringLiteral(" (%1)").arg(konto) : QString()));
    laNummer->setVisible(konto > 0);
    laNummer->setText(QStringLiteral("FIBU- / Datev Konto: %1").arg(konto));
    btnBezeichnungUebernehmen->setVisible(konto > 0);
    btnBezeichnungAendern->setVisible(konto > 0);
    edBezeichnung->setText(name);
    const bool gesperrt = konto > 0;
    cbPersonentyp->setEnabled(!gesperrt);
    edBezeichnung->setReadOnly(gesperrt);
    // A new account has no stored keys yet, so one key is typed into a single field instead of the
    // list.
    laTextschluessel->show();
    edTextschluessel->show();
    gbTextschluessel->hide();
    cbOPOS->setChecked(true);
    btnOK->setText(QStringLiteral("Hinzufügen"));
    edKundennummer->setFocus();
    // Called explicitly because `setText` emits nothing when the name is empty and the field is
    // already cleared.
    BezeichnungsPruefung();
    return zeigen();
}

// A missing account is reported and returns false without showing the dialog.
bool TformKonto::KontoBearbeiten(int kontoArt, qint64 konto) {
    if (!AenderungErlaubt())
        return false;
    const std::optional<tKontoDaten> k =
        KontoDatenLaden(dm.ADOConnection_Archiv, Sitzung().MNr, kontoArt, konto);
    if (!k) {
        Benutzer().fehler(QStringLiteral("Das Konto konnte nicht gefunden werden!"));
        return false;
    }
    daten = *k;
    MaskeLeeren();
    setWindowTitle(kontoArt == KontoArt::Kunde ? QStringLiteral("Kunde bearbeiten")
                                               : QStringLiteral("Lieferant bearbeiten"));
    laNummer->setText(QStringLiteral("FIBU- / Datev Konto: %1").arg(konto));
    laNummer->show();
    btnBezeichnungUebernehmen->hide();
    btnBezeichnungAendern->hide();
    laTextschluessel->hide();
    edTextschluessel->hide();
    gbTextschluessel->show();
    textschluesselZeigen();
    // Only predefined supplier accounts keep their type and names locked when edited.
    const bool gesperrt = kontoArt != KontoArt::Kunde && VorgegebenesLieferantenkonto(konto);
    cbPersonentyp->setEnabled(!gesperrt);
    for (QLineEdit* e : {edBezeichnung, edTitel, edNachname, edVorname})
        e->setReadOnly(gesperrt);
    // A stored surname marks the account as a person. `setCurrentIndex` does not emit `activated`,
    // so the surname-copy handler stays silent.
    cbPersonentyp->setCurrentIndex(daten.Nachname.isEmpty() ? 0 : 1);
    edBezeichnung->setText(daten.Bezeichnung);
    edTitel->setText(daten.Titel);
    edNachname->setText(daten.Nachname);
    edVorname->setText(daten.Vorname);
    edBezeichnung2->setText(daten.Bezeichnung2);
    edBezeichnung3->setText(daten.Bezeichnung3);
    edStrasse->setText(daten.Strasse);
    edPLZ->setText(daten.PLZ);
    edOrt->setText(daten.Ort);
    edPostfach->setText(daten.Postfach);
    edTelefonnummer->setText(daten.Telefonnummer);
    edFaxnummer->setText(daten.Faxnummer);
    edEMail->setText(daten.eMailAdresse);
    cbZusatztextPopup->setChecked(daten.ZusatztextPopup);
    edZusatztext->setPlainText(daten.Zusatztext);
    cbFilialuebergreifend->setChecked(daten.Oeffentlich);
    const tKontoZVDaten& zv = daten.ZV;
    edKundennummer->setText(zv.Kundennummer);
    // The discount rate is shown with two decimals and a comma. For example, 2.5 shows as "2,50".
    edSkontoSatz->setText(QString::number(zv.SSatz, 'f', 2).replace(u'.', u','));
    edSkontoTage->setText(QString::number(zv.STage));
    edNettoTage->setText(QString::number(zv.NTage));
    cbNettoMonatsende->setChecked(zv.NettofaelligkeitMonatsende);
    cbBankeinzug->setChecked(zv.Bankeinzug);
    // The collective customer account never carries open items.
    cbOPOS->setChecked(konto != 20110 && zv.OPOS);
    cbOPOS->setEnabled(konto != 20110);
    edMandatsreferenz->setText(zv.Mandatsreferenz);
    // Missing dates and dates with a year of 1899 or earlier are shown as an empty field.
    edMandatsdatum->setText(zv.MandatsunterschriftDatum.isValid() &&
                                    zv.MandatsunterschriftDatum.year() > 1899
                                ? zv.MandatsunterschriftDatum.toString(QStringLiteral("dd.MM.yyyy"))
                                : QString());
    // `zvBanken` runs parallel to the combo entries and was rebuilt by `MaskeLeeren`. An ID that
    // is not in the list falls back to index 0, "< keine Belegung >".
    const auto it = std::find(zvBanken.begin(), zvBanken.end(), zv.Zahlbank);
    cbZVBank->setCurrentIndex(it == zvBanken.end() ? 0 : int(it - zvBanken.begin()));
    // A stored standard index outside the loaded connections becomes -1, which means no standard.
    standardBank = zv.StandardBank >= 0 && zv.StandardBank < int(daten.Bankverbindungen.size())
                       ? zv.StandardBank
                       : -1;
    bankenZeigen();
    // For persons this rebuilds the displayed name as surname plus first name from the fields just
    // filled.
    personentypGeaendert();
    bankeinzugGeaendert();
    btnOK->setText(QStringLiteral("OK"));
    BezeichnungsPruefung();
    return zeigen();
}

// Resets the per-run results and the cancel caption, which a text-key insert may have changed to
// "Schließen".
bool TformKonto::zeigen() {
    btnAbbrechen->setText(QStringLiteral("Abbrechen"));
    OKiDO = false;
    GespeichertKonto = 0;
    exec();
    return OKiDO;
}

void TformKonto::MaskeLeeren() {
    cbZVBank->clear();
    // Entry 0 is the ID 0 that stands for no bank. Combo index i then maps to `zvBanken[i]`.
    zvBanken = {0};
    cbZVBank->addItem(QStringLiteral("< keine Belegung >"));
    for (const tZVBank& b : ZVBankenLaden(dm.ADOConnection_Daten)) {
        zvBanken.push_back(b.BereichID);
        cbZVBank->addItem(b.Bezeichnung);
    }
    for (QLineEdit* e :
         {edBezeichnung, edTitel, edNachname, edVorname, edBezeichnung2, edBezeichnung3, edStrasse,
          edPLZ, edOrt, edPostfach, edTelefonnummer, edFaxnummer, edEMail, edKundennummer,
          edMandatsreferenz, edMandatsdatum, edTextschluessel}) {
        e->clear();
        e->setReadOnly(false);
    }
    edZusatztext->clear();
    cbZusatztextPopup->setChecked(false);
    cbPersonentyp->setCurrentIndex(0);
    btnBezeichnungUebernehmen->setChecked(false);
    btnBezeichnungUebernehmen->setEnabled(true);
    // An imported debtor number belongs to this business; everything else starts shared.
    cbFilialuebergreifend->setChecked(!DebitorennummerDesBetriebs(daten.Konto));
    const bool kunde = daten.KontoArt == KontoArt::Kunde;
    // Direct debit starts checked for suppliers and unchecked for customers.
    cbBankeinzug->setChecked(!kunde);
    edSkontoSatz->setText(QStringLiteral("0,00"));
    edSkontoTage->setText(QStringLiteral("0"));
    edNettoTage->setText(QStringLiteral("0"));
    cbNettoMonatsende->setChecked(false);
    cbOPOS->setChecked(true);
    cbOPOS->setEnabled(true);
    for (QWidget* w :
         {static_cast<QWidget*>(laMandatsreferenz), static_cast<QWidget*>(edMandatsreferenz),
          static_cast<QWidget*>(laMandatsdatum), static_cast<QWidget*>(edMandatsdatum)})
        w->setVisible(kunde);
    // The bank list is emptied only when `daten.ID` is negative, so a loaded account keeps its
    // connections.
    if (daten.ID < 0)
        daten.Bankverbindungen.clear();
    standardBank = -1;
    bankenZeigen();
    personentypGeaendert();
    bankeinzugGeaendert();
    laFehler->hide();
    // Removes every red mark left over from a previous run of the dialog.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->styleSheet() == rot)
            w->setStyleSheet(QString());
}

// Persons show title, surname and first name instead of the single name field, and their name is
// rebuilt at once.
void TformKonto::personentypGeaendert() {
    const bool person = cbPersonentyp->currentIndex() == 1;
    edBezeichnung->setVisible(!person);
    for (QLineEdit* e : {edTitel, edNachname, edVorname})
        e->setVisible(person);
    if (person)
        nameAusPerson();
}

void TformKonto::nameAusPerson() {
    // Surname and first name are joined with a space and trimmed. A surname with an empty first
    // name therefore gets no trailing space.
    edBezeichnung->setText((edNachname->text() + u' ' + edVorname->text()).trimmed());
}

void TformKonto::BezeichnungsPruefung() {
    const bool person = cbPersonentyp->currentIndex() == 1;
    const QString name = person ? edNachname->text() : edBezeichnung->text();
    // The leading `::` calls the free check function, not this member. The free function returns a
    // hint text and a symbol code.
    const tAehnlicheKonten a =
        ::BezeichnungsPruefung(dm.ADOConnection_Archiv, daten.KontoArt, name, daten.Konto);
    aehnlichHinweis = a.Hinweis;
    static const QString zeichen[] = {QStringLiteral(""), QStringLiteral("!"), QStringLiteral("✓")};
    // The symbol code is clamped to 0..2 to index the table: 0 shows nothing, 1 shows "!", 2 shows
    // "✓", and for example 5 also shows "✓".
    btnAehnlich->setText(zeichen[qBound(0, a.Symbol, 2)]);
    btnAehnlich->setToolTip(a.Hinweis);
}

// The SEPA conversion chose the customer's name as the mandate reference.
void TformKonto::mandatsreferenzVorschlagen() {
    // Only customers get a suggestion, only while their mandate reference is empty, and only when
    // the session option selects 1.
    if (daten.KontoArt != KontoArt::Kunde || !edMandatsreferenz->text().trimmed().isEmpty() ||
        Sitzung().Optionen.SEPAInfo.MandatsreferenzAuswahl != 1)
        return;
    const bool person = cbPersonentyp->currentIndex() == 1;
    edMandatsreferenz->setText(
        MandatsreferenzAusName(person ? edNachname->text() : edBezeichnung->text()));
}

void TformKonto::bankeinzugGeaendert() {
    // The bank combo is usable only when `ZahlungDurchProgramm` allows it for this account kind
    // and the direct-debit state.
    cbZVBank->setEnabled(ZahlungDurchProgramm(daten.KontoArt, cbBankeinzug->isChecked()));
}

void TformKonto::bankenZeigen() {
    // Rebuilds every row from `daten.Bankverbindungen`. The row number equals the vector index,
    // and the table takes ownership of the new items.
    tvBankverbindungen->setRowCount(int(daten.Bankverbindungen.size()));
    for (int z = 0; z < int(daten.Bankverbindungen.size()); ++z) {
        const tBankverbindung& v = daten.Bankverbindungen[z];
        const QStringList werte = {z == standardBank ? QStringLiteral("ja") : QString(),
                                   v.Geprueft ? QStringLiteral("ja") : QString(),
                                   v.IBAN,
                                   v.BIC,
                                   v.Kontonummer,
                                   v.Bankleitzahl,
                                   v.AbweichenderKontoinhaber};
        for (int s = 0; s < werte.size(); ++s)
            tvBankverbindungen->setItem(z, s, new QTableWidgetItem(werte[s]));
    }
    // Captions and IBANs stay readable whatever was added.
    tvBankverbindungen->resizeColumnsToContents();
}

void TformKonto::bankBearbeiten(bool neu) {
    const int z = tvBankverbindungen->currentRow();
    if (!neu && z < 0)
        return;
    // Edits a copy of the connection. The vector changes only when the dialog confirms.
    tBankverbindung v = neu ? tBankverbindung() : daten.Bankverbindungen[z];
    TformBankverbindung dialog(dm, this);
    if (!(neu ? dialog.NeueBankverbindung(v, false, true)
              : dialog.BankverbindungBearbeiten(v, false, true)))
        return;
    // Every connection confirmed through the dialog here is stored as checked.
    v.Geprueft = true;
    if (neu) {
        daten.Bankverbindungen.push_back(v);
        // The first connection added becomes the standard automatically.
        if (daten.Bankverbindungen.size() == 1)
            standardBank = 0;
    } else {
        daten.Bankverbindungen[z] = v;
    }
    bankenZeigen();
}

void TformKonto::textschluesselZeigen() {
    tTextschluesselFilter filter;
    // Lists only the keys bound to this account's number.
    filter.Konto = daten.Konto;
    const std::vector<tTextschluesselZeile> zeilen = TextschluesselListe(
        dm.ADOConnection_Archiv, Sitzung().MNr, Sitzung().Kontenbereiche, filter);
    tvTextschluessel->setRowCount(int(zeilen.size()));
    for (int z = 0; z < int(zeilen.size()); ++z) {
        tvTextschluessel->setItem(z, 0, new QTableWidgetItem(zeilen[z].TSName));
        tvTextschluessel->setItem(z, 1, new QTableWidgetItem(zeilen[z].Buchungstext2));
    }
    // Selects the first row so that edit and delete have a target right away.
    if (!zeilen.empty())
        tvTextschluessel->selectRow(0);
}

QString TformKonto::gewaehlterTextschluessel() const {
    // With no current row, `item` returns null and the result is an empty name.
    const QTableWidgetItem* item = tvTextschluessel->item(tvTextschluessel->currentRow(), 0);
    return item ? item->text() : QString();
}

void TformKonto::skontoSatzVerlassen() {
    // An unreadable rate marks the field, keeps focus in it and selects the text for retyping. A
    // readable rate is rewritten with two decimals and a comma, for example 3 as "3,00".
    const std::optional<double> satz = SkontoSatzAusText(edSkontoSatz->text());
    if (!satz) {
        markieren(edSkontoSatz, true);
        edSkontoSatz->setFocus();
        edSkontoSatz->selectAll();
        return;
    }
    markieren(edSkontoSatz, false);
    edSkontoSatz->setText(QString::number(*satz, 'f', 2).replace(u'.', u','));
}

bool TformKonto::eventFilter(QObject* o, QEvent* e) {
    // Fills the place only when focus enters an empty place field while a postcode is present. A
    // found place is selected so typing replaces it.
    if (o == edOrt && e->type() == QEvent::FocusIn && !edPLZ->text().trimmed().isEmpty() &&
        edOrt->text().trimmed().isEmpty()) {
        Benutzeraktion([this] {
            const QString ort = OrtZurPLZ(dm.ADOConnection_Stamm, edPLZ->text().trimmed());
            if (!ort.isEmpty()) {
                edOrt->setText(ort);
                edOrt->selectAll();
            }
        });
    }
    // Always passes the event on, so the focus change itself still happens.
    return QDialog::eventFilter(o, e);
}

void TformKonto::markieren(QWidget* w, bool r) {
    w->setStyleSheet(r ? rot : QString());
}

// Clears all marks first, then gathers every problem before showing the legend, so several fields
// can be marked red in one pass.
void TformKonto::btnOKClick() {
    for (QWidget* w : findChildren<QWidget*>())
        if (w->styleSheet() == rot)
            w->setStyleSheet(QString());
    laFehler->hide();
    const bool person = cbPersonentyp->currentIndex() == 1;
    const bool kunde = daten.KontoArt == KontoArt::Kunde;
    // For persons the stored name is composed from surname, title and first name, not taken from
    // the displayed field.
    if (person)
        edBezeichnung->setText(PersonenName(edNachname->text().trimmed(), edTitel->text().trimmed(),
                                            edVorname->text().trimmed()));
    bool fehler = false;
    // The check applies only when the confirm button is visible, which happens for new accounts
    // with a given number. Checking continues so that the other errors are reported as well.
    if (btnBezeichnungUebernehmen->isVisible() && !btnBezeichnungUebernehmen->isChecked()) {
        Benutzer().fehler(
            QStringLiteral("Bitte bestätigen Sie die Kontenbezeichnung durch Klick "
                           "auf die Schaltfläche \"%1\" oder \"%2\"!")
                .arg(btnBezeichnungUebernehmen->text(), btnBezeichnungAendern->text()));
        markieren(btnBezeichnungUebernehmen, true);
        fehler = true;
    }
    tKontoDaten k = daten;
    k.Oeffentlich = cbFilialuebergreifend->isChecked();
    k.Bezeichnung = edBezeichnung->text().trimmed();
    k.Titel = person ? edTitel->text().trimmed() : QString();
    k.Nachname = person ? edNachname->text().trimmed() : QString();
    k.Vorname = person ? edVorname->text().trimmed() : QString();
    k.Bezeichnung2 = edBezeichnung2->text();
    k.Bezeichnung3 = edBezeichnung3->text();
    k.Strasse = edStrasse->text();
    k.PLZ = edPLZ->text().trimmed();
    k.Ort = edOrt->text();
    k.Postfach = edPostfach->text();
    k.Telefonnummer = edTelefonnummer->text();
    k.Faxnummer = edFaxnummer->text();
    k.eMailAdresse = edEMail->text().trimmed();
    k.ZusatztextPopup = cbZusatztextPopup->isChecked();
    k.Zusatztext = edZusatztext->toPlainText();
    k.ZV.Kundennummer = edKundennummer->text().trimmed();
    // Non-numeric text gives 0. The validators allow at most 999.
    k.ZV.STage = edSkontoTage->text().toInt();
    k.ZV.NTage = edNettoTage->text().toInt();
    k.ZV.NettofaelligkeitMonatsende = cbNettoMonatsende->isChecked();
    k.ZV.Bankeinzug = cbBankeinzug->isChecked();
    // `qMax` maps an empty combo's index -1 to entry 0, which means no bank.
    k.ZV.Zahlbank = zvBanken[qMax(0, cbZVBank->currentIndex())];
    k.ZV.StandardBank = standardBank;
    k.ZV.OPOS = cbOPOS->isChecked();
    // A mandate reference is kept only for customers. The date is added after the check.
    k.ZV.Mandatsreferenz = kunde ? edMandatsreferenz->text() : QString();
    const QString ts = edTextschluessel->text().trimmed();
    const tKontoPruefung pruefung =
        KontoPruefen(dm, {.Konto = k,
                          .Person = person,
                          .Mandatsdatum = edMandatsdatum->text(),
                          .SkontoSatz = edSkontoSatz->text(),
                          .Textschluessel = ts,
                          .TextschluesselAnzahl = tvTextschluessel->rowCount()});
    for (const tKontofehler& f : pruefung.Fehler) {
        if (!f.Text.isEmpty())
            Benutzer().fehler(f.Text);
        markieren(feldWidget(f.Feld, person), true);
        if (f.Feld == Kontofeld::SkontoSatz)
            edSkontoSatz->setFocus();
    }
    // An aborted check returns without showing the red legend.
    if (pruefung.Abgebrochen)
        return;
    if (fehler || !pruefung.ok()) {
        laFehler->show();
        return;
    }
    // The rate and mandate date come from the parsed check result, not from the raw field text.
    k.ZV.SSatz = pruefung.SkontoSatz;
    k.ZV.MandatsunterschriftDatum = kunde ? pruefung.Mandatsdatum : QDate();
    if (!KontoSpeichern(dm, k, ts))
        return;
    // A cost supplier's key still needs its cost account: the user completes it right away.
    if (daten.ID < 0 && k.KontoArt == KontoArt::LieferantKosten) {
        TformTextschluessel dialog(dm, this);
        dialog.TexschluesselBearbeiten(ts, true);
    }
    daten = k;
    // The saved account number is kept for the caller. `zeigen` resets it to 0 on each run.
    GespeichertKonto = k.Konto;
    OKiDO = true;
    accept();
}

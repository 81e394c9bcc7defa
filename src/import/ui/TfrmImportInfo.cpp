/*
 * Shows one pool row's bank data and lets the user assign the row in one of two ways: through a
 * matching learning entry, or through a typed account or text key with a text and a tax. Anzeigen
 * loads the row by id and fills the read-only fields. It refills the tree and the parallel vector
 * treffer in one loop, then calls artUmschalten to enable only the side the radio buttons select.
 * Selecting text in a bank field stores the search kind in neueSuchart and shows the trimmed text
 * on the link-styled button; clicking that button opens the learning-entry dialog with both.
 * Changes are only reported through Geaendert and paging only through Blaettern, so reloading is
 * left to whoever listens; saving requires a row loaded into zeile.
 */
#include "TfrmImportInfo.h"

#include "Benutzeraktion.h"
#include "BuchungsInfo.h"
#include "DataModule.h"
#include "Datum.h"
#include "LernEintragPflege.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TformKontoauswahl.h"
#include "TformLernEintraege.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Every child widget gets this as its Qt parent, so the panel owns and deletes them. The
// constructor ends by calling Anzeigen without an id, so the panel starts empty with the bank rows
// visible.
TfrmImportInfo::TfrmImportInfo(TDataModule1& d, QWidget* eltern) : QWidget(eltern), dm(d) {
    setObjectName(QStringLiteral("ImportPanel"));
    auto* kopf = new QLabel(QStringLiteral("Buchungsinfo"), this);
    QFont fett = kopf->font();
    fett.setBold(true);
    kopf->setFont(fett);
    auto* hinweis = new QLabel(QStringLiteral("(Markieren Sie mit der Maus einen Eintrag, um ihn "
                                              "dann als Lerneintrag speichern zu können!)"),
                               this);
    hinweis->setWordWrap(true);
    edEmpfaengername = new QLineEdit(this);
    memVerwendung = new QPlainTextEdit(this);
    // Caps the purpose box at five line heights; for example, a line spacing of 16 pixels allows
    // at most 80 pixels.
    memVerwendung->setMaximumHeight(memVerwendung->fontMetrics().lineSpacing() * 5);
    edKontonummer = new QLineEdit(this);
    edBuchungstext = new QLineEdit(this);
    edBetrag = new QLineEdit(this);
    // The bank data is display-only, but the fields stay selectable because a selection is what
    // feeds a new learning entry.
    for (QLineEdit* e : {edEmpfaengername, edKontonummer, edBuchungstext, edBetrag})
        e->setReadOnly(true);
    memVerwendung->setReadOnly(true);
    laDatum = new QLabel(this);
    // A flat push button styled like a link, so the proposed search text reads like a label yet
    // can be clicked.
    laNeuerLerneintragWert = new QPushButton(this);
    laNeuerLerneintragWert->setObjectName(QStringLiteral("laNeuerLerneintragWert"));
    laNeuerLerneintragWert->setFlat(true);
    laNeuerLerneintragWert->setStyleSheet(QStringLiteral("color: blue; text-align: left"));
    btnVorherige = new QPushButton(QStringLiteral("<"), this);
    btnNaechste = new QPushButton(QStringLiteral(">"), this);
    rbLerneintraege = new QRadioButton(QStringLiteral("Lerneinträge"), this);
    lvLerneintraege = new QTreeWidget(this);
    lvLerneintraege->setObjectName(QStringLiteral("lvLerneintraege"));
    lvLerneintraege->setRootIsDecorated(false);
    lvLerneintraege->setHeaderLabels({QStringLiteral("Suchtext"), QStringLiteral("Konto/TS"),
                                      QStringLiteral("Erfassungstext"), QStringLiteral("Steuer")});
    btnLernEintragBearbeiten = new QPushButton(QStringLiteral("bearbeiten"), this);
    btnLernEintragLoeschen = new QPushButton(QStringLiteral("löschen"), this);
    rbManuelleKontierung = new QRadioButton(QStringLiteral("Manuelle Kontierung"), this);
    cbTSKonto = new QComboBox(this);
    cbTSKonto->setObjectName(QStringLiteral("cbTSKonto"));
    cbTSKonto->setEditable(true);
    btnKontoauswahl = new QPushButton(QStringLiteral("Kontoausw."), this);
    cbManuellErfassungstext = new QComboBox(this);
    cbManuellErfassungstext->setEditable(true);
    cbSteuer = new QComboBox(this);
    cbSteuer->setEditable(true);
    btnSpeichern = new QPushButton(QStringLiteral("speichern"), this);
    // The group makes the two radio buttons exclusive; since one starts checked, exactly one of
    // the two modes is active at any time.
    auto* gruppe = new QButtonGroup(this);
    gruppe->addButton(rbLerneintraege);
    gruppe->addButton(rbManuelleKontierung);
    rbLerneintraege->setChecked(true);

    // Labels above their fields keep the panel narrow beside the pool list.
    auto* felder = new QFormLayout;
    felder->setRowWrapPolicy(QFormLayout::WrapAllRows);
    laEmpfaenger = new QLabel(QStringLiteral("Empfänger:"), this);
    felder->addRow(laEmpfaenger, edEmpfaengername);
    // Label and field of these three rows are collected in pairs in nurBank, so Anzeigen can hide
    // them for rows outside the bank area.
    const std::pair<const char16_t*, QWidget*> bank[] = {
        {u"Kontonummer:", edKontonummer},
        {u"Buchungstext:", edBuchungstext},
        {u"Verwendungszweckzeilen:", memVerwendung}};
    for (const auto& [text, feld] : bank) {
        auto* l = new QLabel(QString::fromUtf16(text), this);
        felder->addRow(l, feld);
        nurBank.insert(nurBank.end(), {l, feld});
    }
    felder->addRow(QStringLiteral("Betrag:"), edBetrag);
    felder->addRow(QStringLiteral("Datum:"), laDatum);
    felder->addRow(QStringLiteral("Lerneintrag erstellen:"), laNeuerLerneintragWert);
    auto* blaettern = new QHBoxLayout;
    blaettern->addWidget(btnVorherige);
    blaettern->addWidget(btnNaechste);
    blaettern->addStretch();
    auto* lernKnoepfe = new QHBoxLayout;
    lernKnoepfe->addWidget(btnLernEintragBearbeiten);
    lernKnoepfe->addWidget(btnLernEintragLoeschen);
    lernKnoepfe->addStretch();
    auto* konto = new QHBoxLayout;
    konto->addWidget(cbTSKonto, 1);
    konto->addWidget(btnKontoauswahl);
    auto* manuell = new QFormLayout;
    manuell->setRowWrapPolicy(QFormLayout::WrapAllRows);
    manuell->addRow(QStringLiteral("Konto/TS:"), konto);
    manuell->addRow(QStringLiteral("Erfassungstext:"), cbManuellErfassungstext);
    manuell->addRow(QStringLiteral("Steuer:"), cbSteuer);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kopf);
    layout->addWidget(hinweis);
    layout->addLayout(felder);
    layout->addLayout(blaettern);
    layout->addWidget(rbLerneintraege);
    layout->addWidget(lvLerneintraege, 1);
    layout->addLayout(lernKnoepfe);
    layout->addWidget(rbManuelleKontierung);
    layout->addLayout(manuell);
    layout->addWidget(btnSpeichern, 0, Qt::AlignRight);

    // Pairs each line edit with the search kind its selection stands for; the lambda captures both
    // by value, so each connection keeps its own pair.
    const std::pair<QLineEdit*, int> auswahl[] = {{edEmpfaengername, Suchart::Empfaenger},
                                                  {edKontonummer, Suchart::Kontonummer},
                                                  {edBuchungstext, Suchart::Buchungstext},
                                                  {edBetrag, Suchart::Betrag}};
    for (const auto& [feld, art] : auswahl)
        Verbinden(feld, &QLineEdit::selectionChanged, this, [this, e = feld, a = art] {
            // selectionChanged also fires when a selection is cleared; this check keeps a click
            // elsewhere from wiping the current proposal.
            if (e->hasSelectedText())
                auswahlUebernehmen(e->selectedText(), a);
        });
    Verbinden(memVerwendung, &QPlainTextEdit::selectionChanged, this, [this] {
        // QPlainTextEdit has no selectedText of its own, so the selection is read from its text
        // cursor.
        const QString text = memVerwendung->textCursor().selectedText();
        if (!text.isEmpty())
            auswahlUebernehmen(text, Suchart::Verwendung);
    });
    Verbinden(laNeuerLerneintragWert, &QPushButton::clicked, this,
              &TfrmImportInfo::neuerLernEintrag);
    Verbinden(btnVorherige, &QPushButton::clicked, this, [this] { Q_EMIT Blaettern(-1); });
    Verbinden(btnNaechste, &QPushButton::clicked, this, [this] { Q_EMIT Blaettern(1); });
    Verbinden(rbLerneintraege, &QRadioButton::toggled, this, &TfrmImportInfo::artUmschalten);
    Verbinden(btnLernEintragBearbeiten, &QPushButton::clicked, this,
              &TfrmImportInfo::lernEintragBearbeiten);
    Verbinden(btnLernEintragLoeschen, &QPushButton::clicked, this,
              &TfrmImportInfo::lernEintragLoeschen);
    Verbinden(cbTSKonto->lineEdit(), &QLineEdit::editingFinished, this,
              &TfrmImportInfo::tsKontoVerlassen);
    Verbinden(btnKontoauswahl, &QPushButton::clicked, this, [this] {
        // KontoWaehlen returns an optional account number. On cancel nothing changes; on a pick
        // the number goes into the combo and tsKontoVerlassen runs as if the field had been left,
        // refreshing the text proposals and the tax.
        if (const auto n = TformKontoauswahl::KontoWaehlen(dm, ~0u, this)) {
            cbTSKonto->setEditText(QString::number(*n));
            tsKontoVerlassen();
        }
    });
    Verbinden(btnSpeichern, &QPushButton::clicked, this, &TfrmImportInfo::BuchungsInfoSpeichern);
    Anzeigen(std::nullopt, true);
}

// Rebuilds the whole panel for the row with this id. Without an id, or when the row is not found,
// every field is filled from a default tBuchungsInfo. When bankbereich is false, the bank-only
// rows are hidden and the first field is relabelled.
void TfrmImportInfo::Anzeigen(std::optional<qint64> id, bool bankbereich) {
    laEmpfaenger->setText(bankbereich ? QStringLiteral("Empfänger:")
                                      : QStringLiteral("Erf.-Text:"));
    for (QWidget* w : nurBank)
        w->setVisible(bankbereich);
    const std::optional<tBuchungsInfo> info =
        id ? BuchungsInfoLaden(dm.ADOConnection_Daten, *id) : std::nullopt;
    // zeile takes the loaded row's own ID, so it stays empty when loading fails, and
    // BuchungsInfoSpeichern then refuses to save.
    zeile = info ? std::optional(info->ID) : std::nullopt;
    const tBuchungsInfo i = info.value_or(tBuchungsInfo());
    edEmpfaengername->setText(i.Empfaenger);
    memVerwendung->setPlainText(i.Verwendung);
    edKontonummer->setText(i.Kontonummer);
    edBuchungstext->setText(i.BankBuchungstext);
    // Without a loaded row the amount stays blank instead of showing a formatted default amount.
    edBetrag->setText(info ? BetragText(i.Betrag) : QString());
    laDatum->setText(DatumText(i.Belegdatum));
    // Drops any proposal left over from the previous row.
    laNeuerLerneintragWert->setText(QString());
    (i.BuchungsInfoArt > 1 ? rbManuelleKontierung : rbLerneintraege)->setChecked(true);
    // An account of 0 shows as an empty field, not as "0".
    cbTSKonto->setEditText(i.GKonto ? QString::number(i.GKonto) : QString());
    // Removes the proposals built for the previous row; tsKontoVerlassen rebuilds them when the
    // account field is left.
    cbManuellErfassungstext->clear();
    cbManuellErfassungstext->setEditText(i.Buchungstext);
    cbSteuer->setEditText(i.Steuer);
    lvLerneintraege->clear();
    // treffer keeps the same order as the tree's top-level items. BuchungsInfoSpeichern depends on
    // this order to map the current item's index back to its entry.
    treffer = zeile ? LernEintraegeSuchen(dm, *zeile) : tLernEintraege();
    for (const tLernEintrag& e : treffer) {
        auto* z = new QTreeWidgetItem(
            lvLerneintraege, {e.Suchtext, e.TSName.isEmpty() ? QString::number(e.Konto) : e.TSName,
                              e.Buchungstext, e.Steuer});
        // The entry ID in the user role is what bearbeiten and löschen pass on.
        z->setData(0, Qt::UserRole, e.ID);
        // The active entry becomes current. If several entries are active, the last one wins; if
        // none is active, no item is current and saving in this mode asks for a selection.
        if (e.aktiv)
            lvLerneintraege->setCurrentItem(z);
    }
    // Called directly because setChecked emits toggled only when the state changes, for example
    // when two consecutive rows are both in learning-entry mode.
    artUmschalten();
}

// Enables either the learning-entry list with its buttons or the manual fields, never both. It is
// connected to rbLerneintraege's toggled signal, which fires whenever the exclusive pair switches.
void TfrmImportInfo::artUmschalten() {
    const bool lern = rbLerneintraege->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lvLerneintraege, btnLernEintragBearbeiten,
                                                      btnLernEintragLoeschen})
        w->setEnabled(lern);
    for (QWidget* w : std::initializer_list<QWidget*>{cbTSKonto, btnKontoauswahl,
                                                      cbManuellErfassungstext, cbSteuer})
        w->setEnabled(!lern);
}

// Keeps the search kind for neuerLernEintrag. For an amount selection, the text is parsed and
// shown in BetragText's format; if it does not parse, or for any other kind, the trimmed selection
// is shown as it is.
void TfrmImportInfo::auswahlUebernehmen(const QString& text, int suchart) {
    neueSuchart = suchart;
    const QString t = text.trimmed();
    const std::optional<Betrag> b = suchart == Suchart::Betrag ? BetragAusText(t) : std::nullopt;
    laNeuerLerneintragWert->setText(b ? BetragText(*b) : t);
}

void TfrmImportInfo::neuerLernEintrag() {
    const QString text = laNeuerLerneintragWert->text();
    if (text.isEmpty())
        return;
    // For an amount search, the shown text is parsed back into a Betrag and passed instead of a
    // search text; a text that does not parse yields a default Betrag.
    const Betrag betrag =
        neueSuchart == Suchart::Betrag ? BetragAusText(text).value_or(Betrag()) : Betrag();
    TformLernEintraege dialog(dm, this);
    // Geaendert(true) is emitted only when the dialog reports success.
    if (dialog.Execute(-1, neueSuchart == Suchart::Betrag ? QString() : text, neueSuchart, betrag,
                       cbSteuer->currentText()))
        Q_EMIT Geaendert(true);
}

void TfrmImportInfo::lernEintragBearbeiten() {
    const QTreeWidgetItem* z = lvLerneintraege->currentItem();
    // Without a current item there is nothing to edit; with one, its stored ID is passed to the
    // dialog.
    if (!z)
        return;
    TformLernEintraege dialog(dm, this);
    if (dialog.Execute(z->data(0, Qt::UserRole).toLongLong(), QString(), 0, Betrag(), QString()))
        Q_EMIT Geaendert(true);
}

void TfrmImportInfo::lernEintragLoeschen() {
    const QTreeWidgetItem* z = lvLerneintraege->currentItem();
    // The check short-circuits, so no question is asked without a current item; any answer other
    // than Ja cancels.
    if (!z || Benutzer().frage(Meldungsart::Warnung,
                               QStringLiteral("Möchten Sie den Lerneintrag \"%1\" wirklich "
                                              "löschen?")
                                   .arg(z->text(0)),
                               Knoepfe::JaNein) != Antwort::Ja)
        return;
    // Deletes by the stored ID through the archive connection. The tree itself is not changed
    // here; Geaendert(true) reports the change.
    LernEintragLoeschen(dm.ADOConnection_Archiv, z->data(0, Qt::UserRole).toLongLong());
    Q_EMIT Geaendert(true);
}

// The texts and the tax the typed account or text key proposes, with the row's bank texts.
void TfrmImportInfo::tsKontoVerlassen() {
    // The text the user has typed is read before the combo is refilled, because clear() would lose
    // it.
    const QString text = cbManuellErfassungstext->currentText();
    const std::optional<tKontoVorschlag> v =
        KontoVorschlag(dm.ADOConnection_Archiv, Sitzung().MNr, cbTSKonto->currentText());
    QStringList vorschlaege;
    if (v) {
        cbSteuer->setEditText(v->Steuer);
        // Proposal order: the account's own text first, then the recipient, the bank booking text,
        // and the purpose lines joined into one line with spaces.
        vorschlaege << v->Text;
    }
    for (const QString& t : {edEmpfaengername->text(), edBuchungstext->text(),
                             memVerwendung->toPlainText().replace(u'\n', u' ')})
        vorschlaege << t;
    // Drops empty entries and repeats, keeping the first occurrence; a recipient equal to the
    // proposed text therefore appears once, in first position.
    vorschlaege.removeAll(QString());
    vorschlaege.removeDuplicates();
    cbManuellErfassungstext->clear();
    cbManuellErfassungstext->addItems(vorschlaege);
    // A text the user has already typed is kept; only an empty field takes the first proposal.
    cbManuellErfassungstext->setEditText(
        text.isEmpty() && !vorschlaege.isEmpty() ? vorschlaege.front() : text);
    // The tax combo is enabled only in manual mode, and then only when no proposal was found or
    // the proposal lets the tax be chosen.
    cbSteuer->setEnabled((!v || v->SteuerWaehlbar) && rbManuelleKontierung->isChecked());
}

void TfrmImportInfo::BuchungsInfoSpeichern() {
    // Saving needs a loaded row.
    if (!zeile) {
        Benutzer().fehler(QStringLiteral("Wählen Sie bitte eine Erfassung aus!"));
        return;
    }
    if (rbLerneintraege->isChecked()) {
        QTreeWidgetItem* z = lvLerneintraege->currentItem();
        if (!z) {
            Benutzer().fehler(QStringLiteral("Es ist kein Lerneintrag ausgewählt!"));
            return;
        }
        // The tree index maps straight into treffer because Anzeigen filled both in one loop;
        // adding or removing tree items anywhere else would break this mapping.
        const tLernEintrag& e = treffer[size_t(lvLerneintraege->indexOfTopLevelItem(z))];
        BuchungsInfoLernEintragSpeichern(dm.ADOConnection_Daten, *zeile, e.ID, e.TSName, e.Konto);
    } else {
        // Manual mode resolves the trimmed input through TSKontoEingabe and stops with a message
        // when it is unknown. The input is stored as a text key only when the result's TSID is 0
        // or more; otherwise only the account is stored.
        const QString eingabe = cbTSKonto->currentText().trimmed();
        const std::optional<tTSKonto> k =
            TSKontoEingabe(dm.ADOConnection_Archiv, Sitzung().MNr, eingabe);
        if (!k) {
            Benutzer().fehler(QStringLiteral("Textschlüssel oder Konto nicht gefunden!"));
            return;
        }
        BuchungsInfoManuellSpeichern(
            dm.ADOConnection_Daten, *zeile, k->Konto, k->TSID >= 0 ? eingabe : QString(),
            cbManuellErfassungstext->currentText(), cbSteuer->currentText());
    }
    // Both save paths end here with Geaendert(false).
    Q_EMIT Geaendert(false);
}

/*
 * Lists, adds, changes and deletes Lerneinträge: rules that map a search text or amount in one or
 * two fields to an account or text key, with an optional booking text and a tax. Execute picks
 * between the full list and a short form that prefills a new entry from the caller's values.
 * Choosing a row reloads that entry's fields from the archive. Saving checks the input, writes it,
 * and reloads the list. The lamp shows whether the first criterion is filled in and not yet taken
 * in the chosen area. `kurzform` and `geaendert` hold the mode and whether anything was written.
 */
#include "TformLernEintraege.h"

#include "Benutzeraktion.h"
#include "BuchungsInfo.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Hilfe.h"
#include "LernEintragPflege.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Textschluessel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The combo index is used as the search type itself: it is stored as Suchart and compared with
// Suchart::Betrag. The order of this list must therefore match the Suchart values.
const QStringList Suchfelder = {QStringLiteral("überall"),      QStringLiteral("Empfänger"),
                                QStringLiteral("Verwendung"),   QStringLiteral("Kontonummer"),
                                QStringLiteral("Buchungstext"), QStringLiteral("Betrag")};

} // namespace

TformLernEintraege::TformLernEintraege(TDataModule1& d, QWidget* eltern) : QDialog(eltern), dm(d) {
    HilfekapitelSetzen(this, QStringLiteral("lerneintraege"));
    setWindowTitle(QStringLiteral("Lerneinträge"));
    lvLerneintraege = new QTreeWidget(this);
    lvLerneintraege->setObjectName(QStringLiteral("lvLerneintraege"));
    lvLerneintraege->setRootIsDecorated(false);
    lvLerneintraege->setHeaderLabels({QStringLiteral("Suchtext"), QStringLiteral("Konto/TS"),
                                      QStringLiteral("Buchungstext"), QStringLiteral("Steuer"),
                                      QStringLiteral("erstellt am"), QStringLiteral("von")});
    cbBereich = new QComboBox(this);
    cbSuchfeld1 = new QComboBox(this);
    cbSuchfeld1->setObjectName(QStringLiteral("cbSuchfeld1"));
    cbSuchfeld2 = new QComboBox(this);
    cbSuchfeld2->setObjectName(QStringLiteral("cbSuchfeld2"));
    for (QComboBox* c : {cbSuchfeld1, cbSuchfeld2})
        c->addItems(Suchfelder);
    edSuchtext1 = new QLineEdit(this);
    edSuchbetrag1 = new QLineEdit(this);
    edSuchtext2 = new QLineEdit(this);
    edSuchbetrag2 = new QLineEdit(this);
    // Both search combos start on index 0, which is a text search, so the amount fields start
    // hidden. suchfeldAnpassen swaps them when the search type changes.
    for (QLineEdit* e : {edSuchbetrag1, edSuchbetrag2}) {
        e->setAlignment(Qt::AlignRight);
        e->hide();
    }
    laLampe = new QLabel(this);
    // A fixed 14×14 box with the 7px border radius set in lampeAnpassen draws as a round dot.
    laLampe->setFixedSize(14, 14);
    cbKontoTS = new QComboBox(this);
    cbKontoTS->setObjectName(QStringLiteral("cbKontoTS"));
    cbKontoTS->setEditable(true);
    chkErfassungstext = new QCheckBox(QStringLiteral("indiv. Erfassungstext:"), this);
    cbErfassungstext = new QComboBox(this);
    cbErfassungstext->setEditable(true);
    cbErfassungstext->setEnabled(false);
    cbSteuer = new QComboBox(this);
    cbSteuer->setEditable(true);
    chkOeffentlich = new QCheckBox(QStringLiteral("filialübergreifend"), this);
    btnAnfuegen = new QPushButton(QStringLiteral("Lerneintrag anfügen"), this);
    btnAendern = new QPushButton(QStringLiteral("Lerneintrag ändern"), this);
    btnLoeschen = new QPushButton(QStringLiteral("Lerneintrag löschen"), this);
    btnSchliessen = new QPushButton(QStringLiteral("Schließen"), this);

    auto* such1 = new QHBoxLayout;
    such1->addWidget(cbSuchfeld1);
    such1->addWidget(edSuchtext1, 1);
    such1->addWidget(edSuchbetrag1, 1);
    such1->addWidget(laLampe);
    auto* such2 = new QHBoxLayout;
    such2->addWidget(cbSuchfeld2);
    such2->addWidget(edSuchtext2, 1);
    such2->addWidget(edSuchbetrag2, 1);
    auto* felder = new QFormLayout;
    felder->addRow(QStringLiteral("Erfassungsbereich:"), cbBereich);
    felder->addRow(QStringLiteral("Suche in:"), such1);
    felder->addRow(QStringLiteral("und in:"), such2);
    felder->addRow(QStringLiteral("Konto/TS:"), cbKontoTS);
    felder->addRow(chkErfassungstext, cbErfassungstext);
    felder->addRow(QStringLiteral("Steuer:"), cbSteuer);
    felder->addRow(QString(), chkOeffentlich);
    auto* knoepfe = new QHBoxLayout;
    // In a QDialog, push buttons are auto-default, so Enter in a line edit would press one of
    // them. Turning this off keeps Enter from saving, deleting or closing.
    for (QPushButton* k : {btnAnfuegen, btnAendern, btnLoeschen}) {
        k->setAutoDefault(false);
        knoepfe->addWidget(k);
    }
    knoepfe->addStretch();
    btnSchliessen->setAutoDefault(false);
    knoepfe->addWidget(btnSchliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvLerneintraege, 1);
    layout->addLayout(felder);
    layout->addLayout(knoepfe);

    // The entry with data -1 stands for every area. It stays at index 0, which NeuerLernEintrag
    // and LernEintragLaden fall back to.
    cbBereich->addItem(QStringLiteral("< alle Erfassungsbereiche >"), -1);
    const tSitzung& s = Sitzung();
    // These are the areas of the session's month and year. The filter lets every area through, and
    // the loop then drops IDs ≤ 0 and cost areas.
    for (const tBuchungsbereich& b : BuchungsbereicheLaden(dm.ADOConnection_Daten, s.Monat, s.Jahr,
                                                           false, [](int) { return true; }))
        if (b.BereichID > 0 && b.Bereichsart != Bereichsart::Kosten)
            cbBereich->addItem(b.Bezeichnung, b.BereichID);

    // Only the first search field updates the lamp, because lampeAnpassen checks only the first
    // criterion.
    Verbinden(cbSuchfeld1, &QComboBox::currentIndexChanged, this, [this] {
        suchfeldAnpassen(cbSuchfeld1, edSuchtext1, edSuchbetrag1);
        lampeAnpassen();
    });
    Verbinden(cbSuchfeld2, &QComboBox::currentIndexChanged, this,
              [this] { suchfeldAnpassen(cbSuchfeld2, edSuchtext2, edSuchbetrag2); });
    for (QLineEdit* e : {edSuchtext1, edSuchbetrag1})
        Verbinden(e, &QLineEdit::textChanged, this, &TformLernEintraege::lampeAnpassen);
    Verbinden(cbBereich, &QComboBox::currentIndexChanged, this, &TformLernEintraege::lampeAnpassen);
    // Leaving the account field refreshes the proposed booking text and tax.
    Verbinden(cbKontoTS->lineEdit(), &QLineEdit::editingFinished, this,
              &TformLernEintraege::kontoVerlassen);
    Verbinden(chkErfassungstext, &QCheckBox::toggled, cbErfassungstext, &QWidget::setEnabled);
    // The placeholder row carries -1 and is not loaded.
    Verbinden(lvLerneintraege, &QTreeWidget::currentItemChanged, this, [this] {
        if (gewaehlteId() >= 0)
            LernEintragLaden(gewaehlteId());
    });
    // Id -1 saves a new entry. In short form a successful save closes the dialog. In full form it
    // stays open with the list refreshed.
    Verbinden(btnAnfuegen, &QPushButton::clicked, this, [this] {
        if (LernEintragSpeichern(-1) && kurzform)
            accept();
    });
    Verbinden(btnAendern, &QPushButton::clicked, this, [this] {
        if (gewaehlteId() >= 0)
            LernEintragSpeichern(gewaehlteId());
    });
    Verbinden(btnLoeschen, &QPushButton::clicked, this, &TformLernEintraege::loeschen);
    Verbinden(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    lampeAnpassen();
    resize(720, 520);
}

// Returns whether anything was saved or deleted while the dialog was open. A read-only session
// gets an error and no dialog.
bool TformLernEintraege::Execute(qint64 lernId, const QString& lernText, int suchart,
                                 Betrag lernBetrag, const QString& steuer) {
    if (Sitzung().NurLesen) {
        Benutzer().fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    // Example: lernId -1 with text "Miete" gives the short form. lernId -1 with empty text, a null
    // amount and suchart 0 gives the full list.
    kurzform = lernId < 0 && (!lernText.isEmpty() || !lernBetrag.istNull() || suchart > 0);
    lvLerneintraege->setVisible(!kurzform);
    btnAendern->setVisible(!kurzform);
    btnLoeschen->setVisible(!kurzform);
    if (kurzform) {
        NeuerLernEintrag();
        // The clamp keeps an out-of-range type among the six fields, e.g. 9 becomes 5.
        cbSuchfeld1->setCurrentIndex(std::clamp(suchart, 0, int(Suchfelder.size()) - 1));
        edSuchtext1->setText(lernText);
        // The index is set before the texts because the index change runs suchfeldAnpassen, which
        // clears both fields when switching between text and amount.
        if (suchart == Suchart::Betrag)
            edSuchbetrag1->setText(BetragText(lernBetrag));
        cbSteuer->setEditText(steuer);
        if (!lernText.isEmpty())
            cbKontoTS->setFocus();
        adjustSize();
    } else {
        LernEintraegeEintragen(lernId);
    }
    exec();
    return geaendert;
}

// Column 0 holds the entry ID under UserRole. No current row, or the placeholder row, yields -1.
qint64 TformLernEintraege::gewaehlteId() const {
    const QTreeWidgetItem* z = lvLerneintraege->currentItem();
    return z ? z->data(0, Qt::UserRole).toLongLong() : -1;
}

// Fills the list with the entries of the session's MNr. The row with lernId is selected, or else
// the first row; lernId -1 always gives the first row. Setting the current item fires
// currentItemChanged, which loads that entry into the fields.
void TformLernEintraege::LernEintraegeEintragen(qint64 lernId) {
    lvLerneintraege->clear();
    const std::vector<tLernEintragEintrag> liste =
        LernEintraegeAuflisten(dm.ADOConnection_Archiv, Sitzung().MNr);
    // An empty list gets one unselectable row with ID -1, and the fields are reset for a new
    // entry.
    if (liste.empty()) {
        auto* leer =
            new QTreeWidgetItem(lvLerneintraege, {QStringLiteral("Keine Lerneinträge vorhanden")});
        leer->setData(0, Qt::UserRole, -1);
        leer->setFlags(Qt::NoItemFlags);
        NeuerLernEintrag();
        return;
    }
    QTreeWidgetItem* gewaehlt = nullptr;
    for (const tLernEintragEintrag& e : liste) {
        const tLernRegel& r = e.Regel;
        auto* z = new QTreeWidgetItem(
            lvLerneintraege,
            {r.Suchtext, r.TSID >= 0 ? r.TSName : QString::number(r.Konto), r.Buchungstext,
             r.Steuer, r.ErstelltAm.toString(QStringLiteral("dd.MM.yyyy hh:mm")), r.ErstelltVon});
        z->setData(0, Qt::UserRole, r.ID);
        if (r.ID == lernId || !gewaehlt)
            gewaehlt = z;
    }
    lvLerneintraege->setCurrentItem(gewaehlt);
}

// Re-reads the whole list and loads the entry with this ID. An unknown ID leaves the fields as
// they are.
void TformLernEintraege::LernEintragLaden(qint64 id) {
    for (const tLernEintragEintrag& e :
         LernEintraegeAuflisten(dm.ADOConnection_Archiv, Sitzung().MNr)) {
        if (e.Regel.ID != id)
            continue;
        const tLernRegel& r = e.Regel;
        const int bereich = cbBereich->findData(r.BereichID);
        // An area missing from the combo falls back to index 0 (all areas).
        cbBereich->setCurrentIndex(bereich >= 0 ? bereich : 0);
        cbSuchfeld1->setCurrentIndex(r.Suchart);
        edSuchtext1->setText(r.Suchart == Suchart::Betrag ? QString() : r.Suchtext);
        edSuchbetrag1->setText(r.Suchart == Suchart::Betrag ? BetragText(r.Suchbetrag) : QString());
        cbSuchfeld2->setCurrentIndex(r.Suchart2);
        // An amount search with an empty Suchtext2 leaves both second fields empty.
        const bool betrag2 = r.Suchart2 == Suchart::Betrag && !r.Suchtext2.isEmpty();
        edSuchtext2->setText(betrag2 ? QString() : r.Suchtext2);
        edSuchbetrag2->setText(betrag2 ? BetragText(r.Suchbetrag2) : QString());
        cbKontoTS->setEditText(r.TSID >= 0 ? r.TSName : QString::number(r.Konto));
        // setEditText does not emit editingFinished, so the proposal refresh is called directly.
        kontoVerlassen();
        chkErfassungstext->setChecked(!r.Buchungstext.isEmpty());
        cbErfassungstext->setEditText(r.Buchungstext);
        cbSteuer->setEditText(r.Steuer);
        chkOeffentlich->setChecked(e.Oeffentlich);
        return;
    }
}

void TformLernEintraege::NeuerLernEintrag() {
    cbBereich->setCurrentIndex(0);
    cbSuchfeld1->setCurrentIndex(0);
    cbSuchfeld2->setCurrentIndex(0);
    for (QLineEdit* e : {edSuchtext1, edSuchbetrag1, edSuchtext2, edSuchbetrag2})
        e->clear();
    cbKontoTS->setEditText(QString());
    chkErfassungstext->setChecked(false);
    cbErfassungstext->setEditText(QString());
    cbSteuer->setEditText(QString());
    chkOeffentlich->setChecked(false);
}

void TformLernEintraege::suchfeldAnpassen(QComboBox* feld, QLineEdit* text, QLineEdit* betrag) {
    // isVisibleTo(this) is used instead of isVisible so the check also holds before the dialog is
    // shown, as in Execute.
    const bool istBetrag = feld->currentIndex() == Suchart::Betrag;
    // Re-choosing another text field keeps the typed text. Only a switch between text and amount
    // clears both fields.
    if (istBetrag == betrag->isVisibleTo(this))
        return;
    text->clear();
    betrag->clear();
    text->setVisible(!istBetrag);
    betrag->setVisible(istBetrag);
}

void TformLernEintraege::lampeAnpassen() {
    const int art = cbSuchfeld1->currentIndex();
    const std::optional<Betrag> betrag = BetragAusText(edSuchbetrag1->text());
    // An amount that does not parse, or is zero, counts as empty.
    const bool leer = art == Suchart::Betrag ? !betrag || betrag->istNull()
                                             : edSuchtext1->text().trimmed().isEmpty();
    // Green means the first criterion is filled in and LernEintragVorhanden finds no entry with
    // this area, text, type and amount. Anything else is red.
    const bool gruen =
        !leer && !LernEintragVorhanden(dm.ADOConnection_Archiv, Sitzung().MNr,
                                       cbBereich->currentData().toInt(), edSuchtext1->text(), art,
                                       betrag.value_or(Betrag()));
    laLampe->setStyleSheet(QStringLiteral("background: %1; border-radius: 7px")
                               .arg(gruen ? QStringLiteral("limegreen") : QStringLiteral("red")));
}

// The booking text and the tax the account or text key proposes.
void TformLernEintraege::kontoVerlassen() {
    // Clearing the combo also clears its edit text. The typed booking text is saved here and put
    // back after the proposal is added.
    const QString text = cbErfassungstext->currentText();
    cbErfassungstext->clear();
    const std::optional<tKontoVorschlag> v =
        KontoVorschlag(dm.ADOConnection_Archiv, Sitzung().MNr, cbKontoTS->currentText());
    if (v) {
        cbErfassungstext->addItem(v->Text);
        cbSteuer->setEditText(v->Steuer);
    }
    // With no proposal the tax stays editable. With a proposal, SteuerWaehlbar decides.
    cbSteuer->setEnabled(!v || v->SteuerWaehlbar);
    cbErfassungstext->setEditText(text);
}

bool TformLernEintraege::LernEintragSpeichern(qint64 id) {
    for (QLineEdit* e : {edSuchtext1, edSuchtext2}) {
        // The first double quote is selected for the user, e.g. `Miete "Mai"` selects position 6.
        const int stelle = e->text().indexOf(u'"');
        if (stelle >= 0) {
            Benutzer().fehler(QStringLiteral("Das Zeichen (\") ist im Suchtext nicht erlaubt!"));
            e->setFocus();
            e->setSelection(stelle, 1);
            return false;
        }
    }
    tLernRegel r;
    r.ID = id;
    r.BereichID = cbBereich->currentData().toInt();
    r.Suchart = cbSuchfeld1->currentIndex();
    r.Suchtext = edSuchtext1->text();
    r.Suchbetrag = BetragAusText(edSuchbetrag1->text()).value_or(Betrag());
    // Only the first criterion must be filled in. The second is stored as entered.
    if (r.Suchart == Suchart::Betrag ? r.Suchbetrag.istNull() : r.Suchtext.trimmed().isEmpty()) {
        Benutzer().fehler(QStringLiteral("Geben Sie bitte einen Suchtext bzw. Suchbetrag ein!"));
        return false;
    }
    r.Suchart2 = cbSuchfeld2->currentIndex();
    r.Suchtext2 = edSuchtext2->text();
    r.Suchbetrag2 = BetragAusText(edSuchbetrag2->text()).value_or(Betrag());
    const QString eingabe = cbKontoTS->currentText().trimmed();
    bool zahl = false;
    // A numeric input is an account. Anything else must name a text key, which sets Konto to 0 and
    // uses its TSID. An empty input is an error.
    r.Konto = eingabe.toLongLong(&zahl);
    if (!zahl) {
        const auto ts = eingabe.isEmpty()
                            ? std::nullopt
                            : TextschluesselHolen(dm.ADOConnection_Archiv, Sitzung().MNr, eingabe);
        if (!ts) {
            Benutzer().fehler(
                QStringLiteral("Konto bzw. Textschlüssel konnte nicht gefunden werden!"));
            return false;
        }
        r.Konto = 0;
        r.TSID = ts->ID;
    }
    r.Buchungstext = chkErfassungstext->isChecked() ? cbErfassungstext->currentText() : QString();
    // Only the first character of the trimmed tax is kept, e.g. " V19 " becomes "V".
    r.Steuer = cbSteuer->currentText().trimmed().left(1);
    // If writing fails, the method returns false without setting `geaendert` or refreshing.
    if (!LernEintragSchreiben(dm.ADOConnection_Archiv, r, chkOeffentlich->isChecked(), true))
        return false;
    geaendert = true;
    // Re-lists the entries with r.ID as the row to select.
    if (!kurzform)
        LernEintraegeEintragen(r.ID);
    // The lamp is recomputed because the saved criterion now exists.
    lampeAnpassen();
    return true;
}

void TformLernEintraege::loeschen() {
    const qint64 id = gewaehlteId();
    // Nothing happens without a real row or without a "Ja" answer.
    if (id < 0 || Benutzer().frage(Meldungsart::Warnung,
                                   QStringLiteral("Möchten Sie den ausgewählten Lerneintrag "
                                                  "wirklich löschen?"),
                                   Knoepfe::JaNein) != Antwort::Ja)
        return;
    LernEintragLoeschen(dm.ADOConnection_Archiv, id);
    geaendert = true;
    // After deleting, the list is reloaded and its first row selected.
    LernEintraegeEintragen(-1);
}

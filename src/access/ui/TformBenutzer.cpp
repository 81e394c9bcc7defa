/*
 * Implements the dialog that creates or edits one user, working on the tBenutzerFormular held in
 * daten. The fields show its values, while check changes in the business and rights lists are
 * written straight back into daten.Betriebe. btnOKClick copies the text fields in, validates the
 * whole form with BenutzerFormularPruefen and accepts only if it passes. A negative UserID marks a
 * new user, which changes the title, the button text and the password hint. The rights list shows
 * the current business row's rights and is editable only for the plain user role on a ticked,
 * manageable business.
 */
#include "TformBenutzer.h"

#include "Benutzeraktion.h"
#include "Hilfe.h"
#include "Rueckfragen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The order is binding: combo index 0 is Admin, 1 is read-only Admin and 2 is user, matching
// artIndex and gewaehlteArt.
const QStringList TformBenutzer::Arten = {
    QStringLiteral("Admin"), QStringLiteral("Admin (nur lesen)"), QStringLiteral("Benutzer")};

namespace {

// Maps a role to its row in Arten. The main administrator has no row and gets -1, which leaves the
// combo without a selection.
int artIndex(Benutzerrolle art) {
    switch (art) {
    case Benutzerrolle::Admin:
        return 0;
    case Benutzerrolle::AdminNurLesen:
        return 1;
    case Benutzerrolle::Benutzer:
        return 2;
    case Benutzerrolle::Hauptadministrator:
        break;
    }
    // Reached for Hauptadministrator and for any value outside the listed enumerators.
    return -1;
}

} // namespace

TformBenutzer::TformBenutzer(Datenbank& bereich, const tHandelnder& handelnder,
                             tBenutzerFormular formular, QWidget* parent)
    : QDialog(parent), bereich(bereich), handelnder(handelnder), daten(std::move(formular)) {
    HilfekapitelSetzen(this, QStringLiteral("benutzer"));
    cbStatus = new QComboBox;
    cbStatus->addItems(Arten);
    edName = new QLineEdit(daten.BenutzerName);
    edName->setMaxLength(BenutzerNameLaenge);
    edKuerzel = new QLineEdit(daten.Kuerzel);
    edKuerzel->setMaxLength(KuerzelLaenge);
    edPasswort = new QLineEdit;
    edPasswort->setEchoMode(QLineEdit::Password);
    edPasswortBestaetigung = new QLineEdit;
    edPasswortBestaetigung->setEchoMode(QLineEdit::Password);
    cbAktiv = new QCheckBox(QStringLiteral("Benutzer aktiv"));
    cbAktiv->setChecked(daten.Aktiv);
    lbBetriebe = new QListWidget;
    lbRechte = new QListWidget;
    btnAlle = new QPushButton(QStringLiteral("alle auswählen"));
    btnKeine = new QPushButton(QStringLiteral("keine auswählen"));
    // A UserID below zero stands for a user not yet saved.
    btnOK = new QPushButton(daten.UserID < 0 ? QStringLiteral("Anfügen") : QStringLiteral("OK"));
    btnOK->setDefault(true);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
    setWindowTitle(daten.UserID < 0 ? QStringLiteral("Neuer Benutzer")
                                    : QStringLiteral("Benutzer bearbeiten"));
    // Only existing users get this hint; the stored password is never loaded into the field.
    if (daten.UserID >= 0)
        edPasswort->setPlaceholderText(QStringLiteral("unverändert"));

    auto* felder = new QFormLayout;
    felder->addRow(QStringLiteral("Benutzerstatus:"), cbStatus);
    felder->addRow(QStringLiteral("Benutzername:"), edName);
    felder->addRow(QStringLiteral("Kürzel:"), edKuerzel);
    felder->addRow(QStringLiteral("Passwort:"), edPasswort);
    felder->addRow(QStringLiteral("Passwort (Bestätigung):"), edPasswortBestaetigung);
    felder->addRow(QString(), cbAktiv);
    auto* listen = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    links->addWidget(new QLabel(QStringLiteral("Betriebe:")));
    links->addWidget(lbBetriebe);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(new QLabel(QStringLiteral("Rechte:")));
    rechts->addWidget(lbRechte);
    auto* auswahl = new QHBoxLayout;
    auswahl->addWidget(btnAlle);
    auswahl->addWidget(btnKeine);
    rechts->addLayout(auswahl);
    listen->addLayout(links);
    listen->addLayout(rechts);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(btnAbbrechen);
    auto* aussen = new QVBoxLayout(this);
    aussen->addLayout(felder);
    aussen->addLayout(listen);
    aussen->addLayout(knoepfe);

    // One checkable row is added per business in daten.Betriebe order, so list row i is
    // daten.Betriebe[i].
    for (const tBetriebsRechte& b : daten.Betriebe) {
        auto* eintrag = new QListWidgetItem(b.MNr, lbBetriebe);
        eintrag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        eintrag->setCheckState(b.angehakt ? Qt::Checked : Qt::Unchecked);
    }
    // For the main administrator this sets index -1, which gewaehlteArt maps back to
    // Hauptadministrator, so the role survives OK although it is not in the list.
    cbStatus->setCurrentIndex(artIndex(daten.Art));
    // The main administrator keeps status, rights and activity.
    const bool hauptadministrator = daten.Art == Benutzerrolle::Hauptadministrator;
    cbStatus->setEnabled(!hauptadministrator);
    cbAktiv->setEnabled(!hauptadministrator);

    // Connected only after the initial index is set, so that setting fires nothing; artGewechselt
    // is called explicitly at the end instead.
    Verbinden(cbStatus, &QComboBox::currentIndexChanged, this, [this] { artGewechselt(); });
    Verbinden(lbBetriebe, &QListWidget::currentRowChanged, this, [this] { rechteZeigen(); });
    Verbinden(lbBetriebe, &QListWidget::itemChanged, this, [this](QListWidgetItem* eintrag) {
        const int zeile = lbBetriebe->row(eintrag);
        const bool gewollt = eintrag->checkState() == Qt::Checked;
        // BetriebAnhaken may refuse a tick. The item is then reset to unchecked with signals
        // blocked, so this handler does not run again for the reset.
        if (!BetriebAnhaken(daten, std::size_t(zeile), gewollt)) {
            const QSignalBlocker blocker(lbBetriebe);
            eintrag->setCheckState(Qt::Unchecked);
        }
        // The rights shown depend on the current business's tick, so they are redrawn only when
        // the changed row is the current one.
        if (zeile == lbBetriebe->currentRow())
            rechteZeigen();
    });
    Verbinden(lbRechte, &QListWidget::itemChanged, this, [this](QListWidgetItem* eintrag) {
        const int betrieb = lbBetriebe->currentRow();
        if (betrieb >= 0)
            daten.Betriebe[betrieb].rechte.at(lbRechte->row(eintrag)).erteilt =
                eintrag->checkState() == Qt::Checked;
    });
    Verbinden(btnAlle, &QPushButton::clicked, this, [this] { alleSetzen(true); });
    Verbinden(btnKeine, &QPushButton::clicked, this, [this] { alleSetzen(false); });
    Verbinden(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    // Sets the starting enabled state of the business list and the rights view for the initial
    // role.
    artGewechselt();
    edName->setFocus();
}

// The inverse of artIndex; -1 (no selection) and any other index yield Hauptadministrator.
Benutzerrolle TformBenutzer::gewaehlteArt() const {
    switch (cbStatus->currentIndex()) {
    case 0:
        return Benutzerrolle::Admin;
    case 1:
        return Benutzerrolle::AdminNurLesen;
    case 2:
        return Benutzerrolle::Benutzer;
    default:
        return Benutzerrolle::Hauptadministrator;
    }
}

void TformBenutzer::artGewechselt() {
    // Only the plain user role has rights per business; for admin roles the business list is
    // disabled.
    const bool benutzer = gewaehlteArt() == Benutzerrolle::Benutzer;
    lbBetriebe->setEnabled(benutzer);
    rechteZeigen();
}

void TformBenutzer::rechteZeigen() {
    // Blocked so that rebuilding the items does not write back into daten through itemChanged.
    const QSignalBlocker blocker(lbRechte);
    lbRechte->clear();
    const int zeile = lbBetriebe->currentRow();
    const bool benutzer = gewaehlteArt() == Benutzerrolle::Benutzer;
    // A ticked business that is not verwaltbar still lists its rights, but they cannot be changed.
    const bool aenderbar = benutzer && zeile >= 0 && daten.Betriebe[zeile].angehakt &&
                           daten.Betriebe[zeile].verwaltbar;
    lbRechte->setEnabled(aenderbar);
    btnAlle->setEnabled(aenderbar);
    btnKeine->setEnabled(aenderbar);
    // Nothing is listed for admin roles, when no row is current, or for an unticked business.
    if (!benutzer || zeile < 0 || !daten.Betriebe[zeile].angehakt)
        return;
    for (const RechtEintrag& r : daten.Betriebe[zeile].rechte) {
        auto* eintrag = new QListWidgetItem(r.bezeichnung, lbRechte);
        eintrag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        eintrag->setCheckState(r.erteilt ? Qt::Checked : Qt::Unchecked);
    }
}

// The model is changed first and the list rebuilt afterwards, because the blocked rebuild does not
// write back.
void TformBenutzer::alleSetzen(bool erteilt) {
    const int zeile = lbBetriebe->currentRow();
    if (zeile < 0)
        return;
    for (RechtEintrag& r : daten.Betriebe[zeile].rechte)
        r.erteilt = erteilt;
    rechteZeigen();
}

void TformBenutzer::btnOKClick() {
    // The text fields reach daten only here, whereas check states were written back as they
    // changed.
    daten.BenutzerName = edName->text();
    daten.Kuerzel = edKuerzel->text();
    daten.Passwort = edPasswort->text();
    daten.PasswortBestaetigung = edPasswortBestaetigung->text();
    daten.Art = gewaehlteArt();
    daten.Aktiv = cbAktiv->isChecked();
    const tPruefergebnis ergebnis = BenutzerFormularPruefen(bereich, daten, handelnder);
    // The check result carries a message and a field; focus moves to that field for correction,
    // and Keins leaves focus where it is.
    if (!ergebnis.ok()) {
        Benutzer().fehler(ergebnis.meldung);
        switch (ergebnis.feld) {
        case Formularfeld::Name:
            edName->setFocus();
            break;
        case Formularfeld::Kuerzel:
            edKuerzel->setFocus();
            break;
        case Formularfeld::Bestaetigung:
            edPasswortBestaetigung->setFocus();
            break;
        case Formularfeld::Keins:
            break;
        }
        return;
    }
    // Nothing is saved here; the caller takes the accepted form and saves it.
    accept();
}

/*
 * Asks for confirmation before deleting one or several bookings and collects a reason for the
 * archive. ExecuteListe narrows the requested ids to the deletable ones. It reads date, text and
 * amount only when exactly one id remains, fills the dialog through Anzeigen, and on "Ja" passes
 * the ids and the trimmed reason to ErfassungenLoeschen. The flag BegruendungNoetig, set in
 * Anzeigen, links KnoepfeAnpassen and JaGeklickt: while it is set, "Ja" stays disabled and is
 * refused until a non-blank reason is typed.
 */
#include "TformErfassungLoeschen.h"

#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Datum.h"
#include "Rueckfragen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TformErfassungLoeschen::TformErfassungLoeschen(QWidget* parent)
    : QDialog(parent), laFrage(new QLabel(this)), laDatum(new QLabel(this)),
      laText(new QLabel(this)), laBetrag(new QLabel(this)), edBegruendung(new QLineEdit(this)),
      btnJa(new QPushButton(QStringLiteral("Ja"), this)),
      btnNein(new QPushButton(QStringLiteral("Nein"), this)) {
    setWindowTitle(QStringLiteral("Erfassung löschen"));
    laFrage->setWordWrap(true);
    laText->setWordWrap(true);
    // The archive keeps the reason in the remark column.
    edBegruendung->setMaxLength(255);
    auto* felder = new QFormLayout;
    felder->addRow(QStringLiteral("Belegdatum:"), laDatum);
    felder->addRow(QStringLiteral("Erfassungstext:"), laText);
    felder->addRow(QStringLiteral("Betrag:"), laBetrag);
    felder->addRow(QStringLiteral("Begründung:"), edBegruendung);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnJa);
    knoepfe->addWidget(btnNein);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(laFrage);
    layout->addLayout(felder);
    layout->addLayout(knoepfe);
    btnJa->setAutoDefault(false);
    btnNein->setAutoDefault(false);
    Verbinden(btnJa, &QPushButton::clicked, this, &TformErfassungLoeschen::JaGeklickt);
    Verbinden(btnNein, &QPushButton::clicked, this, &QDialog::reject);
    Verbinden(edBegruendung, &QLineEdit::textChanged, this,
              &TformErfassungLoeschen::KnoepfeAnpassen);
    // Starts in the several-bookings form, where no reason is required.
    Anzeigen(std::nullopt);
}

void TformErfassungLoeschen::Anzeigen(const std::optional<tLoeschAngaben>& angaben) {
    const QString keineAngabe = QStringLiteral("k. A.");
    if (angaben) {
        laFrage->setText(
            QStringLiteral("Sind Sie sicher, dass Sie folgende Erfassung löschen möchten?"));
        laDatum->setText(DatumText(angaben->Belegdatum));
        laText->setText(angaben->Buchungstext);
        laBetrag->setText(BetragText(angaben->Betrag));
    } else {
        laFrage->setText(QStringLiteral(
            "Sind Sie sicher, dass Sie die ausgewählten Erfassungen löschen möchten?"));
        laDatum->setText(keineAngabe);
        laText->setText(keineAngabe);
        laBetrag->setText(keineAngabe);
    }
    // Only a single booking can demand a reason; with nullopt (several bookings) the flag is
    // always false.
    BegruendungNoetig = angaben && angaben->BegruendungNoetig;
    edBegruendung->clear();
    // Called explicitly because clear() on an already empty field emits no textChanged, so the
    // button state would otherwise keep the previous call's value.
    KnoepfeAnpassen();
    // When a reason is needed, the reason field gets focus and "Ja" becomes the default, so Return
    // confirms once the reason is typed. Otherwise "Nein" is focused and default, so Return alone
    // declines.
    QWidget* fokus = BegruendungNoetig ? static_cast<QWidget*>(edBegruendung) : btnNein;
    btnNein->setDefault(!BegruendungNoetig);
    btnJa->setDefault(BegruendungNoetig);
    fokus->setFocus();
}

QString TformErfassungLoeschen::Begruendung() const {
    // Whitespace-only input trims to empty, so "   " neither enables "Ja" nor passes JaGeklickt.
    return edBegruendung->text().trimmed();
}

void TformErfassungLoeschen::KnoepfeAnpassen() {
    btnJa->setEnabled(!BegruendungNoetig || !Begruendung().isEmpty());
}

void TformErfassungLoeschen::JaGeklickt() {
    // Repeats the test from KnoepfeAnpassen, so accept is never reached while a required reason is
    // blank.
    if (BegruendungNoetig && Begruendung().isEmpty()) {
        Benutzer().fehler(QStringLiteral(
            "Für das Löschen dieser Erfassung müssen Sie eine Begründung eingeben!"));
        edBegruendung->setFocus();
        return;
    }
    accept();
}

bool TformErfassungLoeschen::ExecuteEinzeln(TDataModule1& dm, Erfassungstabelle ErfassungsTabelle,
                                            qint64 buchungsId, QWidget* parent) {
    // Wraps the id in a one-element list, so both entry points share the same checks and deletion.
    return ExecuteListe(dm, ErfassungsTabelle, {buchungsId}, parent);
}

bool TformErfassungLoeschen::ExecuteListe(TDataModule1& dm, Erfassungstabelle ErfassungsTabelle,
                                          const std::vector<qint64>& LoeschListe, QWidget* parent) {
    const std::vector<qint64> ids = LoeschbareErfassungen(dm, ErfassungsTabelle, LoeschListe);
    // When none of the requested ids may be deleted, the user is not asked and the result is
    // false.
    if (ids.empty())
        return false;
    std::optional<tLoeschAngaben> angaben;
    if (ids.size() == 1) {
        angaben = LoeschAngabenLesen(dm.ADOConnection_Daten, ErfassungsTabelle, ids.front());
        // If the single booking's details cannot be read, nothing is asked and nothing is deleted.
        if (!angaben)
            return false;
    }
    TformErfassungLoeschen dialog(parent);
    dialog.Anzeigen(angaben);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The deletion's own result becomes the return value; a declined dialog returns false without
    // touching any data.
    return ErfassungenLoeschen(dm, ErfassungsTabelle, ids, dialog.Begruendung());
}

/*
 * Lets the user pick a payment collective to post, or remove one from the list. Execute stores the
 * required amount, clears the last choice and runs the dialog. verbuchenKlick checks the selected
 * collective against that amount and keeps its ID and sum as the result. entfernenKlick deletes
 * the selected collective and fills the list again. Anmelden wraps Execute in a callback.
 */
#include "TformZVVerbuchung.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Hilfe.h"
#include "Rueckfragen.h"
#include "TfrmZVAusdrucke.h"
#include "ZVSammler.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TformZVVerbuchung::TformZVVerbuchung(TDataModule1& dm, QWidget* parent)
    : QDialog(parent), Liste(new TfrmZVAusdrucke(dm, false, this)),
      btnVerbuchen(new QPushButton(QStringLiteral("verbuchen"), this)),
      btnEntfernen(new QPushButton(QStringLiteral("entfernen"), this)),
      btnAbbrechen(new QPushButton(QStringLiteral("Abbrechen"), this)), dm(dm) {
    HilfekapitelSetzen(this, QStringLiteral("zvverbuchung"));
    setWindowTitle(QStringLiteral("ZV-Verbuchung"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnEntfernen);
    knoepfe->addStretch();
    knoepfe->addWidget(btnVerbuchen);
    knoepfe->addWidget(btnAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Liste, 1);
    layout->addLayout(knoepfe);
    resize(1000, 550);
    Verbinden(btnVerbuchen, &QPushButton::clicked, this, &TformZVVerbuchung::verbuchenKlick);
    Verbinden(btnEntfernen, &QPushButton::clicked, this, &TformZVVerbuchung::entfernenKlick);
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<tSammlerWahl> TformZVVerbuchung::Execute(std::optional<Betrag> bestimmterBetrag) {
    betrag = bestimmterBetrag;
    // Reset so a reused dialog never returns the choice of an earlier run.
    ergebnis.reset();
    setWindowTitle(SammlerVerbuchungTitel(betrag));
    return exec() == QDialog::Accepted ? ergebnis : std::nullopt;
}

void TformZVVerbuchung::verbuchenKlick() {
    const tZVSammler* s = Liste->Ausgewaehlt();
    // SammlerWahlPruefen gets the selection, which may be null, and the amount. Only an empty
    // message lets the choice through; any other message is shown and the dialog stays open.
    if (const QString meldung = SammlerWahlPruefen(s, betrag); !meldung.isEmpty()) {
        Benutzer().information(meldung);
        return;
    }
    ergebnis = tSammlerWahl{s->ID, s->Summe};
    accept();
}

void TformZVVerbuchung::entfernenKlick() {
    const tZVSammler* s = Liste->Ausgewaehlt();
    // Nothing is removed without a selection or the right to change, or unless the user answers
    // Ja.
    if (!s || !AenderungErlaubt() ||
        Benutzer().frage(
            Meldungsart::Bestaetigung,
            QStringLiteral("Möchten Sie den Sammler wirklich aus der Liste entfernen!"),
            Knoepfe::JaNein) != Antwort::Ja)
        return;
    SammlerEntfernen(dm.ADOConnection_Daten, s->ID);
    // The list is filled again after the removal.
    Liste->UeberweisungenEintragen(false);
}

std::unique_ptr<ZVVerbuchungAbfrage::Anmeldung> TformZVVerbuchung::Anmelden(TDataModule1& dm,
                                                                            QWidget* parent) {
    // The QPointer turns null once the window is destroyed, so the dialog then opens without a
    // parent; dm must outlive the callback.
    QPointer<QWidget> fenster(parent);
    return std::make_unique<ZVVerbuchungAbfrage::Anmeldung>(
        [&dm, fenster](std::optional<Betrag> bestimmterBetrag) {
            TformZVVerbuchung dialog(dm, fenster);
            return dialog.Execute(bestimmterBetrag);
        });
}

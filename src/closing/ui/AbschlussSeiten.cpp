/*
 * Registers the closing's page and the notification service with the page register.
 */
#include "DataModule.h"
#include "Seitenregister.h"
#include "TFormDateiVersand.h"
#include "TfrmDatenaustausch.h"

void AbschlussSeitenRegistrieren(Seitenregister& r) {
    // A transferred monthly file is announced to the firm's clerk through the mail dialog.
    r.dienstAnbieten([](TDataModule1& dm, QWidget* fenster) -> std::shared_ptr<void> {
        // The registration comes back as an opaque shared_ptr<void>, so the register need not know
        // its type; it lives as long as any copy of it is held.
        return TFormDateiVersand::Anmelden(dm, fenster);
    });
    // The page sits in the Monatsabschluss group at rank 10 and is tied to the Monatstransfer
    // right. Each call makes a new TfrmDatenaustausch owned by its Qt parent.
    r.eintragen({.Aktion = QStringLiteral("acDatenMonatsabschluss"),
                 .Beschriftung = QStringLiteral("Monatsabschluss"),
                 .Gruppen = {Navigationsgruppe::Monatsabschluss},
                 .Rang = 10,
                 .Recht = Rechte::Monatstransfer,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmDatenaustausch(dm, eltern);
                 }});
}

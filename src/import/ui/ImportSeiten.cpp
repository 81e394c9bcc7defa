/*
 * Registers two import pieces with a Seitenregister. A service hands out an
 * ImportPoolAnbieter::Anmeldung whose factory builds a TfrmErfassungenImport for an entry mask. An
 * action on the Sonstiges tab opens the learning entries dialog modally.
 */
#include "ImportSeiten.h"

#include "ImportPoolReiter.h"
#include "LernEintraege.h"
#include "Seitenregister.h"
#include "TformLernEintraege.h"
#include "TfrmErfassungenImport.h"

void ImportSeitenRegistrieren(Seitenregister& r) {
    // The pool is the second tab of the entry mask's bookings.
    r.dienstAnbieten([](TDataModule1&, QWidget*) -> std::shared_ptr<void> {
        // The shared_ptr<void> owns the registration; its inner factory runs once for each entry
        // mask it is given.
        return std::make_shared<ImportPoolAnbieter::Anmeldung>(
            [](TDataModule1& dm, TframeErfassungsmaske& maske) -> QWidget* {
                return new TfrmErfassungenImport(dm, maske);
            });
    });
    r.eintragen({.Aktion = QStringLiteral("acLerneintraege"),
                 .Beschriftung = QStringLiteral("Lerneinträge"),
                 .Hilfekapitel = QStringLiteral("lerneintraege"),
                 .Karte = Registerkarte::Sonstiges,
                 .Ausfuehren = [](TDataModule1& dm, QWidget* fenster) {
                     TformLernEintraege dialog(dm, fenster);
                     dialog.Execute(-1, QString(), Suchart::Ueberall, Betrag(), QString());
                 }});
}

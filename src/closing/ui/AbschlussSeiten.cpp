#include "DataModule.h"
#include "Seitenregister.h"
#include "TfrmDatenaustausch.h"

void AbschlussSeitenRegistrieren(Seitenregister& r) {
    r.eintragen({.Aktion = QStringLiteral("acDatenMonatsabschluss"),
                 .Beschriftung = QStringLiteral("Monatsabschluss"),
                 .Hilfekapitel = QStringLiteral("monatsabschluss"),
                 .Gruppen = {Navigationsgruppe::Monatsabschluss},
                 .Rang = 10,
                 .Recht = Rechte::Monatstransfer,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmDatenaustausch(dm, eltern);
                 }});
}

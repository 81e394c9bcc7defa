#include "Seitenregister.h"
#include "TframeBereichsDruck.h"
#include "TfrmKontoblatt.h"

void BerichtSeitenRegistrieren(Seitenregister& r) {
    r.eintragen({.Aktion = QStringLiteral("acAuswErfassungsbereiche"),
                 .Beschriftung = QStringLiteral("Erfassungsbereiche"),
                 .Gruppen = {Navigationsgruppe::Auswertungen},
                 .Rang = 10,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TframeBereichsDruck(dm, eltern);
                 }});
    r.eintragen({.Aktion = QStringLiteral("acAuswKontoblatt"),
                 .Beschriftung = QStringLiteral("Kontoblatt"),
                 .Gruppen = {Navigationsgruppe::Auswertungen},
                 .Rang = 40,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmKontoblatt(dm, eltern);
                 }});
}

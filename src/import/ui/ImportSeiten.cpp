#include "ImportSeiten.h"

#include "Seitenregister.h"
#include "TfrmErfassungenImport.h"

void ImportSeitenRegistrieren(Seitenregister& r) {
    r.eintragen({.Aktion = QStringLiteral("acImportPool"),
                 .Beschriftung = QStringLiteral("Import-Pool"),
                 .Karte = Registerkarte::Start,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmErfassungenImport(dm, eltern);
                 }});
}

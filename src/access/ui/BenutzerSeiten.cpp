/*
 * Registers the user administration page with the page register. It is listed under the
 * master-data navigation group at rank 30 and needs the user-administration right. Its factory
 * builds a TfrmBenutzer on the Bereich connection, with the session's data directory and Bereich.
 */
#include "BenutzerSeiten.h"

#include "DataModule.h"
#include "Seitenregister.h"
#include "Sitzung.h"
#include "TfrmBenutzer.h"

void BenutzerSeitenRegistrieren(Seitenregister& r) {
    r.eintragen({.Aktion = QStringLiteral("acBenutzer"),
                 .Beschriftung = QStringLiteral("Benutzer"),
                 .Hilfekapitel = QStringLiteral("benutzer"),
                 .Gruppen = {Navigationsgruppe::Stammdaten},
                 .Rang = 30,
                 .Recht = Rechte::Benutzerverwaltung,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmBenutzer(dm.ADOConnection_Bereich, Sitzung().Datenverzeichnis,
                                             Sitzung().Bereich, eltern);
                 }});
}

/*
 * Registers the backup part of the program with the page register. It adds three entries: a page
 * that creates a backup, a restore page that needs its own right, and a quick backup command on
 * the Start tab. It also adds two option pages and two functions that go along with a logout. Page
 * entries build their widget on demand through Seite, while the quick command runs through
 * Ausfuehren without a page.
 */
#include "DataModule.h"
#include "Datensicherung.h"
#include "Seitenregister.h"
#include "TframeOptionenDatensicherung.h"
#include "TframeOptionenVerwaltung.h"
#include "TfrmDatenruecksicherung.h"
#include "TfrmDatensicherung.h"

#include <QCoreApplication>

void SicherungSeitenRegistrieren(Seitenregister& r) {
    // The page is built only when asked for, with eltern as its parent widget.
    r.eintragen({.Aktion = QStringLiteral("acSichSicherungErtellen"),
                 .Beschriftung = QStringLiteral("Sicherung erstellen"),
                 .Hilfekapitel = QStringLiteral("datensicherung"),
                 .Gruppen = {Navigationsgruppe::Datensicherung},
                 .Rang = 10,
                 .Navigationstext = QStringLiteral("Sicherung erstellen"),
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmDatensicherung(dm, eltern);
                 }});
    // Unlike the other two entries, this one carries Recht, so DatensicherungRueckladen governs
    // it.
    r.eintragen({.Aktion = QStringLiteral("acSichDatenRuecksichern"),
                 .Beschriftung = QStringLiteral("Daten rücksichern"),
                 .Hilfekapitel = QStringLiteral("ruecksicherung"),
                 .Gruppen = {Navigationsgruppe::Datensicherung},
                 .Rang = 20,
                 .Recht = Rechte::DatensicherungRueckladen,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     // The page is the connection's context object, so the exit handler is dropped
                     // together with the page. QCoreApplication::exit(0) ends the event loop with
                     // code 0.
                     auto* seite = new TfrmDatenruecksicherung(dm, eltern);
                     // The restored data are read only by a new start; nothing of the running
                     // program may write into them, not even the backup at the end.
                     QObject::connect(seite, &TfrmDatenruecksicherung::beenden, seite,
                                      [] { QCoreApplication::exit(0); });
                     return seite;
                 }});
    // Has no Seite, so choosing it runs QuickSicherungErstellen directly and opens no page.
    r.eintragen({.Aktion = QStringLiteral("acDatensicherungQuick"),
                 .Beschriftung = QStringLiteral("Datensicherung erstellen"),
                 .Hilfekapitel = QStringLiteral("datensicherung"),
                 .Karte = Registerkarte::Start,
                 .Ausfuehren = [](TDataModule1& dm, QWidget*) {
                     QuickSicherungErstellen(dm);
                 }});
    r.optionsseiteEintragen(OptionsseiteDatensicherung());
    r.optionsseiteEintragen(OptionsseiteVerwaltung());
    // Both are handed to abmeldungBegleiten, which takes them in the order registered here.
    r.abmeldungBegleiten(AutoSicherungBeimAbmelden);
    r.abmeldungBegleiten(AltarchivBeimAbmeldenAbloesen);
}

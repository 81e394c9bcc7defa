/*
 * Registers the entry page, the recurring-bookings action and the search with the page register.
 * The first four services are factories called with the data module and window: three install
 * dialogs the booking engine asks through while it checks and saves, and the fourth creates due
 * recurring occurrences and hands back nothing. The lambda bereiche loads the booking areas of the
 * session's working month with a rights check per area; each callback calls it again, so it works
 * on the list as it is at that call. The page callbacks reach the entry mask through
 * Seitenklasse<TframeErfassungsmaske>.
 */
#include "ErfassungSeiten.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Kontoanlage.h"
#include "Seitenregister.h"
#include "Sitzung.h"
#include "TformAufteilungskontenAuswahl.h"
#include "TformFaelligkeitAufteilen.h"
#include "TformGeldkonto.h"
#include "TformKassenminusbestandAbfrage.h"
#include "TframeErfassungsmaske.h"
#include "TfrmErfassungen.h"
#include "TfrmErfassungsliste.h"
#include "TfrmErfassungssuche.h"
#include "Uhr.h"
#include "WiederkehrendeErfassungen.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>

void ErfassungSeitenRegistrieren(Seitenregister& r) {
    // The booking engine asks through these dialogs while it checks and saves.
    r.dienstAnbieten([](TDataModule1&, QWidget* fenster) -> std::shared_ptr<void> {
        return TformKassenminusbestandAbfrage::Anmelden(fenster);
    });
    r.dienstAnbieten([](TDataModule1&, QWidget* fenster) -> std::shared_ptr<void> {
        return TformFaelligkeitAufteilen::Anmelden(fenster);
    });
    r.dienstAnbieten([](TDataModule1& dm, QWidget* fenster) -> std::shared_ptr<void> {
        return NeuesKontoAnmelden(dm, fenster);
    });
    // Recurring bookings that fell due while the program was not running reach the pool when the
    // window opens; a failure there is left for the next start.
    r.dienstAnbieten([](TDataModule1& dm, QWidget*) -> std::shared_ptr<void> {
        // Runs only when the recurring option is on; creation runs in its own write transaction,
        // so running it at each window opening does not create occurrences twice.
        if (Sitzung().Optionen.WiederkErfassungenAktiv) {
            try {
                WiederkehrendeErfassungenErzeugen(dm.ADOConnection_Daten, Heute(),
                                                  Sitzung().Firma.ErfassungsBeginn);
            } catch (const DatenbankFehler&) {
            }
        }
        // Nothing has to stay installed, so an empty handle is returned.
        return nullptr;
    });
    // The areas list and its menu; opening an area belongs to the bookings page.
    const auto bereiche = [](TDataModule1& dm) {
        // The rights check runs on the Bereich connection, once per area id; the recurring option
        // is passed to the loader as well.
        return BuchungsbereicheLaden(dm.ADOConnection_Daten, Sitzung().Monat, Sitzung().Jahr,
                                     Sitzung().Optionen.WiederkErfassungenAktiv, [&](int id) {
                                         return HatRecht(dm.ADOConnection_Bereich,
                                                         Rechte::Buchungsbereich(id));
                                     });
    };
    r.erfassenAnbieten(
        {.Hilfekapitel = QStringLiteral("erfassung"),
         .BuchungsbereicheLaden =
             [bereiche](TDataModule1& dm) {
                 // Only name and symbol reach the navigation; the position in this list is the
                 // index the other callbacks receive.
                 std::vector<tErfassenEintrag> eintraege;
                 for (const tBuchungsbereich& b : bereiche(dm))
                     eintraege.push_back({b.Bezeichnung, b.Symbol});
                 return eintraege;
             },
         .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
             return new TframeErfassungsmaske(dm, eltern);
         },
         .BereichOeffnen =
             [bereiche](TDataModule1& dm, QWidget* seite, int index) {
                 const tBereichsListe liste = bereiche(dm);
                 // An index the freshly loaded list no longer has opens nothing and gives an empty
                 // title.
                 if (index >= int(liste.size()))
                     return QString();
                 Seitenklasse<TframeErfassungsmaske>(seite)->BereichOeffnen(
                     liste[size_t(index)].BereichID);
                 // The area's name goes back to the caller as the page title.
                 return liste[size_t(index)].Bezeichnung;
             },
         .Aktionen =
             [](QWidget* seite) {
                 const QList<QAction*> a = Seitenklasse<TframeErfassungsmaske>(seite)->Aktionen();
                 return std::vector<QAction*>(a.begin(), a.end());
             },
         .Kopfzeilen =
             [](QWidget* seite) {
                 // Only the header of the main list's grid is handed out.
                 return std::vector<QHeaderView*>{Seitenklasse<TframeErfassungsmaske>(seite)
                                                      ->Erfassungen->Liste->Raster->header()};
             },
         .Kontextmenue =
             [bereiche](TDataModule1& dm, QWidget* fenster, int index, QMenu& menu) {
                 const tBereichsListe liste = bereiche(dm);
                 // Entries with a negative BereichID get no menu entries at all.
                 if (index >= int(liste.size()) || liste[index].BereichID < 0)
                     return;
                 const int id = liste[index].BereichID;
                 Verbinden(menu.addAction(QStringLiteral("Erfassungsbereich bearbeiten")),
                           &QAction::triggered, fenster, [&dm, fenster, id] {
                               TformGeldkonto dialog(dm, fenster);
                               dialog.GeldkontoBearbeiten(id);
                           });
                 Verbinden(menu.addAction(QStringLiteral("Aufteilungskonten")), &QAction::triggered,
                           fenster, [&dm, fenster, id] {
                               TformAufteilungskontenAuswahl dialog(dm, fenster);
                               dialog.execute(id);
                           });
                 // Only the status the area does not have yet is offered.
                 const int status = liste[index].Status != 0 ? 0 : 1;
                 Verbinden(menu.addAction(status == 1
                                              ? QStringLiteral("Erfassungsbereich vollständig")
                                              : QStringLiteral("Erfassungsbereich unvollständig")),
                           &QAction::triggered, fenster, [&dm, id, status] {
                               // The status is written only when AenderungErlaubt agrees, for the
                               // session's month and year at the time of the click.
                               if (AenderungErlaubt())
                                   BuchungsbereichStatusSetzen(dm.ADOConnection_Daten, id,
                                                               Sitzung().Monat, Sitzung().Jahr,
                                                               status);
                           });
             },
         .OptionenAnwenden =
             [](QWidget* seite) { Seitenklasse<TframeErfassungsmaske>(seite)->OptionenAnwenden(); },
         .BereicheBeobachten =
             [](QWidget* seite, const std::function<void()>& neuLaden) {
                 auto* maske = Seitenklasse<TframeErfassungsmaske>(seite);
                 // The navigation list is reloaded each time the mask switches its working month.
                 Verbinden(maske, &TframeErfassungsmaske::ArbeitsmonatGewechselt, maske, neuLaden);
             }});
    // The due occurrences of the working month, opened in the pseudo area's pool.
    r.eintragen(
        {.Aktion = QStringLiteral("acWiederkErfassungen"),
         .Beschriftung = QStringLiteral("Wiederk. Erfassungen"),
         .Hilfekapitel = QStringLiteral("wiederkehrende"),
         .Karte = Registerkarte::Start,
         .Erfassungsbereich =
             [bereiche](TDataModule1& dm) {
                 // Position of the recurring pseudo-area in the current list, or -1 when the list
                 // does not contain it.
                 const tBereichsListe liste = bereiche(dm);
                 for (size_t i = 0; i < liste.size(); ++i)
                     if (liste[i].BereichID == BereichWiederkErfassungen)
                         return int(i);
                 return -1;
             },
         .Sichtbar = [](TDataModule1&) { return Sitzung().Optionen.WiederkErfassungenAktiv; },
         .Startseitenknopf =
             [](TDataModule1& dm) {
                 const tSitzung& s = Sitzung();
                 // Counts the due occurrences of the session's working month; the button is
                 // highlighted when at least one is due.
                 const int n =
                     FaelligeWiederkehrendeAnzahl(dm.ADOConnection_Daten, s.Monat, s.Jahr);
                 tStartseitenKnopf k;
                 // Month and year are plain numbers, so month 5 shows as "5", not "05".
                 k.Aktionstext = QStringLiteral("Wiederk. Erfassungen (%1 fällige für %2/%3)")
                                     .arg(n)
                                     .arg(s.Monat)
                                     .arg(s.Jahr);
                 k.Text = k.Aktionstext;
                 k.Hervorheben = n > 0;
                 k.Hinweis = QStringLiteral("Öffnet die fälligen wiederkehrenden Erfassungen");
                 return k;
             }});
    // The search is listed among the evaluations with rank 70 and opens its own page.
    r.eintragen({.Aktion = QStringLiteral("acAuswSuche"),
                 .Beschriftung = QStringLiteral("Suche"),
                 .Hilfekapitel = QStringLiteral("suche"),
                 .Gruppen = {Navigationsgruppe::Auswertungen},
                 .Rang = 70,
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmErfassungssuche(dm, eltern);
                 }});
}

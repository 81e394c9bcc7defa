/*
 * Registers the update page under F12 and a service that, once the main window is up, runs the
 * automatic check for a new program version.
 */
#include "DataModule.h"
#include "Kanzleikonfiguration.h"
#include "Programmupdate.h"
#include "Seitenregister.h"
#include "Sitzung.h"
#include "TformUpdate.h"
#include "TfrmUpdateInfo.h"
#include "Uhr.h"
#include "Updatelader.h"
#include "Updatepruefung.h"

#include <QTimer>

namespace {

// The check at start, once the window is up, when the interval since the last one passed. An
// installation without the firm's address is not asked about it every week.
void automatischPruefen(TDataModule1& dm, QWidget* fenster) {
    // The check is skipped for read-only sessions, without an update address in the office
    // configuration, or when UpdatepruefungFaellig says it is not due.
    const tSitzung& s = Sitzung();
    if (s.NurLesen || KanzleikonfigurationLesen(s.Datenverzeichnis).updateUrl.trimmed().isEmpty() ||
        !UpdatepruefungFaellig(s.Optionen.UpdateCheckIntervall, s.Optionen.Online,
                               LetzteUpdatepruefung(dm.ADOConnection_Bereich), Heute()))
        return;
    TformUpdate anzeige(TformUpdate::Art::Programmupdate, fenster);
    // A successful installation closes the main window.
    if (UpdateStarten(UpdateAuftragSitzung(dm)) == UpdateAusgang::Installiert)
        fenster->close();
}

} // namespace

void UpdateSeitenRegistrieren(Seitenregister& r) {
    r.eintragen({.Aktion = QStringLiteral("acUpdateinfo"),
                 .Beschriftung = QStringLiteral("Programm-/Kontenupdate"),
                 .Hilfekapitel = QStringLiteral("programmupdate"),
                 .Karte = Registerkarte::Sonstiges,
                 .Taste = QKeySequence(Qt::Key_F12),
                 .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
                     return new TfrmUpdateInfo(dm, eltern);
                 }});
    r.dienstAnbieten([](TDataModule1& dm, QWidget* fenster) -> std::shared_ptr<void> {
        // A zero-delay single shot runs once the event loop turns, with fenster as context, so it
        // is not called if fenster is gone by then.
        QTimer::singleShot(0, fenster, [&dm, fenster] {
            try {
                automatischPruefen(dm, fenster);
            } catch (const DatenbankFehler& e) {
                Benutzer().fehlerMitDetails(e.text(), e.details());
            }
        });
        return nullptr;
    });
}

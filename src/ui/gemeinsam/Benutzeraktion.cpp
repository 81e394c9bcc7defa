/*
 * Runs a user-started action and turns any exception it throws into an error message, so the
 * caller only learns whether the action finished.
 */
#include "Benutzeraktion.h"

#include "Datenbank.h"
#include "Rueckfragen.h"

#include <new>

bool Benutzeraktion(const std::function<void()>& aktion) {
    try {
        aktion();
        return true;
    } catch (const DatenbankFehler& f) {
        Benutzer().fehlerMitDetails(f.text(), f.details());
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so this handler must stay above the generic one
        // to be reached at all.
        Benutzer().fehler(QStringLiteral("Für diese Aktion reicht der Arbeitsspeicher nicht aus. "
                                         "Bitte schließen Sie andere Programme und versuchen Sie "
                                         "es erneut."));
    } catch (const std::exception& f) {
        Benutzer().fehlerMitDetails(
            QStringLiteral("Die Aktion wurde wegen eines unerwarteten Fehlers abgebrochen."),
            QString::fromLocal8Bit(f.what()));
    }
    return false;
}

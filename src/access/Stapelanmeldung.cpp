/*
 * Logs in without dialogs from the fields of a tStapelzugang. It resets the session, checks the
 * data directory and reads the ini options, then takes the same steps as an interactive login:
 * Bereich, Betrieb, user, password and AnmeldungAbschliessen. Month, year and the remaining
 * options are set last. Every refusal is shown through Benutzer(), and a failed login closes all
 * connections again. StapelRechtPruefen later checks one right of the logged-in user in the same
 * way.
 */
#include "Stapelanmeldung.h"

#include "Anmeldung.h"
#include "Benutzerrechte.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Datenverzeichnis.h"
#include "Optionen.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Text.h"
#include "Uhr.h"

#include <algorithm>

namespace {

bool verweigern(const QString& text) {
    Benutzer().fehler(text);
    return false;
}

// The login's own steps after the data directory is known; false after the refusal was shown.
bool anmelden(TDataModule1& dm, const tStapelzugang& z) {
    const QStringList bereiche = BereicheErmitteln(z.Datenverzeichnis, z.Bereich);
    // An empty Bereich would make BereicheErmitteln list every Bereich, so it is rejected
    // explicitly. Of several matches, the first in name order is used.
    if (z.Bereich.isEmpty() || bereiche.isEmpty())
        return verweigern(QStringLiteral("Den Bereich \"%1\" gibt es nicht.").arg(z.Bereich));
    const QString bereich = bereiche.front();
    const std::vector<tBetriebEintrag> betriebe = BetriebeErmitteln(dm, bereich);
    if (std::none_of(betriebe.begin(), betriebe.end(),
                     [&](const tBetriebEintrag& b) { return b.MNr == z.MNr; }))
        return verweigern(
            QStringLiteral(
                "Den Betrieb mit der Mandantennummer %1 gibt es im Bereich \"%2\" nicht.")
                .arg(z.MNr, bereich));
    const std::vector<tBenutzerEintrag> benutzer =
        BenutzerErmitteln(dm.ADOConnection_Bereich, z.MNr);
    // BenutzerErmitteln already leaves out inactive users and users without access to this
    // Betrieb, so they are reported as unable to log in.
    const auto gewaehlt =
        std::find_if(benutzer.begin(), benutzer.end(), [&](const tBenutzerEintrag& b) {
            return TexteGleich(b.BenutzerName, z.Benutzer);
        });
    if (gewaehlt == benutzer.end())
        return verweigern(QStringLiteral("Der Benutzer \"%1\" kann sich am Betrieb %2 nicht "
                                         "anmelden.")
                              .arg(z.Benutzer, z.MNr));
    if (!PasswortKorrekt(dm.ADOConnection_Bereich, gewaehlt->ID, z.Passwort))
        return verweigern(QStringLiteral("Ungültiges Passwort!"));
    if (!AnmeldungAbschliessen(dm, bereich, z.MNr, *gewaehlt))
        return false;
    tSitzung& s = Sitzung();
    s.Monat = Heute().month();
    s.Jahr = Heute().year();
    OptionenLaden(dm, s.Optionen);
    return true;
}

// A fixed right is named by its stored Bezeichnung. Any other right is treated as a booking area
// whose number is RID2, read through the data connection.
QString rechtBezeichnung(TDataModule1& dm, Recht recht) {
    for (const RechtEintrag& e : FesteRechte())
        if (e.recht == recht)
            return e.bezeichnung;
    return BuchungsbereichLaden(dm.ADOConnection_Daten, recht.RID2).Bezeichnung;
}

} // namespace

bool StapelAnmelden(TDataModule1& dm, const tStapelzugang& zugang) {
    tSitzung& s = Sitzung();
    // Resets the session so nothing of an earlier login remains if this one fails midway.
    s = tSitzung();
    s.Datenverzeichnis = zugang.Datenverzeichnis;
    const QString problem = DatenverzeichnisPruefen(zugang.Datenverzeichnis);
    if (!problem.isEmpty())
        return verweigern(problem);
    OptionenIniLesen(zugang.Datenverzeichnis, s.Optionen);
    try {
        if (anmelden(dm, zugang))
            return true;
    } catch (const DatenbankFehler& e) {
        Benutzer().fehlerMitDetails(e.text(), e.details());
    }
    // Reached after any refusal or database error. All five connections are closed again.
    AnmeldungAbbrechen(dm);
    return false;
}

bool StapelRechtPruefen(TDataModule1& dm, Recht recht) {
    if (HatRecht(dm.ADOConnection_Bereich, recht))
        return true;
    const tSitzung& s = Sitzung();
    return verweigern(QStringLiteral("Dem Benutzer \"%1\" fehlt im Betrieb %2 das Recht \"%3\".")
                          .arg(s.BenutzerName, s.MNr, rechtBezeichnung(dm, recht)));
}

#include "Stapelsitzung.h"

#include "Konsole.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Stapelanmeldung.h"

Stapelsitzung::Stapelsitzung(const QString& datenverzeichnis, const QString& bereich,
                             const QString& mnr, const QString& benutzer)
    : dm(datenverzeichnis) {
    erfolgreich = StapelAnmelden(dm, {datenverzeichnis, bereich, mnr, benutzer,
                                      PasswortLesen(QStringLiteral("Passwort: "))});
}

Stapelsitzung::~Stapelsitzung() {
    if (erfolgreich)
        dm.DatenbankenSchliessen(Sitzung().BenutzerID);
    Sitzung() = tSitzung();
}

bool Stapelsitzung::darf(std::initializer_list<Recht> rechte) {
    for (const Recht& r : rechte)
        if (!StapelRechtPruefen(dm, r))
            return false;
    return true;
}

bool Stapelsitzung::darfSchreiben(std::initializer_list<Recht> rechte) {
    if (!darf(rechte))
        return false;
    if (Sitzung().NurLesen) {
        Benutzer().fehler(KeineBerechtigung);
        return false;
    }
    return true;
}

#include "Stapelsitzung.h"

#include "Konsole.h"
#include "Sitzung.h"
#include "Stapelanmeldung.h"

#include <cstdio>

Antwort StapelRueckfragen::frage(Meldungsart, const QString& text, Knoepfe knoepfe) {
    std::fprintf(stderr, "kivo-admin: %s\n", qUtf8Printable(QString(text).replace(u'\r', u'\n')));
    if (knoepfe == Knoepfe::JaNein)
        return Antwort::Nein;
    if (knoepfe == Knoepfe::JaNeinAbbrechen)
        return Antwort::Abbrechen;
    return Antwort::Ok;
}

bool StapelRueckfragen::hinweis(const QString& titel, const QString& text, bool) {
    frage(Meldungsart::Information, titel + QStringLiteral(": ") + text, Knoepfe::Ok);
    return false;
}

std::optional<QString> StapelRueckfragen::eingabe(const QString&, const QString&, const QString&,
                                                  bool) {
    return std::nullopt;
}

void StapelRueckfragen::fortschritt(int, int, const QString&) {}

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

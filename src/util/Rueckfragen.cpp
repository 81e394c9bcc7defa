/*
 * Holds the console fallback for user questions and the two slots Benutzer consults. The process
 * slot starts at a static KonsolenRueckfragen, the thread slot empty; each registration object
 * saves the previous pointer and restores it when destroyed, so registrations must end in reverse
 * order of their start.
 */
#include "Rueckfragen.h"

#include <cstdio>

Antwort KonsolenRueckfragen::frage(Meldungsart, const QString& text, Knoepfe knoepfe) {
    // The "\r" line breaks of the message texts become "\n", so "Fehler\rDetails" prints on two
    // lines.
    std::fprintf(stderr, "%s\n", qUtf8Printable(praefix + QString(text).replace(u'\r', u'\n')));
    switch (knoepfe) {
    case Knoepfe::Ok:
        return Antwort::Ok;
    case Knoepfe::JaNein:
        return Antwort::Nein;
    case Knoepfe::JaNeinAbbrechen:
        return Antwort::Abbrechen;
    }
    return Antwort::Abbrechen;
}

bool KonsolenRueckfragen::hinweis(const QString& titel, const QString& text, bool) {
    // The "\r" puts the title on its own line; no box can be ticked here, hence false.
    frage(Meldungsart::Information, titel + u'\r' + text, Knoepfe::Ok);
    return false;
}

std::optional<QString> KonsolenRueckfragen::eingabe(const QString&, const QString&, const QString&,
                                                    bool) {
    return std::nullopt;
}

void KonsolenRueckfragen::fortschritt(int, int, const QString&) {}

std::optional<QString> KonsolenRueckfragen::dateiWaehlen(Dateiauswahl, const QString&,
                                                         const QString&, const QString&) {
    return std::nullopt;
}

namespace {

KonsolenRueckfragen konsole;
Rueckfragen* aktuelle = &konsole;
thread_local Rueckfragen* diesesThreads = nullptr;

} // namespace

Rueckfragen& Benutzer() {
    return diesesThreads ? *diesesThreads : *aktuelle;
}

RueckfragenAnmeldung::RueckfragenAnmeldung(Rueckfragen& implementierung) : vorherige(aktuelle) {
    aktuelle = &implementierung;
}

RueckfragenAnmeldung::~RueckfragenAnmeldung() {
    aktuelle = vorherige;
}

RueckfragenDiesesThreads::RueckfragenDiesesThreads(Rueckfragen& implementierung)
    : vorherige(diesesThreads) {
    diesesThreads = &implementierung;
}

RueckfragenDiesesThreads::~RueckfragenDiesesThreads() {
    diesesThreads = vorherige;
}

/*
 * Implements Rueckfragen for unattended runs: frage always answers Ja, hinweis returns false,
 * eingabe and dateiWaehlen return no value, and progress reports are ignored.
 */
#pragma once

#include "Rueckfragen.h"

// Answers every warning with Yes, as a user who books on.
class JaSager final : public Rueckfragen {
public:
    Antwort frage(Meldungsart, const QString&, Knoepfe) override { return Antwort::Ja; }
    bool hinweis(const QString&, const QString&, bool) override { return false; }
    std::optional<QString> eingabe(const QString&, const QString&, const QString&, bool) override {
        return std::nullopt;
    }
    void fortschritt(int, int, const QString&) override {}
    std::optional<QString> dateiWaehlen(Dateiauswahl, const QString&, const QString&,
                                        const QString&) override {
        return std::nullopt;
    }
};

#pragma once

#include "Rueckfragen.h"

#include <QStringList>
#include <deque>
#include <functional>

// Records every text shown and answers questions from a prepared list. A question without a
// prepared answer fails the test, so no path is taken by accident.
class FakeRueckfragen final : public Rueckfragen {
public:
    FakeRueckfragen();

    struct Meldung {
        Meldungsart art;
        QString text;
        Knoepfe knoepfe;
    };

    std::vector<Meldung> meldungen;
    std::deque<Antwort> antworten;
    std::deque<std::optional<QString>> eingaben;
    // Answers of file choices, in order; each choice is recorded with its title.
    std::deque<std::optional<QString>> dateien;
    QStringList dateiTitel;
    // The details part of every error shown with details.
    QStringList details;
    bool checkboxAnkreuzen = false;
    // Called with each question before it is answered, so a test sees the data as it stands then.
    std::function<void(const QString&)> beiFrage;

    Antwort frage(Meldungsart art, const QString& text, Knoepfe knoepfe) override;
    bool hinweis(const QString& titel, const QString& text, bool mitCheckbox) override;
    std::optional<QString> eingabe(const QString& titel, const QString& text,
                                   const QString& vorgabe, bool verdeckt) override;
    void fortschritt(int, int, const QString&) override {}
    // Answers every question for cancellation of a long operation from then on.
    bool abbrechen = false;
    bool abgebrochen() override { return abbrechen; }
    std::optional<QString> dateiWaehlen(Dateiauswahl art, const QString& titel,
                                        const QString& vorgabe, const QString& filter) override;
    void fehlerMitDetails(const QString& text, const QString& details) override;

    QStringList texte() const;
    QString letzterText() const;

private:
    RueckfragenAnmeldung anmeldung;
};

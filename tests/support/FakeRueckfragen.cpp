/*
 * Implements the fake dialogs: every shown text lands in meldungen in call order, and answers come
 * from the queues the test filled beforehand, front first. vorbereitet serves all three queues
 * alike.
 */
#include "FakeRueckfragen.h"

#include <gtest/gtest.h>

namespace {

// The next prepared answer; without one the test fails and the caller gets the cautious one.
template <typename T>
T vorbereitet(std::deque<T>& antworten, const char* was, const QString& text, T vorsichtig) {
    // ADD_FAILURE does not stop the test, so the caller goes on with the cautious answer,
    // Abbrechen or no value.
    if (antworten.empty()) {
        ADD_FAILURE() << "Unerwartete " << was << ": " << text.toStdString();
        return vorsichtig;
    }
    T a = std::move(antworten.front());
    antworten.pop_front();
    return a;
}

} // namespace

FakeRueckfragen::FakeRueckfragen() : anmeldung(*this) {}

Antwort FakeRueckfragen::frage(Meldungsart art, const QString& text, Knoepfe knoepfe) {
    meldungen.push_back({art, text, knoepfe});
    if (beiFrage)
        beiFrage(text);
    // A message with only Ok needs no prepared answer and takes none from antworten.
    if (knoepfe == Knoepfe::Ok)
        return Antwort::Ok;
    return vorbereitet(antworten, "Frage", text, Antwort::Abbrechen);
}

bool FakeRueckfragen::hinweis(const QString& titel, const QString& text, bool mitCheckbox) {
    // Title and text are joined with '\r' into one recorded text; the result is true only when a
    // checkbox was offered and checkboxAnkreuzen is set.
    meldungen.push_back({Meldungsart::Information, titel + u'\r' + text, Knoepfe::Ok});
    return mitCheckbox && checkboxAnkreuzen;
}

std::optional<QString> FakeRueckfragen::eingabe(const QString&, const QString& text, const QString&,
                                                bool) {
    meldungen.push_back({Meldungsart::Bestaetigung, text, Knoepfe::Ok});
    return vorbereitet<std::optional<QString>>(eingaben, "Eingabe", text, std::nullopt);
}

std::optional<QString> FakeRueckfragen::dateiWaehlen(Dateiauswahl, const QString& titel,
                                                     const QString&, const QString&) {
    // File choices go to dateiTitel, not to meldungen, so letzterText is unaffected by them.
    dateiTitel << titel;
    return vorbereitet<std::optional<QString>>(dateien, "Dateiauswahl", titel, std::nullopt);
}

void FakeRueckfragen::fehlerMitDetails(const QString& text, const QString& details_) {
    meldungen.push_back({Meldungsart::Fehler, text, Knoepfe::Ok});
    details << details_;
}

QStringList FakeRueckfragen::texte() const {
    QStringList l;
    for (const auto& m : meldungen)
        l << m.text;
    return l;
}

QString FakeRueckfragen::letzterText() const {
    return meldungen.empty() ? QString() : meldungen.back().text;
}

#pragma once

#include <functional>
#include <utility>

// A process-wide hook through which core code asks a dialog of the window (the cash-minus
// question, the due-date split, the new account). Like the user-question seam it is installed for
// the life of a registration object, so a window or a test never leaves one behind. Marke only
// tells hooks of the same signature apart.
template <typename Signatur, typename Marke>
class Haken {
public:
    using Funktion = std::function<Signatur>;

    // The installed function; empty while none is installed.
    static const Funktion& aktuell() { return ablage(); }

    // Installs a function for its own life; the previous one returns afterwards.
    class Anmeldung {
    public:
        explicit Anmeldung(Funktion f) : vorherige(std::exchange(ablage(), std::move(f))) {}
        ~Anmeldung() { ablage() = std::move(vorherige); }
        Anmeldung(const Anmeldung&) = delete;
        Anmeldung& operator=(const Anmeldung&) = delete;

    private:
        Funktion vorherige;
    };

private:
    static Funktion& ablage() {
        static Funktion funktion;
        return funktion;
    }
};

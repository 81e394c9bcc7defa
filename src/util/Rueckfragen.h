#pragma once

#include <QString>
#include <optional>

// The one way core code talks to the user: messages, questions, the few input prompts and
// progress. The window implements it with message boxes, tests with a scripted fake.

enum class Meldungsart { Fehler, Warnung, Information, Bestaetigung };
enum class Knoepfe { Ok, JaNein, JaNeinAbbrechen };
enum class Antwort { Ok, Ja, Nein, Abbrechen };
enum class Dateiauswahl { Oeffnen, Speichern, Ordner };

class Rueckfragen {
public:
    virtual ~Rueckfragen() = default;

    // Texts may contain "\r" for a line break, as the program's message texts are written.
    virtual Antwort frage(Meldungsart art, const QString& text, Knoepfe knoepfe) = 0;

    // A modal hint with title and OK; with mitCheckbox the box "Hinweis nicht mehr anzeigen"
    // is shown unticked. Returns whether the box was ticked.
    virtual bool hinweis(const QString& titel, const QString& text, bool mitCheckbox) = 0;

    // A text prompt; nullopt when the user cancels.
    virtual std::optional<QString> eingabe(const QString& titel, const QString& text,
                                           const QString& vorgabe, bool verdeckt) = 0;

    // Progress of a long operation; maximum 0 ends the display.
    virtual void fortschritt(int wert, int maximum, const QString& text) = 0;
    // Whether the user asked to stop the long operation whose progress is shown; the operation
    // asks between its steps and then leaves everything as it was.
    virtual bool abgebrochen() { return false; }

    // A file to open or save, or a folder, chosen by the user; nullopt when the user cancels.
    // vorgabe is the folder or file offered first; filter names the file kinds as
    // "MT940-Dateien (*.sta *.mt940)", several separated by ";;".
    virtual std::optional<QString> dateiWaehlen(Dateiauswahl art, const QString& titel,
                                                const QString& vorgabe, const QString& filter) = 0;

    // An error with its technical cause (the engine's own text, the statement), which the user
    // may unfold and pass on; the message itself stays German and short.
    virtual void fehlerMitDetails(const QString& text, const QString& details) {
        frage(Meldungsart::Fehler, details.isEmpty() ? text : text + u'\r' + u'\r' + details,
              Knoepfe::Ok);
    }

    void fehler(const QString& text) { frage(Meldungsart::Fehler, text, Knoepfe::Ok); }
    void warnung(const QString& text) { frage(Meldungsart::Warnung, text, Knoepfe::Ok); }
    void information(const QString& text) { frage(Meldungsart::Information, text, Knoepfe::Ok); }
};

// Messages on standard error, each after the prefix; nobody answers, so every question gets its
// most cautious answer (Nein, Abbrechen) and every prompt and file choice nothing. Command-line
// tools install one with their name as prefix.
class KonsolenRueckfragen final : public Rueckfragen {
public:
    explicit KonsolenRueckfragen(const QString& praefix = {}) : praefix(praefix) {}
    Antwort frage(Meldungsart art, const QString& text, Knoepfe knoepfe) override;
    bool hinweis(const QString& titel, const QString& text, bool mitCheckbox) override;
    std::optional<QString> eingabe(const QString& titel, const QString& text,
                                   const QString& vorgabe, bool verdeckt) override;
    void fortschritt(int wert, int maximum, const QString& text) override;
    std::optional<QString> dateiWaehlen(Dateiauswahl art, const QString& titel,
                                        const QString& vorgabe, const QString& filter) override;

private:
    QString praefix;
};

// The implementation in use: the one installed for this thread, else the one installed for the
// process, else a KonsolenRueckfragen without prefix.
Rueckfragen& Benutzer();

// Installs an implementation for the life of the object; the previous one returns afterwards.
class RueckfragenAnmeldung {
public:
    explicit RueckfragenAnmeldung(Rueckfragen& implementierung);
    ~RueckfragenAnmeldung();
    RueckfragenAnmeldung(const RueckfragenAnmeldung&) = delete;
    RueckfragenAnmeldung& operator=(const RueckfragenAnmeldung&) = delete;

private:
    Rueckfragen* vorherige;
};

// Installs an implementation for the calling thread alone, for the life of the object: work on a
// thread of its own never reaches the window, which belongs to the main thread.
class RueckfragenDiesesThreads {
public:
    explicit RueckfragenDiesesThreads(Rueckfragen& implementierung);
    ~RueckfragenDiesesThreads();
    RueckfragenDiesesThreads(const RueckfragenDiesesThreads&) = delete;
    RueckfragenDiesesThreads& operator=(const RueckfragenDiesesThreads&) = delete;

private:
    Rueckfragen* vorherige;
};

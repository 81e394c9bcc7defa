#pragma once

#include "Rueckfragen.h"

class QProgressDialog;
class QWidget;

// Message boxes with German buttons for the question seam.
class QtRueckfragen final : public Rueckfragen {
public:
    QtRueckfragen();
    ~QtRueckfragen() override;

    Antwort frage(Meldungsart art, const QString& text, Knoepfe knoepfe) override;
    bool hinweis(const QString& titel, const QString& text, bool mitCheckbox) override;
    std::optional<QString> eingabe(const QString& titel, const QString& text,
                                   const QString& vorgabe, bool verdeckt) override;
    void fortschritt(int wert, int maximum, const QString& text) override;
    std::optional<QString> dateiWaehlen(Dateiauswahl art, const QString& titel,
                                        const QString& vorgabe, const QString& filter) override;
    void fehlerMitDetails(const QString& text, const QString& details) override;

private:
    QProgressDialog* fortschrittsanzeige = nullptr;

    // A question in the middle of a long operation: the progress window, modal for the whole
    // program, would show itself over the question and take its input. It goes, and the
    // operation's next progress brings it back.
    void fortschrittAusblenden();
};

// The program's texts write a line break as "\r".
QString Anzeigetext(const QString& text);

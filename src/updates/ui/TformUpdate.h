#pragma once

#include "Rueckfragen.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// The download window "Update...": while it is open it receives the progress of the running
// download and answers the network layer's question whether to stop; every other question goes
// on to the window's usual implementation.
class TformUpdate : public QDialog, public Rueckfragen {
    Q_OBJECT
public:
    enum class Art { Programmupdate, Kontenupdate };
    explicit TformUpdate(Art art, QWidget* parent = nullptr);
    ~TformUpdate() override;

    QLabel* laZeile;
    QLabel* laGeladen;
    QLabel* laGesamt;
    QLabel* laRestdauer;
    QProgressBar* pbFortschritt;
    QPushButton* btnAbbrechen;

    Antwort frage(Meldungsart art, const QString& text, Knoepfe knoepfe) override;
    bool hinweis(const QString& titel, const QString& text, bool mitCheckbox) override;
    std::optional<QString> eingabe(const QString& titel, const QString& text,
                                   const QString& vorgabe, bool verdeckt) override;
    void fortschritt(int wert, int maximum, const QString& text) override;
    bool abgebrochen() override;
    std::optional<QString> dateiWaehlen(Dateiauswahl art, const QString& titel,
                                        const QString& vorgabe, const QString& filter) override;
    void fehlerMitDetails(const QString& text, const QString& details) override;

private:
    Rueckfragen& weiter;
    RueckfragenAnmeldung anmeldung;
    QElapsedTimer uhr;
    QString laufenderText;
    bool abbruch = false;
};

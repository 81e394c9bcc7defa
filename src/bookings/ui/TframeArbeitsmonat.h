#pragma once

#include <QWidget>

class QToolButton;
class TDataModule1;
class tErfassungsmaske;

// "Jahr: …" and "Monat: …" above the booking line: their menus change the working month of the
// mask; a month outside the entry period is offered greyed out, a closed one with a padlock.
class TframeArbeitsmonat : public QWidget {
    Q_OBJECT
public:
    TframeArbeitsmonat(TDataModule1& dm, tErfassungsmaske& maske, QWidget* eltern = nullptr);

    void anzeigen();

    QToolButton* btnJahrAuswahl;
    QToolButton* btnMonatauswahl;

Q_SIGNALS:
    void Gewechselt();

private:
    TDataModule1& dm;
    tErfassungsmaske& Maske;

    void monatsmenue();
    void jahresmenue();
};

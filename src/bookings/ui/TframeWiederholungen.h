#pragma once

#include <QWidget>

class QLabel;
class QRadioButton;
class QSpinBox;
struct tMaskenZustand;

// The entry mask's tab "Wiederholungen": how often the booking repeats once it is stored as a
// template. It edits the mask's state directly.
class TframeWiederholungen : public QWidget {
    Q_OBJECT
public:
    TframeWiederholungen(tMaskenZustand& zustand, QWidget* eltern = nullptr);

    // Shows the mask's option and interval.
    void anzeigen();

    QRadioButton* rbTaeglich;
    QRadioButton* rbWoechentlich;
    QRadioButton* rbMonatlich;
    QSpinBox* edIntervall;
    // "Tage", "Wochen" or "Monate" for the checked option.
    QLabel* laEinheit;

private:
    tMaskenZustand& z;
    void uebernehmen();
};

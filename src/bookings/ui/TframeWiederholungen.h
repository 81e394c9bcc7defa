#pragma once

#include <QWidget>

class QLabel;
class QRadioButton;
class QSpinBox;
class tErfassungsmaske;

// The entry mask's tab "Wiederholungen": how often the booking repeats once it is stored as a
// template. It changes them through the mask model.
class TframeWiederholungen : public QWidget {
    Q_OBJECT
public:
    TframeWiederholungen(tErfassungsmaske& maske, QWidget* eltern = nullptr);

    // Shows the mask's option and interval.
    void anzeigen();

    QRadioButton* rbTaeglich;
    QRadioButton* rbWoechentlich;
    QRadioButton* rbMonatlich;
    QSpinBox* edIntervall;
    // "Tage", "Wochen" or "Monate" for the checked option.
    QLabel* laEinheit;

private:
    tErfassungsmaske& maske;
    void uebernehmen();
};

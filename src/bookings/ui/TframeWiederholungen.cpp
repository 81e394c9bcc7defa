/*
 * Edits how often the booking repeats once it is stored as a template. The three radio buttons sit
 * in one button group keyed by Intervallart, and the spin box holds the interval from 0 to 999. A
 * click or a value change calls uebernehmen, which hands both to the mask through
 * WiederholungSetzen and then redraws from maske.Z, so the widgets always show what the mask
 * holds.
 */
#include "TframeWiederholungen.h"

#include "Benutzeraktion.h"
#include "Buchung.h"
#include "Erfassungsmaske.h"
#include "WiederkehrendeErfassungen.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

TframeWiederholungen::TframeWiederholungen(tErfassungsmaske& maske, QWidget* eltern)
    : QWidget(eltern), maske(maske) {
    setObjectName(QStringLiteral("TframeWiederholungen"));
    auto* layout = new QGridLayout(this);
    rbTaeglich = new QRadioButton(QStringLiteral("täglich"), this);
    rbWoechentlich = new QRadioButton(QStringLiteral("wöchentlich"), this);
    rbMonatlich = new QRadioButton(QStringLiteral("monatlich"), this);
    auto* gruppe = new QButtonGroup(this);
    gruppe->addButton(rbTaeglich, Intervallart::Taeglich);
    gruppe->addButton(rbWoechentlich, Intervallart::Woechentlich);
    gruppe->addButton(rbMonatlich, Intervallart::Monatlich);
    layout->addWidget(rbTaeglich, 0, 0);
    layout->addWidget(rbWoechentlich, 1, 0);
    layout->addWidget(rbMonatlich, 2, 0);
    layout->addWidget(new QLabel(QStringLiteral("Jede(n)/Alle"), this), 0, 1);
    edIntervall = new QSpinBox(this);
    edIntervall->setObjectName(QStringLiteral("edIntervall"));
    edIntervall->setRange(0, 999);
    layout->addWidget(edIntervall, 0, 2);
    laEinheit = new QLabel(this);
    layout->addWidget(laEinheit, 0, 3);
    layout->setColumnStretch(4, 1);
    layout->setRowStretch(3, 1);
    // idClicked comes only from user clicks, so setChecked in anzeigen does not call uebernehmen
    // again.
    Verbinden(gruppe, &QButtonGroup::idClicked, this, [this] { uebernehmen(); });
    Verbinden(edIntervall, &QSpinBox::valueChanged, this, [this] { uebernehmen(); });
}

void TframeWiederholungen::anzeigen() {
    // setValue would emit valueChanged and so call uebernehmen again. The blocker stops that loop;
    // the radio buttons need no blocker because setChecked emits no idClicked.
    const QSignalBlocker sperre(edIntervall);
    const tMaskenZustand& z = maske.Z;
    rbTaeglich->setChecked(z.IntervallOption == Intervallart::Taeglich);
    rbWoechentlich->setChecked(z.IntervallOption == Intervallart::Woechentlich);
    // Any option other than daily or weekly shows as monthly, so exactly one button is always
    // checked.
    rbMonatlich->setChecked(z.IntervallOption != Intervallart::Taeglich &&
                            z.IntervallOption != Intervallart::Woechentlich);
    edIntervall->setValue(z.Intervall);
    laEinheit->setText(rbTaeglich->isChecked()       ? QStringLiteral("Tage")
                       : rbWoechentlich->isChecked() ? QStringLiteral("Wochen")
                                                     : QStringLiteral("Monate"));
}

// The option is read back from the buttons; with none checked it falls to Monatlich. The closing
// anzeigen shows the values as the mask kept them, not as they were typed.
void TframeWiederholungen::uebernehmen() {
    maske.WiederholungSetzen(rbTaeglich->isChecked()       ? Intervallart::Taeglich
                             : rbWoechentlich->isChecked() ? Intervallart::Woechentlich
                                                           : Intervallart::Monatlich,
                             edIntervall->value());
    anzeigen();
}

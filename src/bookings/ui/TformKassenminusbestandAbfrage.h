#pragma once

#include "Buchungspruefung.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

// The cash-minus question with the box that switches the check off for the business.
class TformKassenminusbestandAbfrage : public QDialog {
    Q_OBJECT
public:
    explicit TformKassenminusbestandAbfrage(QWidget* parent = nullptr);

    // True for "Ja"; nichtMehrAnzeigen tells whether the box was ticked.
    bool Execute(const QString& Meldung, bool& nichtMehrAnzeigen);

    // Puts the dialog behind the booking check's cash-minus question while the result lives.
    static std::unique_ptr<KassenminusAbfrage::Anmeldung> Anmelden(QWidget* parent);

    QLabel* laMeldung;
    QCheckBox* cbNichtMehrAnzeigen;
    QPushButton* btnJa;
    QPushButton* btnNein;
};

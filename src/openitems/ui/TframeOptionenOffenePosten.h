#pragma once

#include "Optionsseite.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

// The open-item tab of the options dialog: open items, invoice numbers and the payment run.
class TframeOptionenOffenePosten : public QWidget {
    Q_OBJECT
public:
    explicit TframeOptionenOffenePosten(QWidget* parent = nullptr);

    void anzeigen(const tOptionen& o);
    void uebernehmen(tOptionen& o) const;
    // The day field out of 0..255 after telling the user, or nullptr.
    QWidget* pruefen();

    QCheckBox* cbOPOS;
    QCheckBox* cbRechNrPflicht;
    QLineEdit* edFaelligkeit;
    QLineEdit* edSkonto;
    QComboBox* cbSkontoZiehen;
    QCheckBox* cbBankensammler;
};

tOptionsseite OptionsseiteOffenePosten();

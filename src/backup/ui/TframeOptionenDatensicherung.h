#pragma once

#include "Optionsseite.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

// The backup tab of the options dialog: where backups go and the backup when leaving.
class TframeOptionenDatensicherung : public QWidget {
    Q_OBJECT
public:
    explicit TframeOptionenDatensicherung(QWidget* parent = nullptr);

    void anzeigen(const tOptionen& o);
    void uebernehmen(tOptionen& o) const;

    QLineEdit* edDaSiVerzeichnis;
    QComboBox* cbDaSiMaske;
    QGroupBox* gbAutoSicherung;
    QCheckBox* cbVorherNachfragen;
    QLineEdit* edDaSiVerzeichnisAuto;
};

// The tab as the backup registers it; SicherungsEinstellungen opens the dialog at this name.
tOptionsseite OptionsseiteDatensicherung();

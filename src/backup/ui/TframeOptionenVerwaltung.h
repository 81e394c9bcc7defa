#pragma once

#include "Optionsseite.h"

#include <QWidget>

class QLabel;
class QPushButton;
class TDataModule1;

// The file tab of the options dialog: the size of the data and archive files and their
// compaction.
class TframeOptionenVerwaltung : public QWidget {
    Q_OBJECT
public:
    TframeOptionenVerwaltung(TDataModule1& dm, QWidget* parent = nullptr);

    void groessenAnzeigen();

    QLabel* laDatendateiGroesse;
    QLabel* laArchivdateiGroesse;
    QPushButton* btnDatendateiKomprimieren;
    QPushButton* btnArchivdateiKomprimieren;

private:
    TDataModule1& dm;

    void komprimieren(bool datendatei);
};

tOptionsseite OptionsseiteVerwaltung();

#pragma once

#include "SEPAUmstellung.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class Seitenregister;
class TDataModule1;

// "SEPA-Umstellung": the explanation and the choice of the mandate reference.
class TformSEPAUmstellung : public QDialog {
    Q_OBJECT
public:
    explicit TformSEPAUmstellung(QWidget* eltern = nullptr);

    // True when started with a choice; MandatsreferenzAuswahl then holds it.
    bool Execute();
    int MandatsreferenzAuswahl = 0;

    QLabel* laErklaerung;
    QComboBox* cbMandatsreferenz;
    QLabel* laMandatsdatum;
    QPushButton* btnStarten;
    QPushButton* btnAbbrechen;
};

// The protocol of the conversion: what could not and what could be converted.
class TformSEPAUmstellungInfo : public QDialog {
    Q_OBJECT
public:
    explicit TformSEPAUmstellungInfo(QWidget* eltern = nullptr);

    // Right after the conversion: everything it did.
    void ProtokollZeigen(const tSEPAProtokoll& protokoll);
    // Later: the connections it could not convert.
    void GespeichertesZeigen(const std::vector<tSEPABankverbindung>& gespeichert);

    QLabel* laNichtUmgewandelt;
    QTableWidget* lvNichtUmgewandelt;
    QLabel* laUmgewandelt;
    QTableWidget* lvUmgewandelt;
    QLabel* laKunden;
    QTableWidget* lvKunden;
    QLabel* laMandatsdatum;
    QLabel* laFehler;
    QLabel* laHinweis;
    // Prints the connections that could not be converted.
    QPushButton* btnDrucken;
    QPushButton* btnSchliessen;

private:
    std::vector<tSEPABankverbindung> nichtUmgewandelt;
};

// The assistant: the admin check, the dialog, the conversion and its protocol. True when the
// area was converted.
bool SEPAUmstellungAusfuehren(TDataModule1& dm, QWidget* fenster);

// The assistant and its protocol in the main window: "SEPA-Umstellung" while open items are on
// and the conversion is not done, "SEPA-Umstellung (Protokoll)" always.
void SEPAUmstellungRegistrieren(Seitenregister& r);

#pragma once

#include "Optionsseite.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Seitenregister;
class TDataModule1;

// The options dialog. Works on the session's options and writes them back only on OK. Its tabs
// are its own general ones and those the subsystems registered, in the order of their ranks.
class TformOptionen : public QDialog {
    Q_OBJECT
public:
    TformOptionen(TDataModule1& dm, const Seitenregister& seiten, QWidget* parent = nullptr);

    // Without a name shows every tab starting with the first, with one only that tab.
    // Returns whether the options were confirmed and saved.
    bool Execute(const QString& Seite = {});

    // The index of the tab with this name, -1 when there is none.
    int registerIndex(const QString& name) const;

    QTabWidget* pcRegister;
    QComboBox* cbProgrammupdate;
    QLabel* laProgrammupdateOnline;
    QCheckBox* cbKontoAnzeige;
    QCheckBox* cbKassenminusWarnung;
    QCheckBox* cbDatenImport;
    QCheckBox* cbWiederkErfassungen;
    QComboBox* cbErstesEingabefeld;
    QCheckBox* cbPassivModus;
    QComboBox* cbProxyModus;
    QLineEdit* edProxyHost;
    QLineEdit* edProxyUser;
    QLineEdit* edProxyPasswort;
    QLineEdit* edProxyPort;
    QLabel* imgFTP;
    QPushButton* btnOK;
    QPushButton* btnAbbrechen;

private:
    struct Register {
        QString Name;
        bool NurLokal;
        tOptionsseitenInhalt Inhalt;
    };

    TDataModule1& dm;
    TFTPUebertragung FTPUebertragung;
    std::vector<Register> reiter;

    std::vector<tOptionsseite> eigeneSeiten();
    tOptionsseitenInhalt registerAllgemein(QWidget* eltern);
    tOptionsseitenInhalt registerErfassen(QWidget* eltern);
    tOptionsseitenInhalt registerOnlineuebertragung(QWidget* eltern);

    void anzeigen(const tOptionen& o);
    void uebernehmen(tOptionen& o) const;
    void okGeklickt();
    void proxyFelderSchalten();
    void ftpOptionenBearbeiten();
};

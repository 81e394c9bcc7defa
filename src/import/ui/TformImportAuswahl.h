#pragma once

#include "DatevImport.h"
#include "ImportLeser.h"
#include "ImportPool.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TDataModule1;

// "Datenimport": an interface and a file for one area and month. The interface's reader
// counts the file's transactions per bank connection (the test run); the chosen connection's
// rows of the month go into the import pool. The column and DATEV interfaces plug in through
// their readers (ImportLeserFuer). A file chosen proposes the interface whose columns it has.
class TformImportAuswahl : public QDialog {
    Q_OBJECT
public:
    explicit TformImportAuswahl(TDataModule1& dm, QWidget* eltern = nullptr);

    // Opens the dialog modally for the area and month; true when an import ran.
    static bool DatenImportieren(TDataModule1& dm, int Monat, int Jahr, int Bereichsart,
                                 int Buchungsbereich, qint64 Konto, QWidget* eltern = nullptr);
    // Prepares the dialog; false with the message shown when the area has no interface.
    bool Vorbereiten(int Monat, int Jahr, int Bereichsart, int Buchungsbereich, qint64 Konto);

    QComboBox* cbBankFormate;
    QPlainTextEdit* memSchnittstellenInfo;
    QLineEdit* edDatei;
    QPushButton* btnFileSelect;
    QLabel* laErfassungstext;
    QComboBox* cbErfassungstext;
    QListWidget* clbBanken;
    QCheckBox* chkMerken;
    QPlainTextEdit* memInfo;
    QTreeWidget* lvZusammenfassung;
    // The DATEV interfaces: the areas and months found, to tick for the import, and the rows
    // no area takes.
    QTreeWidget* lvDatevSelf;
    QPushButton* btnNichtImportierteBuchungen;
    QPushButton* btnImport;
    QPushButton* btnAbbrechen;

    bool OKiDO = false;

private:
    TDataModule1& dm;
    int merkMonat = 0;
    int merkJahr = 0;
    int merkBuchungsbereich = -1;
    int merkBereichsart = 0;
    qint64 merkKonto = 0;
    QString merkErfassungsbereichsname;
    tImportEinstellungen einstellungen;
    tBereichsverbindungen verbindungen;
    std::vector<tImportFormat> ImportFormate;
    std::unique_ptr<tImportLeser> leser;
    tImportTestErgebnisListe ImportTestErgebnis;
    int ImportKontoAuswahl = -1;
    bool merkBereitsImportiert = false;
    // What speaks against the completeness of the chosen connection's rows.
    QStringList merkBeanstandungen;
    tDatevTestlauf datev;

    const tImportFormat* gewaehltesFormat() const;
    void cbBankFormateSelect();
    // The chosen interface's description and whether it offers the booking-text choice.
    void formatAnzeigen();
    void btnFileSelectClick();
    bool ImportTest();
    void clbBankenClick(QListWidgetItem* eintrag);
    void ZusammenfassungZeigen();
    void btnImportClick();
    // Asks before rows of a connection that is neither the area's nor its remembered one go
    // into this area (and, with "merken", before it is remembered for good).
    bool FremdeVerbindungBestaetigen(const tKontoKennung& konto);
    void EinstellungenSpeichern();
    bool DatevTest(const tImportFormat& f);
    void DatevImport(const tImportFormat& f);
    void NichtImportierteBuchungenZeigen();
};

#pragma once

#include "ImportBelegnummern.h"

#include <QWidget>

class QAction;
class QMenu;
class QPushButton;
class QTableWidget;
class TDataModule1;
class TframeErfassungsmaske;
class TfrmImportInfo;

// "Import-Pool": the imported rows of the entry mask's area in the working month, under the
// mask's second tab. Showing it assigns them from the learning entries. A posting run checks
// and saves row after row; a row the check refuses, a held row, or every row in manual mode
// is loaded into the mask's line, and saving it there goes on with the run.
class TfrmErfassungenImport : public QWidget {
    Q_OBJECT
public:
    TfrmErfassungenImport(TDataModule1& dm, TframeErfassungsmaske& maske);

    // Reloads the list; with kontieren the rows are assigned from the learning entries first.
    void ImportBuchungenNeuLaden(bool kontieren);
    // "Verbuchung automatisch" (true, true), "Verbuchung Einzelschritt" (true, false),
    // "Verbuchung manuell" (false, true).
    void VerbuchungStarten(bool sofortSpeichern, bool naechste);
    void VerbuchungStoppen();
    void ImportBelegnummernVergabe(BelegnummernAnweisung anweisung);

    QPushButton* btnDatenimport;
    QPushButton* btnVerbuchungAutomatisch;
    QPushButton* btnVerbuchungEinzelschritt;
    QPushButton* btnVerbuchungManuell;
    QPushButton* btnVerbuchungStoppen;
    QPushButton* btnSammlerbuchung;
    QPushButton* btnLoeschen;
    QPushButton* btnLernEintrag;
    QTableWidget* Liste;
    // The booking info of the selected row beside the list.
    TfrmImportInfo* ImportPanel;
    QMenu* pmImport;
    QAction* acHalten;
    QAction* acFreigeben;
    QMenu* pmBelegnummernvergabe;
    QAction* acBelegnummerStandard;
    QAction* acBelegnummerNichtVergeben;
    QAction* acBelegnummerErhoehen;
    QAction* acBelegnummerVergeben;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TDataModule1& dm;
    TframeErfassungsmaske& maske;
    // The running posting run and its kind; the opening balance is compared once per run.
    bool laufAktiv = false;
    bool laufSofort = false;
    bool laufNaechste = false;

    int bereichId() const;
    std::vector<qint64> markierteZeilen() const;
    void knoepfeAnpassen();
    void menueAnpassen();
    void weiterVerbuchen();
    void zeileGespeichert();
    void zeileBearbeiten(int zeile);
    void infoAnzeigen();
    void blaettern(int richtung);
    void Datenimport();
    void Loeschen();
    void HalteMarkierungSetzen(bool halten);
    void LernEintragAnlegen();
};

#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TDataModule1;

// "Import-Pool": the imported bank lines of a bank area in the working month. Showing the page
// assigns them from the learning entries; the user imports a statement file, posts the pool
// automatically or row by row through the booking check and save, and deletes rows.
class TfrmErfassungenImport : public QWidget {
    Q_OBJECT
public:
    explicit TfrmErfassungenImport(TDataModule1& dm, QWidget* eltern = nullptr);

    // Reloads the list; with kontieren the rows are assigned from the learning entries first.
    void ImportBuchungenNeuLaden(bool kontieren);
    void VerbuchungStarten(bool naechste);

    QComboBox* cbBereich;
    QLabel* laPool;
    QPushButton* btnDatenimport;
    QPushButton* btnVerbuchungAutomatisch;
    QPushButton* btnVerbuchungEinzelschritt;
    QPushButton* btnSammlerbuchung;
    QPushButton* btnLoeschen;
    QPushButton* btnHalten;
    QPushButton* btnLernEintrag;
    QTableWidget* Liste;
    // The reason the last posting run stopped at its row.
    QLabel* BuchungFehlerLabel;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TDataModule1& dm;

    int bereichId() const;
    std::vector<qint64> markierteZeilen() const;
    void bereicheLaden();
    void Datenimport();
    void Loeschen();
    void HaltenUmschalten();
    void LernEintragAnlegen();
};

#pragma once

#include "LernEintraege.h"

#include <QWidget>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TDataModule1;

// "Buchungsinfo" beside the import pool: the bank data of the selected row, the learning
// entries that match it and a manual assignment. Text selected in a bank field becomes the
// search of a new learning entry.
class TfrmImportInfo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmImportInfo(TDataModule1& dm, QWidget* eltern = nullptr);

    // Shows the pool row; nothing empties the panel.
    void Anzeigen(std::optional<qint64> id, bool bankbereich);
    // Stores the chosen assignment into the row.
    void BuchungsInfoSpeichern();

    QLabel* laEmpfaenger;
    QLineEdit* edEmpfaengername;
    QPlainTextEdit* memVerwendung;
    QLineEdit* edKontonummer;
    QLineEdit* edBuchungstext;
    QLineEdit* edBetrag;
    QLabel* laDatum;
    QPushButton* laNeuerLerneintragWert;
    QPushButton* btnVorherige;
    QPushButton* btnNaechste;
    QRadioButton* rbLerneintraege;
    QTreeWidget* lvLerneintraege;
    QPushButton* btnLernEintragBearbeiten;
    QPushButton* btnLernEintragLoeschen;
    QRadioButton* rbManuelleKontierung;
    QComboBox* cbTSKonto;
    QPushButton* btnKontoauswahl;
    QComboBox* cbManuellErfassungstext;
    QComboBox* cbSteuer;
    QPushButton* btnSpeichern;

Q_SIGNALS:
    // The row or the learning entries changed: the pool reloads, with kontieren assigned anew.
    void Geaendert(bool kontieren);
    // The previous (-1) or next (+1) pool row is wanted.
    void Blaettern(int richtung);

private:
    TDataModule1& dm;
    std::optional<qint64> zeile;
    // The learning entries that match the row, in the list's order.
    tLernEintraege treffer;
    int neueSuchart = 0;
    std::vector<QWidget*> nurBank;

    void auswahlUebernehmen(const QString& text, int suchart);
    void neuerLernEintrag();
    void lernEintragBearbeiten();
    void lernEintragLoeschen();
    void artUmschalten();
    void tsKontoVerlassen();
};

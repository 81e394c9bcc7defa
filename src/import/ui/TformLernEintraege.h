#pragma once

#include "Betrag.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TDataModule1;

// "Lerneinträge": the list of the learning entries the business sees, to change and delete
// them, or, opened from a pool row's text, the short form that makes a new entry of it.
class TformLernEintraege : public QDialog {
    Q_OBJECT
public:
    explicit TformLernEintraege(TDataModule1& dm, QWidget* eltern = nullptr);

    // A negative LernID with a text, an amount or a search field opens the short form for a new
    // entry; otherwise the list with that entry chosen. True when entries were saved or deleted.
    bool Execute(qint64 lernId, const QString& lernText, int suchart, Betrag lernBetrag,
                 const QString& steuer);

    // Fills the list and chooses the entry.
    void LernEintraegeEintragen(qint64 lernId);
    void LernEintragLaden(qint64 id);
    // Checks the fields and saves them as the entry (-1: a new one).
    bool LernEintragSpeichern(qint64 id);
    void NeuerLernEintrag();

    QTreeWidget* lvLerneintraege;
    QComboBox* cbBereich;
    QComboBox* cbSuchfeld1;
    QLineEdit* edSuchtext1;
    QLineEdit* edSuchbetrag1;
    // Red while the first search is empty or exists already, green otherwise.
    QLabel* laLampe;
    QComboBox* cbSuchfeld2;
    QLineEdit* edSuchtext2;
    QLineEdit* edSuchbetrag2;
    QComboBox* cbKontoTS;
    QCheckBox* chkErfassungstext;
    QComboBox* cbErfassungstext;
    QComboBox* cbSteuer;
    QCheckBox* chkOeffentlich;
    QPushButton* btnAnfuegen;
    QPushButton* btnAendern;
    QPushButton* btnLoeschen;
    QPushButton* btnSchliessen;

private:
    TDataModule1& dm;
    bool geaendert = false;
    bool kurzform = false;

    qint64 gewaehlteId() const;
    void suchfeldAnpassen(QComboBox* feld, QLineEdit* text, QLineEdit* betrag);
    void lampeAnpassen();
    void kontoVerlassen();
    void loeschen();
};

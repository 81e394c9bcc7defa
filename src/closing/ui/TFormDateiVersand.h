#pragma once

#include "Dateiversand.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TDataModule1;

// Mails up to three files, protected in AES-256 ZIP archives when wanted, or a notice to the
// firm. A view over tDateiVersand: "senden" closes only when DateiVersandPruefen accepts.
class TFormDateiVersand : public QDialog {
    Q_OBJECT
public:
    TFormDateiVersand(TDataModule1& dm, tMailweg weg, QWidget* parent = nullptr);

    // Sends the given files (first, second, third; empty names skipped) after the user
    // confirmed; a missing file is refused before the dialog opens. True when the mail went
    // out.
    bool Execute(const QString& Titel, const QString& eMailAdresse, bool SchuetzenErlauben,
                 const QString& Versandart, const QStringList& Dateien);

    // The notice to the firm's clerk about the transferred month, with the business's own text
    // below the fixed one. Cancelling is possible only without an address given.
    bool ExecuteBenachrichtigung(const QString& Versandart, const QString& eMailAdresse, int Jahr,
                                 int Monat);

    // Execute with the firm's relay from the configuration; "not configured" is shown instead.
    static bool Versenden(TDataModule1& dm, QWidget* eltern, const QString& Titel,
                          const QString& eMailAdresse, const QString& Versandart,
                          const QStringList& Dateien);

    // Installs the notice dialog for the transfer of monthly files, for the window's life.
    static std::shared_ptr<void> Anmelden(TDataModule1& dm, QWidget* fenster);

    // Fills the controls from the value, and reads them back.
    void anzeigen(const tDateiVersand& v);
    tDateiVersand wert() const;

    QLineEdit* edEMail;
    QLabel* laZahlungstraeger;
    QLabel* laDatei;
    QLabel* laDateinamen;
    QLabel* laVom;
    QLabel* laDatum;
    QStackedWidget* pcSeiten;
    QCheckBox* cbSchuetzen;
    QLabel* laPasswort;
    QLineEdit* edPasswort;
    QLabel* laPasswort2;
    QLineEdit* edPasswort2;
    QLabel* laHinweis;
    QLabel* laBetreff;
    QPlainTextEdit* meFesterText;
    QPlainTextEdit* meZusatztext;
    QPushButton* btnSenden;
    QPushButton* btnAbbrechen;
    QPushButton* btnTestmail;

private:
    TDataModule1& dm;
    tMailweg weg;
    // The parts of the value the controls do not show.
    tDateiVersand wertOhneFelder;

    QWidget* dateischutzSeite();
    QWidget* benachrichtigungsSeite();
    void schutzGeklickt();
    void sendenKlick();
    void testmailKlick();
    bool ausfuehren();
};

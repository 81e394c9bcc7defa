/*
 * Declares the modal dialog that creates or edits one customer or supplier account. A caller
 * enters through NeuesKonto for a new account or KontoBearbeiten for an existing one, then reads
 * the public result fields OKiDO and GespeichertKonto. The widgets are public members so that code
 * outside the class can reach them. The private part holds the data module reference, the account
 * data being edited, the bank list and the helpers that build, fill and check the form.
 */
#pragma once

#include "Konten.h"
#include "KontoPruefung.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TDataModule1;

// The customer and supplier dialog: address, payment data, bank connections and, for a new
// account, the name of its first text key. Every check runs on OK, marking each faulty field.
class TformKonto : public QDialog {
    Q_OBJECT
public:
    // The dialog keeps dm as a reference member, so the data module must outlive the dialog.
    explicit TformKonto(TDataModule1& dm, QWidget* parent = nullptr);

    // konto 0 draws the number on save; a preset number locks name and person type until the
    // user confirms or changes the name.
    bool NeuesKonto(qint64 konto, int kontoArt, const QString& name);
    // The argument order is the reverse of NeuesKonto: the account type comes first here and the
    // number second.
    bool KontoBearbeiten(int kontoArt, qint64 konto);

    // Both fields start as false and 0 on a freshly built dialog; a caller reusing one instance
    // sees whatever the previous run left.
    bool OKiDO = false;
    qint64 GespeichertKonto = 0;

    QLabel* laNummer;
    QComboBox* cbPersonentyp;
    QLineEdit* edBezeichnung;
    QToolButton* btnAehnlich;
    QPushButton* btnBezeichnungUebernehmen;
    QPushButton* btnBezeichnungAendern;
    QLineEdit* edTitel;
    QLineEdit* edNachname;
    QLineEdit* edVorname;
    QLineEdit* edBezeichnung2;
    QLineEdit* edBezeichnung3;
    QLineEdit* edStrasse;
    QLineEdit* edPLZ;
    QLineEdit* edOrt;
    QLineEdit* edPostfach;
    QLineEdit* edTelefonnummer;
    QLineEdit* edFaxnummer;
    QLineEdit* edEMail;
    QCheckBox* cbZusatztextPopup;
    QPlainTextEdit* edZusatztext;
    QCheckBox* cbFilialuebergreifend;
    QLineEdit* edKundennummer;
    QLineEdit* edSkontoSatz;
    QLineEdit* edSkontoTage;
    QLineEdit* edNettoTage;
    QCheckBox* cbNettoMonatsende;
    QCheckBox* cbBankeinzug;
    QComboBox* cbZVBank;
    QCheckBox* cbOPOS;
    QLabel* laMandatsreferenz;
    QLineEdit* edMandatsreferenz;
    QLabel* laMandatsdatum;
    QLineEdit* edMandatsdatum;
    QGroupBox* gbBank;
    QTableWidget* tvBankverbindungen;
    QPushButton* btnBankHinzufuegen;
    QPushButton* btnBankBearbeiten;
    QPushButton* btnBankLoeschen;
    QPushButton* btnBankStandard;
    QPushButton* btnBankGeprueft;
    QLabel* laTextschluessel;
    QLineEdit* edTextschluessel;
    QGroupBox* gbTextschluessel;
    QTableWidget* tvTextschluessel;
    QPushButton* btnTSHinzufuegen;
    QPushButton* btnTSBearbeiten;
    QPushButton* btnTSLoeschen;
    QLabel* laFehler;
    QPushButton* btnOK;
    QPushButton* btnAbbrechen;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Because this member is a reference, the compiler deletes the copy assignment operator, and
    // the object cannot be rebound to another data module.
    TDataModule1& dm;
    tKontoDaten daten;
    std::vector<int> zvBanken;
    int standardBank = -1;
    QString aehnlichHinweis;

    void MaskeLeeren();
    void personentypGeaendert();
    void nameAusPerson();
    void BezeichnungsPruefung();
    void mandatsreferenzVorschlagen();
    void bankeinzugGeaendert();
    void bankenZeigen();
    void bankBearbeiten(bool neu);
    void textschluesselZeigen();
    QString gewaehlterTextschluessel() const;
    void skontoSatzVerlassen();
    void felderAnlegen();
    void layoutAufbauen();
    void namenVerbinden();
    void bankenVerbinden();
    void textschluesselVerbinden();
    void markieren(QWidget* w, bool rot);
    // Maps a checked field to the widget that shows it; the person flag picks between the widgets
    // for a person and those for a company name.
    QWidget* feldWidget(Kontofeld feld, bool person) const;
    void btnOKClick();
    bool zeigen();
};

#pragma once

#include <QWidget>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class tErfassungsmaske;

// The page "ZV-Daten" of the mask: direct debit, invoice number, valuta, discount and net terms
// with their dates, the counter account's payment data and its note. Enter walks the fields in
// their order; the last one hands the cursor back to the booking line.
class TframeZVDaten : public QWidget {
    Q_OBJECT
public:
    // anzeigeLaeuft is the mask's flag for a redraw in progress: fields left meanwhile are not
    // input.
    TframeZVDaten(tErfassungsmaske& maske, bool& anzeigeLaeuft, QWidget* eltern = nullptr);

    void anzeigen();
    // Takes over the field that has the focus before a save; false when its date was refused.
    bool FokusFeldVerlassen();
    // The field a failed check of the payment data points to, nullptr for other checks.
    QLineEdit* FehlerFeld(int pruefcode) const;

    QCheckBox* cbBankeinzug;
    QLabel* laBankeinzugHinweis;
    QLineEdit* edRechNr;
    // Valuta, discount and net terms with their dates; hidden for accounts without open items.
    QWidget* gbZahlung;
    QLineEdit* edValutaTage;
    QLineEdit* edValutaDatum;
    QLineEdit* edSkontoTage;
    QLineEdit* edSkontoDatum;
    QLineEdit* edSkontoSatz;
    QLineEdit* edSkontoBetrag;
    QLineEdit* edNettoTage;
    QLineEdit* edFaelligkeitsDatum;
    QLabel* laZahlbetrag;
    QLabel* laKundennummer;
    QLabel* laIBAN;
    QLabel* laMandatsreferenz;
    QLabel* laMandatsunterschriftDatum;
    // The counter account's note, shown once per booking.
    QPlainTextEdit* memZusatztext;
    QPushButton* btnFaelligkeitAufteilen;
    QPushButton* btnKontoBearbeiten;

Q_SIGNALS:
    // Enter in the last field: the cursor goes back to the line.
    void ZurueckZurZeile();
    // A note of the counter account appeared: the page comes forward once.
    void ZusatztextErschienen();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    tErfassungsmaske& Maske;
    bool& anzeigeLaeuft;
    QString gezeigterZusatztext;

    // The fields in their order; Enter moves along it.
    std::vector<QLineEdit*> felder() const;
    // Takes over the field being left; false when its date was refused and the focus stays.
    bool feldVerlassen(QLineEdit* feld);
    void enter(QLineEdit* feld);
};

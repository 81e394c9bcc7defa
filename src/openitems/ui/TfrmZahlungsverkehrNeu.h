#pragma once

#include "ZVBetraege.h"
#include "ZVModus.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class OPListenModell;
class TDataModule1;

// The open-item list frame: the lists of customers' and suppliers' items and, with check marks
// and inline editing of discount and amount, the settlement of a payment. The payment run plugs
// in through the same mode table, the check marks and ListeGeladen.
class TfrmZahlungsverkehrNeu : public QWidget {
    Q_OBJECT
public:
    TfrmZahlungsverkehrNeu(TDataModule1& dm, ZVModus modus, QWidget* parent = nullptr);

    // Sets the mode (with the account and the amount of a settled payment) and fills the list.
    void OffenePostenEintragen(ZVModus modus, qint64 konto = 0, Betrag betrag = Betrag());
    // Refills the list; the user's checks and amounts survive, found again by account and
    // invoice number.
    void OffenePostenVorschlagen();
    void SummenBilden();
    // The maintenance entry "löschen": marks the selected items deleted after the question and
    // the password.
    void PostenLoeschen();
    // The payment run lists only the items of accounts without a paying bank or with this one;
    // with nurZugeordnete and no bank the list stays empty.
    void ZahlbankFilterSetzen(int zahlbankId, bool nurZugeordnete);
    // Which items of the last refill kept the user's choices from before it.
    const std::vector<bool>& Gemerkt() const { return uebernommen; }
    // Takes the items back with changed check marks and amounts (the proposal), same order.
    void EintraegeAnwenden(std::vector<tZVListeEintrag> eintraege);

    const tZVModusDaten& Modus() const { return merk; }
    const std::vector<tZVListeEintrag>& Eintraege() const { return ZVListeIntern; }
    const tZVSummen& Summen() const { return summen; }
    Betrag Zahlungsbetrag() const { return merkRestzahlbetrag; }

    // Column numbers of the list.
    enum Spalte {
        Konto,
        Name,
        Rechnungsnummer,
        Belegnummer,
        Belegdatum,
        Faellig,
        Rechnungsbetrag,
        SkontoBis,
        SkontoProzent,
        Skonto,
        Offen,
        Summe,
        Spaltenzahl
    };

    QLabel* laUeberschrift;
    QComboBox* cbKonten;
    QLineEdit* edKonto;
    QPushButton* btnKontoauswahl;
    QComboBox* cbZahlungsart;
    QLineEdit* edRechnungsnummer;
    QCheckBox* chkFaelligBis;
    QDateEdit* deFaelligBis;
    QComboBox* cbSortierung;
    QCheckBox* chkAusgeglichene;
    QCheckBox* chkGeloeschte;
    QPushButton* btnAnzeigen;
    QPushButton* btnOPAnfuegen;
    QPushButton* btnDruckansicht;
    // The info panel of a checked row in the payment run and the settlement: the row's account
    // and invoice, and the entries of its discount and amount.
    QWidget* Info;
    QLabel* laInfo;
    QPushButton* btnSkontoeingabe;
    QPushButton* btnRestbetragIstSkonto;
    QPushButton* btnTeilzahlung;
    QTableView* Raster;
    OPListenModell* Modell;
    QTableWidget* Einzelposten;
    QLabel* laZahlbetragText;
    QLabel* laZahlbetrag;
    QLabel* laRestText;
    QLabel* laRest;
    QLabel* laMarkiert;
    QLabel* laAnzahl;

Q_SIGNALS:
    // The list was filled anew (the payment run proposes its payments then).
    void ListeGeladen();
    // Open items were changed from the list (the main window refreshes its payment switch).
    void OffenePostenGeaendert();
    // The sums were formed anew (the payment run's bank list shows them).
    void SummenGeaendert();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDataModule1& dm;
    tZVModusDaten merk;
    qint64 merkKonto = 0;
    Betrag merkRestzahlbetrag;
    std::vector<tZVListeEintrag> ZVListeIntern;
    std::vector<qint64> EinzelOPIDListe;
    std::vector<bool> uebernommen;
    int zahlbankId = -1;
    bool nurZugeordnete = false;
    tZVSummen summen;
    ZVModus modus;
    bool eingerichtet = false;
    // Opened with Shift held: several rows can be selected and deleted.
    bool wartung = false;
    bool passwortChecked = false;

    bool kunde() const;
    bool bearbeitbar() const;
    tOPFilter filter() const;
    void hakenSetzen(int zeile, bool haken);
    void eingabePruefen(int zeile, int spalte, const QString& text);
    void infoZeigen();
    void zelleBearbeiten(int spalte);
    void einzelpostenEintragen();
    void belegnummernVorlesen(bool mitMessung);
    void anzeigenKlick();
    void druckansicht();
    void opAnlegen(bool mitKonto, bool mitRechnung);
    void opAusgleichen();
    void kontoBearbeiten();
    void einzelpostenBearbeiten();
    void einzelpostenLoeschen();
    int aktuelleZeile() const;
    void nachAenderung();
};

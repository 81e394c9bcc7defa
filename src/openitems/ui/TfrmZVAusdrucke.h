#pragma once

#include "ZVSammler.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QSplitter;
class QTableWidget;
class TDataModule1;
class TfrmFastReportNavigator;

// The payment collectives ("ZV-Übersicht"): the list of collectives and the transfer lines of
// the selected one, unless it is locked for the user, "Bankensammler drucken" into the embedded
// preview, and "Zahllauf stornieren" for a run the bank rejected. The posting dialog embeds it with
// the collectives not yet posted and without the button.
class TfrmZVAusdrucke : public QWidget {
    Q_OBJECT
public:
    TfrmZVAusdrucke(TDataModule1& dm, bool alleAnzeigen, QWidget* parent = nullptr);

    // Fills the collective list; without alleAnzeigen only the collectives not yet posted. The
    // selected collective stays selected while it is listed.
    void UeberweisungenEintragen(bool alleAnzeigen);
    // The selected collective; nullptr when none.
    const tZVSammler* Ausgewaehlt() const;

    // Column numbers of the collective list.
    enum SammlerSpalte {
        SpalteID,
        SpalteZahlart,
        SpalteBereich,
        SpalteIBAN,
        SpalteKontonummer,
        SpalteAusgefuehrtAm,
        SpalteSumme,
        SpalteAusgefuehrtVon,
        SpalteStorniert,
        SammlerSpalten
    };
    // Column numbers of the transfer lines.
    enum UeberweisungSpalte {
        UEmpfaenger,
        URechnungsnummer,
        URgDatum,
        UKundennummer,
        UBetrag,
        UBankleitzahl,
        UKontonummer,
        USumme,
        UIBAN,
        UeberweisungSpalten
    };

    QTableWidget* Sammler;
    QLabel* laKeineUeberweisungen;
    QLabel* laGesperrt;
    QTableWidget* Ueberweisungen;
    QPushButton* btnBankensammlerDrucken;
    // "Bankensammler zuschicken": the collective as a PDF through the mail dialog.
    QPushButton* btnBankensammlerZuschicken;
    QPushButton* btnStornieren;
    // "Zahlungsdatei(en) zuschicken", only in the online installation.
    QPushButton* btnZuschicken;
    // In place of list, details and buttons while a collective is shown.
    TfrmFastReportNavigator* Vorschau;

Q_SIGNALS:
    void OffenePostenGeaendert();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDataModule1& dm;
    bool alle;
    std::vector<tZVSammler> liste;

    QSplitter* teiler;

    void sammlerGewaehlt();
    void stornierenKlick();
    void zuschickenKlick();
    void bankensammlerDrucken();
    void bankensammlerZuschicken();
    void vorschauGeschlossen();
};

#pragma once

#include "Kassenexport.h"

#include <QDialog>

class QDateEdit;
class QPushButton;
class TDataModule1;

// "Kassenerfassungen exportieren": the cash bookings of a period into a folder the user chooses,
// or in the online installation by mail to the business's payment contact.
class TformErfassungenExport : public QDialog {
public:
    TformErfassungenExport(TDataModule1& dm, QWidget* eltern);

    QDateEdit* deVon = nullptr;
    QDateEdit* deBis = nullptr;
    QPushButton* btnExportieren = nullptr;
    QPushButton* btnAbbrechen = nullptr;

    // Asks for the folder and exports into it, or mails the files; closes the dialog when the
    // files are written or sent.
    void Exportieren();

private:
    TDataModule1& dm;

    bool versenden(tKassenexport auftrag);
};

// Opens the dialog; users without admin status get the warning instead.
void KassenexportAusfuehren(TDataModule1& dm, QWidget* eltern);

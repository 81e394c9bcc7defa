/*
 * Modal dialog that wraps a TfrmAufteilungskontenAuswahl frame with OK and Abbrechen buttons.
 * execute loads a booking area's split accounts into the frame and writes the frame's list back
 * only after OK.
 */
#include "TformAufteilungskontenAuswahl.h"

#include "AufteilungskontenListen.h"
#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "TfrmAufteilungskontenAuswahl.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TformAufteilungskontenAuswahl::TformAufteilungskontenAuswahl(TDataModule1& dm_, QWidget* eltern)
    : QDialog(eltern), dm(dm_) {
    resize(520, 380);
    auto* layout = new QVBoxLayout(this);
    frmAufteilungskonten = new TfrmAufteilungskontenAuswahl(dm, this);
    layout->addWidget(frmAufteilungskonten);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(btnAbbrechen);
    layout->addLayout(knoepfe);
    Verbinden(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

bool TformAufteilungskontenAuswahl::execute(int bereichId) {
    // Without change permission no dialog opens and the result is false.
    if (!AenderungErlaubt())
        return false;
    const tBuchungsbereich b = BuchungsbereichLaden(dm.ADOConnection_Daten, bereichId);
    // A negative BereichID from BuchungsbereichLaden gets the plain title without an area name.
    setWindowTitle(b.BereichID < 0 ? QStringLiteral("Aufteilungskonten")
                                   : QStringLiteral("Aufteilungskonten [%1]").arg(b.Bezeichnung));
    frmAufteilungskonten->AufteilungskontenLadenBereich(bereichId);
    // Abbrechen or closing the window saves nothing.
    if (exec() != QDialog::Accepted)
        return false;
    AufteilungskontenBereichSpeichern(dm.ADOConnection_Daten, bereichId,
                                      frmAufteilungskonten->Konten());
    return true;
}

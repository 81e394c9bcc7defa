#include "TformErfassungenExport.h"

#include "Benutzeraktion.h"
#include "Datumsfeld.h"
#include "Hilfe.h"
#include "Kassenexport.h"
#include "Rueckfragen.h"
#include "Uhr.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {} // namespace

TformErfassungenExport::TformErfassungenExport(TDataModule1& dm, QWidget* eltern)
    : QDialog(eltern), dm(dm) {
    HilfekapitelSetzen(this, QStringLiteral("kassenexport"));
    setWindowTitle(QStringLiteral("Kassenerfassungen exportieren"));
    deVon = Datumsfeld(this, Heute());
    deBis = Datumsfeld(this, Heute());
    auto* felder = new QFormLayout;
    felder->addRow(QStringLiteral("von:"), deVon);
    felder->addRow(QStringLiteral("bis inkl.:"), deBis);
    btnExportieren = new QPushButton(QStringLiteral("Exportieren"), this);
    btnExportieren->setDefault(true);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnExportieren);
    knoepfe->addWidget(btnAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(felder);
    layout->addLayout(knoepfe);
    Verbinden(btnExportieren, &QPushButton::clicked, this, &TformErfassungenExport::Exportieren);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

void TformErfassungenExport::Exportieren() {
    tKassenexport auftrag{.DatumVon = deVon->date(), .DatumBis = deBis->date()};
    if (const QString fehler = KassenexportPruefen(auftrag); !fehler.isEmpty()) {
        Benutzer().frage(Meldungsart::Warnung, fehler, Knoepfe::Ok);
        (fehler.contains(QStringLiteral("Enddatum")) ? deBis : deVon)->setFocus();
        return;
    }
    const std::optional<QString> ordner = Benutzer().dateiWaehlen(
        Dateiauswahl::Ordner, QStringLiteral("Wähle ein Verzeichnis aus:"), {}, {});
    if (!ordner || ordner->isEmpty())
        return;
    auftrag.Zielverzeichnis = *ordner;
    if (!DatenExportieren(dm, auftrag, Benutzer()))
        return;
    Benutzer().information(QStringLiteral("Die Kassendaten wurden exportiert nach:\n%1")
                               .arg(KassenexportDateien(auftrag.Zielverzeichnis).join(u'\n')));
    accept();
}

void KassenexportAusfuehren(TDataModule1& dm, QWidget* eltern) {
    if (const QString fehler = KassenexportErlaubt(); !fehler.isEmpty()) {
        Benutzer().frage(Meldungsart::Warnung, fehler, Knoepfe::Ok);
        return;
    }
    TformErfassungenExport dialog(dm, eltern);
    dialog.exec();
}

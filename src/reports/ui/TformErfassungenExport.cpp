/*
 * A modal dialog that takes a date range and exports the cash bookings in it, through
 * KassenexportPruefen and DatenExportieren. Exportieren validates the range first. An online
 * session then mails the files through versenden, and any other session writes them into a folder
 * the user chooses. The dialog closes only after the files are written or sent. On failure or
 * cancel it stays open with the dates kept. KassenexportAusfuehren checks the permission before
 * the dialog is built.
 */
#include "TformErfassungenExport.h"

#include "Arbeitsordner.h"
#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Datumsfeld.h"
#include "Hilfe.h"
#include "Kanzleimailweg.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "TFormDateiVersand.h"
#include "Uhr.h"

#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

TformErfassungenExport::TformErfassungenExport(TDataModule1& dm, QWidget* eltern)
    : QDialog(eltern), dm(dm) {
    HilfekapitelSetzen(this, QStringLiteral("kassenexport"));
    setWindowTitle(QStringLiteral("Kassenerfassungen exportieren"));
    // Wide enough for its caption, which the two date fields alone would cut short.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
    // Both dates start at today, a range of one day.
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
    tKassenexport auftrag{
        .Zielverzeichnis = {}, .DatumVon = deVon->date(), .DatumBis = deBis->date()};
    if (const QString fehler = KassenexportPruefen(auftrag); !fehler.isEmpty()) {
        Benutzer().frage(Meldungsart::Warnung, fehler, Knoepfe::Ok);
        (fehler.contains(QStringLiteral("Enddatum")) ? deBis : deVon)->setFocus();
        return;
    }
    if (Sitzung().Optionen.Online) {
        if (versenden(auftrag))
            accept();
        return;
    }
    const std::optional<QString> ordner = Benutzer().dateiWaehlen(
        Dateiauswahl::Ordner, QStringLiteral("Wähle ein Verzeichnis aus:"), {}, {});
    // A cancelled or empty folder choice leaves the dialog open without exporting.
    if (!ordner || ordner->isEmpty())
        return;
    auftrag.Zielverzeichnis = *ordner;
    if (!DatenExportieren(dm, auftrag, Benutzer()))
        return;
    // The files are listed one per line, from the chosen folder, so the user can find them.
    Benutzer().information(QStringLiteral("Die Kassendaten wurden exportiert nach:\n%1")
                               .arg(KassenexportDateien(auftrag.Zielverzeichnis).join(u'\n')));
    accept();
}

// The files are written for this mail only, in a folder of this process that no other user or
// program shares, and go with it once the mail is sent or given up. Without a way to the firm's
// mail server nothing is exported.
bool TformErfassungenExport::versenden(tKassenexport auftrag) {
    // Returns false without a message when no mail route is found, so the dialog simply stays
    // open.
    const std::optional<tMailweg> weg = KanzleiMailweg(dm.datenverzeichnis());
    if (!weg)
        return false;
    const QString arbeitsordner = Arbeitsordner();
    std::optional<QTemporaryDir> ordner;
    // The XXXXXX is replaced with a unique suffix. An empty work folder leaves the optional unset,
    // which is reported the same way as a directory that could not be created.
    if (!arbeitsordner.isEmpty())
        ordner.emplace(QDir(arbeitsordner).filePath(QStringLiteral("kassenexport-XXXXXX")));
    if (!ordner || !ordner->isValid()) {
        Benutzer().fehler(QStringLiteral("Zielverzeichnis konnte nicht erstellt werden!"));
        return false;
    }
    // auftrag is a copy, so pointing it at the temporary folder does not affect the caller's
    // order.
    auftrag.Zielverzeichnis = ordner->path();
    if (!DatenExportieren(dm, auftrag, Benutzer()))
        return false;
    // The temporary folder lives until this function returns. QTemporaryDir's default auto-removal
    // then deletes it together with the files, after Execute has finished.
    TFormDateiVersand versand(dm, *weg, this);
    return versand.Execute(QStringLiteral("Versand des Kassenexportes"), Sitzung().Firma.eMailASPZV,
                           true, QStringLiteral("Kassenexport"),
                           KassenexportDateien(auftrag.Zielverzeichnis));
}

void KassenexportAusfuehren(TDataModule1& dm, QWidget* eltern) {
    // Checks the permission before building the dialog. Without it only the warning is shown.
    if (const QString fehler = KassenexportErlaubt(); !fehler.isEmpty()) {
        Benutzer().frage(Meldungsart::Warnung, fehler, Knoepfe::Ok);
        return;
    }
    TformErfassungenExport dialog(dm, eltern);
    dialog.exec();
}

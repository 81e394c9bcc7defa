/*
 * Hosts a report preview in a modal dialog. The constructor hands the report to the embedded
 * navigator, and the navigator's close button accepts the dialog.
 */
#include "TformBerichtsvorschau.h"

#include "Benutzeraktion.h"
#include "TfrmFastReportNavigator.h"

#include <QVBoxLayout>

TformBerichtsvorschau::TformBerichtsvorschau(tBericht bericht, QWidget* parent)
    : QDialog(parent), Navigator(new TfrmFastReportNavigator(this)) {
    setWindowTitle(bericht.Rahmen.Berichtsname);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Navigator);
    // BerichtZeigen also shows the navigator, which starts out as an ordinary child widget.
    Navigator->BerichtZeigen(std::move(bericht));
    // Closing the navigator accepts the dialog, which ends an exec() such as the one in
    // BerichtDirektDrucken.
    Verbinden(Navigator, &TfrmFastReportNavigator::Geschlossen, this, &QDialog::accept);
    resize(1000, 750);
}

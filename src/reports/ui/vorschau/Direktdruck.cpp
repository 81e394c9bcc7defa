/*
 * Sends a report to the system's default printer at high resolution, without a print dialog. When
 * no default printer exists, the report is shown in a modal preview dialog instead, and failures
 * to print are reported to the user.
 */
#include "Direktdruck.h"

#include "BerichtZeichnen.h"
#include "Rueckfragen.h"
#include "TformBerichtsvorschau.h"

#include <QPrinter>
#include <QPrinterInfo>

void BerichtDirektDrucken(tBericht bericht, QWidget* parent) {
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    // A null QPrinterInfo means no default printer is configured; exec() blocks until the preview
    // window is closed.
    if (standard.isNull()) {
        TformBerichtsvorschau(std::move(bericht), parent).exec();
        return;
    }
    QPrinter drucker(standard, QPrinter::HighResolution);
    // The document name is set from the report name before printing.
    drucker.setDocName(bericht.Rahmen.Berichtsname);
    if (!BerichtAusgeben(bericht, drucker))
        Benutzer().fehler(QStringLiteral("Der Bericht \"%1\" konnte nicht gedruckt werden.")
                              .arg(bericht.Rahmen.Berichtsname));
}

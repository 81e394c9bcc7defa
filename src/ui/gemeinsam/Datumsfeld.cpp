/*
 * Creates a date edit with a calendar popup and day.month.year display, presetting the date only
 * when it is valid.
 */
#include "Datumsfeld.h"

#include <QDateEdit>

QDateEdit* Datumsfeld(QWidget* eltern, const QDate& datum) {
    auto* feld = new QDateEdit(eltern);
    feld->setCalendarPopup(true);
    feld->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    if (datum.isValid())
        feld->setDate(datum);
    return feld;
}

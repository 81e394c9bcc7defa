#pragma once

#include <QDate>

class QDateEdit;
class QWidget;

// A date field as every page shows one: TT.MM.JJJJ with the calendar to pick from; the date
// given, else the field's own.
QDateEdit* Datumsfeld(QWidget* eltern, const QDate& datum = {});

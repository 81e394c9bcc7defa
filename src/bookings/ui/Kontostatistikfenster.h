#pragma once

#include "Haken.h"

#include <QtGlobal>

class QWidget;
class TDataModule1;

// The statistics window of one account, opened from the booking list's context menu for Konto
// or Gegenkonto: the reports, which build on the bookings, offer it. Without it the entries
// stay disabled.
using KontostatistikAnbieter =
    Haken<void(TDataModule1& dm, qint64 konto, QWidget* eltern), struct KontostatistikMarke>;

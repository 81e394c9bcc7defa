#pragma once

#include "OPListe.h"

#include <QDate>
#include <QString>
#include <vector>

class Datenbank;

// The maintenance password of a day, which support staff work out from the date alone: day
// times month times year (5.3.2024 gives 30360).
QString WartungsPasswort(const QDate& tag);

// Marks every row of the items deleted, all or none (the caller has asked and checked the
// password).
void OPPostenMehrfachLoeschen(Datenbank& daten, const std::vector<tOPSchluessel>& posten);

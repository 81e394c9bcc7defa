#pragma once

#include "ZVVorschlagsliste.h"

#include <QDialog>

class QTableWidget;

// The print view of an open-item list: the rows of the user's print buffer, read only, until
// the list reports print them.
class TformDruckansicht : public QDialog {
    Q_OBJECT
public:
    TformDruckansicht(const tZVDruckliste& liste, const QString& titel, QWidget* parent = nullptr);

    QTableWidget* Raster;
};

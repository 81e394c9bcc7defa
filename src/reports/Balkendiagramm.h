#pragma once

#include "Bericht.h"

#include <QRectF>

class QPainter;

// Paints the chart into the rectangle: the legend above, a value axis in whole euros with round
// steps on the left, per category its bars side by side and its name below. proMm converts
// millimetres to the painter's device pixels.
void BalkendiagrammZeichnen(const tBalkendiagramm& d, QPainter& p, const QRectF& r, double proMm);

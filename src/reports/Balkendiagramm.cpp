/*
 * Paints a grouped bar chart with a QPainter into a given rectangle. It first scans every value,
 * stored in cents, to fix a rounded euro axis. It then lays out the legend from the right edge,
 * draws the gridlines with their labels, and finally draws each category's bars and its
 * thinned-out names. Painter state is saved at the start and restored at the end, so font and pen
 * changes do not leak to the caller.
 */
#include "Balkendiagramm.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// 1, 2 or 5 times a power of ten, so the axis reads in round numbers.
double runderSchritt(double spanne) {
    // Aims at about five steps. For a span of 730, roh is 146, zehner is 100 and f is 1.46, so the
    // step is 2 × 100 = 200. The span must be positive for log10, which the caller guarantees.
    const double roh = spanne / 5;
    const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
    const double f = roh / zehner;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * zehner;
}

QFont diagrammschrift(QPaintDevice* geraet) {
    QFont f(QStringLiteral("Helvetica"));
    f.setPointSizeF(7);
    return QFont(f, geraet);
}

} // namespace

void BalkendiagrammZeichnen(const tBalkendiagramm& d, QPainter& p, const QRectF& r, double proMm) {
    const auto mm = [proMm](double x) {
        return x * proMm;
    };
    p.save();
    p.setFont(diagrammschrift(p.device()));
    const QFontMetricsF m(p.font(), p.device());
    const QLocale deutsch(QLocale::German, QLocale::Germany);

    // Euros on the axis; an empty chart still gets a round one.
    double unten = 0;
    double oben = 0;
    for (const tBalkenreihe& reihe : d.Reihen)
        for (const qint64 w : reihe.Werte) {
            unten = std::min(unten, double(w) / 100);
            oben = std::max(oben, double(w) / 100);
        }
    // A flat or empty chart would give log10 of zero in runderSchritt, so the span is forced to
    // 100 euros. The bounds are then widened outward to whole steps: values 0 to 730 with step 200
    // give an axis from 0 to 800.
    if (oben - unten <= 0)
        oben = 100;
    const double schritt = runderSchritt(oben - unten);
    unten = std::floor(unten / schritt) * schritt;
    oben = std::ceil(oben / schritt) * schritt;

    const double legende = mm(5);
    const double beschriftung = m.height() + mm(1);
    QStringList achsentexte;
    double textbreite = m.horizontalAdvance(QStringLiteral("Euro"));
    // The half-step margin absorbs floating-point drift from repeated addition, so the top value
    // is still labelled. The label column is as wide as the widest of these texts or "Euro".
    for (double w = unten; w <= oben + schritt / 2; w += schritt) {
        achsentexte << deutsch.toString(w, 'f', 0);
        textbreite = std::max(textbreite, m.horizontalAdvance(achsentexte.back()));
    }
    const QRectF flaeche(r.left() + textbreite + mm(2), r.top() + legende,
                         r.width() - textbreite - mm(2), r.height() - legende - beschriftung);
    const auto yVon = [&](double euro) {
        return flaeche.bottom() - (euro - unten) / (oben - unten) * flaeche.height();
    };

    p.setPen(Qt::black);
    p.drawText(QRectF(r.left(), r.top(), textbreite, legende), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Euro"));
    // The legend is built leftward from the right edge over the series in reverse, so it still
    // reads in series order. Each entry is its name, a 1 mm gap, a 2.5 mm colour square, then 1.5
    // mm before the next entry.
    double x = r.right();
    for (auto reihe = d.Reihen.rbegin(); reihe != d.Reihen.rend(); ++reihe) {
        const double breite = m.horizontalAdvance(reihe->Name);
        x -= breite;
        p.drawText(QRectF(x, r.top(), breite, legende), Qt::AlignLeft | Qt::AlignVCenter,
                   reihe->Name);
        x -= mm(3.5);
        p.fillRect(QRectF(x, r.top() + legende / 2 - mm(1.25), mm(2.5), mm(2.5)), reihe->Farbe);
        x -= mm(4);
    }

    int i = 0;
    for (double w = unten; w <= oben + schritt / 2; w += schritt, ++i) {
        const double y = yVon(w);
        // A step whose value is within half a step of zero is the zero line, drawn black; the
        // others are light grey.
        p.setPen(QPen(std::abs(w) < schritt / 2 ? Qt::black : QColor(0xD0, 0xD0, 0xD0), mm(0.15)));
        p.drawLine(QPointF(flaeche.left(), y), QPointF(flaeche.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(r.left(), y - m.height() / 2, textbreite, m.height()),
                   Qt::AlignRight | Qt::AlignVCenter, achsentexte.value(i));
    }
    p.drawLine(flaeche.topLeft(), flaeche.bottomLeft());

    const qsizetype n = d.Kategorien.size();
    if (n > 0 && !d.Reihen.empty()) {
        // Each category gets an equal slot. Bars fill 70% of it, split among the series, with 15%
        // left empty on each side.
        const double fach = flaeche.width() / double(n);
        const double balken = fach * 0.7 / double(d.Reihen.size());
        // Names that do not fit their slot are thinned out to every k-th.
        double breitester = 0;
        for (const QString& k : d.Kategorien)
            breitester = std::max(breitester, m.horizontalAdvance(k) + mm(1));
        // With a widest name of 30 px and 12 px slots, jede is 3 and only every third category is
        // labelled. The label rectangle reaches one name-width beyond the slot on both sides, so
        // centred text is not clipped.
        const qsizetype jede = std::max<qsizetype>(1, qsizetype(std::ceil(breitester / fach)));
        for (qsizetype k = 0; k < n; ++k) {
            const double links = flaeche.left() + fach * double(k) + fach * 0.15;
            for (size_t s = 0; s < d.Reihen.size(); ++s) {
                // at() throws if a series holds fewer values than there are categories.
                const double wert = double(d.Reihen[s].Werte.at(size_t(k))) / 100;
                const double y0 = yVon(std::clamp(0.0, unten, oben));
                const double y1 = yVon(wert);
                p.fillRect(QRectF(QPointF(links + balken * double(s), std::min(y0, y1)),
                                  QSizeF(balken, std::abs(y1 - y0))),
                           d.Reihen[s].Farbe);
            }
            if (k % jede == 0)
                p.drawText(QRectF(flaeche.left() + fach * double(k) - breitester,
                                  flaeche.bottom() + mm(1), fach + 2 * breitester, m.height()),
                           Qt::AlignHCenter | Qt::AlignTop, d.Kategorien[k]);
        }
    }
    p.restore();
}

/*
 * Paints a paginated report onto any Qt paged device. BerichtAusgeben applies the A4 layout from
 * BerichtsSeitenlayout, then calls SeiteZeichnen once for each entry of Seiten. SeiteZeichnen
 * draws the head (first page only), the column head, the rows of that page and the foot. All sizes
 * come from Berichtsmass in millimetres and are turned into device pixels through tMass from the
 * device's logical DPI. The head painted here must match Kopfhoehe, or rows run into the foot.
 * BerichtAlsPdf drives this through a QSaveFile at 300 dpi.
 */
#include "BerichtZeichnen.h"

#include "Arbeitsordner.h"
#include "Balkendiagramm.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <map>

namespace {

// Millimetres to device pixels of the painter's device.
struct tMass {
    // Device pixels per millimetre; at 300 dpi that is 300 / 25.4 ≈ 11.81.
    double proMm;
    double operator()(double mm) const { return mm * proMm; }
};

QFont schrift(double punkte, bool fett = false, bool kursiv = false, bool gestrichen = false) {
    QFont f(QStringLiteral("Helvetica"));
    f.setPointSizeF(punkte);
    f.setBold(fett);
    f.setItalic(kursiv);
    f.setStrikeOut(gestrichen);
    return f;
}

// Returns one more edge than there are columns, from 0 to breite. For example, shares 1, 2, 1 on a
// breite of 400 give 0, 100, 300, 400. With all shares 0 every edge is 0.
std::vector<double> spaltenkanten(const tBericht& b, double breite) {
    double summe = 0;
    for (const tBerichtsspalte& s : b.Spalten)
        summe += s.Breite;
    std::vector<double> x{0};
    for (const tBerichtsspalte& s : b.Spalten)
        x.push_back(x.back() + breite * s.Breite / (summe > 0 ? summe : 1));
    return x;
}

// A text too long for its cell is cut with an ellipsis; metrics are those of the painter's font.
// Drawn at its baseline: a text at a point needs no layout of a rectangle, which costs most of
// the time of a long report.
void zelleZeichnen(QPainter& p, const QFontMetricsF& m, const QRectF& r, const QString& text,
                   bool rechts) {
    if (text.isEmpty())
        return;
    // Text is inset by 0.3 of the row height on each side; the column head reserves the same 0.6
    // in SeiteZeichnen.
    const QRectF innen = r.adjusted(r.height() * 0.3, 0, -r.height() * 0.3, 0);
    QString gekuerzt = text;
    qreal breite = m.horizontalAdvance(text);
    if (breite > innen.width()) {
        gekuerzt = m.elidedText(text, Qt::ElideRight, innen.width());
        breite = m.horizontalAdvance(gekuerzt);
    }
    // Puts the middle between ascent and descent on the cell's vertical centre.
    const qreal grundlinie = innen.center().y() + (m.ascent() - m.descent()) / 2;
    p.drawText(QPointF(rechts ? innen.right() - breite : innen.left(), grundlinie), gekuerzt);
}

double kopfZeichnen(const tBericht& b, QPainter& p, const tMass& mm, double breite) {
    using namespace Berichtsmass;
    double y = 0;
    if (!b.Rahmen.Logo.isNull()) {
        // A box 40 mm wide at the right, as tall as the title plus two head lines. Texts stop 2 mm
        // before it (breite − 42 mm).
        const QRectF ziel(breite - mm(40), 0, mm(40), mm(Titel + 2 * Kopfzeile));
        const QSizeF groesse =
            QSizeF(b.Rahmen.Logo.size()).scaled(ziel.size(), Qt::KeepAspectRatio);
        // Scaled to fit with its aspect kept and aligned to the box's right edge.
        p.drawImage(QRectF(ziel.right() - groesse.width(), 0, groesse.width(), groesse.height()),
                    b.Rahmen.Logo);
    }
    p.setFont(schrift(14, true));
    p.drawText(QRectF(0, 0, breite - mm(42), mm(Titel)), Qt::AlignLeft | Qt::AlignVCenter,
               b.Rahmen.Berichtsname);
    y += mm(Titel);
    p.setFont(schrift(9));
    // Zusatzzeilen then Kopfzeilen, the same lines Kopfhoehe counts; the returned y equals
    // Kopfhoehe without the column head.
    for (const QStringList* zeilen : {&b.Rahmen.Zusatzzeilen, &b.Kopfzeilen})
        for (const QString& z : *zeilen) {
            p.drawText(QRectF(0, y, breite - mm(42), mm(Kopfzeile)),
                       Qt::AlignLeft | Qt::AlignVCenter, z);
            y += mm(Kopfzeile);
        }
    y += mm(Abstand);
    if (b.Diagramm.Hoehe > 0) {
        BalkendiagrammZeichnen(b.Diagramm, p, QRectF(0, y, breite, mm(b.Diagramm.Hoehe)), mm.proMm);
        y += mm(b.Diagramm.Hoehe + Abstand);
    }
    return y;
}

void fussZeichnen(const tBericht& b, int seite, QPainter& p, const tMass& mm, double breite,
                  double unten) {
    using namespace Berichtsmass;
    // The foot fills the bottom Fuss millimetres of the printable area, with its rule 1 mm below
    // its top.
    const double oben = unten - mm(Fuss);
    p.setPen(QPen(Qt::black, mm(0.2)));
    p.drawLine(QPointF(0, oben + mm(1)), QPointF(breite, oben + mm(1)));
    p.setFont(schrift(7));
    // The three foot lines share the 10 mm below the rule, about 3.3 mm each.
    const double h = (mm(Fuss) - mm(2)) / 3;
    const QStringList links = FusszeilenLinks(b, seite);
    const QStringList rechts = FusszeilenRechts(b);
    for (int i = 0; i < 3; ++i) {
        const QRectF r(0, oben + mm(2) + i * h, breite, h);
        // value() yields an empty string where a list holds fewer than three texts.
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, links.value(i));
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, rechts.value(i));
    }
}

} // namespace

QPageLayout BerichtsSeitenlayout(const tBericht& b) {
    using namespace Berichtsmass;
    return QPageLayout(QPageSize(QPageSize::A4),
                       b.Querformat ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(Rand, Rand, Rand, Rand), QPageLayout::Millimeter);
}

void SeiteZeichnen(const tBericht& b, int seite, QPainter& p) {
    using namespace Berichtsmass;
    const tMass mm{p.device()->logicalDpiX() / 25.4};
    // Portrait gives 190 × 277 mm, measured from the top left of the printable area.
    const double breite = mm(Seitenbreite(b) - 2 * Rand);
    const double unten = mm(Seitenhoehe(b) - 2 * Rand);
    // save and restore keep the fonts and pens of one page from carrying into the next.
    p.save();
    p.setPen(Qt::black);
    double y = seite == 0 ? kopfZeichnen(b, p, mm, breite) : 0;

    const std::vector<double> x = spaltenkanten(b, breite);
    // A column title wider than its column is set smaller, down to 6 points, before it is cut:
    // the head says what the column holds.
    for (size_t s = 0; s < b.Spalten.size(); ++s) {
        const QRectF zelle(x[s], y, x[s + 1] - x[s], mm(Spaltenkopf));
        const double platz = zelle.width() - zelle.height() * 0.6;
        // Steps down from 8 points by 0.5 while the title is wider than its cell; at 6 points a
        // still-too-wide title is cut with an ellipsis by zelleZeichnen.
        double punkte = 8;
        while (
            punkte > 6 &&
            QFontMetricsF(schrift(punkte, true), p.device()).horizontalAdvance(b.Spalten[s].Titel) >
                platz)
            punkte -= 0.5;
        p.setFont(schrift(punkte, true));
        zelleZeichnen(p, QFontMetricsF(p.font(), p.device()), zelle, b.Spalten[s].Titel,
                      b.Spalten[s].Rechtsbuendig);
    }
    y += mm(Spaltenkopf);
    p.setPen(QPen(Qt::black, mm(0.3)));
    p.drawLine(QPointF(0, y), QPointF(breite, y));

    // The fonts of the row styles and their metrics, made once per page.
    std::map<unsigned, std::pair<QFont, QFontMetricsF>> schriften;
    const auto zeilenschrift = [&](unsigned stil) -> const std::pair<QFont, QFontMetricsF>& {
        // Only bold, italic and strike-out change the font, so at most 8 entries are made. For
        // example, Silber|Kursiv (3) shares the entry of Kursiv (1).
        const unsigned art =
            stil & (Zeilenstil::Fett | Zeilenstil::Kursiv | Zeilenstil::Durchgestrichen);
        auto it = schriften.find(art);
        if (it == schriften.end()) {
            const QFont f = schrift(8, art & Zeilenstil::Fett, art & Zeilenstil::Kursiv,
                                    art & Zeilenstil::Durchgestrichen);
            // The returned reference stays valid, because inserting into a std::map moves no
            // existing entry.
            it = schriften.emplace(art, std::pair{f, QFontMetricsF(f, p.device())}).first;
        }
        return it->second;
    };
    // seite must index Seiten, so SeitenUmbrechen must have run.
    const tBerichtsseite& bereich = b.Seiten[size_t(seite)];
    for (int i = bereich.ErsteZeile; i < bereich.ErsteZeile + bereich.Anzahl; ++i) {
        const tBerichtszeile& z = b.Zeilen[size_t(i)];
        const QRectF zeile(0, y, breite, mm(Zeile));
        if (z.Stil & Zeilenstil::Silber)
            p.fillRect(zeile, QColor(0xC0, 0xC0, 0xC0));
        if (z.Stil & Zeilenstil::Linie) {
            p.setPen(QPen(Qt::black, mm(0.2)));
            p.drawLine(zeile.topLeft(), zeile.topRight());
        }
        const auto& [font, mass] = zeilenschrift(z.Stil);
        p.setFont(font);
        size_t spalte = 0;
        for (const tBerichtszelle& c : z.Zellen) {
            // Cells beyond the last column are not drawn.
            if (spalte >= b.Spalten.size())
                break;
            // A span is at least 1 and clipped at the last column. For example, with 5 columns a
            // cell at column 3 with span 4 ends at edge 5.
            const size_t bis =
                std::min(b.Spalten.size(), spalte + size_t(std::max(1, c.Spannweite)));
            p.setPen(c.Rot ? Qt::red : Qt::black);
            zelleZeichnen(p, mass, QRectF(x[spalte], y, x[bis] - x[spalte], mm(Zeile)), c.Text,
                          c.Spannweite == 1 && b.Spalten[spalte].Rechtsbuendig);
            spalte = bis;
        }
        y += mm(Zeile);
    }
    p.setPen(Qt::black);
    // The foot is drawn at the page bottom however few rows the page holds.
    fussZeichnen(b, seite, p, mm, breite, unten);
    p.restore();
}

bool BerichtAusgeben(const tBericht& b, QPagedPaintDevice& ziel) {
    // Set before begin, so the first page already has the layout the page breaks assume.
    ziel.setPageLayout(BerichtsSeitenlayout(b));
    QPainter p;
    if (!p.begin(&ziel))
        return false;
    for (int s = 0; s < int(b.Seiten.size()); ++s) {
        if (s > 0 && !ziel.newPage())
            return false;
        SeiteZeichnen(b, s, p);
    }
    // The result of end() decides success as well.
    return p.end();
}

QString BerichtAlsPdf(const tBericht& b, const QString& datei) {
    // Written beside the target and renamed at the end: a failed run leaves an older file whole.
    QSaveFile ziel(datei);
    bool gemalt = false;
    if (ziel.open(QIODevice::WriteOnly)) {
        QPdfWriter pdf(&ziel);
        // At this resolution proMm is about 11.81.
        pdf.setResolution(300);
        pdf.setTitle(b.Rahmen.Berichtsname);
        pdf.setCreator(QStringLiteral("KIVO-Online"));
        gemalt = BerichtAusgeben(b, pdf);
    }
    // Without commit, the QSaveFile discards its temporary file on destruction, so a failed paint
    // leaves the target untouched.
    if (gemalt && ziel.commit())
        return {};
    return QStringLiteral("Das PDF-Dokument \"%1\" konnte nicht gespeichert werden.").arg(datei);
}

QString PdfDateiImArbeitsordner(const QString& name) {
    const QString ordner = Arbeitsordner();
    // Callers must handle the empty name that comes back when the folder cannot be made.
    if (ordner.isEmpty())
        return {};
    return QDir(ordner).filePath(name + QStringLiteral(".pdf"));
}

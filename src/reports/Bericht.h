#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

// A printed list as plain data: head, columns, rows and the pages the rows fall on. Routines
// build it from their selection, BerichtAlsText pins it in tests, BerichtZeichnen paints it.

// The texts every report carries in its head and foot.
struct tBerichtsrahmen {
    QString Berichtsname;
    QStringList Zusatzzeilen;
    QString Benutzername;
    QString Mandantennummer;
    QString Betrieb;
    QString Inhaber;
    QDateTime GedrucktAm;
    QImage Logo;
};

// The frame of the logged-in user and business, printed now, with the firm's logo when the
// program folder holds one.
tBerichtsrahmen BerichtsrahmenDerSitzung(const QString& berichtsname,
                                         const QStringList& zusatzzeilen = {});

struct tBerichtsspalte {
    QString Titel;
    // Share of the page width; the renderer scales all shares to the printable width.
    double Breite = 1;
    bool Rechtsbuendig = false;
};

namespace Zeilenstil {
inline constexpr unsigned Kursiv = 1;
// Silver background, as split rows print.
inline constexpr unsigned Silber = 2;
inline constexpr unsigned Durchgestrichen = 4;
inline constexpr unsigned Fett = 8;
// A line above the row (sums).
inline constexpr unsigned Linie = 16;
} // namespace Zeilenstil

struct tBerichtszelle {
    QString Text;
    bool Rot = false;
    // Columns the cell covers from its own on (group heads, labels of sums).
    int Spannweite = 1;
};

struct tBerichtszeile {
    std::vector<tBerichtszelle> Zellen;
    unsigned Stil = 0;
    // Keeps the row on the page of the row before it (the last line of a summary).
    bool MitVorgaenger = false;
};

struct tBerichtsseite {
    int ErsteZeile = 0;
    int Anzahl = 0;
};

// Bars of one kind (receipts, payments) with one value in cents per category.
struct tBalkenreihe {
    QString Name;
    QColor Farbe;
    std::vector<qint64> Werte;
};

// A bar chart printed on the first page between the head and the column head.
struct tBalkendiagramm {
    QStringList Kategorien;
    std::vector<tBalkenreihe> Reihen;
    // Height on the page in millimetres; 0 prints no chart.
    double Hoehe = 0;
};

struct tBericht {
    tBerichtsrahmen Rahmen;
    // Lines of the head below the title and Zusatzzeilen (account sheet: business, period).
    QStringList Kopfzeilen;
    tBalkendiagramm Diagramm;
    std::vector<tBerichtsspalte> Spalten;
    std::vector<tBerichtszeile> Zeilen;
    bool Querformat = false;
    // Filled by SeitenUmbrechen.
    std::vector<tBerichtsseite> Seiten;
};

// The page geometry in millimetres, shared by the page breaks and the renderer.
namespace Berichtsmass {
inline constexpr double Rand = 10;
inline constexpr double Titel = 8;
inline constexpr double Kopfzeile = 4.5;
inline constexpr double Spaltenkopf = 6;
inline constexpr double Zeile = 4.4;
inline constexpr double Fuss = 12;
inline constexpr double Abstand = 2;
} // namespace Berichtsmass

double Seitenbreite(const tBericht& b);
double Seitenhoehe(const tBericht& b);
// The height the head takes on the given page: the title block and the chart only on the first
// page.
double Kopfhoehe(const tBericht& b, int seite);

// Breaks the rows into pages: the title block on the first page, the column head on every page,
// the foot at the bottom; a report without rows has one page.
void SeitenUmbrechen(tBericht& b);

// A line-per-row text of the report for golden files: head, column titles, then per page its
// rows, cells separated by " | ", row and cell styles in braces; the foot of each page.
QString BerichtAlsText(const tBericht& b);

// The foot texts of a page (counted from 0): left "Seite x von y", "gedruckt am: ...",
// "gedruckt von: ..."; right Mandantennummer, Betrieb, Inhaber.
QStringList FusszeilenLinks(const tBericht& b, int seite);
QStringList FusszeilenRechts(const tBericht& b);

/*
 * Fills the frame of a report from the current session, derives the page geometry and page breaks,
 * and gives the foot texts and a plain-text rendering of a finished report. SeitenUmbrechen must
 * run before FusszeilenLinks or BerichtAlsText: both read Seiten, and the page count in "Seite x
 * von y" is its size. Kopfhoehe counts the head lines that the painter draws, so page breaks and
 * painting agree on the space the head takes.
 */
#include "Bericht.h"

#include "Betrag.h"
#include "Datum.h"
#include "Sitzung.h"
#include "Uhr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

tBerichtsrahmen BerichtsrahmenDerSitzung(const QString& berichtsname,
                                         const QStringList& zusatzzeilen) {
    const tSitzung& s = Sitzung();
    tBerichtsrahmen r;
    r.Berichtsname = berichtsname;
    // Empty extra lines are dropped, so the head prints no blank lines and Kopfhoehe counts only
    // printed ones.
    for (const QString& z : zusatzzeilen)
        if (!z.isEmpty())
            r.Zusatzzeilen << z;
    r.Benutzername = s.BenutzerName;
    r.Mandantennummer = s.MNr;
    r.Betrieb = s.Firma.Firmenname;
    r.Inhaber = s.Firma.Inhaber;
    r.GedrucktAm = Jetzt();
    const QString logo =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("KelmbrandLogo.png"));
    // Without an application instance, or without the file, the logo stays null and the head draws
    // none.
    if (QCoreApplication::instance() && QFileInfo(logo).isFile())
        r.Logo.load(logo);
    return r;
}

double Seitenbreite(const tBericht& b) {
    // A4 in millimetres; width and height swap in landscape.
    return b.Querformat ? 297 : 210;
}

double Seitenhoehe(const tBericht& b) {
    return b.Querformat ? 210 : 297;
}

double Kopfhoehe(const tBericht& b, int seite) {
    using namespace Berichtsmass;
    double h = Spaltenkopf;
    // Worked example: the first page with 2 Zusatzzeilen, 1 Kopfzeile and no chart takes 6 + 8 + 3
    // × 4.5 + 2 = 29.5 mm; every later page takes only the 6 mm column head.
    if (seite == 0)
        h += Titel + Kopfzeile * double(b.Rahmen.Zusatzzeilen.size() + b.Kopfzeilen.size()) +
             Abstand + (b.Diagramm.Hoehe > 0 ? b.Diagramm.Hoehe + Abstand : 0);
    return h;
}

void SeitenUmbrechen(tBericht& b) {
    using namespace Berichtsmass;
    b.Seiten.clear();
    // Portrait: 297 − 2 × 10 − 12 = 265 mm for head and rows.
    const double nutzbar = Seitenhoehe(b) - 2 * Rand - Fuss;
    const int anzahl = int(b.Zeilen.size());
    int erste = 0;
    // The empty check makes a report without rows get one page {0, 0}; the break below stops after
    // that page.
    while (erste < anzahl || b.Seiten.empty()) {
        // Portrait gives (265 − 29.5) / 4.4 → 53 rows on page 1 and (265 − 6) / 4.4 → 58 on later
        // pages. The floor of 1 keeps the loop moving even when the head alone fills the page.
        const int proSeite =
            std::max(1, int((nutzbar - Kopfhoehe(b, int(b.Seiten.size()))) / Zeile));
        int ende = std::min(anzahl, erste + proSeite);
        // A summary line that must stay with the one before it takes that one along.
        while (ende < anzahl && ende - 1 > erste && b.Zeilen[size_t(ende)].MitVorgaenger)
            --ende;
        b.Seiten.push_back({erste, ende - erste});
        erste = ende;
        if (anzahl == 0)
            break;
    }
}

QStringList FusszeilenLinks(const tBericht& b, int seite) {
    const tBerichtsrahmen& r = b.Rahmen;
    return {QStringLiteral("Seite %1 von %2").arg(seite + 1).arg(b.Seiten.size()),
            QStringLiteral("gedruckt am: %1 %2")
                .arg(DatumText(r.GedrucktAm.date()),
                     r.GedrucktAm.time().toString(QStringLiteral("HH:mm:ss"))),
            QStringLiteral("gedruckt von: %1").arg(r.Benutzername)};
}

QStringList FusszeilenRechts(const tBericht& b) {
    return {b.Rahmen.Mandantennummer, b.Rahmen.Betrieb, b.Rahmen.Inhaber};
}

namespace {

// The names come in a fixed order whatever the bits are. For example, stil 9 (Kursiv|Fett) gives
// "{kursiv,fett} " with a trailing space before the cells; stil 0 gives an empty prefix.
QString stiltext(unsigned stil) {
    QStringList s;
    if (stil & Zeilenstil::Kursiv)
        s << QStringLiteral("kursiv");
    if (stil & Zeilenstil::Silber)
        s << QStringLiteral("silber");
    if (stil & Zeilenstil::Durchgestrichen)
        s << QStringLiteral("durchgestrichen");
    if (stil & Zeilenstil::Fett)
        s << QStringLiteral("fett");
    if (stil & Zeilenstil::Linie)
        s << QStringLiteral("linie");
    return s.isEmpty() ? QString() : u'{' + s.join(u',') + QStringLiteral("} ");
}

// Marks follow the text, for example "Summe{rot}{3 Spalten}".
QString zellentext(const tBerichtszelle& z) {
    QString t = z.Text;
    if (z.Rot)
        t += QStringLiteral("{rot}");
    if (z.Spannweite > 1)
        t += QStringLiteral("{%1 Spalten}").arg(z.Spannweite);
    return t;
}

} // namespace

QString BerichtAlsText(const tBericht& b) {
    QString t;
    t += QStringLiteral("Titel: ") + b.Rahmen.Berichtsname + u'\n';
    for (const QString& z : b.Rahmen.Zusatzzeilen)
        t += QStringLiteral("Zusatz: ") + z + u'\n';
    for (const QString& z : b.Kopfzeilen)
        t += QStringLiteral("Kopf: ") + z + u'\n';
    if (b.Diagramm.Hoehe > 0) {
        QStringList reihen;
        for (const tBalkenreihe& r : b.Diagramm.Reihen)
            reihen << r.Name;
        t += QStringLiteral("Diagramm: ") + reihen.join(QStringLiteral(" | ")) + u'\n';
        // One line per category with each series' value at that index; each series needs at least
        // as many Werte as there are categories, because at() throws otherwise.
        for (qsizetype k = 0; k < b.Diagramm.Kategorien.size(); ++k) {
            QStringList werte;
            for (const tBalkenreihe& r : b.Diagramm.Reihen)
                werte << BetragText(Betrag::ausCent(r.Werte.at(size_t(k))));
            t += QStringLiteral("  ") + b.Diagramm.Kategorien[k] + QStringLiteral(": ") +
                 werte.join(QStringLiteral(" | ")) + u'\n';
        }
    }
    QStringList spalten;
    for (const tBerichtsspalte& s : b.Spalten)
        spalten << s.Titel;
    t += QStringLiteral("Spalten: ") + spalten.join(QStringLiteral(" | ")) + u'\n';
    for (size_t p = 0; p < b.Seiten.size(); ++p) {
        t += QStringLiteral("--- Seite %1 ---\n").arg(p + 1);
        const tBerichtsseite& s = b.Seiten[p];
        for (int i = s.ErsteZeile; i < s.ErsteZeile + s.Anzahl; ++i) {
            const tBerichtszeile& z = b.Zeilen[size_t(i)];
            QStringList zellen;
            for (const tBerichtszelle& c : z.Zellen)
                zellen << zellentext(c);
            t += stiltext(z.Stil) + zellen.join(QStringLiteral(" | ")) + u'\n';
        }
        // Each page ends with its foot: the left texts, " || ", then the right texts.
        t += QStringLiteral("Fuß: ") + FusszeilenLinks(b, int(p)).join(QStringLiteral(" | ")) +
             QStringLiteral(" || ") + FusszeilenRechts(b).join(QStringLiteral(" | ")) + u'\n';
    }
    return t;
}

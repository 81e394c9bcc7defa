/*
 * Prints the text keys that TextschluesselListe returns for the filter, in the order it delivers
 * them. A bold head row opens each run of keys with the same group. The caller's filter text, the
 * trimmed search and the "used only" flag go into the title lines. A final row gives the number of
 * keys.
 */
#include "Textschluesselbericht.h"

#include "DataModule.h"
#include "Sitzung.h"

namespace {

// Maps the booking side code "E" or "A" to a word. Any other value prints blank.
QString seitenText(const QString& seite) {
    if (seite == u"E")
        return QStringLiteral("Einnahme");
    if (seite == u"A")
        return QStringLiteral("Ausgabe");
    return {};
}

} // namespace

tBericht TextschluesselDrucken(TDataModule1& dm, const tTextschluesselFilter& filter,
                               const QString& filtertext) {
    tBericht b;
    b.Rahmen = BerichtsrahmenDerSitzung(
        QStringLiteral("Textschlüssel"),
        {filtertext,
         filter.Suchtext.trimmed().isEmpty()
             ? QString()
             : QStringLiteral("Suche: \"%1\"").arg(filter.Suchtext.trimmed()),
         filter.NurVerwendete ? QStringLiteral("nur verwendete Textschlüssel") : QString()});
    b.Spalten = {{QStringLiteral("TSName"), 1.6},       {QStringLiteral("Buchungstext"), 3.2},
                 {QStringLiteral("Betrag"), 1.0, true}, {QStringLiteral("Seite"), 0.9},
                 {QStringLiteral("Steuer"), 0.6},       {QStringLiteral("Konto"), 0.8, true}};
    const std::vector<tTextschluesselZeile> zeilen = TextschluesselListe(
        dm.ADOConnection_Archiv, Sitzung().MNr, Sitzung().Kontenbereiche, filter);
    QString gruppe;
    for (size_t i = 0; i < zeilen.size(); ++i) {
        const tTextschluesselZeile& z = zeilen[i];
        // The i == 0 test gives the first group its head even when its name equals the empty start
        // value of gruppe. After that, a head appears each time the group changes from the
        // previous key.
        if (i == 0 || z.Gruppe != gruppe) {
            gruppe = z.Gruppe;
            b.Zeilen.push_back({{{gruppe, false, 6}}, Zeilenstil::Fett | Zeilenstil::Linie});
        }
        // A group's head does not stand alone at the foot of a page.
        b.Zeilen.push_back({{{z.TSName},
                             {z.Buchungstext2},
                             {z.Betrag.istNull() ? QString() : BetragText(z.Betrag)},
                             {seitenText(z.Buchungsseite)},
                             {z.Steuer},
                             {z.Konto ? QString::number(z.Konto) : QString()}},
                            0u,
                            b.Zeilen.back().Zellen.size() == 1});
    }
    // The count is of text keys only. Group head rows are not included.
    b.Zeilen.push_back({{{QStringLiteral("Anzahl Textschlüssel: %1").arg(zeilen.size()), false, 6}},
                        Zeilenstil::Fett | Zeilenstil::Linie});
    SeitenUmbrechen(b);
    return b;
}

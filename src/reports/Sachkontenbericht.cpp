/*
 * Prints the ledger accounts that SachkontenLaden returns, either all of them or those within the
 * limits of one account range, with an optional search term. The chosen range and the trimmed
 * search term become title lines, blank when unused. A closing row counts the accounts.
 */
#include "Sachkontenbericht.h"

#include "DataModule.h"
#include "Kontenbereiche.h"
#include "Sitzung.h"
#include "Stammdatenlisten.h"

tBericht SachkontenDrucken(TDataModule1& dm, int bereichId, const QString& suchbegriff) {
    // Stays empty for bereichId 0, and the loader then gets no limits. Any other id is looked up
    // among the session's account ranges.
    std::optional<tKontenGrenzen> grenzen;
    if (bereichId != 0)
        grenzen = KontenbereichGrenzen(Sitzung().Kontenbereiche, bereichId);
    tBericht b;
    b.Rahmen = BerichtsrahmenDerSitzung(
        QStringLiteral("Sachkonten"),
        {grenzen ? QStringLiteral("Konten %1 bis %2").arg(grenzen->KontoVon).arg(grenzen->KontoBis)
                 : QString(),
         suchbegriff.trimmed().isEmpty()
             ? QString()
             : QStringLiteral("Suchbegriff: \"%1\"").arg(suchbegriff.trimmed())});
    b.Spalten = {{QStringLiteral("Konto"), 0.8, true},
                 {QStringLiteral("Buchungstext"), 4.2},
                 {QStringLiteral("Steuer"), 0.8}};
    const std::vector<tSachkonto> konten =
        SachkontenLaden(dm.ADOConnection_Archiv, grenzen, suchbegriff);
    for (const tSachkonto& k : konten)
        b.Zeilen.push_back({{{QString::number(k.Konto)},
                             {k.Bezeichnung},
                             {k.Steuer.trimmed() == u"0" ? QString() : k.Steuer}}});
    // The count label spans all 3 columns.
    b.Zeilen.push_back({{{QStringLiteral("Anzahl Sachkonten: %1").arg(konten.size()), false, 3}},
                        Zeilenstil::Fett | Zeilenstil::Linie});
    SeitenUmbrechen(b);
    return b;
}

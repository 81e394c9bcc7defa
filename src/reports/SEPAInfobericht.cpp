/*
 * Lists the bank connections handed in, one row per connection, under the frame the caller
 * provides. A "Grund" column is added only if at least one connection carries a reason. It then
 * switches the page to landscape to make room.
 */
#include "SEPAInfobericht.h"

#include <algorithm>

tBericht SEPAInfoDrucken(const std::vector<tSEPABankverbindung>& verbindungen,
                         const tBerichtsrahmen& rahmen) {
    tBericht b;
    b.Rahmen = rahmen;
    b.Spalten = {{QStringLiteral("Konto"), 0.8},       {QStringLiteral("Bezeichnung"), 2.6},
                 {QStringLiteral("IBAN"), 2.2},        {QStringLiteral("BIC"), 1.2},
                 {QStringLiteral("Kontonummer"), 1.2}, {QStringLiteral("Bankleitzahl"), 1.1}};
    const bool mitGrund =
        std::any_of(verbindungen.begin(), verbindungen.end(),
                    [](const tSEPABankverbindung& v) { return !v.Grund.isEmpty(); });
    // Landscape is used only for the extra column. Lists with no reasons keep the default page
    // orientation.
    if (mitGrund) {
        b.Spalten.push_back({QStringLiteral("Grund"), 2.4});
        b.Querformat = true;
    }
    for (const tSEPABankverbindung& v : verbindungen) {
        tBerichtszeile z;
        z.Zellen = {{QString::number(v.Konto)},
                    {v.Bezeichnung},
                    {v.IBAN},
                    {v.BIC},
                    {v.Kontonummer},
                    {v.Bankleitzahl}};
        // The reason cell is appended only when the column exists, so every row's cell count
        // matches the column count.
        if (mitGrund)
            z.Zellen.push_back({v.Grund});
        b.Zeilen.push_back(std::move(z));
    }
    SeitenUmbrechen(b);
    return b;
}

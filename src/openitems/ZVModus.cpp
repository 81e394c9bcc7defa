/*
 * Translates each open-item mode into the flags and heading by which the open-item frame filters
 * and titles its list. It also picks the settlement mode for an account by the account's kind.
 * Only the supplier settlement looks at the account itself; every other mode returns fixed values.
 */
#include "ZVModus.h"

#include "Konten.h"

// Each brace list fills tZVModusDaten by position, in the order ZV, OPAusgleich, KontoArt, BEJa,
// BENein, PosBetraege, NegBetraege, Ueberschrift, so moving a field in the struct silently changes
// every mode.
tZVModusDaten ZVModusDaten(ZVModus modus, qint64 konto) {
    switch (modus) {
    case ZVModus::OPListeKunden:
        return {false,
                false,
                KontoArt::Kunde,
                true,
                true,
                true,
                true,
                QStringLiteral("OP-Liste (Kunden)")};
    case ZVModus::OPListeLieferanten:
        return {false,
                false,
                KontoArt::Lieferant,
                true,
                true,
                true,
                true,
                QStringLiteral("OP-Liste (Lieferanten)")};
    case ZVModus::Kundenlastschriften:
        return {true,
                false,
                KontoArt::Kunde,
                true,
                false,
                true,
                true,
                QStringLiteral("OP-Liste (Kundenlastschriften)")};
    case ZVModus::Kundenrueckzahlungen:
        return {true, false, KontoArt::Kunde, false,
                true, true,  false,           QStringLiteral("OP-Liste (Kundenrückzahlungen)")};
    case ZVModus::Lieferantenueberweisungen:
        return {true,
                false,
                KontoArt::Lieferant,
                false,
                true,
                true,
                true,
                QStringLiteral("OP-Liste (Lieferantenüberweisungen)")};
    // Only here is konto read: a cost-supplier account keeps LieferantKosten, and any other
    // account falls back to Lieferant.
    case ZVModus::AusgleichLieferant:
        return {false,
                true,
                KontoArtErmitteln(konto) == KontoArt::LieferantKosten ? KontoArt::LieferantKosten
                                                                      : KontoArt::Lieferant,
                true,
                false,
                true,
                true,
                QString()};
    case ZVModus::AusgleichKunde:
        return {false, true, KontoArt::Kunde, false, true, true, true, QString()};
    }
    // Reached only for a value outside the enum; the default struct then has KontoArt 0 and no
    // heading.
    return {};
}

// Any account whose kind is not Kunde gets the supplier settlement, cost suppliers included.
ZVModus AusgleichsModus(qint64 konto) {
    return KontoArtErmitteln(konto) == KontoArt::Kunde ? ZVModus::AusgleichKunde
                                                       : ZVModus::AusgleichLieferant;
}

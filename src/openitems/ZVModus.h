#pragma once

#include <QString>

// The modes of the open-item frame: the plain lists, the payment run's lists and the
// settlement of one payment.
enum class ZVModus {
    OPListeKunden,
    OPListeLieferanten,
    Kundenlastschriften,
    Kundenrueckzahlungen,
    Lieferantenueberweisungen,
    AusgleichLieferant,
    AusgleichKunde
};

// What a mode shows: which items (direct debit, sign of the balance) of which kind of account.
struct tZVModusDaten {
    bool ZV = false;
    bool OPAusgleich = false;
    int KontoArt = 0;
    bool BEJa = true;
    bool BENein = true;
    bool PosBetraege = true;
    bool NegBetraege = true;
    QString Ueberschrift;
};

// The settlement of a supplier payment takes the kind from the account (goods or cost supplier).
tZVModusDaten ZVModusDaten(ZVModus modus, qint64 konto = 0);

// The settlement mode for a payment on this account.
ZVModus AusgleichsModus(qint64 konto);

/*
 * Looks up the payment collective that a booking posted and prints its bank collector list.
 * ZVAusdruckSammler reports -1 when the booking has none. ZVAusdruckDrucken then also refuses
 * collectives that the user's visibility settings hide, before handing the rest to
 * BankensammlerDrucken.
 */
#include "ZVAusdruck.h"

#include "Bankensammlerbericht.h"
#include "DataModule.h"
#include "Rueckfragen.h"
#include "Sichtbarkeit.h"
#include "ZVSammler.h"

qint64 ZVAusdruckSammler(Datenbank& daten, qint64 buchungsId) {
    // Both a negative id and an id with no row in ZVBegleitschreiben give -1. A lookup result of 0
    // also counts as missing.
    const qint64 id = ZVAusdruckDerBuchung(daten, buchungsId);
    // Rows taken over from older data carry 0 where no collective was posted.
    if (id < 0 ||
        !daten.ganzzahlWert(QStringLiteral("SELECT ID FROM ZVBegleitschreiben WHERE ID=?"), {id}))
        return -1;
    return id;
}

std::optional<tBericht> ZVAusdruckDrucken(TDataModule1& dm, qint64 buchungsId) {
    const qint64 sammler = ZVAusdruckSammler(dm.ADOConnection_Daten, buchungsId);
    if (sammler < 0)
        return std::nullopt;
    // The visibility settings come from the Bereich connection and the collective from the Daten
    // connection. A hidden collective shows the lock message and yields nullopt, exactly like a
    // missing one.
    if (!SammlerSichtbar(dm.ADOConnection_Daten, SichtbarkeitLaden(dm.ADOConnection_Bereich),
                         sammler)) {
        Benutzer().fehler(QStringLiteral("Dieser Sammler ist für Sie gesperrt!"));
        return std::nullopt;
    }
    return BankensammlerDrucken(dm, sammler);
}

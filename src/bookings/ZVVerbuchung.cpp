/*
 * Decides whether a booking or a set of import-pool rows may post a payment collective. Both
 * public functions rely on stand, which counts and sums, signed by side, the main rows in
 * Erfassungen and the pool rows in Erfassungen_Import already linked to the collective, leaving
 * out the booking being replaced and the pool rows being marked. SammlerVergeben only asks whether
 * anything else already holds the collective. SammlerbuchungPruefen also reads the collective's
 * header and transfer sum, checks the counter account and checks that everything together offsets
 * that sum. Each returns the error text, or an empty string when posting is allowed.
 */
#include "ZVVerbuchung.h"

#include "Datenbank.h"

#include <algorithm>

namespace {

// A bank booking's effect on the bank: receipts (side "E") count positive.
Betrag vorzeichen(Betrag betrag, const QString& seite) {
    // Every side other than "E" after trimming and upper-casing, an empty one included, counts as
    // money out: 50,00 on "a " gives -50,00.
    return seite.trimmed().toUpper() == u"E" ? betrag : -betrag;
}

QString vergebenText(qint64 sammlerId) {
    return QStringLiteral("Der Sammler #%1 ist bereits verbucht!").arg(sammlerId);
}

QString poolText(qint64 sammlerId) {
    return QStringLiteral("Der Sammler #%1 ist bereits Buchungen des Import-Pools zugeordnet!")
        .arg(sammlerId);
}

// What else already posts one collective, filled by stand and read by both checks.
struct tSammlerStand {
    // The bookings and the pool rows posting the collective, the given ones left out.
    int Buchungen = 0;
    int Poolzeilen = 0;
    Betrag Summe;
};

// Only main rows are counted, so a split booking counts once, with its main row's amount;
// SammlerVergeben passes -1, the header's value for no booking.
tSammlerStand stand(Datenbank& daten, qint64 sammlerId, qint64 buchungsId,
                    const std::vector<qint64>& poolZeilen) {
    tSammlerStand s;
    {
        Abfrage q(daten,
                  QStringLiteral("SELECT Betrag, Buchungsseite FROM Erfassungen WHERE "
                                 "ZVAusdruckID=? AND Hauptbuchung=1 AND BuchungsID<>?"),
                  {sammlerId, buchungsId});
        while (q.naechste()) {
            ++s.Buchungen;
            s.Summe += vorzeichen(q.betrag(0), q.text(1));
        }
    }
    Abfrage q(daten,
              QStringLiteral("SELECT ID, Betrag, Buchungsseite FROM Erfassungen_Import WHERE "
                             "mt940_ZVID=?"),
              {sammlerId});
    while (q.naechste()) {
        // Pool rows the caller is marking itself are skipped, so marking the same rows again is
        // not reported as taken.
        if (std::find(poolZeilen.begin(), poolZeilen.end(), q.ganzzahl(0)) != poolZeilen.end())
            continue;
        ++s.Poolzeilen;
        s.Summe += vorzeichen(q.betrag(1), q.text(2));
    }
    return s;
}

} // namespace

QString SammlerVergeben(Datenbank& daten, qint64 sammlerId, const std::vector<qint64>& poolZeilen) {
    const tSammlerStand s = stand(daten, sammlerId, -1, poolZeilen);
    // A booking is reported before pool rows, so with both only the "already booked" text comes
    // back.
    if (s.Buchungen > 0)
        return vergebenText(sammlerId);
    if (s.Poolzeilen > 0)
        return poolText(sammlerId);
    return {};
}

QString SammlerbuchungPruefen(Datenbank& daten, qint64 verrechnungskonto,
                              const tSammlerbuchung& b) {
    // Yields the collective's link, 0 when null, and the sum of its transfers' ZahlBetrag, 0 when
    // it has none.
    Abfrage kopf(
        daten,
        QStringLiteral("SELECT coalesce(s.BuchungID, 0), (SELECT coalesce(sum(u.ZahlBetrag), "
                       "0) FROM ZVUeberweisungen u WHERE u.ID=s.ID) FROM "
                       "ZVBegleitschreiben s WHERE s.ID=?"),
        {b.SammlerID});
    if (!kopf.naechste())
        return QStringLiteral("Den Sammler #%1 gibt es nicht!").arg(b.SammlerID);
    // A negative link marks a collective taken off the list of collectives to post.
    if (kopf.ganzzahl(0) < 0)
        return QStringLiteral("Der Sammler #%1 wurde aus der Liste der zu verbuchenden Sammler "
                              "entfernt!")
            .arg(b.SammlerID);
    const Betrag sammler = kopf.betrag(1);
    if (b.GKonto != verrechnungskonto)
        return QStringLiteral("Der Sammler #%1 wird gegen das Verrechnungskonto %2 gebucht, nicht "
                              "gegen das Konto %3!")
            .arg(b.SammlerID)
            .arg(verrechnungskonto)
            .arg(b.GKonto);
    // A booking that comes from a pool row leaves that row out of the count.
    const std::vector<qint64> eigene =
        b.PoolZeilenID >= 0 ? std::vector<qint64>{b.PoolZeilenID} : std::vector<qint64>{};
    const tSammlerStand s = stand(daten, b.SammlerID, b.BuchungsID, eigene);
    // Only a booking of the entry mask must post the collective alone; one from the pool may share
    // it with other rows as long as the amounts add up.
    if (b.PoolZeilenID < 0) {
        if (s.Buchungen > 0)
            return vergebenText(b.SammlerID);
        if (s.Poolzeilen > 0)
            return poolText(b.SammlerID);
    }
    // Transfers leave the bank, direct debits come in: the bank moves the sum negated.
    const Betrag rest = -sammler - s.Summe;
    if (vorzeichen(b.Betrag, b.Buchungsseite) == rest)
        return {};
    // When the other rows already offset the whole sum, nothing is left for this booking, so it is
    // reported as taken rather than as a wrong amount.
    if (rest.istNull() && s.Buchungen + s.Poolzeilen > 0)
        return vergebenText(b.SammlerID);
    // The message names the needed amount as a positive figure with its side: rest -200,00 reads
    // "200,00" on "A", a positive rest gives "E".
    const Betrag betrag = rest.cent() < 0 ? -rest : rest;
    return QStringLiteral("Betrag und Seite der Buchung müssen zum Sammler #%1 passen: %2 auf "
                          "der Seite \"%3\"!")
        .arg(b.SammlerID)
        .arg(BetragText(betrag), rest.cent() > 0 ? QStringLiteral("E") : QStringLiteral("A"));
}

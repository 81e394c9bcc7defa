/*
 * Decides which bookings the logged-in user may see. SichtbarkeitLaden copies status, initials and
 * ranges from the session and reads the two account rights. BuchungSichtbar applies the rules to
 * one booking in memory, and BuchungsFilter expresses the same rules as an SQL condition. Both let
 * administrators and the booking's creator see everything, and hide only ranges whose right is
 * missing.
 */
#include "Sichtbarkeit.h"

#include "Benutzerrechte.h"
#include "Kontenbereiche.h"
#include "Sitzung.h"
#include "Text.h"

tSichtbarkeit SichtbarkeitLaden(Datenbank& bereich) {
    const tSitzung& sitzung = Sitzung();
    tSichtbarkeit s;
    s.UserStatus = sitzung.UserStatus;
    s.Kuerzel = sitzung.Kuerzel;
    s.Privatkonten = HatRecht(bereich, Rechte::Privatkonten);
    s.Personalkonten = HatRecht(bereich, Rechte::Personalkonten);
    s.Kontenbereiche = sitzung.Kontenbereiche;
    return s;
}

namespace {

bool istAdministrator(const tSichtbarkeit& s) {
    return s.UserStatus <= StatusAdministrator;
}

// Empty initials own nothing: otherwise every user without initials would own every booking
// whose creator is unknown.
bool istErsteller(const tSichtbarkeit& s, const QString& erstelltVon) {
    return !s.Kuerzel.isEmpty() && TexteGleich(s.Kuerzel, erstelltVon);
}

// A Null account lies in no range.
bool imBereich(const tSichtbarkeit& s, std::optional<qint64> konto, int id) {
    return konto && KontoImKontenbereich(s.Kontenbereiche, *konto, id);
}

std::vector<int> versteckteBereiche(const tSichtbarkeit& s) {
    std::vector<int> ids;
    if (!s.Personalkonten)
        ids.push_back(KontenbereichPersonal);
    if (!s.Privatkonten)
        ids.push_back(KontenbereichPrivat);
    return ids;
}

} // namespace

// Example: a user without Privatkonten sees a booking whose Konto lies in range 104 only when its
// ErstelltVon matches his Kuerzel. The counter account is tested the same way.
bool BuchungSichtbar(const tSichtbarkeit& s, const QString& erstelltVon,
                     std::optional<qint64> konto, std::optional<qint64> gKonto) {
    if (istAdministrator(s) || istErsteller(s, erstelltVon))
        return true;
    for (int id : versteckteBereiche(s))
        if (imBereich(s, konto, id) || imBereich(s, gKonto, id))
            return false;
    return true;
}

void tBuchungsFilter::bindenAn(Abfrage& abfrage) const {
    for (const auto& [name, wert] : werte)
        abfrage.binden(name, wert);
}

// Parameter names are numbered by the count of values bound so far, so the first hidden range uses
// :sichtbar_von0/:sichtbar_bis1 and the next :sichtbar_von2/:sichtbar_bis3. COALESCE turns the
// Null result for a Null account into 0, so such rows pass. A hidden range missing from the chart
// adds nothing, and if none remain the filter stays empty.
tBuchungsFilter BuchungsFilter(const tSichtbarkeit& s, const QString& tabelle) {
    tBuchungsFilter f;
    if (istAdministrator(s))
        return f;
    QStringList bedingungen;
    for (int id : versteckteBereiche(s)) {
        for (const tKontenbereich& b : s.Kontenbereiche) {
            if (b.ID != id)
                continue;
            f.verborgen.push_back(b);
            const QString von = QStringLiteral(":sichtbar_von%1").arg(f.werte.size());
            const QString bis = QStringLiteral(":sichtbar_bis%1").arg(f.werte.size());
            f.werte.emplace_back(von, b.KontoVon);
            f.werte.emplace_back(bis, b.KontoBis);
            bedingungen << QStringLiteral("NOT COALESCE(%1.Konto BETWEEN %2 AND %3, 0) AND "
                                          "NOT COALESCE(%1.GKonto BETWEEN %2 AND %3, 0)")
                               .arg(tabelle, von, bis);
        }
    }
    if (bedingungen.isEmpty())
        return f;
    QString bedingung = QStringLiteral("(") + bedingungen.join(QStringLiteral(" AND ")) + u')';
    // Without initials no creator clause is added, matching istErsteller.
    if (!s.Kuerzel.isEmpty()) {
        f.werte.emplace_back(QStringLiteral(":sichtbar_ersteller"), s.Kuerzel);
        // The account ranges first: they decide most rows without comparing text.
        bedingung =
            QStringLiteral("(%2 OR %1.ErstelltVon = :sichtbar_ersteller)").arg(tabelle, bedingung);
    }
    f.bedingung = bedingung;
    f.sql = QStringLiteral(" AND ") + bedingung;
    return f;
}

/*
 * Builds the history of one booking from its stored states: every row with that booking ID in the
 * history table and in the current entries table becomes one entry, labelled with when and by whom
 * it was created or last changed. All entries are then sorted into time order. ErfassungsInfoText
 * gives the short creation info of a single row.
 */
#include "Erfassungsverlauf.h"

#include "Datenbank.h"
#include "Erfassungstabellen.h"

#include <algorithm>

namespace {

const QString Zeitformat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

QString Erfassungsart(int kennzeichen) {
    // Kennzeichen 0 counts as manual entry; any other value as import.
    return kennzeichen == 0 ? QStringLiteral("manuell") : QStringLiteral("Import");
}

bool Geaendert(const tErfassungsZeile& z) {
    // A change time counts only when valid and in year 1900 or later; otherwise the row is dated
    // by its creation.
    return z.LetzteAenderung.isValid() && z.LetzteAenderung.date().year() >= 1900;
}

struct tStand {
    tVerlaufsZeile Verlauf;
    // Earlier states before the current one when the time stamps tie.
    bool Aktuell = false;
};

} // namespace

QString ErfassungsInfoText(const tErfassungsZeile& z) {
    // Lines are separated by "\r"; the doubled one leaves a blank line under the heading.
    return QStringLiteral("Erfassungsinfo:\r\rerfasst am ") + z.ErstelltAm.toString(Zeitformat) +
           QStringLiteral("\rerfasst von User \"") + z.ErstelltVon +
           QStringLiteral("\"\rArt der Erfassung: ") + Erfassungsart(z.Erfassungskennzeichen);
}

std::vector<tVerlaufsZeile> ErfassungsVerlauf(Datenbank& daten, qint64 buchungsId) {
    std::vector<tStand> staende;
    // History rows are read first, then the current entry, into one list.
    for (const Erfassungstabelle tabelle :
         {Erfassungstabelle::Verlauf, Erfassungstabelle::Erfassungen}) {
        const QString t = Tabellenname(tabelle);
        // The left join keeps rows whose area no longer exists.
        Abfrage q(daten,
                  QStringLiteral("SELECT %1 FROM %2 LEFT JOIN Buchungsbereiche b ON "
                                 "b.BereichID=%2.BuchungsBereich WHERE %2.BuchungsID=?")
                      .arg(ErfassungsSpalten(t, true, false), t),
                  {buchungsId});
        while (q.naechste()) {
            tStand s;
            s.Aktuell = tabelle == Erfassungstabelle::Erfassungen;
            tVerlaufsZeile& v = s.Verlauf;
            v.Zeile = ErfassungsZeileLesen(q, false);
            const tErfassungsZeile& z = v.Zeile;
            if (Geaendert(z)) {
                v.Zeitpunkt = z.LetzteAenderung;
                v.Aenderung = z.LetzteAenderung.toString(Zeitformat) + QStringLiteral(" durch ") +
                              z.AenderungVon;
                if (!z.AenderungSteuerRelevant)
                    v.Aenderung += QStringLiteral(" (keine Änderung steuerrelevanter Felder)");
            } else {
                v.Zeitpunkt = z.ErstelltAm;
                v.Aenderung =
                    z.ErstelltAm.toString(Zeitformat) + QStringLiteral(" durch ") + z.ErstelltVon;
            }
            // Only rows with fewer than one change get the original-entry note, whether dated by
            // change or creation.
            if (z.AnzahlAenderungen < 1)
                v.Aenderung += QStringLiteral(": Ursprungserfassung - Erfassungsart: ") +
                               Erfassungsart(z.Erfassungskennzeichen);
            staende.push_back(std::move(s));
        }
    }
    // Order: time, then change count, then history rows before the current row, then main bookings
    // first, then ID; for example two states stamped the same second with counts 2 and 3 keep that
    // order.
    std::stable_sort(staende.begin(), staende.end(), [](const tStand& a, const tStand& b) {
        const tErfassungsZeile& x = a.Verlauf.Zeile;
        const tErfassungsZeile& y = b.Verlauf.Zeile;
        if (a.Verlauf.Zeitpunkt != b.Verlauf.Zeitpunkt)
            return a.Verlauf.Zeitpunkt < b.Verlauf.Zeitpunkt;
        if (x.AnzahlAenderungen != y.AnzahlAenderungen)
            return x.AnzahlAenderungen < y.AnzahlAenderungen;
        if (a.Aktuell != b.Aktuell)
            return !a.Aktuell;
        if (x.Hauptbuchung != y.Hauptbuchung)
            return x.Hauptbuchung;
        return x.ID < y.ID;
    });
    std::vector<tVerlaufsZeile> ergebnis;
    ergebnis.reserve(staende.size());
    // Only the history rows are handed back; the current-row flag was needed only for sorting.
    for (tStand& s : staende)
        ergebnis.push_back(std::move(s.Verlauf));
    return ergebnis;
}

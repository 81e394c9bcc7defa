#include "ImportVerbuchung.h"

#include "BuchungSpeichern.h"
#include "Buchungsbereiche.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "ImportPool.h"
#include "Konten.h"
#include "OffenePosten.h"
#include "Rueckfragen.h"
#include "Salden.h"
#include "Sitzung.h"

#include <optional>

namespace {

const QString poolTabelle = QStringLiteral("Erfassungen_Import");

// The run's saves share write transactions of up to StapelGroesse bookings: one flush to disk
// for many bookings instead of one each. Every booking is still stored with the removal of its
// pool row or not at all: its save is a savepoint inside. The batch is committed before
// anything that may ask the user, so no open dialog holds the other workstations' writes back.
class Stapel {
public:
    explicit Stapel(Datenbank& datenbank) : db(datenbank) {}
    void beginnen() {
        if (!t)
            t.emplace(db);
    }
    void gebucht() {
        if (++anzahl % StapelGroesse == 0)
            abschliessen();
    }
    void abschliessen() {
        if (t)
            t->bestaetigen();
        t.reset();
    }

private:
    static constexpr int StapelGroesse = 100;
    Datenbank& db;
    std::optional<Transaktion> t;
    int anzahl = 0;
};

// Whether saving the booking may open a dialog: the settlement or the creation of a missing
// person account, when the window offers them.
bool speichernFragtVielleicht(const tBuchung& b) {
    return IstPersonenkonto(b.BuchungsListe.front().GKonto) &&
           (OPAusgleichAbfrage::aktuell() || KontoAnlage::aktuell());
}

tVerbuchungsErgebnis verbuchen(TDataModule1& dm, Stapel& stapel, int bereichId,
                               bool sofortSpeichern, bool naechste) {
    const tSitzung& s = Sitzung();
    tVerbuchungsErgebnis e;
    const std::vector<qint64> ids = PoolzeilenDesMonats(dm, bereichId, s.Monat, s.Jahr);
    int schritt = 0;
    for (const qint64 id : ids) {
        Benutzer().fortschritt(schritt++, int(ids.size()), QStringLiteral("Verbuchung"));
        stapel.beginnen();
        tMaskenZustand maske;
        maske.BereichID = bereichId;
        maske.Reiter = Erfassungsreiter::ImportPool;
        maske.ErfassungsTabelle = poolTabelle;
        maske.PoolZeilenID = id;
        const bool halt =
            dm.ADOConnection_Daten
                .ganzzahlWert(
                    QStringLiteral("SELECT StopMarkierung FROM Erfassungen_Import WHERE ID=?"),
                    {id})
                .value_or(0) != 0;
        tBuchung b;
        const bool gueltig = !halt && BuchungPruefenBuchungsID(dm, poolTabelle, id, b, maske);
        if (!gueltig || !sofortSpeichern) {
            e.HaltZeile = id;
            e.Fehlertext = halt ? QStringLiteral("Halte-Markierung") : b.FehlerString;
            e.Buchung = std::move(b);
            break;
        }
        const tBuchungsListenEintrag& letzte = b.BuchungsListe.back();
        const QStringList doppelt =
            DoppelteErfassungSuchen(dm.ADOConnection_Daten, -1, letzte.Konto, letzte.GKonto,
                                    letzte.Rechungsnummer, letzte.Betrag, letzte.BelegDatum);
        if (!doppelt.isEmpty()) {
            stapel.abschliessen();
            if (Benutzer().frage(Meldungsart::Bestaetigung,
                                 QStringLiteral("Es wurden folgende Erfassungen bereits "
                                                "getätigt:\r\r") +
                                     doppelt.join(QString()) +
                                     QStringLiteral("\rMöchten Sie die Erfassung trotzdem "
                                                    "speichern?"),
                                 Knoepfe::JaNein) != Antwort::Ja)
                break;
            stapel.beginnen();
        }
        if (const auto& ausgleich = PoolAusgleich::aktuell()) {
            stapel.abschliessen();
            if (!ausgleich(dm, b))
                break;
            stapel.beginnen();
        }
        if (speichernFragtVielleicht(b))
            stapel.abschliessen();
        if (!AktuelleBuchungSpeichern(dm, b, maske))
            break;
        stapel.gebucht();
        ++e.Gebucht;
        if (!naechste)
            break;
    }
    return e;
}

} // namespace

std::vector<qint64> PoolzeilenDesMonats(TDataModule1& dm, int bereichId, int monat, int jahr) {
    std::vector<qint64> ids;
    for (const tPoolListenzeile& z : PoolListeLaden(dm.ADOConnection_Daten, bereichId, monat, jahr))
        ids.push_back(z.ID);
    return ids;
}

std::optional<Betrag> PoolAnfangssaldo(TDataModule1& dm, int bereichId, int monat, int jahr) {
    const std::vector<tPoolListenzeile> liste =
        PoolListeLaden(dm.ADOConnection_Daten, bereichId, monat, jahr);
    if (liste.empty() || liste.front().Saldo.istNull())
        return std::nullopt;
    const tPoolListenzeile& erste = liste.front();
    return erste.Buchungsseite.toUpper() == u"E" ? erste.Saldo - erste.Betrag
                                                 : erste.Saldo + erste.Betrag;
}

bool AnfangsSaldoPruefen(TDataModule1& dm, int bereichId) {
    const tSitzung& s = Sitzung();
    if (BereichsartErmitteln(dm.ADOConnection_Daten, bereichId) != Bereichsart::Bank)
        return true;
    const std::optional<Betrag> anfang = PoolAnfangssaldo(dm, bereichId, s.Monat, s.Jahr);
    if (!anfang)
        return true;
    const Betrag aktuell =
        SaldenAnzeige(dm.ADOConnection_Daten, dm.ADOConnection_Archiv, bereichId, s.Monat, s.Jahr)
            .Wert[2];
    if (*anfang == aktuell)
        return true;
    return Benutzer().frage(Meldungsart::Bestaetigung,
                            QStringLiteral("Der Anfangssaldo des Imports (%1) stimmt nicht mit "
                                           "dem aktuellen Saldo (%2) überein!\r\rMöchten Sie den "
                                           "Import trotzdem starten?")
                                .arg(BetragText(*anfang), BetragText(aktuell)),
                            Knoepfe::JaNein) == Antwort::Ja;
}

tVerbuchungsErgebnis VerbuchungStarten(TDataModule1& dm, int bereichId, bool sofortSpeichern,
                                       bool naechste) {
    const tSitzung& s = Sitzung();
    Stapel stapel(dm.ADOConnection_Daten);
    tVerbuchungsErgebnis e;
    try {
        e = verbuchen(dm, stapel, bereichId, sofortSpeichern, naechste);
    } catch (...) {
        // The bookings saved before the error stay saved, as each would alone.
        stapel.abschliessen();
        Benutzer().fortschritt(0, 0, QString());
        throw;
    }
    stapel.abschliessen();
    Benutzer().fortschritt(0, 0, QString());
    e.Leer = PoolzeilenDesMonats(dm, bereichId, s.Monat, s.Jahr).empty();
    return e;
}

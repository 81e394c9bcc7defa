/*
 * Loads, checks and stores the booking details of imported entries in Erfassungen_Import. Account
 * or text-key input is resolved against the archive: a non-numeric entry is looked up as a
 * Textschluessel, a number as a Sachkonto or Personenkonto.
 */
#include "BuchungsInfo.h"

#include "Datenbank.h"
#include "Konten.h"
#include "Textschluessel.h"

// Fills tBuchungsInfo in the order of the selected columns. Gives nullopt when no row has the ID.
std::optional<tBuchungsInfo> BuchungsInfoLaden(Datenbank& daten, qint64 id) {
    Abfrage q(daten,
              QStringLiteral("SELECT ID, Belegdatum, mt940_Empfaenger, mt940_Verwendung, "
                             "mt940_Kontonummer, mt940_Buchungstext, Betrag, Konto, GKonto, "
                             "TSName, Buchungstext, Steuer, BuchungsInfoArt FROM "
                             "Erfassungen_Import WHERE ID=?"),
              {id});
    if (!q.naechste())
        return std::nullopt;
    return tBuchungsInfo{q.ganzzahl(0), q.datum(1),  q.text(2),          q.text(3),     q.text(4),
                         q.text(5),     q.betrag(6), q.ganzzahl(7),      q.ganzzahl(8), q.text(9),
                         q.text(10),    q.text(11),  int(q.ganzzahl(12))};
}

// Whitespace is trimmed first. "abc" goes to the text key lookup and returns its ID and account.
// "1200" is accepted when it is a Sachkonto, or a Personenkonto that exists for mnr; it then
// carries -1 in place of a text-key ID. Empty input fails toLongLong and yields nullopt.
std::optional<tTSKonto> TSKontoEingabe(Datenbank& archiv, const QString& mnr, const QString& text) {
    const QString eingabe = text.trimmed();
    bool zahl = false;
    const qint64 konto = eingabe.toLongLong(&zahl);
    if (!zahl) {
        if (const auto ts =
                eingabe.isEmpty() ? std::nullopt : TextschluesselHolen(archiv, mnr, eingabe))
            return tTSKonto{ts->ID, ts->Konto};
        return std::nullopt;
    }
    if (SachkontoLaden(archiv, eingabe) ||
        (IstPersonenkonto(konto) && KontoVorhanden(archiv, mnr, konto)))
        return tTSKonto{-1, konto};
    return std::nullopt;
}

// For a number the Sachkonto is tried before the Personenkonto. Only a Personenkonto gives an
// empty tax and false; a text key gives false only when its account is a Lieferant.
std::optional<tKontoVorschlag> KontoVorschlag(Datenbank& archiv, const QString& mnr,
                                              const QString& eingabe) {
    const QString text = eingabe.trimmed();
    bool zahl = false;
    const qint64 konto = text.toLongLong(&zahl);
    if (!zahl) {
        if (const auto ts = text.isEmpty() ? std::nullopt : TextschluesselHolen(archiv, mnr, text))
            return tKontoVorschlag{ts->Buchungstext, ts->Steuer,
                                   KontoArtErmitteln(ts->Konto) != KontoArt::Lieferant};
    } else if (const auto sk = SachkontoLaden(archiv, text)) {
        return tKontoVorschlag{sk->Bezeichnung, sk->Steuer, true};
    } else if (const auto pk = PersonenkontoLaden(archiv, mnr, konto)) {
        return tKontoVorschlag{pk->Bezeichnung, QString(), false};
    }
    return std::nullopt;
}

// Clears BuchungsInfoArt to NULL while recording the learned entry's ID.
void BuchungsInfoLernEintragSpeichern(Datenbank& daten, qint64 id, qint64 lernId,
                                      const QString& tsName, qint64 konto) {
    daten.ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET TSName=?, GKonto=?, LernID=?, "
                                    "BuchungsInfoArt=NULL WHERE ID=?"),
                     {tsName, konto, lernId, id});
}

// An empty tsName is stored as NULL. A tax that is empty after trimming binds NULL, so coalesce
// keeps the row's present Steuer. LernID becomes 0 and BuchungsInfoArt becomes 2.
void BuchungsInfoManuellSpeichern(Datenbank& daten, qint64 id, qint64 konto, const QString& tsName,
                                  const QString& buchungstext, const QString& steuer) {
    daten.ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET GKonto=?, TSName=?, LernID=0, "
                                    "BuchungsInfoArt=2, Buchungstext=?, Steuer=coalesce(?, "
                                    "Steuer) WHERE ID=?"),
                     {konto, tsName.isEmpty() ? Wert() : Wert(tsName), buchungstext,
                      steuer.trimmed().isEmpty() ? Wert() : Wert(steuer.trimmed()), id});
}

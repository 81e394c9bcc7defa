/*
 * Manages the booking areas in Buchungsbereiche: loading them, listing them per month with status
 * and pseudo areas, deleting bank areas, switching the default paying bank, and saving money
 * accounts. A new area takes the first free ID between 1 and 49. An account's start balance is its
 * earliest row in Salden; it may be rewritten only while the account has at most one row, or when
 * the values stay the same. Changes that span several connections open one transaction per
 * connection and commit them in reverse order.
 */
#include "Buchungsbereiche.h"

#include "Aufteilungskonten.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "Erfassungstabellen.h"
#include "Kontenbereiche.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Text.h"

namespace {

constexpr int ErsteBereichID = 1;
constexpr int LetzteBereichID = 49;

int vergabeAusZeile(const Abfrage& a) {
    // A stored BelegNrVergabe other than 0 wins; for 0, AutoBeleg decides between 1 and 3.
    const int vergabe = int(a.ganzzahl("BelegNrVergabe"));
    if (vergabe != 0)
        return vergabe;
    return a.wahr("AutoBeleg", true) ? 1 : 3;
}

// Walks the used IDs in ascending order and stops at the first gap; for example, used IDs 1, 2, 4
// give 3. When 1 to 49 are all used, kandidat ends at 50 and there is no free ID.
std::optional<int> freieBereichID(Datenbank& daten) {
    Abfrage a(daten,
              QStringLiteral("SELECT BereichID FROM Buchungsbereiche "
                             "WHERE BereichID BETWEEN ? AND ? ORDER BY BereichID"),
              {ErsteBereichID, LetzteBereichID});
    int kandidat = ErsteBereichID;
    while (a.naechste()) {
        if (a.ganzzahl(0) != kandidat)
            break;
        ++kandidat;
    }
    if (kandidat > LetzteBereichID)
        return std::nullopt;
    return kandidat;
}

bool kontoVonAnderemBereich(Datenbank& daten, qint64 konto, int bereichId) {
    // True when any active or activated area other than bereichId uses this account.
    return daten
        .ganzzahlWert(QStringLiteral("SELECT 1 FROM Buchungsbereiche WHERE Konto=? AND "
                                     "BereichID<>? AND (Aktiv=1 OR Aktiviert=1) LIMIT 1"),
                      {konto, bereichId})
        .has_value();
}

// The start row follows the account when it changes: the old account keeps it only while
// another area still uses that account or it holds carry-forwards as well.
void anfangVerschieben(Datenbank& daten, qint64 altKonto, int bereichId) {
    // An old account of 0 means there was none, as for a new area. Only a single Salden row is
    // deleted; with several rows the start row stays.
    if (altKonto == 0 || kontoVonAnderemBereich(daten, altKonto, bereichId))
        return;
    if (AnzahlDatensaetze(daten, QStringLiteral("SELECT 1 FROM Salden WHERE Konto=?"),
                          {altKonto}) == 1)
        daten.ausfuehren(QStringLiteral("DELETE FROM Salden WHERE Konto=?"), {altKonto});
}

bool anfangSchreiben(Datenbank& daten, const tGeldkonto& g) {
    // No row means insert, one row means update, and more rows mean the values must stay
    // unchanged.
    const qint64 zeilen =
        AnzahlDatensaetze(daten, QStringLiteral("SELECT 1 FROM Salden WHERE Konto=?"), {g.Konto});
    if (zeilen == 0) {
        daten.ausfuehren(
            QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (?, ?, ?)"),
            {g.Konto, g.AnfangsMonat, g.AnfangsSaldo});
        return true;
    }
    if (zeilen == 1) {
        daten.ausfuehren(QStringLiteral("UPDATE Salden SET Datum=?, Saldo=? WHERE Konto=?"),
                         {g.AnfangsMonat, g.AnfangsSaldo, g.Konto});
        return true;
    }
    // Carry-forwards follow the start row; changing it would falsify them.
    const tSaldoStart start = SaldoStartLaden(daten, g.Konto);
    if (start.Datum == g.AnfangsMonat && start.Saldo == g.AnfangsSaldo)
        return true;
    Benutzer().fehler(QStringLiteral("Anfangssaldo und Aktivierungsmonat des Kontos \"%1\" können "
                                     "nicht geändert werden, da für dieses Konto bereits "
                                     "Saldenvorträge bestehen!")
                          .arg(g.Konto));
    return false;
}

void zahlungsverbindungSchreiben(Datenbank& archiv, const QString& mnr, qint64 konto,
                                 const tBankverbindung& b) {
    // Replaces the row with ID 0, so an area's payment connection is always stored as that row.
    archiv.ausfuehren(
        QStringLiteral("DELETE FROM KontoBankverbindungen WHERE MNr=? AND Konto=? AND ID=0"),
        {mnr, konto});
    archiv.ausfuehren(
        QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, "
                       "Bankleitzahl, Kontonummer, IBAN, BIC, Geprueft, "
                       "AbweichenderKontoinhaber) VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {mnr, konto, b.Bankleitzahl, b.Kontonummer, b.IBAN, b.BIC, b.Geprueft,
         b.AbweichenderKontoinhaber});
}

} // namespace

QString BereichsartText(int bereichsart) {
    // Any unknown kind shows as "Sonstige".
    switch (bereichsart) {
    case Bereichsart::Kasse:
        return QStringLiteral("Kasse");
    case Bereichsart::Bank:
        return QStringLiteral("Bank");
    case Bereichsart::Wareneingang:
        return QStringLiteral("Wareneingang");
    case Bereichsart::Rechnungsausgang:
        return QStringLiteral("Rechnungsausgang");
    case Bereichsart::Kosten:
        return QStringLiteral("Kosten");
    default:
        return QStringLiteral("Sonstige");
    }
}

int BereichSymbolIndex(int status, int bereichsart) {
    // A nonzero status replaces the symbol of the area kind.
    if (status != 0)
        return 28;
    switch (bereichsart) {
    case Bereichsart::Wareneingang:
        return 53;
    case Bereichsart::Rechnungsausgang:
        return 55;
    case Bereichsart::Kosten:
        return 52;
    default:
        return 54;
    }
}

// An unknown ID returns the default tBuchungsbereich unchanged.
tBuchungsbereich BuchungsbereichLaden(Datenbank& daten, int bereichId) {
    tBuchungsbereich b;
    Abfrage a(daten, QStringLiteral("SELECT * FROM Buchungsbereiche WHERE BereichID=?"),
              {bereichId});
    if (!a.naechste())
        return b;
    b.BereichID = bereichId;
    b.Konto = a.ganzzahl("Konto");
    b.Bereichsart = int(a.ganzzahl("Bereichsart"));
    b.Bezeichnung = a.text("Bezeichnung");
    b.Aktiviert = a.wahr("Aktiviert");
    b.Aktiv = a.wahr("Aktiv");
    const tSaldoStart start = SaldoStartLaden(daten, b.Konto);
    b.AnfangsMonat = start.Datum;
    b.AnfangsSaldo = start.Saldo;
    b.BelegNrNeuBeginnen = int(a.ganzzahl("BelegNrNeuBeginnen"));
    b.BelegMaske = a.text("BelegMaske");
    b.S_H = a.text("S_H");
    b.BelegNrVergabe = vergabeAusZeile(a);
    b.KeinHinweisDoppelteBNr = a.wahr("KeinHinweisDoppelteBNr");
    b.BelegMaskeAendern = a.wahr("BelegMaskeAendern");
    b.BNrAlsRNr = a.wahr("BNrAlsRNr");
    b.Symbol = BereichSymbolIndex(0, b.Bereichsart);
    return b;
}

int BereichsartErmitteln(Datenbank& daten, int bereichId) {
    // -1 when no area has this ID.
    return int(daten
                   .ganzzahlWert(
                       QStringLiteral("SELECT Bereichsart FROM Buchungsbereiche WHERE BereichID=?"),
                       {bereichId})
                   .value_or(-1));
}

tSaldoStart SaldoStartLaden(Datenbank& daten, qint64 konto) {
    tSaldoStart s;
    // Sorted by date, then rowid, so the earliest row is the start. LIMIT 2 lets a second fetch
    // tell whether it is the only row.
    Abfrage a(daten,
              QStringLiteral("SELECT Datum, Saldo FROM Salden WHERE Konto=? "
                             "ORDER BY Datum, rowid LIMIT 2"),
              {konto});
    if (a.naechste()) {
        s.Datum = a.datum(0);
        s.Saldo = a.betrag(1);
        s.EinzigerSaldo = !a.naechste();
    }
    return s;
}

tBereichsListe BuchungsbereicheLaden(Datenbank& daten, int monat, int jahr,
                                     bool wiederkErfassungenAktiv,
                                     const std::function<bool(int)>& darfBereich) {
    tBereichsListe liste;
    const QDate monatsErster(jahr, monat, 1);
    // The IDs are collected first, and the query is closed within its scope, before each area runs
    // its own queries.
    std::vector<int> ids;
    {
        Abfrage a(daten, QStringLiteral("SELECT BereichID FROM Buchungsbereiche WHERE Aktiv=1 "
                                        "ORDER BY Bereichsart, BereichID"));
        while (a.naechste())
            ids.push_back(int(a.ganzzahl(0)));
    }
    for (int id : ids) {
        if (!darfBereich(id))
            continue;
        tBuchungsbereich b = BuchungsbereichLaden(daten, id);
        const bool journal = b.Bereichsart == Bereichsart::Wareneingang ||
                             b.Bereichsart == Bereichsart::Rechnungsausgang ||
                             b.Bereichsart == Bereichsart::Kosten;
        // An area that is not a journal kind is skipped while its start month lies after the
        // listed month; for example, a start on the first of March hides it in February. An
        // invalid start month never hides it.
        if (!journal && b.AnfangsMonat.isValid() && monatsErster < b.AnfangsMonat)
            continue;
        const qint64 status =
            daten
                .ganzzahlWert(QStringLiteral("SELECT Status FROM BuchungsbereicheStatus "
                                             "WHERE Monat=? AND Jahr=? AND BereichID=? LIMIT 1"),
                              {monat, jahr, id})
                .value_or(0);
        // A missing or negative status counts as 0.
        b.Status = status > 0 ? int(status) : 0;
        b.Symbol = BereichSymbolIndex(b.Status, b.Bereichsart);
        liste.push_back(b);
    }
    // Pseudo areas use their ID as their kind and a fixed symbol, and they come after all real
    // areas.
    auto pseudo = [&](int id, const QString& name) {
        tBuchungsbereich b;
        b.BereichID = id;
        b.Bereichsart = id;
        b.Bezeichnung = name;
        b.Aktiviert = true;
        b.Aktiv = true;
        b.Symbol = 54;
        liste.push_back(b);
    };
    // The clarify area names how many bookings of the month wait for it.
    const qint64 klaeren =
        daten
            .ganzzahlWert(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE BuchungKlaeren=1 "
                                         "AND Hauptbuchung=1 AND Belegdatum>=? AND Belegdatum<=?"),
                          {monatsErster, monatsErster.addMonths(1).addDays(-1)})
            .value_or(0);
    pseudo(BereichErfassungenKlaeren, klaeren > 0
                                          ? QStringLiteral("Erfassungen klären (%1)").arg(klaeren)
                                          : QStringLiteral("Erfassungen klären"));
    if (wiederkErfassungenAktiv)
        pseudo(BereichWiederkErfassungen, QStringLiteral("Wiederk. Erfassungen"));
    return liste;
}

void BuchungsbereichStatusSetzen(Datenbank& daten, int bereichId, int monat, int jahr, int status) {
    Transaktion t(daten);
    // Update first, and insert only when no row matched; both run in one transaction.
    if (daten.ausfuehren(QStringLiteral("UPDATE BuchungsbereicheStatus SET Status=? "
                                        "WHERE Monat=? AND Jahr=? AND BereichID=?"),
                         {status, monat, jahr, bereichId}) == 0)
        daten.ausfuehren(QStringLiteral("INSERT INTO BuchungsbereicheStatus (Monat, Jahr, "
                                        "BereichID, Status) VALUES (?, ?, ?, ?)"),
                         {monat, jahr, bereichId, status});
    t.bestaetigen();
}

bool BuchungsbereichLoeschen(TDataModule1& dm, int bereichId) {
    tSitzung& s = Sitzung();
    // A read-only session refuses without a message.
    if (s.NurLesen)
        return false;
    Datenbank& daten = dm.ADOConnection_Daten;
    Transaktion td(daten);
    const tBuchungsbereich b = BuchungsbereichLaden(daten, bereichId);
    // Only a bank area with an account can be deleted.
    if (b.BereichID < 0 || b.Konto == 0 || b.Bereichsart != Bereichsart::Bank) {
        Benutzer().fehler(
            QStringLiteral("Es ist ein Fehler beim Löschen des Erfassungsbereichs aufgetreten!"));
        return false;
    }
    // Refuses once any booking uses the account on either side or names this area.
    if (daten.ganzzahlWert(QStringLiteral("SELECT 1 FROM Erfassungen WHERE Konto=? OR GKonto=? "
                                          "OR BuchungsBereich=? LIMIT 1"),
                           {b.Konto, b.Konto, bereichId})) {
        Benutzer().fehler(QStringLiteral(
            "Für den ausgewählten Erfassungsbereich wurden bereits Erfassungen getätigt.\r"
            "Das Löschen des Erfassungsbereichs ist daher nicht möglich!"));
        return false;
    }
    // Rows for this area still waiting in the import or recurring pool also block deletion.
    for (const Erfassungstabelle pool : {Erfassungstabelle::Import, Erfassungstabelle::DauerPool}) {
        if (daten.ganzzahlWert(QStringLiteral("SELECT 1 FROM %1 WHERE BuchungsBereich=? LIMIT 1")
                                   .arg(Tabellenname(pool)),
                               {bereichId})) {
            Benutzer().fehler(QStringLiteral(
                "Für den ausgewählten Erfassungsbereich liegen noch nicht übernommene "
                "Erfassungen im Import- oder Dauerpool vor.\r"
                "Das Löschen des Erfassungsbereichs ist daher nicht möglich!"));
            return false;
        }
    }
    // The ID is handed out again, so nothing of this area may stay behind for the next one.
    daten.ausfuehren(QStringLiteral("DELETE FROM Erfassungen_Dauer WHERE BuchungsBereich=?"),
                     {bereichId});
    for (const char* tabelle : {"AufteilungskontenBereich", "BuchungsbereicheStatus"})
        daten.ausfuehren(
            QStringLiteral("DELETE FROM %1 WHERE BereichID=?").arg(QLatin1String(tabelle)),
            {bereichId});
    // A default paying bank that points to this area is reset to -1 in the options table; the
    // session copy follows after the commits.
    daten.ausfuehren(QStringLiteral("UPDATE Optionen SET StandardZahlbank=-1 "
                                    "WHERE StandardZahlbank=?"),
                     {bereichId});
    daten.ausfuehren(QStringLiteral("DELETE FROM Buchungsbereiche WHERE BereichID=?"), {bereichId});

    // Rights and learning entries live on other connections, each with its own transaction,
    // committed in reverse order of opening.
    Transaktion tb(dm.ADOConnection_Bereich);
    dm.ADOConnection_Bereich.ausfuehren(
        QStringLiteral("DELETE FROM Benutzerrechte WHERE MNr=? AND RID1=0 AND RID2=?"),
        {s.MNr, bereichId});
    Transaktion ta(dm.ADOConnection_Archiv);
    dm.ADOConnection_Archiv.ausfuehren(
        QStringLiteral("DELETE FROM LernEintraege WHERE BereichID=? AND AngelegtVonMNr=?"),
        {bereichId, s.MNr});
    ta.bestaetigen();
    tb.bestaetigen();
    td.bestaetigen();
    if (s.Optionen.StandardZahlbank == bereichId)
        s.Optionen.StandardZahlbank = -1;
    return true;
}

bool StandardZahlbankUmschalten(TDataModule1& dm, int bereichId) {
    if (BereichsartErmitteln(dm.ADOConnection_Daten, bereichId) != Bereichsart::Bank) {
        Benutzer().fehler(QStringLiteral("Der ausgewählte Bereich konnte nicht als "
                                         "Standardzahlbank gesetzt werden!"));
        return false;
    }
    tOptionen o = Sitzung().Optionen;
    // Choosing the current default clears it; any other bank area becomes the default. The options
    // are saved before the session copy is updated.
    o.StandardZahlbank = o.StandardZahlbank == bereichId ? -1 : bereichId;
    OptionenSpeichern(dm, o);
    Sitzung().Optionen = o;
    return true;
}

std::optional<tGeldkonto> GeldkontoLaden(TDataModule1& dm, int bereichId) {
    Datenbank& daten = dm.ADOConnection_Daten;
    Abfrage a(daten, QStringLiteral("SELECT * FROM Buchungsbereiche WHERE BereichID=?"),
              {bereichId});
    // A missing area gives a message and no account.
    if (!a.naechste()) {
        Benutzer().fehler(QStringLiteral("Fehler beim Laden des Kontos!"));
        return std::nullopt;
    }
    tGeldkonto g;
    g.BereichID = bereichId;
    g.Bereichsart = int(a.ganzzahl("Bereichsart"));
    g.Konto = a.ganzzahl("Konto");
    g.Bezeichnung = a.text("Bezeichnung");
    g.Aktiv = a.wahr("Aktiv");
    g.BelegNrVergabe = vergabeAusZeile(a);
    g.BelegNrNeuBeginnen = int(a.ganzzahl("BelegNrNeuBeginnen"));
    g.BelegMaske = a.text("BelegMaske");
    g.ZVVerzeichnis = a.text("ZVVerzeichnis");
    g.SEPAFormat = SEPAFormatAusZahl(a.ganzzahl("SEPAFormat"));
    const bool geldkonto = IstGeldbereich(g.Bereichsart);
    // The duplicate-number hint flag is read only for money areas; any other kind keeps it false.
    g.KeinHinweisDoppelteBNr = geldkonto && a.wahr("KeinHinweisDoppelteBNr");
    g.BelegMaskeAendern = a.wahr("BelegMaskeAendern");
    g.BNrAlsRNr = a.wahr("BNrAlsRNr");
    g.Alternative.Geprueft = a.wahr("AlternativeGeprueft");
    g.Alternative.IBAN = a.text("AlternativeIBAN");
    g.Alternative.BIC = a.text("AlternativeBIC");
    g.Alternative.Kontonummer = a.text("AlternativeKontonummer");
    g.Alternative.Bankleitzahl = a.text("AlternativeBankleitzahl");
    const tSaldoStart start = SaldoStartLaden(daten, g.Konto);
    g.AnfangsMonat = start.Datum;
    g.AnfangsSaldo = start.Saldo;
    // The payment connection is the account's lowest-ID row for this MNr; without one, the fields
    // keep their defaults.
    Abfrage b(dm.ADOConnection_Archiv,
              QStringLiteral("SELECT * FROM KontoBankverbindungen WHERE MNr=? AND Konto=? "
                             "ORDER BY ID LIMIT 1"),
              {Sitzung().MNr, g.Konto});
    if (b.naechste()) {
        g.Zahlung.Geprueft = b.wahr("Geprueft");
        g.Zahlung.IBAN = b.text("IBAN");
        g.Zahlung.BIC = b.text("BIC");
        g.Zahlung.Kontonummer = b.text("Kontonummer");
        g.Zahlung.Bankleitzahl = b.text("Bankleitzahl");
        g.Zahlung.AbweichenderKontoinhaber = b.text("AbweichenderKontoinhaber");
    }
    return g;
}

bool GeldkontoGebucht(Datenbank& daten, int bereichId) {
    return daten
        .ganzzahlWert(QStringLiteral("SELECT 1 FROM Erfassungen WHERE BuchungsBereich=? LIMIT 1"),
                      {bereichId})
        .has_value();
}

// The allowed account range depends on the kind: cash, bank, cost area, or otherwise a positive
// ledger account. Text that is not an integer, such as "abc", is invalid. A valid account must
// also not belong to any other active or activated area.
bool KontoKorrekt(TDataModule1& dm, const std::vector<tKontenbereich>& bereiche, int bereichsart,
                  int bereichId, const QString& kontoText) {
    const QString text = kontoText.trimmed();
    const bool zahl = IstGanzzahl(text);
    const qint64 konto = zahl ? text.toLongLong() : 0;
    bool gueltig = false;
    if (zahl && bereichsart == Bereichsart::Kasse)
        gueltig = KontoImKontenbereich(bereiche, konto, Kontenbereich::Kasse);
    else if (zahl && bereichsart == Bereichsart::Bank)
        gueltig = KontoImKontenbereich(bereiche, konto, Kontenbereich::Bank);
    else if (zahl && bereichsart == Bereichsart::Kosten)
        gueltig = KontoImKontenbereich(bereiche, konto, Kontenbereich::Kostenbereich);
    else if (zahl)
        gueltig = konto > 0 && KontoImKontenbereich(bereiche, konto, Kontenbereich::Sachkonten);
    if (!gueltig) {
        Benutzer().fehler(QStringLiteral("Das Konto \"%1\" ist ungültig!").arg(kontoText));
        return false;
    }
    if (kontoVonAnderemBereich(dm.ADOConnection_Daten, konto, bereichId)) {
        Benutzer().fehler(QStringLiteral("Das Konto \"%1\" ist bereits vergeben!").arg(kontoText));
        return false;
    }
    return true;
}

bool GeldkontoSpeichern(TDataModule1& dm, tGeldkonto& g, bool mitAnfang) {
    Datenbank& daten = dm.ADOConnection_Daten;
    Transaktion td(daten);
    int id = g.BereichID;
    qint64 altKonto = 0;
    // A BereichID below 0 means a new area: it takes the first free ID and gets a minimal insert
    // with S_H 'S', which the shared update below then completes.
    if (id < 0) {
        const std::optional<int> frei = freieBereichID(daten);
        if (!frei) {
            Benutzer().fehler(QStringLiteral("Es kann kein weiterer Erfassungsbereich angelegt "
                                             "werden, da alle Bereichsnummern vergeben sind!"));
            return false;
        }
        id = *frei;
        daten.ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart, "
                                        "S_H) VALUES (?, ?, 'S')"),
                         {id, g.Bereichsart});
    } else {
        // An existing area remembers its old account, so the start row can follow a change of
        // account.
        const std::optional<qint64> konto = daten.ganzzahlWert(
            QStringLiteral("SELECT Konto FROM Buchungsbereiche WHERE BereichID=?"), {id});
        if (!konto) {
            Benutzer().fehler(QStringLiteral("Fehler beim Speichern des Kontos!"));
            return false;
        }
        altKonto = *konto;
    }
    Abfrage u(
        daten,
        QStringLiteral("UPDATE Buchungsbereiche SET Konto=?, Bezeichnung=?, Aktiviert=1, "
                       "Aktiv=?, BelegNrVergabe=?, BelegNrNeuBeginnen=?, BelegMaske=?, "
                       "ZVVerzeichnis=?, KeinHinweisDoppelteBNr=?, AlternativeGeprueft=?, "
                       "AlternativeKontonummer=?, AlternativeBankleitzahl=?, AlternativeIBAN=?, "
                       "AlternativeBIC=?, BelegMaskeAendern=?, BNrAlsRNr=?, SEPAFormat=? "
                       "WHERE BereichID=?"),
        {g.Konto, g.Bezeichnung, g.Aktiv, g.BelegNrVergabe, g.BelegNrNeuBeginnen, g.BelegMaske,
         g.ZVVerzeichnis, g.KeinHinweisDoppelteBNr, g.Alternative.Geprueft,
         g.Alternative.Kontonummer, g.Alternative.Bankleitzahl, g.Alternative.IBAN,
         g.Alternative.BIC, g.BelegMaskeAendern, g.BNrAlsRNr, int(g.SEPAFormat), id});
    u.ausfuehren();
    if (mitAnfang) {
        // The old start row goes first, then the new one is written; for example, moving from
        // account 1200 to 1210 removes 1200's single Salden row when no other area uses 1200, then
        // inserts or updates 1210's row.
        if (altKonto != g.Konto)
            anfangVerschieben(daten, altKonto, id);
        if (!anfangSchreiben(daten, g))
            return false;
    }
    // Only bank areas write their payment connection, in the archive's own transaction.
    if (g.Bereichsart == Bereichsart::Bank) {
        Transaktion ta(dm.ADOConnection_Archiv);
        zahlungsverbindungSchreiben(dm.ADOConnection_Archiv, Sitzung().MNr, g.Konto, g.Zahlung);
        ta.bestaetigen();
    }
    AufteilungskontenBestuecken(dm, id, Sitzung().Firma.Kontenplan);
    td.bestaetigen();
    // The ID is written back only on success, so a new area's tGeldkonto keeps its negative ID
    // after any failure.
    g.BereichID = id;
    return true;
}

bool NeubeginnWaehlbar(const QString& maske) {
    // Restarting the numbering is offered only when the upper-cased mask contains neither "WW" nor
    // "JJ" nor any "M"; for example, "bnr-jj" gives false.
    const QString m = GrossSchreiben(maske);
    return !m.contains(QLatin1String("WW")) && !m.contains(QLatin1String("JJ")) &&
           !m.contains(QLatin1Char('M'));
}

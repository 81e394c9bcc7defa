/*
 * Reads payment collectives and their transfer lines from the database and finds their payment
 * files on disk. It recomputes and stores each recipient group's total, decides whether a user may
 * see a collective and takes unposted collectives off the posting list. Loading and the posting
 * check work on tZVSammler rows, the group totals on tZVUeberweisung lines, and the file lookup
 * and the visibility query go straight by the collective's ID.
 */
#include "ZVSammler.h"

#include "Benutzerrechte.h"
#include "Datenbank.h"
#include "Pfade.h"
#include "Sichtbarkeit.h"
#include "Sitzung.h"
#include "Text.h"

#include <QDir>
#include <QFileInfo>

// Zero counts as a debit: a sum of 0 cents gives true, +1 cent gives false.
bool IstLastschriftSammler(Betrag summe) {
    return summe.cent() <= 0;
}

// The bound flag alleAnzeigen makes the WHERE true for every row; without it only BuchungID NULL
// or 0 passes, so posted and removed (-1) collectives drop out. The LEFT JOIN with coalesce gives
// a collective without lines the sum 0.
std::vector<tZVSammler> ZVSammlerLaden(Datenbank& daten, bool alleAnzeigen) {
    Abfrage q(daten,
              QStringLiteral("SELECT s.ID, s.ErstelltAm, s.BereichsBezeichnung, "
                             "s.ErstellerBankleitzahl, s.ErstellerKontonummer, s.ErstellerIBAN, "
                             "s.AusgefuehrtVon, coalesce(s.BuchungID, 0), "
                             "coalesce(sum(u.ZahlBetrag), 0), s.StorniertAm FROM "
                             "ZVBegleitschreiben s LEFT JOIN ZVUeberweisungen u ON u.ID=s.ID "
                             "WHERE ? OR coalesce(s.BuchungID, 0)=0 GROUP BY s.ID ORDER BY s.ID "
                             "DESC"),
              {alleAnzeigen});
    std::vector<tZVSammler> liste;
    // The columns are read in the order of tZVSammler's fields.
    while (q.naechste())
        liste.push_back({q.ganzzahl(0), q.datum(1), q.text(2), q.text(3), q.text(4), q.text(5),
                         q.text(6), q.ganzzahl(7), q.betrag(8), q.datum(9)});
    return liste;
}

QStringList SammlerZahlungsdateien(Datenbank& daten, qint64 sammlerId) {
    Abfrage q(daten,
              QStringLiteral("SELECT coalesce(SEPAVerzeichnis, ''), coalesce(SEPADateiname2, ''), "
                             "coalesce(DTausVerzeichnis, ''), coalesce(DTausDateiname2, '') FROM "
                             "ZVBegleitschreiben WHERE ID=?"),
              {sammlerId});
    // No collective of that ID gives the empty list.
    QStringList dateien;
    if (!q.naechste())
        return dateien;
    const tSitzung& s = Sitzung();
    const QDir betrieb(BetriebsVerzeichnis(s.Datenverzeichnis, s.Bereich, s.MNr));
    // i is 0 for the SEPA pair and 2 for the DTAUS pair; column i holds the folder and i+1 the
    // name. QDir::filePath takes an absolute folder, as stored outside the online installation, as
    // it stands instead of the business directory.
    for (int i : {0, 2}) {
        if (q.text(i + 1).trimmed().isEmpty())
            continue;
        const QString datei =
            QDir(betrieb.filePath(q.text(i).trimmed())).filePath(q.text(i + 1).trimmed());
        // A file that was moved or deleted since the run is left out rather than reported.
        if (QFileInfo(datei).isFile())
            dateien << datei;
    }
    return dateien;
}

std::vector<tZVUeberweisung> ZVSummenBilden(Datenbank& daten, qint64 sammlerId) {
    std::vector<tZVUeberweisung> zeilen;
    {
        // A line normally pays one invoice; of several, the earliest date stands for them, so
        // the line and its amount are listed once.
        Abfrage q(daten,
                  QStringLiteral("SELECT u.AutoID, coalesce(u.Konto, 0), u.Empfaenger, "
                                 "u.Rechnungsnummer, (SELECT min(e.Belegdatum) FROM "
                                 "ZVUeberweisungBuchungsIDs b JOIN Erfassungen e ON "
                                 "e.ID=b.BuchungsID WHERE b.ZVUeberweisungID=u.AutoID), "
                                 "u.Kundennummer, u.ZahlBetrag, u.Bankleitzahl, u.Kontonummer, "
                                 "u.IBAN FROM ZVUeberweisungen u WHERE u.ID=? ORDER BY "
                                 "u.Empfaenger, u.Konto, u.Belegdatum, u.AutoID"),
                  {sammlerId});
        // Summe and LetzteDerGruppe start at 0 and false; the loop below sets them.
        while (q.naechste())
            zeilen.push_back({q.ganzzahl(0), q.ganzzahl(1), q.text(2), q.text(3), q.datum(4),
                              q.text(5), q.betrag(6), q.text(7), q.text(8), q.text(9), Betrag{},
                              false});
    }
    // The group is the paid account; the name only tells lines without an account apart.
    const auto gleicheGruppe = [](const tZVUeberweisung& a, const tZVUeberweisung& b) {
        return a.Konto == b.Konto && TexteGleich(a.Empfaenger, b.Empfaenger);
    };
    Betrag summe;
    // Relies on the ORDER BY keeping a group's lines together. Example: account 5 has lines of 10
    // and 20, then account 7 has one of 5; the second line gets Summe 30, the third 5, and the
    // first stays 0.
    for (size_t i = 0; i < zeilen.size(); ++i) {
        summe += zeilen[i].ZahlBetrag;
        if (i + 1 == zeilen.size() || !gleicheGruppe(zeilen[i], zeilen[i + 1])) {
            zeilen[i].Summe = summe;
            zeilen[i].LetzteDerGruppe = true;
            summe = Betrag();
        }
    }
    // Every line is written in one transaction, so a line that is no longer last in its group has
    // its earlier total reset to 0.
    Transaktion t(daten);
    Abfrage schreiben(daten, QStringLiteral("UPDATE ZVUeberweisungen SET Summe=? WHERE AutoID=?"));
    for (const tZVUeberweisung& z : zeilen) {
        schreiben.binden(1, z.Summe).binden(2, z.AutoID).ausfuehren();
        // The statement is reset before its next binding.
        schreiben.zuruecksetzen();
    }
    t.bestaetigen();
    return zeilen;
}

bool SammlerSichtbar(Datenbank& daten, const tSichtbarkeit& s, qint64 sammlerId) {
    // A status at or below StatusAdministrator needs no query.
    if (s.UserStatus <= StatusAdministrator)
        return true;
    Abfrage q(daten,
              QStringLiteral("SELECT e.Konto, e.GKonto, e.ErstelltVon FROM ZVUeberweisungen u "
                             "JOIN ZVUeberweisungBuchungsIDs b ON b.ZVUeberweisungID=u.AutoID "
                             "JOIN Erfassungen e ON e.BuchungsID=b.BuchungsID WHERE u.ID=?"),
              {sammlerId});
    bool verknuepft = false;
    while (q.naechste()) {
        verknuepft = true;
        // A NULL account is handed on as nullopt, not as 0.
        const auto konto = [&q](int spalte) {
            return q.istNull(spalte) ? std::nullopt : std::optional<qint64>(q.ganzzahl(spalte));
        };
        // The first booking the user may not see ends the check.
        if (!BuchungSichtbar(s, q.text(2), konto(0), konto(1)))
            return false;
    }
    return verknuepft || (s.Privatkonten && s.Personalkonten);
}

// Of several rows of the booking, the one with the lowest ID decides.
qint64 ZVAusdruckDerBuchung(Datenbank& daten, qint64 buchungsId) {
    Abfrage q(daten,
              QStringLiteral("SELECT ZVAusdruckID FROM Erfassungen WHERE BuchungsID=? ORDER BY "
                             "ID LIMIT 1"),
              {buchungsId});
    return q.naechste() ? q.ganzzahl(0, -1) : -1;
}

// The condition on BuchungID makes a second call, or a call for a posted collective, change
// nothing.
void SammlerEntfernen(Datenbank& daten, qint64 sammlerId) {
    // A collective another workstation posted meanwhile keeps its booking.
    daten.ausfuehren(QStringLiteral("UPDATE ZVBegleitschreiben SET BuchungID=-1 WHERE ID=? AND "
                                    "coalesce(BuchungID, 0)=0"),
                     {sammlerId});
}

// Example: with bestimmterBetrag -150.00 only a collective whose Summe is +150.00 passes; without
// an amount any chosen collective passes.
QString SammlerWahlPruefen(const tZVSammler* auswahl, std::optional<Betrag> bestimmterBetrag) {
    if (!auswahl)
        return QStringLiteral("Wählen Sie bitte den zu verbuchenden Sammler aus!");
    // Amounts are exact cents: a collective one cent off is another payment and would leave
    // that cent on the clearing account.
    if (bestimmterBetrag && auswahl->Summe != -*bestimmterBetrag)
        return QStringLiteral("Wählen Sie bitte den entsprechenden Sammler über \"%1\" aus!")
            .arg(BetragText(-*bestimmterBetrag));
    return {};
}

// The amount is shown negated, as in the check's message.
QString SammlerVerbuchungTitel(std::optional<Betrag> bestimmterBetrag) {
    if (!bestimmterBetrag)
        return QStringLiteral("Sammler-Verbuchung");
    return QStringLiteral("Sammler-Verbuchung [Betrag: %1]").arg(BetragText(-*bestimmterBetrag));
}

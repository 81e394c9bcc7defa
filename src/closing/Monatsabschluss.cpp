/*
 * Closes one month of the login's business and lists the closings. MonatAbschliessen refuses when
 * the import pool holds rows of the month or the question is declined. It then starts a background
 * backup and checks each active cash box's end balance and daily balances. Only when nothing
 * refuses does abschliessenMitDatei record the closing, carry each account's balance into the next
 * month and build the monthly file, all in one write transaction that commits after both the
 * backup and the file succeeded. Datenexportieren builds the file of an already closed month from
 * committed data without writing to the tables.
 */
#include "Monatsabschluss.h"

#include "Benutzerrechte.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Dateien.h"
#include "Dateischritt.h"
#include "Datensicherung.h"
#include "Monatsdatei.h"
#include "Rueckfragen.h"
#include "Salden.h"
#include "Sitzung.h"
#include "Uhr.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// One cash box: the account whose balances are checked, and the name the refusal messages show.
struct tKasse {
    qint64 Konto = 0;
    QString Bezeichnung;
};

// Only boxes in use: an inactive one with a negative balance would block every closing.
std::vector<tKasse> kassen(Datenbank& daten) {
    std::vector<tKasse> liste;
    // Ordered by BereichID, so the messages come in the order of the areas.
    Abfrage q(daten,
              QStringLiteral("SELECT Konto, Bezeichnung FROM Buchungsbereiche WHERE Bereichsart=? "
                             "AND Aktiv=1 AND Aktiviert=1 ORDER BY BereichID"),
              {Bereichsart::Kasse});
    while (q.naechste())
        liste.push_back({q.ganzzahl(0), q.text(1)});
    return liste;
}

// Whether the balance of the account falls below zero at the end of any day of the period,
// day after day, with the booking engine's sign rule over every row touching the account.
bool tagessaldoNegativ(Datenbank& daten, qint64 konto, Betrag anfang, const QDate& von,
                       const QDate& bis) {
    // Two ranges of the account's date indexes: with OR, SQLite reads every row of the account
    // over all years.
    Abfrage q(daten,
              QStringLiteral("SELECT Belegdatum, Konto, GKonto, Buchungsseite, Betrag FROM "
                             "Erfassungen WHERE Konto=?1 AND Belegdatum BETWEEN ?2 AND ?3 UNION "
                             "ALL SELECT Belegdatum, Konto, GKonto, Buchungsseite, Betrag FROM "
                             "Erfassungen WHERE GKonto=?1 AND Konto IS NOT ?1 AND Belegdatum "
                             "BETWEEN ?2 AND ?3 ORDER BY 1"),
              {konto, von, bis});
    // Rows arrive in date order, and the balance is tested only when the date changes, so a day
    // may dip below zero and recover without counting. Example: starting at 10.00, a -15.00 and a
    // +20.00 on the 3rd end the day at 15.00, which is not negative. A -15.00 alone on the 3rd is
    // caught when the first row of a later day arrives. A row with the account on both sides comes
    // only from the first arm of the query, so it is counted once.
    Betrag stand = anfang;
    QDate tag;
    while (q.naechste()) {
        const QDate datum = q.datum(0);
        if (tag.isValid() && datum != tag && stand.cent() < 0)
            return true;
        tag = datum;
        stand = stand + SaldoWirkung(konto, q.ganzzahl(1), q.ganzzahl(2), q.text(3), q.betrag(4));
    }
    // The last booked day has no following row, so its end balance is tested here. With no rows at
    // all, the start balance decides.
    return stand.cent() < 0;
}

// Writes the month's income, expenses and end balance into the row of its first day, and the end
// balance as Saldo of the next month's first-day row. Each row is updated, or inserted when the
// update changed nothing.
void saldoVortragen(Datenbank& daten, qint64 konto, const QDate& erster) {
    // The first row of an account holds its opening balance: an area that starts after the
    // closed month has nothing to carry, and its start row is never overwritten.
    {
        Abfrage start(daten, QStringLiteral("SELECT min(Datum) FROM Salden WHERE Konto=?"),
                      {konto});
        if (start.naechste() && !start.istNull(0) && start.datum(0) > erster)
            return;
    }
    const QDate naechster = erster.addMonths(1);
    // The balance covers the first through the last day of the month. s.Anfangssaldo is written
    // only into a newly inserted row, and an existing row keeps its opening balance.
    const tSaldo s = SaldoBerechnen(daten, konto, naechster.addDays(-1), erster);
    const Betrag ende = s.Endsaldo();
    if (daten.ausfuehren(QStringLiteral("UPDATE Salden SET Einnahmen=?, Ausgaben=?, Endsaldo=? "
                                        "WHERE Konto=? AND Datum=?"),
                         {s.Einnahmen, s.Ausgaben, ende, konto, erster}) == 0)
        daten.ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo, Einnahmen, "
                                        "Ausgaben, Endsaldo) VALUES (?, ?, ?, ?, ?, ?)"),
                         {konto, erster, s.Anfangssaldo, s.Einnahmen, s.Ausgaben, ende});
    // Example: closing March 2024 with an end balance of 120.50 sets Saldo 120.50 on the row dated
    // 2024-04-01.
    if (daten.ausfuehren(QStringLiteral("UPDATE Salden SET Saldo=? WHERE Konto=? AND Datum=?"),
                         {ende, konto, naechster}) == 0)
        daten.ausfuehren(
            QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (?, ?, ?)"),
            {konto, naechster, ende});
}

// Records who closed the month and when. A repeated closing overwrites both and leaves Uebertragen
// untouched. It then carries the balance of each account of an enabled area.
void abschlussEintragen(Datenbank& daten, const QDate& erster, const QString& benutzer,
                        const QDateTime& jetzt) {
    Transaktion t(daten);
    if (daten.ausfuehren(QStringLiteral("UPDATE Abschluss SET ErstelltVon=?, ErstelltAm=? WHERE "
                                        "Monat=? AND Jahr=?"),
                         {benutzer, jetzt, erster.month(), erster.year()}) == 0)
        daten.ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr, ErstelltVon, "
                                        "ErstelltAm, Uebertragen) VALUES (?, ?, ?, ?, 0)"),
                         {erster.month(), erster.year(), benutzer, jetzt});
    // The accounts are all collected before any balance is written. DISTINCT carries an account
    // shared by several areas only once.
    std::vector<qint64> konten;
    {
        // Areas without an account of their own (journals) carry nothing.
        Abfrage q(daten, QStringLiteral("SELECT DISTINCT Konto FROM Buchungsbereiche WHERE "
                                        "Aktiviert=1 AND Konto>0 ORDER BY Konto"));
        while (q.naechste())
            konten.push_back(q.ganzzahl(0));
    }
    for (const qint64 konto : konten)
        saldoVortragen(daten, konto, erster);
    t.bestaetigen();
}

// The rows of the table from the closing's connection, its own uncommitted ones included, in
// place of the copy's.
void zeilenUebernehmen(Datenbank& daten, Datenbank& kopie, const QString& tabelle,
                       const QString& bedingung, std::initializer_list<Wert> werte) {
    // The copy's rows are deleted first, so the closing's rows replace them instead of colliding
    // with them.
    kopie.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabelle, bedingung), werte);
    Abfrage q(daten, QStringLiteral("SELECT * FROM %1 WHERE %2").arg(tabelle, bedingung), werte);
    QStringList stellen;
    // One placeholder per source column; the INSERT names no columns, so the copy's table must
    // have the same columns in the same order.
    for (int i = 0; i < q.spaltenAnzahl(); ++i)
        stellen << QStringLiteral("?");
    Abfrage einfuegen(
        kopie, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tabelle, stellen.join(u',')));
    while (q.naechste()) {
        for (int i = 0; i < q.spaltenAnzahl(); ++i)
            einfuegen.binden(i + 1, q.wert(i));
        einfuegen.ausfuehren();
        // Reset so that the same statement can be bound again for the next row.
        einfuegen.zuruecksetzen();
    }
}

// Closing and monthly file as one step: the file is built while the closing holds the write lock,
// from the committed data with the closing's own rows put in, and gets its name only after the
// closing committed. A kill at any moment leaves the month open without its new file or closed
// with it. The closing commits only once its backup, still running beside the file, succeeded.
bool abschliessenMitDatei(TDataModule1& dm, const QDate& erster, const QDateTime& jetzt,
                          Hintergrundsicherung& sicherung) {
    const tSitzung& s = Sitzung();
    Datenbank& daten = dm.ADOConnection_Daten;
    const QDate letzter = erster.addMonths(1).addDays(-1);
    Transaktion t(daten);
    // The file is built at datei.temporaer(), and datei.ziel() is the name it takes in
    // abschliessen.
    Dateischritt datei(daten, QStringLiteral("Monatsdatei"),
                       MonatsdateiName(dm.datenverzeichnis(), s.Bereich, s.MNr, erster.month(),
                                       erster.year(), s.Firma.WirtschaftsBeginn),
                       {QStringLiteral("*.mdaten")});
    // The closing is recorded on this connection before the file is built, so the nachtrag finds
    // the new Abschluss and Salden rows to copy.
    abschlussEintragen(daten, erster, s.BenutzerName, jetzt);
    const QDate von = WirtschaftsjahrBeginn(erster, s.Firma.WirtschaftsBeginn);
    // These match the range the builder keeps for Salden, so the copied rows replace exactly the
    // ones the file took. For March 2024, bis is 2024-04-01, so the new opening row dated that day
    // stays out of the file.
    const QDate bis = letzter.addDays(1);
    QString grund;
    const bool gebaut = MonatsdateiErstellen(
        daten.datei(), dm.ADOConnection_Archiv.datei(), datei.temporaer(), letzter, erster,
        s.Firma.WirtschaftsBeginn, &grund, [&](Datenbank& kopie) {
            // Abschluss is replaced whole (condition 1), because the copy holds only the committed
            // closings and this month's row is not committed yet.
            zeilenUebernehmen(daten, kopie, QStringLiteral("Abschluss"), QStringLiteral("1"), {});
            zeilenUebernehmen(daten, kopie, QStringLiteral("Salden"),
                              QStringLiteral("Datum>=? AND Datum<?"), {von, bis});
        });
    // After a failed build, grund holds the builder's reason; otherwise it holds what syncing the
    // temporary file reports, and only an empty value passes.
    if (gebaut)
        grund = datei.synchronisieren();
    // Without its backup the closing does not go on.
    if (!sicherung.abwarten())
        return false;
    // Returns without t.bestaetigen(), so the closing is not committed.
    if (!gebaut || !grund.isEmpty()) {
        Benutzer().fehlerMitDetails(
            QStringLiteral("Die Monatsdaten konnten für den Monat nicht korrekt erstellt "
                           "werden!\rDer Monat bleibt offen."),
            grund);
        return false;
    }
    datei.vermerken();
    t.bestaetigen();
    // After the commit the month stays closed even if the rename fails; only a warning is shown,
    // and true is returned.
    if (!datei.abschliessen(&grund))
        Benutzer().warnung(
            QStringLiteral("Der Monat ist abgeschlossen, aber die Monatsdatei \"%1\" konnte "
                           "ihren Namen noch nicht erhalten:\r%2\rBeim nächsten Öffnen des "
                           "Betriebs wird es erneut versucht.")
                .arg(QDir::toNativeSeparators(datei.ziel()), grund));
    return true;
}

} // namespace

std::vector<tAbschluss> AbschluesseLaden(Datenbank& daten) {
    std::vector<tAbschluss> liste;
    // Latest first, because NaechsterAbschlussMonat takes front() as the latest closing.
    Abfrage q(daten, QStringLiteral("SELECT Monat, Jahr, ErstelltAm, ErstelltVon, Uebertragen, "
                                    "UebertragenAm FROM Abschluss ORDER BY Jahr DESC, Monat DESC"));
    while (q.naechste())
        liste.push_back({int(q.ganzzahl(0)), int(q.ganzzahl(1)), q.zeitpunkt(2), q.text(3),
                         q.wahr(4), q.zeitpunkt(5)});
    return liste;
}

QDate NaechsterAbschlussMonat(Datenbank& daten, const tFirma& firma) {
    const std::vector<tAbschluss> liste = AbschluesseLaden(daten);
    // Example: with no closing and a recording start of 2024-03-15, the result is 2024-03-01; with
    // a latest closing of 12/2023, it is 2024-01-01.
    if (liste.empty())
        return QDate(firma.ErfassungsBeginn.year(), firma.ErfassungsBeginn.month(), 1);
    return QDate(liste.front().Jahr, liste.front().Monat, 1).addMonths(1);
}

QString AbschlussBefehlText(const QDate& monat) {
    return QStringLiteral("Monat %1/%2 abschließen!").arg(monat.month()).arg(monat.year());
}

bool AbschlussMoeglich(const QDate& monat, const QDate& heute) {
    // Example: March 2024 ends on 2024-03-31, so it can be closed from 2024-04-01 on. An invalid
    // month can never be closed.
    return monat.isValid() && monat.addMonths(1).addDays(-1) < heute;
}

QString AbschlussSicherungsDatei(const QString& d, const QString& bereich,
                                 const QString& dasiVerzeichnisAuto) {
    // The name carries no date, so every closing of an area uses the same backup file.
    return MitTrenner(AutoSicherungsVerzeichnis(d, bereich, dasiVerzeichnisAuto)) +
           QStringLiteral("AutoSicherung_Abschluss_") + bereich + QStringLiteral(".dasi");
}

bool MonatAbschliessen(TDataModule1& dm, const QDate& monat, const std::function<bool()>& frage) {
    const tSitzung& s = Sitzung();
    // A read-only login is refused before anything is read.
    if (s.NurLesen) {
        Benutzer().fehler(KeineBerechtigung);
        return false;
    }
    Datenbank& daten = dm.ADOConnection_Daten;
    const QDate erster(monat.year(), monat.month(), 1);
    const QDate letzter = erster.addMonths(1).addDays(-1);
    try {
        // Any import row dated within the month refuses the closing; LIMIT 1 stops at the first
        // one found.
        if (daten.ganzzahlWert(QStringLiteral("SELECT 1 FROM Erfassungen_Import WHERE Belegdatum "
                                              "BETWEEN ? AND ? LIMIT 1"),
                               {erster, letzter})) {
            Benutzer().fehler(QStringLiteral("Im Import-Pool befinden sich für den Abschlussmonat "
                                             "noch Erfassungen. Ein Abschluss ist daher nicht "
                                             "möglich!"));
            return false;
        }
        // An empty frage, as in batch runs, skips the question.
        if (frage && !frage())
            return false;
        // The backup reads only committed data, which the closing's write lock keeps as it is
        // until the closing commits: it runs beside the cash checks and the monthly file. A
        // refused closing leaves it behind all the same.
        Hintergrundsicherung sicherung(dm,
                                       AbschlussSicherungsDatei(dm.datenverzeichnis(), s.Bereich,
                                                                s.Optionen.DaSiVerzeichnisAuto));
        // Every box is checked even after a refusal, so each negative end balance gets its own
        // message. Once a closing is refused, though, no further day-balance question is asked.
        bool abgelehnt = false;
        for (const tKasse& k : kassen(daten)) {
            // This is the month's balance from its first to its last day, and its Anfangssaldo
            // seeds the day-by-day walk.
            const tSaldo saldo = SaldoBerechnen(daten, k.Konto, letzter, erster);
            if (saldo.Endsaldo().cent() < 0) {
                Benutzer().fehler(QStringLiteral("Der Endsaldo im Erfassungsbereich \"") +
                                  k.Bezeichnung +
                                  QStringLiteral("\" ist kleiner als 0!\rEin Abschluss ist daher "
                                                 "nicht möglich."));
                abgelehnt = true;
                continue;
            }
            if (!abgelehnt &&
                tagessaldoNegativ(daten, k.Konto, saldo.Anfangssaldo, erster, letzter) &&
                Benutzer().frage(Meldungsart::Warnung,
                                 QStringLiteral("Im Erfassungsbereich \"") + k.Bezeichnung +
                                     QStringLiteral("\" sind bestimmte Tagessalden kleiner als 0!"
                                                    "\rMöchten Sie den Monat trotzdem "
                                                    "abschließen?"),
                                 Knoepfe::JaNein) != Antwort::Ja)
                abgelehnt = true;
        }
        if (abgelehnt) {
            // The backup is waited for before returning, and its result is ignored.
            sicherung.abwarten();
            return false;
        }
        // Every failure inside has already shown its message or ended at the backup wait, so no
        // success notice follows.
        if (!abschliessenMitDatei(dm, erster, Jetzt(), sicherung))
            return false;
    } catch (const DatenbankFehler& e) {
        Benutzer().fehlerMitDetails(e.text(), e.details());
        return false;
    }
    Benutzer().hinweis(QStringLiteral("Monatsabschluss"),
                       QStringLiteral("Der Monatsabschluss wurde erfolgreich durchgeführt!"),
                       false);
    return true;
}

bool EMailAdresseGueltig(const QString& adresse) {
    static const QRegularExpression muster(QStringLiteral("^.+@.+\\..+$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    return adresse.isEmpty() || muster.match(adresse).hasMatch();
}

void FirmenEMailSpeichern(Datenbank& daten, const QString& adresse) {
    if (adresse.isEmpty())
        return;
    // The statement has no WHERE, so every row of Firmendaten gets the address, and the login
    // state follows.
    daten.ausfuehren(QStringLiteral("UPDATE Firmendaten SET eMail=?"), {adresse});
    Sitzung().Firma.eMail = adresse;
}

QString Datenexportieren(TDataModule1& dm, const QDate& monat) {
    const tSitzung& s = Sitzung();
    const QDate erster(monat.year(), monat.month(), 1);
    // Built directly under the final name with no nachtrag, so the file shows committed data only.
    const QString datei = MonatsdateiName(dm.datenverzeichnis(), s.Bereich, s.MNr, erster.month(),
                                          erster.year(), s.Firma.WirtschaftsBeginn);
    QString grund;
    if (!MonatsdateiErstellen(dm.ADOConnection_Daten.datei(), dm.ADOConnection_Archiv.datei(),
                              datei, erster.addMonths(1).addDays(-1), erster,
                              s.Firma.WirtschaftsBeginn, &grund)) {
        Benutzer().fehlerMitDetails(
            QStringLiteral("Die Monatsdaten konnten für den Monat nicht korrekt erstellt werden!"),
            grund);
        // An empty path tells the caller that the file was not built.
        return {};
    }
    return datei;
}

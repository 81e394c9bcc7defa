/*
 * Reads and writes a business's row in Firmendaten, keyed by its client number MNr, and checks the
 * entries of the company page before they are saved. Every writer first calls zeileSicherstellen
 * inside its own transaction, so the UPDATE statements that follow always find a row. The text
 * columns travel as two parallel lists: a list of column names and a vector of values built in the
 * same order, which spaltenSchreiben turns into one UPDATE. Town and branch lookups run against a
 * separate master database passed in as stamm.
 */
#include "Firmendaten.h"

#include "Datenbank.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "Text.h"
#include "Uhr.h"

#include <QStringList>

namespace {

// The text columns of the company itself, in the order of the page.
const QStringList& eigeneSpalten() {
    // Must keep the same order and count (15) as eigeneWerte, because spaltenSchreiben pairs names
    // and values by position.
    static const QStringList s = {QStringLiteral("Firmenname"),   QStringLiteral("Inhaber"),
                                  QStringLiteral("Strasse"),      QStringLiteral("PLZ"),
                                  QStringLiteral("Ort"),          QStringLiteral("Telefonnummer"),
                                  QStringLiteral("Faxnummer"),    QStringLiteral("eMail"),
                                  QStringLiteral("eMailASPZV"),   QStringLiteral("InternetAdresse"),
                                  QStringLiteral("Amtsgericht"),  QStringLiteral("HRNummer"),
                                  QStringLiteral("SteuerNummer"), QStringLiteral("UmsatzIDNummer"),
                                  QStringLiteral("GlaeubigerID")};
    return s;
}

std::vector<QString> eigeneWerte(const tFirma& f) {
    return {f.Firmenname,   f.Inhaber,         f.Strasse,     f.PLZ,
            f.Ort,          f.Telefonnummer,   f.Faxnummer,   f.eMail,
            f.eMailASPZV,   f.InternetAdresse, f.Amtsgericht, f.HRNummer,
            f.SteuerNummer, f.UmsatzIDNummer,  f.GlaeubigerID};
}

// Nine contact columns, paired by position with kontaktWerte just as the company's own columns are
// paired with eigeneWerte.
const QStringList& kontaktSpalten() {
    static const QStringList s = {QStringLiteral("VBBerater"),
                                  QStringLiteral("VBBeraterTelefon"),
                                  QStringLiteral("VBBeraterEMail"),
                                  QStringLiteral("VBSachbearbeiter"),
                                  QStringLiteral("VBSachbearbeiterTelefon"),
                                  QStringLiteral("VBSachbearbeiterEMail"),
                                  QStringLiteral("VBLohnSachbearbeiter"),
                                  QStringLiteral("VBLohnSachbearbeiterTelefon"),
                                  QStringLiteral("VBLohnSachbearbeiterEMail")};
    return s;
}

std::vector<QString> kontaktWerte(const tFirma& f) {
    return {f.VBBerater,
            f.VBBeraterTelefon,
            f.VBBeraterEMail,
            f.VBSachbearbeiter,
            f.VBSachbearbeiterTelefon,
            f.VBSachbearbeiterEMail,
            f.VBLohnSachbearbeiter,
            f.VBLohnSachbearbeiterTelefon,
            f.VBLohnSachbearbeiterEMail};
}

// Makes sure the business has its row, so the updates below always find it.
void zeileSicherstellen(Datenbank& daten, const QString& mnr) {
    // ganzzahlWert yields a value only when the SELECT finds a row, so an existing row ends the
    // function and no second row is inserted.
    if (daten.ganzzahlWert(QStringLiteral("SELECT 1 FROM Firmendaten WHERE MNr=?"), {mnr}))
        return;
    const QDate heute = Heute();
    daten.ausfuehren(
        QStringLiteral("INSERT INTO Firmendaten (MNr, Firmenname, ErfassungsBeginn, "
                       "WirtschaftsBeginn) VALUES (?, ?, ?, 1)"),
        {mnr, QStringLiteral("Firma (%1)").arg(mnr), QDate(heute.year(), heute.month(), 1)});
}

// Builds one UPDATE with a placeholder for each column; for example, {Ort, PLZ} gives "UPDATE
// Firmendaten SET Ort=?, PLZ=? WHERE MNr=?". The values bind to positions 1 to n and the MNr to
// n+1, so werte must match spalten in count and order, or values land in the wrong columns.
void spaltenSchreiben(Datenbank& daten, const QString& mnr, const QStringList& spalten,
                      const std::vector<QString>& werte) {
    QStringList zuweisungen;
    for (const QString& s : spalten)
        zuweisungen << s + QStringLiteral("=?");
    Abfrage a(daten, QStringLiteral("UPDATE Firmendaten SET %1 WHERE MNr=?")
                         .arg(zuweisungen.join(QStringLiteral(", "))));
    int i = 1;
    for (const QString& w : werte)
        a.binden(i++, w);
    a.binden(i, mnr);
    a.ausfuehren();
}

} // namespace

tFirma FirmendatenLaden(Datenbank& daten, const QString& mnr) {
    {
        // The row is ensured in its own transaction, which is confirmed before the SELECT, so the
        // read below sees a freshly inserted row; for that reason the result of naechste is not
        // checked.
        Transaktion t(daten);
        zeileSicherstellen(daten, mnr);
        t.bestaetigen();
    }
    Abfrage a(daten, QStringLiteral("SELECT * FROM Firmendaten WHERE MNr=?"), {mnr});
    a.naechste();
    tFirma f;
    f.MNr = a.text("MNr");
    f.Firmenname = a.text("Firmenname");
    f.Inhaber = a.text("Inhaber");
    f.Strasse = a.text("Strasse");
    f.PLZ = a.text("PLZ");
    f.Ort = a.text("Ort");
    f.Telefonnummer = a.text("Telefonnummer");
    f.Faxnummer = a.text("Faxnummer");
    f.eMail = a.text("eMail");
    f.eMailASPZV = a.text("eMailASPZV");
    f.InternetAdresse = a.text("InternetAdresse");
    f.Amtsgericht = a.text("Amtsgericht");
    f.HRNummer = a.text("HRNummer");
    // Only the returned value gets the default; the stored column stays empty until the page is
    // saved.
    if (f.HRNummer.isEmpty())
        f.HRNummer = QStringLiteral("HRA");
    f.SteuerNummer = a.text("SteuerNummer");
    f.UmsatzIDNummer = a.text("UmsatzIDNummer");
    f.GlaeubigerID = a.text("GlaeubigerID");
    f.VBBerater = a.text("VBBerater");
    f.VBBeraterTelefon = a.text("VBBeraterTelefon");
    f.VBBeraterEMail = a.text("VBBeraterEMail");
    f.VBSachbearbeiter = a.text("VBSachbearbeiter");
    f.VBSachbearbeiterTelefon = a.text("VBSachbearbeiterTelefon");
    f.VBSachbearbeiterEMail = a.text("VBSachbearbeiterEMail");
    f.VBLohnSachbearbeiter = a.text("VBLohnSachbearbeiter");
    f.VBLohnSachbearbeiterTelefon = a.text("VBLohnSachbearbeiterTelefon");
    f.VBLohnSachbearbeiterEMail = a.text("VBLohnSachbearbeiterEMail");
    f.ErfassungsBeginn = a.datum("ErfassungsBeginn");
    f.WirtschaftsBeginn = int(a.ganzzahl("WirtschaftsBeginn", 1));
    f.Kontenplan = WirksamerKontenplan(int(a.ganzzahl("Kontenplan")));
    return f;
}

void FirmendatenSpeichern(Datenbank& daten, const tFirma& firma, bool mitErfassungsBeginn) {
    Transaktion t(daten);
    zeileSicherstellen(daten, firma.MNr);
    spaltenSchreiben(daten, firma.MNr, eigeneSpalten(), eigeneWerte(firma));
    // WirtschaftsBeginn is an integer and gets its own UPDATE, because spaltenSchreiben binds only
    // strings. Kontenplan and NiederlassungID are left as stored.
    daten.ausfuehren(QStringLiteral("UPDATE Firmendaten SET WirtschaftsBeginn=? WHERE MNr=?"),
                     {firma.WirtschaftsBeginn, firma.MNr});
    // Without mitErfassungsBeginn, the stored registration start stays untouched, whatever firma
    // holds.
    if (mitErfassungsBeginn)
        daten.ausfuehren(QStringLiteral("UPDATE Firmendaten SET ErfassungsBeginn=? WHERE MNr=?"),
                         {firma.ErfassungsBeginn, firma.MNr});
    // All writes of this call share one transaction and are confirmed together here.
    t.bestaetigen();
}

void KMBDatenSpeichern(Datenbank& daten, const tFirma& firma, int niederlassungId) {
    Transaktion t(daten);
    zeileSicherstellen(daten, firma.MNr);
    // Only the nine contact columns and NiederlassungID are written; the company's own columns
    // stay as stored.
    spaltenSchreiben(daten, firma.MNr, kontaktSpalten(), kontaktWerte(firma));
    daten.ausfuehren(QStringLiteral("UPDATE Firmendaten SET NiederlassungID=? WHERE MNr=?"),
                     {niederlassungId, firma.MNr});
    t.bestaetigen();
}

int NiederlassungLaden(Datenbank& daten, const QString& mnr) {
    // Gives 0 when ganzzahlWert yields no value, for instance when the business has no row yet;
    // unlike the writers, this function does not insert one.
    return int(daten
                   .ganzzahlWert(
                       QStringLiteral("SELECT NiederlassungID FROM Firmendaten WHERE MNr=?"), {mnr})
                   .value_or(0));
}

bool ErfassungsBeginnAenderbar(Datenbank& daten) {
    // One row in Erfassungen is enough to freeze the registration start; LIMIT 1 stops at the
    // first row found.
    return !daten.ganzzahlWert(QStringLiteral("SELECT 1 FROM Erfassungen LIMIT 1"));
}

bool WirtschaftsBeginnAenderbar(Datenbank& daten) {
    // Likewise, one row in Abschluss freezes the fiscal-year start.
    return !daten.ganzzahlWert(QStringLiteral("SELECT 1 FROM Abschluss LIMIT 1"));
}

Firmenfeld ErfassungsBeginnPruefen(Datenbank& daten, int monat, const QString& jahr,
                                   QDate& beginn) {
    if (monat < 1 || monat > 12) {
        Benutzer().information(QStringLiteral("Wählen Sie einen Monat aus!"));
        return Firmenfeld::Monat;
    }
    // Blanks around the year are ignored, and it must be a whole number of at least 1900, so "
    // 2024 " passes and "24" is refused.
    const QString j = jahr.trimmed();
    if (!IstGanzzahl(j) || j.toInt() < 1900) {
        Benutzer().fehler(QStringLiteral("Ungültiges Jahr!"));
        return Firmenfeld::Jahr;
    }
    // beginn is set before the Salden check, so the caller also receives the rejected date when
    // that check fails.
    beginn = QDate(j.toInt(), monat, 1);
    Abfrage a(daten, QStringLiteral("SELECT Min(Datum) FROM Salden"));
    a.naechste();
    const QDate erstesSaldo = a.datum(0);
    // Refuses a registration start later than the first Salden date. For example, with a first
    // date of 1 March 2024, April 2024 is refused, while March 2024 passes because equal dates are
    // allowed. An invalid first date, or one in 1900 or earlier, skips this check.
    if (erstesSaldo.isValid() && erstesSaldo.year() > 1900 && beginn > erstesSaldo) {
        Benutzer().fehler(QStringLiteral("Ungültiger Erfassungsbeginn!\rSie haben bereits "
                                         "Geldkonten zu einem früheren Zeitpunkt aktiviert!"));
        return Firmenfeld::Monat;
    }
    return Firmenfeld::Keines;
}

QString OrtZurPLZ(Datenbank& stamm, const QString& plz) {
    // When several towns share a postal code, the row with the smallest rowid wins; the code is
    // trimmed before the lookup.
    Abfrage a(stamm, QStringLiteral("SELECT Ort FROM PLZOrt WHERE PLZ=? ORDER BY rowid LIMIT 1"),
              {plz.trimmed()});
    return a.naechste() ? a.text(0) : QString();
}

std::vector<tNiederlassungsEintrag> NiederlassungenLaden(Datenbank& stamm) {
    std::vector<tNiederlassungsEintrag> liste;
    Abfrage a(stamm,
              QStringLiteral("SELECT ID, Kennzeichen, Bezeichnung FROM Niederlassungen "
                             "WHERE Kennzeichen IN ('ZNL', 'NL', 'RB') ORDER BY Bezeichnung"));
    while (a.naechste())
        liste.push_back({int(a.ganzzahl(0)), a.text(1) + QLatin1Char(' ') + a.text(2)});
    return liste;
}

std::pair<Firmenfeld, QString> FirmendatenPruefen(const tFirma& f) {
    // The name heads every report and the monthly file for the advisory firm.
    if (f.Firmenname.trimmed().isEmpty())
        return {Firmenfeld::Firmenname, QStringLiteral("Geben Sie bitte einen Firmennamen ein!")};
    return {Firmenfeld::Keines, {}};
}

// Month m is at index m-1; for example, 3 gives "März" at index 2.
const QStringList& Monatsnamen() {
    static const QStringList namen = {
        QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("März"),
        QStringLiteral("April"),   QStringLiteral("Mai"),      QStringLiteral("Juni"),
        QStringLiteral("Juli"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    return namen;
}

/*
 * Runs a payment run: ZahlungStarten checks the session, has the selection checked, makes a backup
 * and asks, then ZahlungsdateiErstellen does the work. That function picks the target folder, the
 * clearing account and each item's discount lines before anything is written. Inside one data
 * transaction, plus one on the archive for SEPA debits, it re-checks the items, creates the
 * collective and builds the SEPA or DTAUS file in memory. It writes the file with any older file
 * of that name set aside, then books each payment and discount through Zahlungsbuchungen and
 * records each transfer through Sammlerbuch. Finally it moves later balances and commits.
 */
#include "Zahllauf.h"

#include "Bankverbindungen.h"
#include "Benutzerrechte.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Dateischritt.h"
#include "Datenbank.h"
#include "Datensicherung.h"
#include "Erfassungstabellen.h"
#include "Kontenbereiche.h"
#include "OPAusgleich.h"
#include "OffenePosten.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "SEPASequenz.h"
#include "Salden.h"
#include "Sepa.h"
#include "Sitzung.h"
#include "Suchindex.h"
#include "Uhr.h"
#include "Zahlungsvorschlag.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace {

const QString Fehlermeldung = QStringLiteral("Fehler beim Erstellen der Zahlungsdatei!");

// An older file of the run's name is renamed aside while the run works and put back when the run
// fails, so a failure leaves the folder as it was.
class AlteDatei {
public:
    // ziel is the full path the run's file will get.
    explicit AlteDatei(QString ziel) : ziel(std::move(ziel)) {}
    // Whenever the object dies before behalten, including on every early return or exception after
    // beiseitelegen, the set-aside file is renamed back to ziel.
    ~AlteDatei() {
        if (!fertig && !beiseite.isEmpty())
            QFile::rename(beiseite, ziel);
    }
    AlteDatei(const AlteDatei&) = delete;
    AlteDatei& operator=(const AlteDatei&) = delete;

    // True when nothing is at ziel. Otherwise the old file is renamed to ziel plus _, the business
    // number, _ and its last-modified time as yyyyMMdd_HHmmss. Returns false when that name is
    // taken or the rename fails, so an existing file is never overwritten.
    bool beiseitelegen(const QString& mnr) {
        if (!QFileInfo::exists(ziel))
            return true;
        const QDateTime geaendert = QFileInfo(ziel).lastModified();
        const QString alt =
            ziel + u'_' + mnr + u'_' + geaendert.toString(QStringLiteral("yyyyMMdd_HHmmss"));
        if (QFileInfo::exists(alt) || !QFile::rename(ziel, alt))
            return false;
        beiseite = alt;
        return true;
    }
    // Called only after the data transaction is committed, so the old file then stays aside.
    void behalten() { fertig = true; }

private:
    QString ziel;
    QString beiseite;
    bool fertig = false;
};

// One payment file in memory. Anzahl and Summe count only the payments written, Summe as a sum of
// positive amounts; only the DTAUS path sets Abschluss.
struct tDateiInhalt {
    QByteArray Bytes;
    int Anzahl = 0;
    Betrag Summe;
    tDTAUSZahlungE Abschluss;
};

// A recipient whose items net to nothing is settled by the bookings alone: a payment of 0 has
// no place in a bank file.
bool zuZahlen(const tZVEmpfaenger& r) {
    return !r.Zahlbetrag.istNull();
}

// Builds the SEPA XML for all paying recipients in a byte array; nothing touches the disk here.
// The payment ID is formed from the time and the collective's number, so the collective must exist
// first.
std::optional<tDateiInhalt> sepaDokument(const tZahllaufAuswahl& a, const tZahllaufPruefung& p,
                                         Datenbank& archiv, const QDateTime& jetzt,
                                         qint64 sammler) {
    const tSitzung& s = Sitzung();
    const tZahlbank& bank = *a.Zahlbank;
    const bool lastschrift = IstLastschriftlauf(a.Modus);
    const QString id = PaymentIDBilden(jetzt, sammler);
    tSepaStapel stapel;
    // Both kinds start the batch with the company name, the payment ID, the collective, the paying
    // bank's IBAN and BIC, the collective-booking choice and the execution date; debits add the
    // creditor ID.
    if (lastschrift)
        LastschriftenBeginnen(stapel, s.Firma.Firmenname, id, sammler, s.Firma.GlaeubigerID,
                              a.Sammelbuchung, bank.Verbindung.BIC, bank.Verbindung.IBAN,
                              a.Ausfuehrung);
    else
        UeberweisungenBeginnen(stapel, s.Firma.Firmenname, id, sammler, bank.Verbindung.IBAN,
                               a.Sammelbuchung, bank.Verbindung.BIC, a.Ausfuehrung);
    tDateiInhalt inhalt;
    int i = 0;
    for (const tZVEmpfaenger& r : p.Empfaenger) {
        // The counter runs over every recipient, paying or not, so each end-to-end ID keeps the
        // recipient's position: with the first recipient skipped, the second still gets ETEID001.
        const QString e2e = QStringLiteral("ETEID%1").arg(i++, 3, 10, QLatin1Char('0'));
        if (!zuZahlen(r))
            continue;
        // The file always carries the absolute amount, and the kind of run gives the direction: a
        // Zahlbetrag of -120.50 is written as 120.50.
        const Betrag betrag = Betrag::ausCent(qAbs(r.Zahlbetrag.cent()));
        // For debits the sequence is looked up in the archive per mandate reference and IBAN;
        // LastschriftVermerken records this run there later.
        if (lastschrift)
            LastschriftHinzufuegen(stapel, e2e, r.Verbindung.IBAN, r.Verbindung.BIC,
                                   r.SEPAVerwendungszweck, r.MandatsunterschriftDatum,
                                   LastschriftSequenz(archiv, s.MNr, s.Firma.GlaeubigerID,
                                                      r.Mandatsreferenz, r.Verbindung.IBAN),
                                   r.Mandatsreferenz, r.Name, betrag);
        else
            UeberweisungHinzufuegen(stapel, e2e, r.Verbindung.IBAN, r.Verbindung.BIC,
                                    r.SEPAVerwendungszweck, r.Name, betrag);
        ++inhalt.Anzahl;
        inhalt.Summe += betrag;
    }
    // The QBuffer writes straight into inhalt.Bytes.
    QBuffer puffer(&inhalt.Bytes);
    puffer.open(QIODevice::WriteOnly);
    const bool ok = lastschrift ? LastschriftenSchreiben(stapel, bank.SEPAFormat, puffer)
                                : UeberweisungenSchreiben(stapel, bank.SEPAFormat, puffer);
    // The SEPA errors are shown one per line, followed by the shared message, and the run gets no
    // file.
    if (!ok) {
        Benutzer().fehler(QStringLiteral("SEPA-Datei konnte nicht erstellt werden:\r\r") +
                          stapel.SEPAFehler.join(u'\r') + QStringLiteral("\r\r") + Fehlermeldung);
        return std::nullopt;
    }
    return inhalt;
}

// The DTAUS counterpart of the SEPA path. The header comes from the paying bank's account number
// and bank code, the run's execution date and today.
std::optional<tDateiInhalt> dtausDatei(const tZahllaufAuswahl& a, const tZahllaufPruefung& p,
                                       const QDate& heute) {
    const tSitzung& s = Sitzung();
    const bool lastschrift = IstLastschriftlauf(a.Modus);
    tDTAUSUeberweisung auftrag;
    DTAUSInitialisieren(auftrag);
    DTAUSKopfSetzen(
        auftrag, lastschrift ? tTransaktion::LastschriftenKunde : tTransaktion::GutschriftenKunde,
        s.Firma.Firmenname, tWaehrung::EURO, a.Ausfuehrung, heute,
        a.Zahlbank->Verbindung.Kontonummer, a.Zahlbank->Verbindung.Bankleitzahl);
    tDateiInhalt inhalt;
    for (const tZVEmpfaenger& r : p.Empfaenger) {
        if (!zuZahlen(r))
            continue;
        // Again the absolute amount; zuZahlen has already skipped recipients with nothing to pay.
        const Betrag betrag = Betrag::ausCent(qAbs(r.Zahlbetrag.cent()));
        DTAUSZahlungHinzufuegen(auftrag, r.Name, r.Verbindung.Bankleitzahl, r.Erweiterungen,
                                tWaehrung::EURO,
                                lastschrift ? QStringLiteral("05") : QStringLiteral("51"),
                                r.Verwendungszweck, r.Verbindung.Kontonummer, betrag, Betrag());
        ++inhalt.Anzahl;
        inhalt.Summe += betrag;
    }
    QBuffer puffer(&inhalt.Bytes);
    puffer.open(QIODevice::WriteOnly);
    if (!DTAUSSchreiben(auftrag, puffer)) {
        Benutzer().fehler(auftrag.DTAUSFehler.join(u'\r') + QStringLiteral("\r\r") + Fehlermeldung);
        return std::nullopt;
    }
    // The control sums are computed from the C records only after a successful write; they are
    // stored on the collective later.
    inhalt.Abschluss = DTAUSAbschlussBerechnen(auftrag.DTAUSZahlungC);
    return inhalt;
}

// The bookings of the run, all dated today and fixed: per item the payment through the clearing
// account, with the discount lines of its invoice under the same booking.
class Zahlungsbuchungen {
public:
    // The template row gives every booking the run's area, today's date, the creation time and
    // user, and the fixed and system-booking marks; einfuegen adds only what differs per row.
    Zahlungsbuchungen(Datenbank& daten, qint64 transit, const QDateTime& jetzt)
        : daten(daten), transit(transit), jetzt(jetzt),
          schreiber(daten, Erfassungstabelle::Erfassungen,
                    tErfassungssatz()
                        .setzen(Erfassungsspalte::BuchungsBereich, BereichZahlungslauf)
                        .setzen(Erfassungsspalte::Belegdatum, jetzt.date())
                        .setzen(Erfassungsspalte::ErstelltAm, jetzt)
                        .setzen(Erfassungsspalte::ErstelltVon, Sitzung().Kuerzel)
                        .setzen(Erfassungsspalte::Festgeschrieben, true)
                        .setzen(Erfassungsspalte::Systembuchung, true)
                        .setzen(Erfassungsspalte::ZVAusdruckID, -1)
                        .setzen(Erfassungsspalte::Erfassungskennzeichen, 2)) {
        // The run holds the write lock, so the numbers after the highest one ever given are
        // its own: each payment gets its booking ID with its row, never a second write.
        naechsteId = schreiber.naechsteId();
    }

    // The payment of the item: + pays from the clearing account (side "A"), as the bank's
    // booking of the collective then balances it, - collects into it.
    qint64 zahlung(const tZVZahlung& z) {
        // Example: an item with Zahlbetrag 100.00 gives a row on the clearing account against the
        // item's account, side A, amount 100.00. A Zahlbetrag of -100.00 gives side E with the
        // same positive amount. The booking text carries the recipient and the invoice number.
        const Betrag betrag = z.Posten.Zahlbetrag;
        return einfuegen(std::nullopt, transit, z.Posten.Konto,
                         z.Empfaenger + QStringLiteral(" (RN: %1)").arg(z.Posten.Rechnungsnummer),
                         betrag, betrag.cent() >= 0 ? u"A" : u"E", QStringLiteral("0"),
                         z.Posten.Rechnungsnummer);
    }

    // Each discount line joins the payment's booking under that booking's ID as a secondary row.
    // The side follows the sign of the item's whole discount e.Skonto, and the amount is the
    // line's own, which einfuegen makes positive.
    void skonto(qint64 buchungsId, const tZVListeEintrag& e, const tSkontoZeile& s) {
        einfuegen(buchungsId, s.Konto, e.Konto, SkontoText(e), s.Betrag,
                  e.Skonto.cent() >= 0 ? u"E" : u"A", s.Steuer, e.Rechnungsnummer);
    }

    // The carried balances after today, moved once per account that has any.
    void saldenNachfuehren() {
        // The accounts are collected and the query closed before SaldenVortraegeAnpassen writes.
        // Only accounts with a balance dated after today and a net effect other than 0 cents are
        // adjusted, once each, with their total from this run.
        std::vector<qint64> konten;
        {
            Abfrage q(daten, QStringLiteral("SELECT DISTINCT Konto FROM Salden WHERE Datum>?"),
                      {jetzt.date()});
            while (q.naechste())
                konten.push_back(q.ganzzahl(0));
        }
        for (const qint64 konto : konten) {
            const auto w = wirkung.find(konto);
            if (w != wirkung.end() && w->second != 0)
                SaldenVortraegeAnpassen(daten, konto, jetzt.date(), Betrag::ausCent(w->second));
        }
    }

private:
    qint64 einfuegen(std::optional<qint64> buchungsId, qint64 konto, qint64 gkonto,
                     const QString& text, Betrag betrag, const char16_t* seite,
                     const QString& steuer, const QString& rechnungsnummer) {
        // Rows always store a positive amount; the side carries the direction.
        const Betrag positiv = Betrag::ausCent(qAbs(betrag.cent()));
        const QString s = QString::fromUtf16(seite);
        // A payment row (no buchungsId) uses its own ID as booking ID and is the main booking; a
        // discount row takes the payment's ID.
        const qint64 id = naechsteId++;
        using S = Erfassungsspalte;
        // The booking text is cut to 255 characters.
        schreiber.einfuegen(tErfassungssatz()
                                .setzen(S::ID, id)
                                .setzen(S::BuchungsID, buchungsId.value_or(id))
                                .setzen(S::Hauptbuchung, !buchungsId.has_value())
                                .setzen(S::Konto, konto)
                                .setzen(S::GKonto, gkonto)
                                .setzen(S::Buchungstext, text.left(255))
                                .setzen(S::Betrag, positiv)
                                .setzen(S::Buchungsseite, s)
                                .setzen(S::Steuer, steuer)
                                .setzen(S::Rechnungsnummer, rechnungsnummer));
        // The net effect in cents is summed per account, for both the account and the contra
        // account, because saldenNachfuehren applies it per account.
        wirkung[konto] += SaldoWirkung(konto, konto, gkonto, s, positiv).cent();
        wirkung[gkonto] += SaldoWirkung(gkonto, konto, gkonto, s, positiv).cent();
        return id;
    }

    Datenbank& daten;
    qint64 transit;
    QDateTime jetzt;
    tErfassungsschreiber schreiber;
    // Replaced by the constructor before any row is written.
    qint64 naechsteId = 1;
    std::map<qint64, qint64> wirkung;
};

// The collective and its transfer rows, with the links from each transfer to the bookings of the
// invoice it paid, which the open-item list shows as "Sammler-#".
class Sammlerbuch {
public:
    // Each transfer row starts with Summe 0, and ZVSummenBilden fills in the group totals later.
    // The link statement takes the item's invoice bookings that no transfer has linked yet: rows
    // without a payment amount, not deleted, with a booking ID of 0 or more. An invoice booking is
    // therefore linked to at most one transfer.
    Sammlerbuch(Datenbank& daten, qint64 sammler, const QDate& heute)
        : sammler(sammler), heute(heute),
          ueberweisung(daten, QStringLiteral("INSERT INTO ZVUeberweisungen (ID, Konto, "
                                             "Bankleitzahl, Kontonummer, IBAN, BIC, Empfaenger, "
                                             "Kundennummer, Belegdatum, Rechnungsnummer, "
                                             "ZahlBetrag, Summe) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                             "?, ?, ?, 0)")),
          verknuepfung(
              daten,
              QStringLiteral("INSERT INTO ZVUeberweisungBuchungsIDs (ZVUeberweisungID, BuchungsID) "
                             "SELECT DISTINCT ?1, o.BuchungsID FROM OffenePosten o WHERE "
                             "o.Konto=?2 AND o.Rechnungsnummer=?3 AND o.ZahlBetrag=0 AND "
                             "o.BuchungsID>=0 AND coalesce(o.Geloescht, 0)=0 AND NOT EXISTS "
                             "(SELECT 1 FROM "
                             "ZVUeberweisungBuchungsIDs u WHERE u.BuchungsID=o.BuchungsID)")),
          daten(daten) {}

    // Binds the eleven values in the INSERT's column order; each transfer is dated today.
    void anlegen(const tZVZahlung& z) {
        int i = 0;
        ueberweisung.binden(++i, sammler);
        ueberweisung.binden(++i, z.Posten.Konto);
        ueberweisung.binden(++i, z.Verbindung.Bankleitzahl);
        ueberweisung.binden(++i, z.Verbindung.Kontonummer);
        ueberweisung.binden(++i, z.Verbindung.IBAN);
        ueberweisung.binden(++i, z.Verbindung.BIC);
        ueberweisung.binden(++i, z.Empfaenger);
        ueberweisung.binden(++i, z.Kundennummer);
        ueberweisung.binden(++i, heute);
        ueberweisung.binden(++i, z.Posten.Rechnungsnummer);
        ueberweisung.binden(++i, z.Posten.Zahlbetrag);
        ueberweisung.ausfuehren();
        ueberweisung.zuruecksetzen();
        // letzteId is read right after the transfer insert, so no other insert may come between
        // the two.
        verknuepfung.binden(1, daten.letzteId());
        verknuepfung.binden(2, z.Posten.Konto);
        verknuepfung.binden(3, z.Posten.Rechnungsnummer);
        verknuepfung.ausfuehren();
        verknuepfung.zuruecksetzen();
    }

private:
    qint64 sammler;
    QDate heute;
    Abfrage ueberweisung;
    Abfrage verknuepfung;
    Datenbank& daten;
};

// Every run its own file, so a later run never pushes an unsent one aside: outside the online
// installation the folder may be shared by several businesses, hence the business number.
QString dateiname(bool online, bool sepa, bool kunden, const QString& mnr, qint64 sammler,
                  const QDate& heute) {
    // Example: SEPA, customers, business number 17 and collective 42 outside the online
    // installation give sepa_17_K_0042_, then the date as yyyyMMdd, then .xml. Online the business
    // number is left out, and DTAUS files get no extension.
    const QString name = QStringLiteral("%1_%2%3_%4_%5")
                             .arg(sepa ? QStringLiteral("sepa") : QStringLiteral("dtaus"),
                                  online ? QString() : mnr + u'_',
                                  kunden ? QStringLiteral("K") : QStringLiteral("L"))
                             .arg(sammler, 4, 10, QLatin1Char('0'))
                             .arg(heute.toString(QStringLiteral("yyyyMMdd")));
    return sepa ? name + QStringLiteral(".xml") : name;
}

// Inside the write transaction: every item still has the balance the run was built on. A run
// started at the same time on another workstation has paid them otherwise, and they are not
// paid twice.
bool postenUnveraendert(Datenbank& daten, const tZahllaufPruefung& p) {
    // Per item, the open balance is all invoice amounts minus all payments over its undeleted
    // rows. Example: zuzahlen is 100.00 but 40.00 were paid meanwhile, so 60.00 differs and the
    // whole run stops. An item without rows counts as 0.
    Abfrage q(daten, QStringLiteral("SELECT coalesce(sum(RechBetrag), 0)-coalesce(sum(ZahlBetrag), "
                                    "0) FROM OffenePosten WHERE Konto=? AND Rechnungsnummer=? AND "
                                    "coalesce(Geloescht, 0)=0"));
    for (const tZVZahlung& z : p.Zahlungen) {
        const tZVListeEintrag& e = z.Posten;
        q.binden(1, e.Konto).binden(2, e.Rechnungsnummer);
        const Betrag offen = q.naechste() ? q.betrag(0) : Betrag();
        q.zuruecksetzen();
        if (offen == e.zuzahlen)
            continue;
        Benutzer().fehler(
            QStringLiteral("Der offene Posten Konto %1, Rechnung %2 wurde inzwischen geändert: "
                           "offen sind jetzt %3 EUR statt %4 EUR.\rDer Zahlungslauf wurde nicht "
                           "ausgeführt; bitte prüfen Sie die Liste und starten Sie ihn erneut.")
                .arg(e.Konto)
                .arg(e.Rechnungsnummer, BetragText(offen), BetragText(e.zuzahlen)));
        return false;
    }
    return true;
}

// The online installation keeps the file in zb_<bank> below the business's folder; elsewhere the
// collective records the folder the file went to, so a reversal finds it again.
qint64 sammlerAnlegen(Datenbank& daten, const tZahllaufAuswahl& a, const QDate& heute,
                      const QString& anBank, const QString& dateiordner) {
    const tSitzung& s = Sitzung();
    const tZahlbank& bank = *a.Zahlbank;
    // Online the relative zb_ folder is stored, which SammlerZahlungsdateien resolves below the
    // business's directory; elsewhere the absolute path is stored. Both folder columns get the
    // same value, and the real file name goes into the matching *2 column once the file is
    // written.
    const QString verzeichnis = s.Optionen.Online ? QStringLiteral("zb_%1").arg(bank.BereichID)
                                                  : QDir(dateiordner).absolutePath();
    daten.ausfuehren(
        QStringLiteral("INSERT INTO ZVBegleitschreiben (AnBank, BereichsBezeichnung, "
                       "DTausDateiname, SEPADateiname, VolumeID, ErstelltAm, AusfuehrungsDatum, "
                       "Ersteller, ErstellerBankleitzahl, ErstellerKontonummer, ErstellerIBAN, "
                       "ErstellerBIC, AusgefuehrtVon, BuchungID, DTausVerzeichnis, "
                       "SEPAVerzeichnis) VALUES (?, ?, 'dtaus1', 'sepa.xml', '', ?, ?, ?, ?, ?, "
                       "?, ?, ?, 0, ?, ?)"),
        {anBank.left(100), bank.Bezeichnung, heute, a.Ausfuehrung, s.Firma.Firmenname,
         bank.Verbindung.Bankleitzahl, bank.Verbindung.Kontonummer, bank.Verbindung.IBAN,
         bank.Verbindung.BIC, s.BenutzerName, verzeichnis, verzeichnis});
    // The new collective's ID, used for the file name and the SEPA payment ID.
    return daten.letzteId();
}

} // namespace

// ergebnis.Ok is set only after every step has run. Each earlier return, and each database error,
// gives a result without it; ListeVeraltet is set when the items changed meanwhile.
tZahllaufErgebnis ZahlungsdateiErstellen(TDataModule1& dm, const tZahllaufAuswahl& a,
                                         const tZahllaufPruefung& p, const QDateTime& jetzt) {
    tZahllaufErgebnis ergebnis;
    const tSitzung& s = Sitzung();
    const tZahlbank& bank = *a.Zahlbank;
    const QDate heute = jetzt.date();
    const bool kunden = IstKundenlauf(a.Modus);
    const bool lastschrift = IstLastschriftlauf(a.Modus);
    Datenbank& daten = dm.ADOConnection_Daten;
    Datenbank& archiv = dm.ADOConnection_Archiv;

    QString verzeichnis;
    // Online the folder is fixed per bank. Elsewhere it is the run's own folder, else the bank's,
    // else the user is asked. Cancelling that choice ends the run without a message.
    if (s.Optionen.Online) {
        verzeichnis = BetriebsVerzeichnis(s.Datenverzeichnis, s.Bereich, s.MNr) +
                      QStringLiteral("/zb_%1").arg(bank.BereichID);
    } else {
        verzeichnis = !a.Verzeichnis.trimmed().isEmpty() ? a.Verzeichnis.trimmed()
                                                         : bank.ZVVerzeichnis.trimmed();
        if (verzeichnis.isEmpty()) {
            const std::optional<QString> gewaehlt = Benutzer().dateiWaehlen(
                Dateiauswahl::Ordner, QStringLiteral("Verzeichnisauswahl"), QString(), QString());
            if (!gewaehlt || gewaehlt->isEmpty())
                return ergebnis;
            verzeichnis = *gewaehlt;
        }
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(verzeichnis)) {
        Benutzer().fehler(QStringLiteral(
            "Das Zielverzeichnis für die Zahlungsdatei(en) konnte nicht erstellt werden!"));
        return ergebnis;
    }
    // The clearing account is the first account of the Geldtransit area; 0 means the chart of
    // accounts has none.
    const qint64 transit =
        KontenbereichGrenzen(s.Kontenbereiche, Kontenbereich::Geldtransit).KontoVon;
    if (transit == 0) {
        Benutzer().fehler(QStringLiteral("Für den Kontenplan ist kein Geldtransitkonto "
                                         "eingerichtet; die Zahlung kann nicht gebucht werden."));
        return ergebnis;
    }
    // The discount lines are known before anything is written: a missing invoice booking stops
    // the run, not half of it.
    std::vector<std::vector<tSkontoZeile>> skonto(p.Zahlungen.size());
    // Only items with a discount get lines. skonto[i] stays empty for the other items and lines up
    // with p.Zahlungen by index.
    for (size_t i = 0; i < p.Zahlungen.size(); ++i) {
        const tZVListeEintrag& e = p.Zahlungen[i].Posten;
        if (e.Skonto.istNull())
            continue;
        if (const QString fehler = SkontoZeilenBilden(daten, s.Kontenbereiche, e, skonto[i]);
            !fehler.isEmpty()) {
            Benutzer().fehler(fehler);
            return ergebnis;
        }
    }

    try {
        // The collective's bank name is looked up by bank code; the bank area's name is used when
        // none is found.
        const QString anBank = [&] {
            const QString name =
                BanknameZurBLZ(dm.ADOConnection_Stamm, bank.Verbindung.Bankleitzahl);
            return name.isEmpty() ? bank.Bezeichnung : name;
        }();
        Transaktion t(daten);
        // The archive transaction is opened only for SEPA debits, whose sequence marks
        // LastschriftVermerken writes there. Every return before bestaetigen leaves both
        // transactions uncommitted.
        std::optional<Transaktion> ta;
        if (p.SEPA && lastschrift)
            ta.emplace(archiv);
        // ListeVeraltet tells the caller that the list must be rebuilt; postenUnveraendert has
        // already shown the message.
        if (!postenUnveraendert(daten, p)) {
            ergebnis.ListeVeraltet = true;
            return ergebnis;
        }
        // The collective comes first because its ID goes into the SEPA payment ID and the file
        // name.
        const qint64 sammler = sammlerAnlegen(daten, a, heute, anBank, verzeichnis);
        const std::optional<tDateiInhalt> inhalt =
            p.SEPA ? sepaDokument(a, p, archiv, jetzt, sammler) : dtausDatei(a, p, heute);
        // The function that built the file has already shown its error.
        if (!inhalt)
            return ergebnis;
        const QString name = dateiname(s.Optionen.Online, p.SEPA, kunden, s.MNr, sammler, heute);
        // Outside the online installation the folder may be shared: only names with the
        // business number are this business's own.
        const QString eigene = s.Optionen.Online ? QString() : s.MNr + u'_';
        Dateischritt datei(
            daten, QStringLiteral("Zahlungsdatei"), QDir(verzeichnis).filePath(name),
            {QStringLiteral("sepa_") + eigene + u'*', QStringLiteral("dtaus_") + eigene + u'*'});
        // The old file goes aside before the new one is written, and alt's destructor brings it
        // back on any failure until behalten is called.
        AlteDatei alt(datei.ziel());
        if (!alt.beiseitelegen(s.MNr)) {
            Benutzer().fehler(Fehlermeldung);
            return ergebnis;
        }
        if (const QString grund = datei.schreiben(inhalt->Bytes); !grund.isEmpty()) {
            Benutzer().fehler(Fehlermeldung + QStringLiteral("\r\r") + grund);
            return ergebnis;
        }
        // Only the name column of the file's kind is filled. For SEPA the control sums come from a
        // default-constructed Abschluss.
        daten.ausfuehren(
            QStringLiteral("UPDATE ZVBegleitschreiben SET DTausDateiname2=?, SEPADateiname2=?, "
                           "AnzahlCSaetze=?, SummeKontonummern=?, SummeBankleitzahlen=?, "
                           "SummeBetraege=? WHERE ID=?"),
            {p.SEPA ? QString() : name, p.SEPA ? name : QString(), inhalt->Anzahl,
             double(inhalt->Abschluss.f06_KontrollsummeKontonummern),
             double(inhalt->Abschluss.f07_KontrollsummeBankleitzahlen), inhalt->Summe, sammler});

        // Ten thousand bookings reach the search index in one step, not row by row.
        SuchindexSammlung suche(daten, Tabellenname(Erfassungstabelle::Erfassungen),
                                SuchspaltenNamen());
        // For each item in turn: the payment booking, its open-item entry with the paid amount and
        // the transfer row with its links. For an item with a discount, a second open-item entry
        // and the discount bookings follow under the same ID.
        Zahlungsbuchungen buchungen(daten, transit, jetzt);
        Sammlerbuch buch(daten, sammler, heute);
        for (size_t i = 0; i < p.Zahlungen.size(); ++i) {
            const tZVZahlung& z = p.Zahlungen[i];
            const tZVListeEintrag& e = z.Posten;
            const qint64 id = buchungen.zahlung(z);
            OPEintragAnlegen(daten, id, e.Konto, e.Rechnungsnummer, e.Bankeinzug, heute, Betrag(),
                             e.Zahlbetrag, 0, 0, 0, 0, Betrag(), QString(), true, jetzt);
            buch.anlegen(z);
            if (e.Skonto.istNull())
                continue;
            // The discount entry carries -e.Skonto as its invoice amount, so the open balance
            // closes. Example: zuzahlen 100.00, Skonto 2.00, Zahlbetrag 98.00 gives 100.00 - 2.00
            // - 98.00 = 0.
            OPEintragAnlegen(daten, id, e.Konto, e.Rechnungsnummer, e.Bankeinzug, heute, -e.Skonto,
                             Betrag(), 0, 0, 0, 0, Betrag(), QStringLiteral("Skonto"), true, jetzt);
            for (const tSkontoZeile& zeile : skonto[i])
                buchungen.skonto(id, e, zeile);
        }
        // Balances are moved once, after all bookings, from the summed effects.
        buchungen.saldenNachfuehren();
        suche.uebernehmen();
        // The same zuZahlen filter as the file applies, so only mandates that were actually
        // debited are marked.
        if (p.SEPA && lastschrift)
            for (const tZVEmpfaenger& r : p.Empfaenger)
                if (zuZahlen(r))
                    LastschriftVermerken(archiv, s.MNr, s.Firma.GlaeubigerID, r.Mandatsreferenz,
                                         r.Verbindung.IBAN, heute);
        // The order is: the file is noted, the data is committed, the old file is kept aside, then
        // the file gets its final name. A failed rename is only a warning, because bookings and
        // file already stand.
        datei.vermerken();
        t.bestaetigen();
        alt.behalten();
        if (QString grund; !datei.abschliessen(&grund))
            Benutzer().warnung(
                QStringLiteral("Die Zahlungen sind gebucht, aber die Zahlungsdatei \"%1\" "
                               "konnte ihren Namen noch nicht erhalten:\r%2\rBeim nächsten "
                               "Öffnen des Betriebs wird es erneut versucht.")
                    .arg(QDir::toNativeSeparators(datei.ziel()), grund));
        // File and bookings stand: a lost sequence mark is a warning, not a failed run, or a
        // second start would pay again. It only sends the next debit of a mandate as FRST.
        if (ta) {
            try {
                ta->bestaetigen();
            } catch (const DatenbankFehler& f) {
                Benutzer().warnung(
                    QStringLiteral("Die Zahlungsdatei ist erstellt und die Zahlungen sind gebucht. "
                                   "Die Lastschriftfolge der Mandate konnte aber nicht gespeichert "
                                   "werden; der nächste Einzug eines Mandats geht daher wieder als "
                                   "Erstlastschrift (FRST) hinaus.\r\r") +
                    f.text());
            }
        }
        // Anzahl and Summe report the payments in the file, not the items booked: a recipient
        // netting to 0 is booked but not counted.
        ergebnis.Ok = true;
        ergebnis.Sammler = sammler;
        ergebnis.Datei = datei.ziel();
        ergebnis.Anzahl = inhalt->Anzahl;
        ergebnis.Summe = inhalt->Summe;
    } catch (const DatenbankFehler& f) {
        Benutzer().fehlerMitDetails(Fehlermeldung + QStringLiteral("\r\r") + f.text(), f.details());
        return tZahllaufErgebnis();
    }
    return ergebnis;
}

// Checks rights and the company name, validates the selection, makes an automatic backup and asks
// if wanted; only then is the file created.
tZahllaufErgebnis ZahlungStarten(TDataModule1& dm, const tZahllaufAuswahl& a, bool nachfragen) {
    tZahllaufErgebnis ergebnis;
    const tSitzung& s = Sitzung();
    // A read-only session stops before anything is checked.
    if (s.NurLesen) {
        Benutzer().fehler(KeineBerechtigung);
        return ergebnis;
    }
    if (s.Firma.Firmenname.trimmed().isEmpty()) {
        Benutzer().fehler(
            QStringLiteral("In den Firmenstammdaten muss ein Firmenname hinterlegt sein!"));
        return ergebnis;
    }
    // One timestamp serves the whole run: the file name's date, the bookings and the collective.
    const QDateTime jetzt = Jetzt();
    const tZahllaufPruefung p = ZahlungsLaufPruefen(dm, a, jetzt.date());
    // A failed check passes its Folge and FolgeKonto on to the caller.
    if (!p.Ok) {
        ergebnis.Folge = p.Folge;
        ergebnis.FolgeKonto = p.FolgeKonto;
        return ergebnis;
    }
    // A failed backup does not stop the run; the user has seen its message.
    SicherungErstellen(
        dm,
        QDir(AutoSicherungsVerzeichnis(dm.datenverzeichnis(), s.Bereich,
                                       s.Optionen.DaSiVerzeichnisAuto.trimmed()))
            .filePath(QStringLiteral("AutoSicherung_ZV_") + s.Bereich + QStringLiteral(".dasi")),
        true, false);
    // Without nachfragen no question is asked; either way the backup was made before this point.
    if (nachfragen &&
        Benutzer().frage(Meldungsart::Bestaetigung,
                         QStringLiteral("Möchten Sie die Zahlungsdatei(en) für die ausgewählten "
                                        "Posten jetzt erstellen?"),
                         Knoepfe::JaNein) != Antwort::Ja)
        return ergebnis;
    return ZahlungsdateiErstellen(dm, a, p, jetzt);
}

/*
 * Stores the booking the entry mask holds, then does the follow-up work. buchungSchreiben runs the
 * checks that may refuse the save, removes the old rows of an edited booking, redraws a counter
 * taken meanwhile, and writes every line with its carried balances, open items and template
 * settings in one transaction. The log lines and the notice are gathered in tNachDemSpeichern and
 * handed out by AktuelleBuchungSpeichern only after the commit. It then marks text keys as used in
 * the archive, keeping failed marks in a static map for a later save, and generates recurring
 * bookings.
 */
#include "BuchungSpeichern.h"

#include "Belegnummer.h"
#include "Buchungsbereiche.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "Erfassungstabellen.h"
#include "GespeicherteErfassung.h"
#include "Konten.h"
#include "Kontenbereiche.h"
#include "OffenePosten.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Textschluessel.h"
#include "Uhr.h"
#include "WiederkehrendeErfassungen.h"
#include "ZVVerbuchung.h"

#include <QSet>
#include <QStringList>
#include <map>

namespace {

// When hinweis returns true, the flag is stored in the user row and the session so the hint is
// skipped from then on; the account itself is left to the registered KontoAnlage handler.
bool FehlendesKontoAnlegen(TDataModule1& dm, const tBuchungsListenEintrag& h) {
    tSitzung& s = Sitzung();
    if (!s.HinweisImportKundenRechnungen &&
        Benutzer().hinweis(
            QStringLiteral("Import Kundenrechnungen"),
            QStringLiteral(
                "Sie importieren Kundenrechnungen mit Debitorennummern (FIBU-/Datev Konto). "
                "Sofern der Kundenstammsatz in KIVO-Online noch nicht vorhanden ist, müssen Sie "
                "diesen im Rahmen des Imports anlegen. Vorsorglich werden diese Kunden als nicht "
                "filialübergreifend geschlüsselt, um zu verhindern, dass verschiedene Kunden mit "
                "gleicher Debitorennummer in unterschiedlichen Apotheken überschrieben werden. "
                "Sofern Sie sicher sind, dass die Debitorennummern apothekenübergreifend nur für "
                "identische Kunden sind, können Sie den Haken in den Kundenstammdaten setzen."),
            true)) {
        dm.ADOConnection_Bereich.ausfuehren(
            QStringLiteral("UPDATE Benutzer SET HinweisImportKundenRechnungen=1 WHERE ID=?"),
            {s.BenutzerID});
        s.HinweisImportKundenRechnungen = true;
    }
    // Without a handler, or when it refuses, the result is false and the save stops before its
    // transaction.
    return KontoAnlage::aktuell() &&
           KontoAnlage::aktuell()(h.GKonto, KontoArtErmitteln(h.GKonto), h.Buchungstext);
}

} // namespace

// False for a new booking or a non-working table; otherwise the stored rows are walked, main row
// first, against the lines the save keeps, and the walk stops at the first difference.
bool AenderungSteuerRelevantPruefen(Datenbank& daten, const tBuchung& b, Erfassungstabelle tabelle,
                                    qint64 buchungsId) {
    if (buchungsId < 0 || !IstArbeitstabelle(tabelle))
        return false;
    // The same lines the save stores: the remainder row stays even when it is 0.
    std::vector<const tBuchungsListenEintrag*> zeilen;
    for (size_t i = 0; i < b.BuchungsListe.size(); ++i)
        if (!b.BuchungsListe[i].Betrag.istNull() || i == 1)
            zeilen.push_back(&b.BuchungsListe[i]);
    // Main row first: it is the one with Hauptbuchung set.
    Abfrage q(daten,
              QStringLiteral("SELECT Belegdatum, Konto, GKonto, Betrag, Buchungsseite, "
                             "Buchungstext, Steuer, Rechnungsnummer, Belegnummer, Bemerkung FROM "
                             "%1 WHERE BuchungsID=? ORDER BY Hauptbuchung DESC, ID")
                  .arg(Tabellenname(tabelle)),
              {buchungsId});
    size_t i = 0;
    for (; q.naechste(); ++i) {
        // More stored rows than kept lines means a line was removed.
        if (i >= zeilen.size())
            return true;
        const tBuchungsListenEintrag& z = *zeilen[i];
        // Text is compared at 255 characters and the remark against the main line's, since the
        // save writes them that way.
        if (q.datum(0) != z.BelegDatum || q.ganzzahl(1) != z.Konto || q.ganzzahl(2) != z.GKonto ||
            q.betrag(3) != z.Betrag || q.text(4) != z.Buchungsseite ||
            q.text(5) != z.Buchungstext.left(255) || q.text(6) != z.Steuer ||
            q.text(7) != z.Rechungsnummer || q.text(9) != b.BuchungsListe.front().Bemerkung)
            return true;
        // Only the main row's receipt number is compared: the mask with the trimmed number, or
        // empty when the number is blank.
        if (i == 0 && q.text(8) != (b.Belegnummer.trimmed().isEmpty()
                                        ? QString()
                                        : b.BelegMaske + b.Belegnummer.trimmed()))
            return true;
    }
    // Fewer stored rows than kept lines also counts as a change: three lines against two rows
    // leave i at 2, not 3.
    return i != zeilen.size();
}

namespace {

// What the save tells and logs once its transaction is committed.
struct tNachDemSpeichern {
    // Paired by index with Loganzahl: each line is logged with the count at the same position.
    QStringList Logzeilen;
    // The number of open-item entries a deletion removed, and 0 for a line that logs a creation.
    std::vector<int> Loganzahl;
    // Shown once after the commit; a later assignment in the save replaces an earlier one.
    QString Hinweis;
};

// The open-item rows of the saved booking. An edit replaces the rows the booking produced
// before, unless they come out the same; a booking moved to an account without open items
// leaves no open rows behind. gkonto is the counter account the user booked on: a settled
// payment has the clearing account in its place by now.
void OPZeilenNachfuehren(TDataModule1& dm, const tBuchung& b, const tMaskenZustand& m,
                         int bereichsart, qint64 gkonto, qint64 bearbeitungsId, qint64 buchungsId,
                         tNachDemSpeichern& nach) {
    const tSitzung& s = Sitzung();
    Datenbank& daten = dm.ADOConnection_Daten;
    // Without the open-item option, the booking's open items are not touched at all.
    if (!s.Optionen.OPOS)
        return;
    std::vector<tOffenerPosten> zeilen;
    // Rows are built only for a personal account other than 20110 whose archive data enables open
    // items, and rows given with the booking win over derived ones. Otherwise the list stays
    // empty, so an edit removes the old rows and adds none.
    if (IstPersonenkonto(gkonto) && gkonto != 20110 &&
        KontoZVDatenLaden(dm.ADOConnection_Archiv, s.MNr, QString::number(gkonto)).OPOS)
        zeilen = !b.OPListe.empty()
                     ? b.OPListe
                     : OPZeilenDerBuchung(b, bereichsart,
                                          m.Faelligkeitsaufteilung ? &*m.Faelligkeitsaufteilung
                                                                   : nullptr);
    // Only an edit made in the Erfassungen tab deletes old rows and logs; the other tabs just add
    // the rows.
    const bool bearbeitet = bearbeitungsId >= 0 && m.Reiter == Erfassungsreiter::Erfassungen;
    if (bearbeitet) {
        // Unchanged rows are kept as they are: nothing is deleted, created or logged.
        if (OPZeilenUnveraendert(daten, bearbeitungsId, zeilen))
            return;
        const QString beschreibung = BuchungsBeschreibung(daten, bearbeitungsId);
        // The description is read before the delete and logged with the number of entries it
        // removed.
        nach.Loganzahl.push_back(OPEintraegeDerBuchungLoeschen(daten, bearbeitungsId));
        nach.Logzeilen << QStringLiteral("Löschen von OP-Einträgen durch Bearbeiten (%1): ")
                                  .arg(bearbeitungsId) +
                              beschreibung;
    }
    if (bearbeitet)
        for (const tOffenerPosten& op : zeilen) {
            // Each new row is logged with count 0, after the deletion line.
            nach.Loganzahl.push_back(0);
            nach.Logzeilen << OPAnlageLogtext(op);
        }
    OPZeilenAnlegen(daten, buchungsId, zeilen);
}

// The save up to its commit; throws DatenbankFehler, and then nothing is stored. False when the
// user cancels or a check refuses (with the message shown).
bool buchungSchreiben(TDataModule1& dm, tBuchung& b, const tMaskenZustand& m,
                      tNachDemSpeichern& nach) {
    tSitzung& s = Sitzung();
    Datenbank& daten = dm.ADOConnection_Daten;
    // A copy: the settlement replaces the main line's counter account and adds lines, while
    // the open items stay with the account the user booked on.
    const tBuchungsListenEintrag h = b.BuchungsListe.front();
    const tBuchungsbereich bereich = BuchungsbereichLaden(daten, h.BuchungsbereichID);
    const bool importPool = m.Reiter == Erfassungsreiter::ImportPool;
    const Erfassungstabelle quelle = m.ErfassungsTabelle;
    // Only working tables can be saved from; for any other table the save returns false before
    // anything is checked.
    if (!IstArbeitstabelle(quelle))
        return false;
    // The Erfassungen and template tabs write back into the table the booking came from; both pool
    // tabs post into Erfassungen.
    Erfassungstabelle ziel = Erfassungstabelle::Erfassungen;
    if (m.Reiter == Erfassungsreiter::Erfassungen || m.Reiter == Erfassungsreiter::WiederkVorgabe)
        ziel = quelle;
    if (IstPersonenkonto(h.GKonto) && !KontoVorhanden(dm.ADOConnection_Archiv, s.MNr, h.GKonto) &&
        !FehlendesKontoAnlegen(dm, h))
        return false;
    const bool erfassungen = quelle == Erfassungstabelle::Erfassungen;
    // A row from the import pool is always stored as a new booking, whatever BearbeitungsID holds.
    const qint64 id = importPool ? -1 : m.BearbeitungsID;
    const tKontoZVDaten zv =
        KontoZVDatenLaden(dm.ADOConnection_Archiv, s.MNr, QString::number(h.GKonto));
    // Open items apply only when posting into Erfassungen on such a personal account, the same
    // rule OPZeilenNachfuehren keeps.
    const bool offenePosten = s.Optionen.OPOS && zv.OPOS && IstPersonenkonto(h.GKonto) &&
                              h.GKonto != 20110 && ziel == Erfassungstabelle::Erfassungen;
    // An edit may not change the open-item account or invoice number when
    // OPSchluesselAenderungPruefen gives a reason.
    if (offenePosten && id >= 0 && erfassungen) {
        const QString grund = OPSchluesselAenderungPruefen(daten, id, h.GKonto, h.Rechungsnummer);
        if (!grund.isEmpty()) {
            Benutzer().fehler(grund);
            return false;
        }
    }
    // Without an area, the main line's account decides whether this is a cash or bank booking.
    const bool geldbereich =
        IstGeldbereich(bereich.Bereichsart) ||
        (m.BereichID < 0 &&
         (KontoImKontenbereich(s.Kontenbereiche, h.Konto, Kontenbereich::Kasse) ||
          KontoImKontenbereich(s.Kontenbereiche, h.Konto, Kontenbereich::Bank)));
    // Without the dialog (batch commands) a payment is recorded on the invoice number it names.
    const bool ausgleich =
        offenePosten && geldbereich && b.OPListe.empty() && OPAusgleichAbfrage::aktuell();
    // The dialog gets the amount signed by side, negated for side E; a refusal cancels the save
    // before the transaction opens.
    if (ausgleich && !OPAusgleichAbfrage::aktuell()(b, h.GKonto, h.BelegDatum,
                                                    h.Buchungsseite == u"E" ? -h.Betrag : h.Betrag))
        return false;
    {
        // Each return false below leaves this block without bestaetigen, so the transaction is
        // never confirmed.
        Transaktion t(daten);
        // Inside the transaction: another workstation may have posted the collective meanwhile.
        if (m.ZVAusdruckID > 0) {
            const QString grund = SammlerbuchungPruefen(
                daten, KontenbereichGrenzen(s.Kontenbereiche, Kontenbereich::Geldtransit).KontoVon,
                {m.ZVAusdruckID, id, m.PoolZeilenID, h.GKonto, h.Betrag, h.Buchungsseite});
            if (!grund.isEmpty()) {
                Benutzer().fehler(grund);
                return false;
            }
        }
        const QDateTime jetzt = Jetzt();
        // These are the defaults for a new booking: created now by the current user, with no
        // changes counted; an edit replaces them from its stored main row.
        QDateTime erstelltAm = jetzt;
        QString erstelltVon = s.Kuerzel;
        qint64 hauptId = -1;
        qint64 bisherigeAenderungen = 0;
        bool verlauf = false;
        std::optional<tVorlageVorher> vorlageVorher;
        // Computed before the old rows are deleted below, because the comparison reads them;
        // import pool saves count as not relevant.
        const bool relevant =
            importPool ? false : AenderungSteuerRelevantPruefen(daten, b, m.ErfassungsTabelle, id);
        if (id >= 0) {
            Abfrage q(daten,
                      QStringLiteral("SELECT ID, ErstelltAm, ErstelltVon, AnzahlAenderungen, "
                                     "Belegdatum FROM %1 WHERE Hauptbuchung=1 AND BuchungsID=?")
                          .arg(Tabellenname(quelle)),
                      {id});
            if (q.naechste()) {
                hauptId = q.ganzzahl(0);
                erstelltAm = q.zeitpunkt(1);
                erstelltVon = q.text(2);
                bisherigeAenderungen = q.ganzzahl(3);
                const QDate alt = q.datum(4);
                // A booking whose stored date lies in a closed month cannot be edited in
                // Erfassungen, not even to move it to a date in an open month.
                if (erfassungen && MonatAbgeschlossen(daten, alt.month(), alt.year())) {
                    Benutzer().fehler(MonatAbgeschlossenText(alt.month(), alt.year()));
                    return false;
                }
            } else {
                // Saving would create it anew under the old receipt number and without history.
                Benutzer().fehler(QStringLiteral(
                    "Die Erfassung wurde inzwischen an einem anderen Arbeitsplatz gelöscht und "
                    "kann nicht mehr gespeichert werden."));
                return false;
            }
            // In Erfassungen the main row stays and is updated later, keeping its ID and
            // BuchungsID. Its split lines are deleted after the history copy, which raises the
            // change count. In other tables every row is deleted and the booking is written anew.
            if (erfassungen) {
                // Carried balances after the old rows lose their effect before they go.
                for (const tGespeicherteZeile& z : GespeicherteZeilen(daten, id))
                    SaldenvortraegeNachfuehren(daten, z.Belegdatum, z.Konto, z.GKonto,
                                               z.Buchungsseite, z.Betrag, -1);
                VerlaufKopieren(daten, id);
                verlauf = true;
                daten.ausfuehren(QStringLiteral("DELETE FROM Erfassungen WHERE Hauptbuchung<>1 "
                                                "AND BuchungsID=?"),
                                 {id});
            } else {
                // A recurring template's settings are read before its rows are deleted, for the
                // settings write and the amount notice below.
                if (quelle == Erfassungstabelle::Dauer)
                    vorlageVorher = VorlageVorherLesen(daten, id);
                daten.ausfuehren(
                    QStringLiteral("DELETE FROM %1 WHERE BuchungsID=?").arg(Tabellenname(quelle)),
                    {id});
                hauptId = -1;
            }
        }
        // The pool row and every row of its booking leave the pool in the same transaction that
        // writes the booking.
        if (m.PoolZeilenID >= 0 && (importPool || m.Reiter == Erfassungsreiter::WiederkPool)) {
            const Erfassungstabelle pool =
                importPool ? Erfassungstabelle::Import : Erfassungstabelle::DauerPool;
            daten.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE BuchungsID=(SELECT BuchungsID "
                                            "FROM %1 WHERE ID=?1) OR ID=?1")
                                 .arg(Tabellenname(pool)),
                             {m.PoolZeilenID});
        }
        // The counter: a kept proposal that was drawn elsewhere meanwhile is drawn again.
        QString praefix = b.BelegMaske;
        std::optional<qint64> zaehler;
        bool zahl = false;
        // Example: mask ER with number " 12 " gives counter 12 and receipt ER12; a blank number
        // drops the mask as well; any other text is stored after the mask without a counter.
        const qint64 gelesen = b.Belegnummer.trimmed().toLongLong(&zahl);
        if (zahl)
            zaehler = gelesen;
        else if (b.Belegnummer.trimmed().isEmpty())
            praefix.clear();
        // Redrawn only for a new booking in an Automatisch area whose number is still the
        // proposal; a number the user typed is kept even when taken. Example: proposal 41 was
        // stored elsewhere meanwhile and the highest is now 41, so the booking gets 42 and the
        // notice names both numbers.
        if (zaehler && id < 0 && bereich.BelegNrVergabe == BelegNrVergabe::Automatisch &&
            b.Belegnummer.trimmed() == m.BelegnummerVorschlag.trimmed() &&
            BelegnummerVergeben(daten, s.Monat, s.Jahr, bereich.BelegNrNeuBeginnen, *zaehler,
                                praefix, s.Firma.WirtschaftsBeginn)) {
            const qint64 neu =
                NaechsterBelegZaehler(daten, s.Monat, s.Jahr, praefix, bereich.BelegNrNeuBeginnen,
                                      BelegNrVergabe::Automatisch, s.Firma.WirtschaftsBeginn);
            nach.Hinweis =
                QStringLiteral("Die Belegnummer %1 wurde inzwischen an einem anderen "
                               "Arbeitsplatz vergeben.\rDie Erfassung erhält die "
                               "Belegnummer %2.")
                    .arg(praefix + QString::number(*zaehler), praefix + QString::number(neu));
            zaehler = neu;
            // The caller's booking carries the new number after the save.
            b.Belegnummer = QString::number(neu);
        }
        // Only an edit keeps an old-style number; it is then stored as the receipt number, and
        // BelegZaehler stays empty.
        const QString alteNummer = id >= 0 ? m.BelegnummerBehalten : QString();
        // 1 marks a row from the import pool, 0 a row saved in the Erfassungen tab, and 2 any
        // other tab.
        const int kennzeichen = importPool ? 1 : m.Reiter == Erfassungsreiter::Erfassungen ? 0 : 2;
        const bool geaendert = id >= 0;
        const qint64 anzahl = verlauf ? bisherigeAenderungen + 1 : bisherigeAenderungen;
        // The main row is updated in place only for an edit in Erfassungen that is written back to
        // Erfassungen.
        const bool hauptzeileBleibt =
            hauptId >= 0 && erfassungen && ziel == Erfassungstabelle::Erfassungen;
        qint64 buchungsId = hauptzeileBleibt ? hauptId : -1;
        tErfassungsschreiber schreiber(daten, ziel);
        for (size_t i = 0; i < b.BuchungsListe.size(); ++i) {
            const tBuchungsListenEintrag& z = b.BuchungsListe[i];
            if (z.Betrag.istNull() && i != 1)
                continue;
            using S = Erfassungsspalte;
            tErfassungssatz satz;
            // Remark, receipt data, creation data and change data belong to the booking and are
            // the same in every row; the line supplies the rest, with its text cut to 255
            // characters.
            satz.setzen(S::BuchungsID, buchungsId)
                .setzen(S::Hauptbuchung, i == 0)
                .setzen(S::BuchungsBereich, z.BuchungsbereichID)
                .setzen(S::Belegdatum, z.BelegDatum)
                .setzen(S::TSName, b.TSName)
                .setzen(S::Konto, z.Konto)
                .setzen(S::GKonto, z.GKonto)
                .setzen(S::Buchungstext, z.Buchungstext.left(255))
                .setzen(S::Betrag, z.Betrag)
                .setzen(S::Buchungsseite, z.Buchungsseite)
                .setzen(S::Steuer, z.Steuer)
                .setzen(S::BelegMaske, praefix)
                .setzen(S::BelegZaehler, zaehler && alteNummer.isEmpty() ? Wert(*zaehler) : Wert())
                .setzen(S::Belegnummer, !alteNummer.isEmpty() ? alteNummer
                                        : zaehler             ? praefix + QString::number(*zaehler)
                                                              : praefix + b.Belegnummer.trimmed())
                .setzen(S::Rechnungsnummer, z.Rechungsnummer)
                .setzen(S::Bemerkung, h.Bemerkung)
                .setzen(S::NichtAufteilungskonto, m.NichtAufteilungskonto)
                .setzen(S::AufteilungsSeite, m.AufteilungsSeite)
                .setzen(S::ErstelltAm, erstelltAm)
                .setzen(S::ErstelltVon, erstelltVon)
                .setzen(S::LetzteAenderung, geaendert ? Wert(jetzt) : Wert())
                .setzen(S::AenderungVon, geaendert ? s.Kuerzel : QString())
                .setzen(S::AnzahlAenderungen, anzahl)
                .setzen(S::AenderungSteuerRelevant, relevant)
                .setzen(S::BuchungKlaeren, m.Klaeren)
                .setzen(S::Festgeschrieben, z.Festgeschrieben)
                .setzen(S::Systembuchung, z.Systembuchung)
                .setzen(S::ZVAusdruckID, m.ZVAusdruckID)
                .setzen(S::Erfassungskennzeichen, kennzeichen);
            if (i == 0 && hauptzeileBleibt) {
                satz.aendern(daten, Erfassungstabelle::Erfassungen, hauptId);
            } else {
                const qint64 neu = schreiber.einfuegen(satz);
                // The first inserted row is the main row: its own ID becomes the BuchungsID, set
                // by the update and then used by every later line.
                if (i == 0) {
                    buchungsId = neu;
                    daten.ausfuehren(QStringLiteral("UPDATE %1 SET BuchungsID=ID WHERE ID=?")
                                         .arg(Tabellenname(ziel)),
                                     {buchungsId});
                }
            }
            // Carried balances take each written line into account, since the old rows' effect was
            // taken out above.
            if (ziel == Erfassungstabelle::Erfassungen)
                SaldenvortraegeNachfuehren(daten, z.BelegDatum, z.Konto, z.GKonto, z.Buchungsseite,
                                           z.Betrag, 1);
        }
        // Open items follow only bookings written into Erfassungen; the edited ID is passed only
        // for edits.
        if (ziel == Erfassungstabelle::Erfassungen)
            OPZeilenNachfuehren(dm, b, m, bereich.Bereichsart, h.GKonto, geaendert ? id : -1,
                                buchungsId, nach);
        // A template written back to its table gets its interval settings again, compared with
        // those read before the delete.
        if (ziel == Erfassungstabelle::Dauer) {
            VorlageEinstellungenSchreiben(daten, buchungsId, m.IntervallOption, m.Intervall,
                                          h.ZVDaten, vorlageVorher);
            if (vorlageVorher)
                nach.Hinweis = VorlageBetragHinweis(daten, *vorlageVorher, h.Betrag, h.BelegDatum);
        }
        if (m.ZVAusdruckID >= 0)
            daten.ausfuehren(QStringLiteral("UPDATE ZVBegleitschreiben SET BuchungID=? WHERE ID=?"),
                             {buchungsId, m.ZVAusdruckID});
        // A booking saved with Wiederholungen in the Erfassungen tab also becomes a template; a
        // settled payment passes the account it was booked on.
        if (m.WiederholungenAktiv && m.Reiter == Erfassungsreiter::Erfassungen &&
            ziel == Erfassungstabelle::Erfassungen)
            VorlageAusBuchungAnlegen(daten, buchungsId, m.IntervallOption, m.Intervall, h.ZVDaten,
                                     s.Kuerzel,
                                     ausgleich ? std::optional<qint64>(h.GKonto) : std::nullopt);
        t.bestaetigen();
        // The booking's ID reaches the caller only after the commit.
        b.BuchungsID = buchungsId;
    }
    return true;
}

// Text keys whose use a save could not mark in the area's shared archive (another workstation
// held it longer than the busy timeout), by archive file. Every later save marks them first.
std::map<QString, QSet<QString>>& offeneVerwendungen() {
    // The map lives for the whole run of the program and is keyed by archive file, so each mark
    // waits for the archive it belongs to.
    static std::map<QString, QSet<QString>> offen;
    return offen;
}

// Marks the booking's text key and those still pending as used. The booking is stored by then,
// so a refusing archive is told as what it is and the marks wait for the next save.
void verwendungenVermerken(Datenbank& archiv, const QString& tsName) {
    QSet<QString>& offen = offeneVerwendungen()[archiv.datei()];
    if (!tsName.isEmpty())
        offen.insert(tsName);
    if (offen.isEmpty())
        return;
    // All marks go into one archive transaction, and the set is cleared only after the commit, so
    // a failure keeps every name for the next save.
    try {
        Transaktion t(archiv);
        for (const QString& name : std::as_const(offen))
            TextschluesselVerwendet(archiv, name);
        t.bestaetigen();
        offen.clear();
    } catch (const DatenbankFehler& f) {
        // The names are sorted for the message, which is worded singular or plural by their count.
        QStringList namen(offen.begin(), offen.end());
        namen.sort();
        const QString liste = u'"' + namen.join(QStringLiteral("\", \"")) + u'"';
        const QString vermerk =
            namen.size() == 1
                ? QStringLiteral("dass der Textschlüssel %1 verwendet wird").arg(liste)
                : QStringLiteral("dass die Textschlüssel %1 verwendet werden").arg(liste);
        Benutzer().fehlerMitDetails(
            QStringLiteral("Die Erfassung ist gespeichert.\rIm Archiv konnte nicht vermerkt "
                           "werden, %1. Das wird beim nächsten Speichern nachgeholt.")
                .arg(vermerk),
            f.text() + u'\n' + f.details());
    }
}

} // namespace

// True once the booking is committed, even when logging, marking or generating fails afterwards;
// false on a refusal, a cancel or a database error, which is shown.
bool AktuelleBuchungSpeichern(TDataModule1& dm, tBuchung& b, const tMaskenZustand& m) {
    tNachDemSpeichern nach;
    try {
        if (!buchungSchreiben(dm, b, m, nach))
            return false;
    } catch (const DatenbankFehler& f) {
        Benutzer().fehlerMitDetails(f.text(), f.details());
        return false;
    }
    // Log lines are written only now, so a save that was not committed logs nothing.
    for (qsizetype i = 0; i < nach.Logzeilen.size(); ++i)
        OPLogSchreiben(nach.Loganzahl[size_t(i)], nach.Logzeilen[i]);
    if (!nach.Hinweis.isEmpty())
        Benutzer().information(nach.Hinweis);
    verwendungenVermerken(dm.ADOConnection_Archiv, b.TSName);
    if (m.WiederholungenAktiv) {
        // The booking is stored; a failing generation is told and repeated at the next start.
        try {
            // Recurring bookings are generated from today on, with the firm's start of entries
            // passed along.
            WiederkehrendeErfassungenErzeugen(dm.ADOConnection_Daten, Heute(),
                                              Sitzung().Firma.ErfassungsBeginn);
        } catch (const DatenbankFehler& f) {
            Benutzer().fehlerMitDetails(f.text(), f.details());
        }
    }
    return true;
}

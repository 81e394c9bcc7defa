/*
 * Reverses a payment run's collective. It reads the collective's row and totals, finds its payment
 * file by checking that the file's content belongs to this collective, then inside one transaction
 * counter-books each payment booking, removes the run's open-item rows and transfer links, marks
 * the collective reversed and renames the file before committing. The steps depend on each other
 * in order: sammlerLesen feeds both the refusal checks and the file search, and zahlungsbuchungen
 * must match every transfer line before gegenbuchen writes a single counter booking. Log lines are
 * written only after the commit, and a database error before the commit renames the file back.
 */
#include "Zahllaufstorno.h"

#include "Benutzerrechte.h"
#include "Buchungsbereiche.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "Dateien.h"
#include "Dateischritt.h"
#include "Datenbank.h"
#include "Datum.h"
#include "Erfassungstabellen.h"
#include "GespeicherteErfassung.h"
#include "OffenePosten.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Uhr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#endif

namespace {

// Suffix of a reversed payment file; dateiSuchen also accepts a file that already carries it, left
// by an interrupted reversal.
const QString Endung = QStringLiteral(".storniert");

// One collective as stored, with the SEPA or DTAUS file data already picked. Summe is the signed
// total of its transfer lines' ZahlBetrag; AnzahlCSaetze and SummeBetraege are the stored totals
// compared with a DTAUS trailer.
struct tSammlerStand {
    qint64 ID = 0;
    QDate ErstelltAm;
    qint64 BuchungID = 0;
    QDate StorniertAm;
    QString Verzeichnis;
    QString Dateiname;
    bool SEPA = true;
    qint64 AnzahlCSaetze = 0;
    qint64 SummeBetraege = 0;
    Betrag Summe;
};

// Returns nullopt when no collective has the ID. Missing columns come back as 0 or empty through
// coalesce, so a BuchungID of 0 means not posted.
std::optional<tSammlerStand> sammlerLesen(Datenbank& daten, qint64 id) {
    Abfrage q(daten,
              QStringLiteral("SELECT s.ErstelltAm, coalesce(s.BuchungID, 0), s.StorniertAm, "
                             "coalesce(s.SEPAVerzeichnis, ''), coalesce(s.SEPADateiname2, ''), "
                             "coalesce(s.DTausVerzeichnis, ''), coalesce(s.DTausDateiname2, ''), "
                             "coalesce(s.AnzahlCSaetze, 0), coalesce(s.SummeBetraege, 0), "
                             "(SELECT coalesce(sum(u.ZahlBetrag), 0) FROM ZVUeberweisungen u "
                             "WHERE u.ID=s.ID) FROM ZVBegleitschreiben s WHERE s.ID=?"),
              {id});
    if (!q.naechste())
        return std::nullopt;
    tSammlerStand s;
    s.ID = id;
    s.ErstelltAm = q.datum(0);
    s.BuchungID = q.ganzzahl(1);
    s.StorniertAm = q.datum(2);
    // The collective counts as SEPA when it has a SEPA file name or has no DTAUS file name either;
    // only a DTAUS name without a SEPA name selects DTAUS.
    s.SEPA = !q.text(4).isEmpty() || q.text(6).isEmpty();
    s.Verzeichnis = s.SEPA ? q.text(3) : q.text(5);
    s.Dateiname = s.SEPA ? q.text(4) : q.text(6);
    s.AnzahlCSaetze = q.ganzzahl(7);
    s.SummeBetraege = q.ganzzahl(8);
    s.Summe = q.betrag(9);
    return s;
}

// A SEPA file names its collective at the end of its message id; a DTAUS file has no such
// field, its trailer's count and euro sum stand for it.
bool gehoertZumSammler(const tSammlerStand& s, const QByteArray& inhalt) {
    // Collective 42 needs "-42</MsgId>". A file of collective 142 ends in "-142</MsgId>", which
    // has "1" rather than "-" before "42", so it does not match.
    if (s.SEPA)
        return inhalt.contains(QStringLiteral("-%1</MsgId>").arg(s.ID).toLatin1());
    // A DTAUS file is judged only by its last 128-byte record, which must begin with "0128E"; a
    // file shorter than 128 bytes is rejected.
    const qsizetype satz = 128;
    const QByteArray e = inhalt.right(satz);
    if (e.size() < satz || !e.startsWith("0128E"))
        return false;
    bool ok1 = false, ok2 = false;
    const qint64 anzahl = e.mid(10, 7).toLongLong(&ok1);
    const qint64 euro = e.mid(64, 13).toLongLong(&ok2);
    // Both fields must parse as integers and equal the stored totals, so a same-named file with
    // other totals is passed over.
    return ok1 && ok2 && anzahl == s.AnzahlCSaetze && euro == s.SummeBetraege;
}

// The folders the file may lie in, first the one the user named.
QStringList ordner(Datenbank& daten, const tSammlerStand& s, const QString& verzeichnis) {
    // The order of this list is the search order: dateiSuchen takes the first matching file.
    QStringList liste;
    if (!verzeichnis.trimmed().isEmpty())
        liste << verzeichnis.trimmed();
    // An absolute stored folder is taken as it is and ends the list.
    if (QDir::isAbsolutePath(s.Verzeichnis)) {
        liste << s.Verzeichnis;
        return liste;
    }
    const tSitzung& sitzung = Sitzung();
    // A relative stored folder is resolved under the working folder of the current session's data
    // folder, area and MNr.
    if (!s.Verzeichnis.isEmpty())
        liste << QDir(BetriebsVerzeichnis(sitzung.Datenverzeichnis, sitzung.Bereich, sitzung.MNr))
                     .filePath(s.Verzeichnis);
    // Outside the online installation the run wrote into its bank's payment folder; the
    // collective names the bank area as "zb_" + its ID.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^zb_(\\d+)$")).match(s.Verzeichnis);
    // For a stored folder "zb_<n>", the payment folder of bank area n is added when it is set.
    if (m.hasMatch()) {
        Abfrage q(daten,
                  QStringLiteral("SELECT ZVVerzeichnis FROM Buchungsbereiche WHERE BereichID=?"),
                  {m.captured(1).toLongLong()});
        if (q.naechste() && !q.text(0).trimmed().isEmpty())
            liste << q.text(0).trimmed();
    }
    return liste;
}

// SchonUmbenannt is true when the file found already ends in the suffix, so the rename step is
// skipped for it.
struct tFundort {
    QString Pfad;
    bool SchonUmbenannt = false;
};

// The collective's file: under its name, under a name a later run gave it when it moved it
// aside ("<name>_<MNr>_<time>"), or already renamed by an interrupted reversal.
std::optional<tFundort> dateiSuchen(Datenbank& daten, const tSammlerStand& s,
                                    const QString& verzeichnis) {
    // With no stored file name there is nothing to search; the caller then asks the user.
    if (s.Dateiname.isEmpty())
        return std::nullopt;
    for (const QString& o : ordner(daten, s, verzeichnis)) {
        const QDir dir(o);
        // The "*" pattern also lists names that merely begin with the file name; the loop below
        // narrows them.
        QStringList namen =
            dir.entryList({s.Dateiname, s.Dateiname + u'*'}, QDir::Files, QDir::Name);
        // Its own name first, then the names of older files set aside.
        std::stable_sort(namen.begin(), namen.end(), [&s](const QString& a, const QString& b) {
            // Comparing the booleans puts the exact name before all others, and stable_sort keeps
            // the name order among the rest.
            return (a == s.Dateiname) > (b == s.Dateiname);
        });
        for (const QString& name : namen) {
            // Accepted are the exact name, "<name>_…" set aside by a later run, and
            // "<name>.….storniert"; any other name sharing the prefix is skipped.
            if (name != s.Dateiname && !name.startsWith(s.Dateiname + u'_') &&
                !(name.startsWith(s.Dateiname + u'.') && name.endsWith(Endung)))
                continue;
            QFile f(dir.filePath(name));
            // A file that cannot be opened, or whose content belongs to another collective, is
            // skipped, so a later run's file of the same name is never taken.
            if (!f.open(QIODevice::ReadOnly) || !gehoertZumSammler(s, f.readAll()))
                continue;
            return tFundort{dir.filePath(name), name.endsWith(Endung)};
        }
    }
    return std::nullopt;
}

// For "zv.xml" of collective 7, "zv.xml.storniert" is used unless it exists, in which case the
// name is "zv.xml_7.storniert"; the second name is not checked.
QString stornoName(const QString& pfad, qint64 sammler) {
    if (!QFileInfo::exists(pfad + Endung))
        return pfad + Endung;
    return pfad + QStringLiteral("_%1").arg(sammler) + Endung;
}

// Lets a test end the process right after a step, as a power cut would.
void testhalt(const char* schritt) {
    // Calls the hook installed for the current step phase, if one is set, with the step's name;
    // without a hook nothing happens.
    if (const auto& f = SchrittPhase::aktuell())
        f(QString::fromLatin1(schritt));
}

// The payment booking of each transfer line, in their order: the run wrote one booking per
// line in the same order, dated as the collective, on the clearing account against the item's
// account, and its payment row still stands.
std::vector<qint64> zahlungsbuchungen(Datenbank& daten, const tSammlerStand& s, QString& fehlt) {
    struct tLinie {
        qint64 Konto;
        QString Rechnungsnummer;
        Betrag ZahlBetrag;
        QString Empfaenger;
    };
    std::vector<tLinie> linien;
    {
        // Ordered by AutoID so the lines line up with the bookings the run wrote in the same
        // order.
        Abfrage q(daten,
                  QStringLiteral("SELECT coalesce(Konto, 0), Rechnungsnummer, ZahlBetrag, "
                                 "Empfaenger FROM ZVUeberweisungen WHERE ID=? ORDER BY AutoID"),
                  {s.ID});
        while (q.naechste())
            linien.push_back({q.ganzzahl(0), q.text(1), q.betrag(2), q.text(3)});
    }
    // One prepared query is reused for every line. ?5 is the signed amount: the booking must carry
    // its absolute value, the open-item row the signed value, and that row must not be deleted.
    Abfrage suche(
        daten,
        QStringLiteral("SELECT e.BuchungsID FROM Erfassungen e WHERE e.BuchungsBereich=?1 AND "
                       "e.Hauptbuchung=1 AND e.GKonto=?2 AND e.Rechnungsnummer=?3 AND "
                       "e.Belegdatum=?4 AND e.Betrag=abs(?5) AND e.Buchungsseite=?6 AND "
                       "e.BuchungsID>?7 AND EXISTS (SELECT 1 FROM OffenePosten o WHERE "
                       "o.BuchungsID=e.BuchungsID AND o.ZahlBetrag=?5 AND coalesce(o.Geloescht, "
                       "0)=0) ORDER BY e.BuchungsID LIMIT 1"));
    std::vector<qint64> ids;
    for (const tLinie& l : linien) {
        // ?6 selects side "A" for a zero or positive amount and "E" for a negative one. ?7
        // requires a BuchungsID above the previous match, so two lines with the same account,
        // invoice and amount map to two different bookings in order.
        suche.binden(1, BereichZahlungslauf)
            .binden(2, l.Konto)
            .binden(3, l.Rechnungsnummer)
            .binden(4, s.ErstelltAm)
            .binden(5, l.ZahlBetrag)
            .binden(6, l.ZahlBetrag.cent() >= 0 ? QStringLiteral("A") : QStringLiteral("E"))
            .binden(7, ids.empty() ? qint64(0) : ids.back());
        const bool gefunden = suche.naechste();
        if (gefunden)
            ids.push_back(suche.ganzzahl(0));
        // Reset before the next line's values are bound, so the query runs afresh for each line.
        suche.zuruecksetzen();
        // A single unmatched line fails the whole collective: an empty list and a filled fehlt
        // tell the caller to refuse.
        if (!gefunden) {
            fehlt = QStringLiteral("%1 (Konto %2, RN: %3)")
                        .arg(l.Empfaenger)
                        .arg(l.Konto)
                        .arg(l.Rechnungsnummer);
            return {};
        }
    }
    return ids;
}

// The first 255 characters, counted as the database counts them.
QString auf255Zeichen(const QString& text) {
    // Counted in code points rather than UTF-16 units, so a character outside the basic plane
    // counts once and is never cut in half.
    const QList<uint> zeichen = text.toUcs4();
    return zeichen.size() > 255
               ? QString::fromUcs4(reinterpret_cast<const char32_t*>(zeichen.constData()), 255)
               : text;
}

// The counter booking of one payment booking, every row with the other side, dated today.
qint64 gegenbuchen(Datenbank& daten, qint64 buchungsId, qint64 sammler, const QDateTime& jetzt) {
    using S = Erfassungsspalte;
    // Reads one stored row by ID with every column of ErfassungsSpaltenliste, so an
    // Erfassungsspalte value serves as a column index.
    Abfrage zeile(
        daten,
        QStringLiteral("SELECT %1 FROM Erfassungen WHERE ID=?").arg(ErfassungsSpaltenliste()));
    // The writer carries what every counter row shares: today's date and time, the user, fixed,
    // system booking and ZVAusdruckID -1.
    tErfassungsschreiber schreiber(daten, Erfassungstabelle::Erfassungen,
                                   tErfassungssatz()
                                       .setzen(S::Belegdatum, jetzt.date())
                                       .setzen(S::ErstelltAm, jetzt)
                                       .setzen(S::ErstelltVon, Sitzung().Kuerzel)
                                       .setzen(S::Festgeschrieben, true)
                                       .setzen(S::Systembuchung, true)
                                       .setzen(S::ZVAusdruckID, -1));
    const QString vorsatz = QStringLiteral("Storno Sammler %1: ").arg(sammler);
    qint64 neu = 0;
    // Each stored row of the payment booking gets one counter row with the same accounts, amount,
    // tax and invoice number but the opposite side, and its text prefixed with the collective's
    // number.
    for (const tGespeicherteZeile& z : GespeicherteZeilen(daten, buchungsId)) {
        zeile.binden(1, z.ID);
        if (zeile.naechste()) {
            const auto alt = [&zeile](S s) {
                return zeile.wert(int(s));
            };
            const qint64 id = schreiber.einfuegen(
                tErfassungssatz()
                    .setzen(S::BuchungsID, neu == 0 ? Wert() : Wert(neu))
                    .setzen(S::Hauptbuchung, alt(S::Hauptbuchung))
                    .setzen(S::BuchungsBereich, alt(S::BuchungsBereich))
                    .setzen(S::Konto, alt(S::Konto))
                    .setzen(S::GKonto, alt(S::GKonto))
                    .setzen(S::Buchungstext,
                            auf255Zeichen(vorsatz + zeile.text(int(S::Buchungstext))))
                    .setzen(S::Betrag, alt(S::Betrag))
                    .setzen(S::Buchungsseite, zeile.text(int(S::Buchungsseite)) == u"A"
                                                  ? QStringLiteral("E")
                                                  : QStringLiteral("A"))
                    .setzen(S::Steuer, alt(S::Steuer))
                    .setzen(S::Rechnungsnummer, alt(S::Rechnungsnummer))
                    .setzen(S::Erfassungskennzeichen, alt(S::Erfassungskennzeichen)));
            // The first row is inserted without a BuchungsID and then given its own ID; later rows
            // get that ID through S::BuchungsID, so all of them form one booking.
            if (neu == 0) {
                neu = id;
                daten.ausfuehren(QStringLiteral("UPDATE Erfassungen SET BuchungsID=ID WHERE ID=?"),
                                 {neu});
            }
        }
        zeile.zuruecksetzen();
        // The carried-forward balances are adjusted for each stored row on today's date, with the
        // opposite side.
        SaldenvortraegeNachfuehren(
            daten, jetzt.date(), z.Konto, z.GKonto,
            z.Buchungsseite == u"A" ? QStringLiteral("E") : QStringLiteral("A"), z.Betrag, 1);
    }
    // The ID of the counter booking, or 0 when no row was written.
    return neu;
}

} // namespace

tZahllaufStorno ZahllaufStornieren(TDataModule1& dm, qint64 sammler, const QString& verzeichnis,
                                   bool nachfragen) {
    tZahllaufStorno ergebnis;
    // All refusals before the transaction return the default result, whose Ok is false.
    if (!AenderungErlaubt())
        return ergebnis;
    Datenbank& daten = dm.ADOConnection_Daten;
    const std::optional<tSammlerStand> s = sammlerLesen(daten, sammler);
    if (!s) {
        Benutzer().fehler(QStringLiteral("Den Sammler %1 gibt es nicht.").arg(sammler));
        return ergebnis;
    }
    // Used for the first check and again inside the transaction; an empty text allows the
    // reversal. Already reversed is checked before already posted.
    const auto verweigert = [&s](const tSammlerStand& stand) -> QString {
        if (stand.StorniertAm.isValid())
            return QStringLiteral("Der Zahllauf des Sammlers %1 wurde bereits am %2 storniert.")
                .arg(s->ID)
                .arg(DatumText(stand.StorniertAm));
        if (stand.BuchungID > 0)
            return QStringLiteral("Der Sammler %1 ist bereits mit dem Kontoauszug verbucht und "
                                  "kann nicht mehr storniert werden.\rDie Bank hat die Zahlungen "
                                  "ausgeführt.")
                .arg(s->ID);
        return {};
    };
    if (const QString grund = verweigert(*s); !grund.isEmpty()) {
        Benutzer().fehler(grund);
        return ergebnis;
    }
    const QDateTime jetzt = Jetzt();
    // The counter bookings are dated today, so today's month must still be open.
    if (MonatAbgeschlossen(daten, jetzt.date().month(), jetzt.date().year())) {
        Benutzer().fehler(MonatAbgeschlossenText(jetzt.date().month(), jetzt.date().year()));
        return ergebnis;
    }
    // Without nachfragen the reversal goes on without a question; the amount is shown without its
    // sign.
    if (nachfragen &&
        Benutzer().frage(
            Meldungsart::Bestaetigung,
            QStringLiteral("Möchten Sie den Zahllauf des Sammlers %1 vom %2 über %3 EUR wirklich "
                           "stornieren?\r\rDie Zahlungen werden gegengebucht, die Posten wieder "
                           "geöffnet und die Zahlungsdatei umbenannt, damit sie nicht mehr "
                           "gesendet werden kann. Stornieren Sie nur, wenn die Bank die Datei "
                           "abgelehnt hat.")
                .arg(s->ID)
                .arg(DatumText(s->ErstelltAm))
                .arg(BetragText(Betrag::ausCent(qAbs(s->Summe.cent())))),
            Knoepfe::JaNein) != Antwort::Ja)
        return ergebnis;
    // A run may have written into a folder chosen at the time, which nothing records.
    QString ort = verzeichnis;
    std::optional<tFundort> datei;
    // Searches again after each folder the user picks. "Nein" leaves datei empty and reverses
    // without the file; any answer other than "Ja" or "Nein", or an empty choice of folder, ends
    // without a change.
    while (!(datei = dateiSuchen(daten, *s, ort))) {
        const Antwort a = Benutzer().frage(
            Meldungsart::Warnung,
            QStringLiteral("Die Zahlungsdatei \"%1\" des Sammlers %2 wurde nicht gefunden.\r\r"
                           "Wählen Sie \"Ja\", um den Ordner der Datei zu wählen, oder \"Nein\", "
                           "um den Zahllauf ohne die Datei zu stornieren. Stornieren Sie ohne die "
                           "Datei nur, wenn die Bank sie abgelehnt hat und sie nicht erneut "
                           "gesendet werden kann.")
                .arg(s->Dateiname)
                .arg(s->ID),
            Knoepfe::JaNeinAbbrechen);
        if (a == Antwort::Nein)
            break;
        if (a != Antwort::Ja)
            return ergebnis;
        const std::optional<QString> gewaehlt = Benutzer().dateiWaehlen(
            Dateiauswahl::Ordner, QStringLiteral("Ordner der Zahlungsdatei"), ort, QString());
        if (!gewaehlt || gewaehlt->isEmpty())
            return ergebnis;
        ort = *gewaehlt;
    }

    // umbenannt holds the file's final path; zurueck is true only while a rename made in this call
    // is not yet committed, so the catch block can undo it.
    QString umbenannt;
    bool zurueck = false;
    try {
        // Every write from here on belongs to this transaction and is confirmed only by
        // bestaetigen.
        Transaktion t(daten);
        // Another workstation may have posted or reversed it since it was read.
        const tSammlerStand stand = *sammlerLesen(daten, sammler);
        if (const QString grund = verweigert(stand); !grund.isEmpty()) {
            Benutzer().fehler(grund);
            return ergebnis;
        }
        QString fehlt;
        // Every payment booking is found before the first counter booking is written.
        const std::vector<qint64> zahlungen = zahlungsbuchungen(daten, *s, fehlt);
        if (!fehlt.isEmpty()) {
            Benutzer().fehler(QStringLiteral("Die Zahlungsbuchung an %1 aus dem Sammler %2 "
                                             "wurde nicht gefunden oder ist schon ausgebucht. "
                                             "Der Zahllauf kann nicht storniert werden.")
                                  .arg(fehlt)
                                  .arg(sammler));
            return ergebnis;
        }
        QStringList logzeilen;
        std::vector<int> loganzahl;
        // Per payment booking: counter booking, its description, then removal of its open-item
        // rows, whose count is kept with the log line for writing after the commit.
        for (const qint64 id : zahlungen) {
            gegenbuchen(daten, id, sammler, jetzt);
            const QString beschreibung = BuchungsBeschreibung(daten, id);
            loganzahl.push_back(OPEintraegeDerBuchungLoeschen(daten, id));
            logzeilen << QStringLiteral("Zahllauf storniert (Sammler %1) - Buchung: %2")
                             .arg(sammler)
                             .arg(beschreibung);
        }
        testhalt("storno-gebucht");
        // The invoices are open again; their next run links them anew.
        daten.ausfuehren(QStringLiteral("DELETE FROM ZVUeberweisungBuchungsIDs WHERE "
                                        "ZVUeberweisungID IN (SELECT AutoID FROM "
                                        "ZVUeberweisungen WHERE ID=?)"),
                         {sammler});
        // BuchungID -1 together with StorniertAm marks the collective reversed; verweigert refuses
        // it afterwards by the date.
        daten.ausfuehren(QStringLiteral("UPDATE ZVBegleitschreiben SET BuchungID=-1, "
                                        "StorniertAm=?, StorniertVon=? WHERE ID=?"),
                         {jetzt.date(), Sitzung().Kuerzel, sammler});
        // Only a file not yet renamed is renamed; one found already renamed is just reported as
        // the result's file.
        if (datei && !datei->SchonUmbenannt) {
            const QString neu = stornoName(datei->Pfad, sammler);
            // If the rename or the folder sync fails, a file under the new name is moved back, so
            // the file stays sendable only while the bookings are unchanged.
            if (!QFile::rename(datei->Pfad, neu) ||
                !VerzeichnisSynchronisieren(QFileInfo(neu).absolutePath())) {
                if (QFileInfo::exists(neu))
                    QFile::rename(neu, datei->Pfad);
                Benutzer().fehler(QStringLiteral("Die Zahlungsdatei \"%1\" konnte nicht "
                                                 "umbenannt werden. Der Zahllauf wurde nicht "
                                                 "storniert.")
                                      .arg(QDir::toNativeSeparators(datei->Pfad)));
                return ergebnis;
            }
            umbenannt = neu;
            zurueck = true;
        } else if (datei) {
            umbenannt = datei->Pfad;
        }
        testhalt("storno-umbenannt");
        // After the commit the rename must stand, so zurueck is cleared before anything else can
        // throw.
        t.bestaetigen();
        zurueck = false;
        testhalt("storno-bestaetigt");
        // Log lines are written only once the bookings are committed, one per payment booking with
        // its count of removed rows.
        for (qsizetype i = 0; i < logzeilen.size(); ++i)
            OPLogSchreiben(loganzahl[size_t(i)], logzeilen[i]);
        ergebnis.Ok = true;
        ergebnis.Posten = int(zahlungen.size());
        ergebnis.Summe = s->Summe;
        ergebnis.Datei = umbenannt;
    } catch (const DatenbankFehler& f) {
        // An error before the commit moves the renamed file back to its old path; the caller gets
        // a fresh default result.
        if (zurueck)
            QFile::rename(umbenannt, datei->Pfad);
        Benutzer().fehlerMitDetails(
            QStringLiteral("Der Zahllauf konnte nicht storniert werden.\r\r") + f.text(),
            f.details());
        return tZahllaufStorno();
    }
    return ergebnis;
}

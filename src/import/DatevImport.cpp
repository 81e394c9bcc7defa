/*
 * Connects the import dialog and batch command to the DATEV readers and to staging. A test run
 * picks the reader from the format's flags and returns early with the refusal text. Otherwise it
 * stages the bookings for the session's user and loads the staged groups. DatevTestlaufText turns
 * that result into the user's report, and DatevDatentraegerFreigeben runs the carrier checks that
 * must pass before the import.
 */
#include "DatevImport.h"

#include "DataModule.h"
#include "DatevExtf.h"
#include "Rueckfragen.h"
#include "Sitzung.h"

#include <QFile>

bool IstDatevFormat(const tImportFormat& format) {
    return format.DatevCSVFormat || format.DatevSelfFormat;
}

DatevTabelle DatevTabelleFuer(const tImportFormat& format) {
    // A format not flagged as data carrier maps to the CSV table, even when it is no DATEV format.
    return format.DatevSelfFormat ? DatevTabelle::Self : DatevTabelle::CSV;
}

tDatevKontext DatevKontextDerSitzung() {
    const tSitzung& s = Sitzung();
    // Aggregate initialisation: the values fill tDatevKontext's members in declaration order.
    return {s.BenutzerID, s.MNr, s.Firma.Kontenplan, s.Kontenbereiche, s.Firma.ErfassungsBeginn};
}

tDatevTestlauf DatevTestlauf(TDataModule1& dm, const tImportFormat& format, const QString& pfad,
                             const tDatevKontext& k) {
    tDatevTestlauf t;
    tDatevInhalt inhalt;
    if (format.DatevSelfFormat) {
        tDatevDatentraeger d = DatentraegerLesen(pfad);
        inhalt = std::move(d.Inhalt);
        // The control records are kept even when the carrier is then refused.
        t.Verwaltungssaetze = d.Ev01.Verwaltungssaetze;
    } else {
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly)) {
            t.Abgelehnt =
                QStringLiteral("Die Importdatei \"%1\" kann nicht gelesen werden.").arg(pfad);
            return t;
        }
        inhalt = DatevExtfLesen(f.readAll());
    }
    t.Abgelehnt = inhalt.Abgelehnt;
    if (!t.Abgelehnt.isEmpty())
        return t;
    // Only the batch path passes the archive connection, which its account checks use.
    t.Staging = format.DatevSelfFormat
                    ? DatevSelfStagen(dm.ADOConnection_Daten, dm.ADOConnection_Stamm, k, inhalt)
                    : DatevCsvStagen(dm.ADOConnection_Daten, dm.ADOConnection_Stamm,
                                     dm.ADOConnection_Archiv, k, inhalt);
    t.Gruppen = DatevGruppenLaden(dm.ADOConnection_Daten, DatevTabelleFuer(format), k.BenutzerID);
    return t;
}

QString DatevTestlaufText(const tDatevTestlauf& t) {
    if (!t.Abgelehnt.isEmpty())
        return t.Abgelehnt;
    const tDatevStaging& e = t.Staging;
    QString text = QStringLiteral("In der Importdatei befinden sich %1 Buchungen; %2 davon sind "
                                  "importierbar.")
                       .arg(e.Gesamt)
                       .arg(e.Gestaged);
    // Each further line appears only when its count is above zero.
    if (e.Ausgelassen > 0)
        text += QStringLiteral("\n%1 Buchungen liegen vor dem Erfassungsbeginn oder in "
                               "abgeschlossenen Monaten und werden nicht importiert.")
                    .arg(e.Ausgelassen);
    if (e.Unzugeordnet > 0)
        text += QStringLiteral("\n%1 Buchungen lassen sich nach ihren Konten keinem aktiven "
                               "Erfassungsbereich zuordnen.")
                    .arg(e.Unzugeordnet);
    if (e.NeuePKonten + e.NeueSKonten > 0)
        text += QStringLiteral("\nNeue Personenkonten: %1, unbekannte Sachkonten: %2.")
                    .arg(e.NeuePKonten)
                    .arg(e.NeueSKonten);
    if (e.FehlerhafteKonten > 0)
        text += QStringLiteral("\nGesperrte Konten: %1.").arg(e.FehlerhafteKonten);
    if (!e.Fehler.empty()) {
        text += QStringLiteral("\n\n%1 fehlerhafte Buchungen; solange es sie gibt, wird nicht "
                               "importiert:")
                    .arg(e.Fehler.size());
        for (const tDatevFehler& f : e.Fehler)
            text += QStringLiteral("\nSatz %1: %2").arg(f.Zeile).arg(f.Grund);
    }
    return text;
}

bool DatevDatentraegerFreigeben(const tDatevTestlauf& t, const QString& mnr) {
    // Only the first valid control record with another business number is asked about; after a Yes
    // the loop ends, so later mismatches go unasked. A business number that does not parse reads
    // as 0.
    for (const tVerwaltungssatz& v : t.Verwaltungssaetze) {
        if (v.ungueltig || v.Mandantennummer == mnr.toLongLong())
            continue;
        if (Benutzer().frage(Meldungsart::Fehler,
                             QStringLiteral("Die Mandantennummer \"%1\" weicht von der in der "
                                            "Importdatei \"%2\" ab!\rMöchten Sie die Daten "
                                            "trotzdem importieren?")
                                 .arg(mnr)
                                 .arg(v.Mandantennummer),
                             Knoepfe::JaNein) != Antwort::Ja)
            return false;
        break;
    }
    // The password comes from the first control record alone; with no records or an empty password
    // there is no prompt.
    if (t.Verwaltungssaetze.empty() || t.Verwaltungssaetze.front().Passwort.isEmpty())
        return true;
    const std::optional<QString> passwort =
        Benutzer().eingabe(QStringLiteral("Passwort"), QStringLiteral("Passwort:"), {}, true);
    // A cancelled prompt declines without an error message.
    if (!passwort)
        return false;
    if (*passwort != t.Verwaltungssaetze.front().Passwort) {
        Benutzer().fehler(QStringLiteral("Ungültiges Passwort!"));
        return false;
    }
    return true;
}

/*
 * Holds the connections to the Bereich, business, archive, master and log databases, with the
 * business and archive files last opened. Each Verbinden closes its connection first and may
 * derive a missing file from the legacy archive. When asked, it brings the structure up to date
 * before opening. The business file also completes interrupted file steps and sets up its search
 * indexes. Compaction closes a connection, compacts its last file and reopens it.
 */
#include "DataModule.h"

#include "Altarchiv.h"
#include "Dateischritt.h"
#include "Erfassungstabellen.h"
#include "Komprimieren.h"
#include "OffenePostenAusgeglichen.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "Strukturaktualisierung.h"

TDataModule1::TDataModule1(const QString& datenverzeichnis) : verzeichnis(datenverzeichnis) {}

void TDataModule1::strukturAnpassen(const QString& datenbankart, const QString& datei) {
    try {
        StrukturAktualisieren(DefinitionsDateiname(verzeichnis, datenbankart), datei);
    } catch (const DatenbankUnbrauchbar&) {
        // An unusable database aborts the opening; any other structure error is reported and
        // opening goes on.
        throw;
    } catch (const DatenbankFehler&) {
        // The connection opens anyway: the file may still serve what the user came for.
        Benutzer().fehler(
            QStringLiteral("Es ist ein Fehler bei der Aktualisierung der Datenstruktur (%1.mdb) "
                           "aufgetreten!")
                .arg(datenbankart));
    }
}

void TDataModule1::ADOConnection_BereichVerbinden(const QString& dbName, bool strukturanpassung) {
    // Closing first lets the same connection be reconnected to another file.
    ADOConnection_Bereich.schliessen();
    AusAltarchivAbleiten(dbName, Altarchivteil::Bereich);
    if (strukturanpassung)
        strukturAnpassen(QStringLiteral("bereich"), dbName);
    ADOConnection_Bereich.oeffnen(dbName);
}

void TDataModule1::ADOConnection_BereichTrennen() {
    ADOConnection_Bereich.schliessen();
}

void TDataModule1::suchindizesEinrichten() {
    try {
        ErfassungsSuchindizesEinrichten(ADOConnection_Daten);
        OPAusgeglichenEinrichten(ADOConnection_Daten);
    } catch (const DatenbankFehler&) {
        // The search then reads the table itself and the open-item list every item; the next
        // opening builds what is missing.
    }
}

void TDataModule1::ADOConnection_DatenVerbinden(const QString& dbName, bool strukturanpassung) {
    ADOConnection_Daten.schliessen();
    if (strukturanpassung)
        strukturAnpassen(QStringLiteral("daten"), dbName);
    ADOConnection_Daten.oeffnen(dbName);
    // Remembered for DatenDateiKomprimieren; it is set only once oeffnen has returned.
    datenDatei = dbName;
    // A payment file or monthly file cut off after its commit gets its name before anyone reads.
    OffeneSchritteAbschliessen(ADOConnection_Daten);
    // Indexes are set up only along with structure adaptation, and only after the interrupted file
    // steps are done.
    if (strukturanpassung)
        suchindizesEinrichten();
    // This runs at every opening: a Kontenplan of NULL becomes chart 77, and a file without
    // Firmendaten is left alone.
    if (ADOConnection_Daten.tabelleVorhanden(QStringLiteral("Firmendaten")))
        ADOConnection_Daten.ausfuehren(
            QStringLiteral("UPDATE Firmendaten SET Kontenplan=77 WHERE Kontenplan IS NULL"));
}

void TDataModule1::ADOConnection_DatenTrennen() {
    ADOConnection_Daten.schliessen();
}

void TDataModule1::ADOConnection_ArchivVerbinden(const QString& dbName, bool strukturanpassung,
                                                 int kontenplan) {
    ADOConnection_Archiv.schliessen();
    // Only an effective chart 77, as WirksamerKontenplan reports it, derives the archive from the
    // legacy file.
    if (WirksamerKontenplan(kontenplan) == 77)
        AusAltarchivAbleiten(dbName, Altarchivteil::Archiv);
    if (strukturanpassung)
        strukturAnpassen(QStringLiteral("archiv"), dbName);
    ADOConnection_Archiv.oeffnen(dbName);
    archivDatei = dbName;
}

void TDataModule1::ADOConnection_ArchivTrennen() {
    ADOConnection_Archiv.schliessen();
}

void TDataModule1::ADOConnection_StammVerbinden() {
    // Unlike the other connections, this one is neither closed first nor structure-adapted.
    ADOConnection_Stamm.oeffnen(StammDateiname(verzeichnis), false);
}

void TDataModule1::ADOConnection_StammTrennen() {
    ADOConnection_Stamm.schliessen();
}

void TDataModule1::ADOConnection_LogVerbinden() {
    ADOConnection_Log.schliessen();
    const QString datei = LogDateiname(verzeichnis);
    // The log file is structure-adapted at every connection, not at the caller's choice.
    strukturAnpassen(QStringLiteral("kmb_log"), datei);
    ADOConnection_Log.oeffnen(datei);
}

void TDataModule1::ADOConnection_LogTrennen() {
    ADOConnection_Log.schliessen();
}

// The master and log connections stay open.
void TDataModule1::DatenbankenTrennen() {
    ADOConnection_Daten.schliessen();
    ADOConnection_Archiv.schliessen();
    ADOConnection_Bereich.schliessen();
}

void TDataModule1::ZwischenzeilenEntfernen(qint64 benutzerId) {
    // Without an open business file there are no staging rows to reach.
    if (!ADOConnection_Daten.offen())
        return;
    for (const char* tabelle : {"Erfassungen_DatevSelf", "Erfassungen_CSV"}) {
        // Each table has its own try, so a failure on the first one still lets the second be
        // cleaned.
        try {
            const QString name = QString::fromLatin1(tabelle);
            if (ADOConnection_Daten.tabelleVorhanden(name))
                ADOConnection_Daten.ausfuehren(
                    QStringLiteral("DELETE FROM %1 WHERE BenutzerID=?").arg(name), {benutzerId});
        } catch (const DatenbankFehler&) {
            // Closing never stops on an error; the rows go with the next close.
        }
    }
}

void TDataModule1::DatenbankenSchliessen(qint64 benutzerId) {
    ADOConnection_Stamm.schliessen();
    ADOConnection_Log.schliessen();
    ADOConnection_Archiv.schliessen();
    // The staging rows live in the business file, so they are deleted before that connection
    // closes.
    ZwischenzeilenEntfernen(benutzerId);
    ADOConnection_Daten.schliessen();
    ADOConnection_Bereich.schliessen();
}

namespace {
// The connection is closed for the compaction and reopened on the result, whatever it was.
bool komprimierenUndWiederOeffnen(Datenbank& verbindung, const QString& datei) {
    // With no file connected yet, nothing is closed and false is returned.
    if (datei.isEmpty())
        return false;
    verbindung.schliessen();
    const bool ok = DatenbankKomprimieren(datei);
    // The file is reopened even when compaction failed.
    verbindung.oeffnen(datei, false);
    return ok;
}
} // namespace

bool TDataModule1::DatenDateiKomprimieren() {
    return komprimierenUndWiederOeffnen(ADOConnection_Daten, datenDatei);
}

bool TDataModule1::ArchivDateiKomprimieren() {
    return komprimierenUndWiederOeffnen(ADOConnection_Archiv, archivDatei);
}

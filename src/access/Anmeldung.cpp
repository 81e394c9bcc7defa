/*
 * Lists the Bereiche in the data directory, the Betriebe inside one Bereich and the users who may
 * log into a Betrieb, checks a password and completes or cancels the login. BetriebeErmitteln
 * leaves only the Bereich connection open, and BenutzerErmitteln and PasswortKorrekt query that
 * connection. AnmeldungAbschliessen then opens the data, master, log and archive connections for
 * the chosen Betrieb and writes the session only after every load has succeeded.
 * AnmeldungAbbrechen closes all five connections again. Callers use it to undo a failed or
 * cancelled login.
 */
#include "Anmeldung.h"

#include "Aufteilungskonten.h"
#include "Bereichssperre.h"
#include "DataModule.h"
#include "Firmendaten.h"
#include "Kontenbereiche.h"
#include "Passwort.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Text.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// Returns the subdirectory names sorted by name, including hidden ones, minus those
// VerzeichnisAusgeblendet rejects. A directory that does not exist yields an empty list.
QStringList unterverzeichnisse(const QString& verzeichnis) {
    QStringList namen;
    for (const QFileInfo& info :
         QDir(verzeichnis)
             .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        if (!VerzeichnisAusgeblendet(info.fileName()))
            namen << info.fileName();
    }
    return namen;
}

} // namespace

// An empty parameter or "/runtime" keeps every Bereich. Any other value keeps only the names that
// TexteGleich finds equal to it, so "Nord" yields just the directory matching "Nord", or an empty
// list.
QStringList BereicheErmitteln(const QString& datenverzeichnis, const QString& parameter) {
    QStringList bereiche;
    for (const QString& name : unterverzeichnisse(BereichsVerzeichnis(datenverzeichnis, {}))) {
        if (!parameter.isEmpty() && parameter != QStringLiteral("/runtime") &&
            !TexteGleich(parameter, name))
            continue;
        bereiche << name;
    }
    return bereiche;
}

QString tBetriebEintrag::anzeige() const {
    return MNr + QStringLiteral(" - ") + Firmenname;
}

std::vector<tBetriebEintrag> BetriebeErmitteln(TDataModule1& dm, const QString& bereich) {
    std::vector<tBetriebEintrag> betriebe;
    // Both connections are closed first. The loop below reconnects the data connection once per
    // Betrieb and closes it at the end, so on success only the Bereich connection remains open.
    dm.ADOConnection_DatenTrennen();
    dm.ADOConnection_ArchivTrennen();
    const QString d = dm.datenverzeichnis();
    // Either file counts as present, but the connection below always opens the BereichDateiname
    // file.
    if (!QFileInfo::exists(BereichDateiname(d, bereich)) &&
        !QFileInfo::exists(AltArchivDateiname(d, bereich))) {
        dm.ADOConnection_BereichTrennen();
        Benutzer().fehler(QStringLiteral("Im Bereich \"%1\" fehlt die Datei bereich.mdb!\r"
                                         "Der Bereich kann nicht geöffnet werden.")
                              .arg(bereich));
        return betriebe;
    }
    try {
        dm.ADOConnection_BereichVerbinden(BereichDateiname(d, bereich), true);
    } catch (const DatenbankFehler& e) {
        // On a failed connect the list stays empty and the Bereich connection is closed, so
        // callers see no Betrieb.
        dm.ADOConnection_BereichTrennen();
        Benutzer().fehlerMitDetails(e.text(), e.details());
        return betriebe;
    }
    for (const QString& verzeichnis : unterverzeichnisse(BereichsVerzeichnis(d, bereich))) {
        const QString datei = DatenDateiname(d, bereich, verzeichnis);
        if (!QFileInfo::exists(datei))
            continue;
        try {
            dm.ADOConnection_DatenVerbinden(datei, true);
            Abfrage a(dm.ADOConnection_Daten,
                      QStringLiteral("SELECT MNr, Inhaber, Firmenname FROM Firmendaten "
                                     "ORDER BY rowid LIMIT 1"));
            // A data file whose Firmendaten table has no rows is skipped without a message. The
            // continue runs inside the try block and goes straight on to the next directory.
            if (!a.naechste())
                continue;
            tBetriebEintrag b{a.text(0).trimmed(), a.text(1).trimmed(), a.text(2).trimmed()};
            // The comparison is exact and case-sensitive after trimming. A directory "1234" whose
            // first Firmendaten row says "01234" is warned about and left out.
            if (b.MNr != verzeichnis) {
                Benutzer().warnung(
                    QStringLiteral("Der Betrieb im Verzeichnis \"%1\" wird nicht angeboten:\r"
                                   "Seine Firmendaten nennen die Mandantennummer \"%2\".\r"
                                   "Das Verzeichnis muss wie die Mandantennummer heißen.")
                        .arg(verzeichnis, b.MNr));
                continue;
            }
            betriebe.push_back(b);
        } catch (const DatenbankFehler& e) {
            // An error in one Betrieb is shown, and the loop goes on with the remaining
            // directories.
            Benutzer().fehlerMitDetails(e.text(), e.details());
        }
    }
    dm.ADOConnection_DatenTrennen();
    const auto vergleich = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive);
    };
    // Sorts case-insensitively by MNr, then Inhaber, then Firmenname. stable_sort keeps the
    // directory name order for entries that compare equal on all three.
    std::stable_sort(betriebe.begin(), betriebe.end(),
                     [&](const tBetriebEintrag& a, const tBetriebEintrag& b) {
                         if (int c = vergleich(a.MNr, b.MNr))
                             return c < 0;
                         if (int c = vergleich(a.Inhaber, b.Inhaber))
                             return c < 0;
                         return vergleich(a.Firmenname, b.Firmenname) < 0;
                     });
    return betriebe;
}

// Returns active users only. Those with UserStatus 0 or 1, with Null counted as 2, are offered for
// every Betrieb. All others need at least one Benutzerrechte row for mnr. The list is ordered by
// name and then ID.
std::vector<tBenutzerEintrag> BenutzerErmitteln(Datenbank& bereich, const QString& mnr) {
    std::vector<tBenutzerEintrag> liste;
    Abfrage a(
        bereich,
        QStringLiteral("SELECT ID, BenutzerName, Kuerzel, COALESCE(UserStatus, 2), NurLesen, "
                       "HinweisImportKundenRechnungen FROM Benutzer WHERE Aktiv=1 AND "
                       "(COALESCE(UserStatus, 2)<=1 OR EXISTS (SELECT 1 FROM Benutzerrechte r "
                       "WHERE r.ID=Benutzer.ID AND r.MNr=?)) ORDER BY BenutzerName, ID"),
        {mnr});
    while (a.naechste())
        liste.push_back(
            {a.ganzzahl(0), a.text(1), a.text(2), int(a.ganzzahl(3)), a.wahr(4), a.wahr(5)});
    return liste;
}

// Status 1 with read-only gives 3, and status 0 writable gives 1. Every other combination gives 2,
// such as status 0 read-only, status 1 writable or status 2.
int AnmeldeSymbol(int userStatus, bool nurLesen) {
    if (userStatus == 1 && nurLesen)
        return 3;
    if (userStatus == 0 && !nurLesen)
        return 1;
    return 2;
}

// An unknown or inactive ID fails. An empty stored hash accepts only an empty password, so a user
// without a password cannot log in by typing one.
bool PasswortKorrekt(Datenbank& bereich, qint64 benutzerId, const QString& passwort) {
    Abfrage a(bereich, QStringLiteral("SELECT Passwort FROM Benutzer WHERE ID=? AND Aktiv=1"),
              {benutzerId});
    if (!a.naechste())
        return false;
    const QString hash = a.text(0);
    if (hash.isEmpty())
        return passwort.isEmpty();
    return PasswortPruefen(hash, passwort);
}

bool AnmeldungAbschliessen(TDataModule1& dm, const QString& bereich, const QString& mnr,
                           const tBenutzerEintrag& benutzer) {
    const QString d = dm.datenverzeichnis();
    // A restore on another workstation holds the Bereich alone while it replaces its files.
    if (!BereichBelegen(d, bereich)) {
        Benutzer().fehler(QStringLiteral("Der Betriebsbereich wird gerade zurückgeladen. Bitte "
                                         "versuchen Sie es später erneut."));
        return false;
    }
    try {
        dm.ADOConnection_DatenVerbinden(DatenDateiname(d, bereich, mnr), false);
        const tFirma firma = FirmendatenLaden(dm.ADOConnection_Daten, mnr);
        // Master and log connections are opened only when not already open, so they are reused
        // across logins.
        if (!dm.ADOConnection_Stamm.offen())
            dm.ADOConnection_StammVerbinden();
        if (!dm.ADOConnection_Log.offen())
            dm.ADOConnection_LogVerbinden();
        std::vector<tKontenbereich> kontenbereiche =
            KontenbereicheLaden(dm.ADOConnection_Stamm, firma.Kontenplan);
        dm.ADOConnection_ArchivVerbinden(ArchivDateiname(d, bereich, firma.Kontenplan), true,
                                         firma.Kontenplan);
        AufteilungskontenBestuecken(dm, -1, firma.Kontenplan);

        // The session is written only after every load above has succeeded. A DatenbankFehler
        // therefore leaves the previous session values untouched.
        tSitzung& s = Sitzung();
        s.Bereich = bereich;
        s.MNr = mnr;
        s.BenutzerID = benutzer.ID;
        s.BenutzerName = benutzer.BenutzerName;
        s.Kuerzel = benutzer.Kuerzel;
        s.UserStatus = benutzer.UserStatus;
        s.NurLesen = benutzer.NurLesen;
        s.HinweisImportKundenRechnungen = benutzer.HinweisImportKundenRechnungen;
        s.Firma = firma;
        s.Kontenbereiche = std::move(kontenbereiche);
        return true;
    } catch (const DatenbankFehler& e) {
        // Only the data and archive connections are closed here. Master, log and Bereich stay
        // open, and the Bereich claim is not released in this function.
        dm.ADOConnection_DatenTrennen();
        dm.ADOConnection_ArchivTrennen();
        Benutzer().fehlerMitDetails(e.text(), e.details());
        return false;
    }
}

// Closes data and archive before master, log and Bereich, the reverse of the order in which a
// login opens them.
void AnmeldungAbbrechen(TDataModule1& dm) {
    dm.ADOConnection_DatenTrennen();
    dm.ADOConnection_ArchivTrennen();
    dm.ADOConnection_StammTrennen();
    dm.ADOConnection_LogTrennen();
    dm.ADOConnection_BereichTrennen();
}

/*
 * Writes backups of a Bereich as archives and drives them for the program. mitglieder lists the
 * files under the Bereich's folder, leaving out journals and sorting by name.
 * schnappschuesseNehmen replaces each database in that list with a snapshot in a work folder of
 * this process. ArchivErstellen then writes the archive with a comment holding the prefix and the
 * ISO time, which SicherungszeitpunktLesen reads back. SicherungErstellen runs the backup on the
 * calling thread. Hintergrundsicherung runs it on an async thread whose progress
 * Fortschrittsablage collects for abwarten. Both paths end in sicherungAuswerten, which reports
 * the outcome and records it in LetzteSicherungen.
 */
#include "Datensicherung.h"

#include "Altarchiv.h"
#include "Arbeitsordner.h"

#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Dateien.h"
#include "Datenbank.h"
#include "Datum.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "Schnappschuss.h"
#include "Sitzung.h"
#include "Uhr.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

namespace {

// SicherungszeitpunktLesen strips exactly this prefix. If it changed, earlier backups would fall
// back to their file date.
const QString KommentarPraefix = QStringLiteral("KIVO-Online-Sicherung ");

// The files below the folder, journals left out: a database travels as one file.
std::vector<QString> dateienUnter(const QString& ordner) {
    std::vector<QString> dateien;
    // Hidden and system files are included; symbolic links are skipped, whether they point to
    // files or to folders.
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        // The snapshot of a database already holds the rows of its journal.
        if (!IstDatenbankJournal(datei))
            dateien.push_back(datei);
    }
    return dateien;
}

// Sorting by name fixes the order in which members are written, and SicherungsMitglieder reports
// that same order.
void nachNamenOrdnen(std::vector<tArchivEintrag>& liste) {
    std::sort(liste.begin(), liste.end(),
              [](const tArchivEintrag& a, const tArchivEintrag& b) { return a.Name < b.Name; });
}

std::vector<tArchivEintrag> mitglieder(const QString& d, const QString& bereich) {
    // Absolute, so that the member names start at the area however the folder was named.
    const QFileInfo verzeichnis(BereichsVerzeichnis(d, bereich));
    // Names are taken relative to the parent of the area's folder: for example,
    // daten/B/1000/daten.mdb becomes "B/1000/daten.mdb".
    const QDir daten(verzeichnis.absolutePath());
    std::vector<tArchivEintrag> liste;
    for (const QString& datei : dateienUnter(verzeichnis.absoluteFilePath()))
        liste.push_back({daten.relativeFilePath(datei), datei, !IstDatenbankdatei(datei)});
    nachNamenOrdnen(liste);
    return liste;
}

// Each database of the entries that auswahl names goes in as a snapshot in the work folder. A
// database that cannot be copied fails the backup unless wieVorgefunden.
tArchivErgebnis schnappschuesseNehmen(std::vector<tArchivEintrag>& eintraege,
                                      const QTemporaryDir& arbeit, bool wieVorgefunden,
                                      const std::function<bool(const tArchivEintrag&)>& auswahl) {
    // Snapshots are named 1, 2, 3 and so on, so databases with the same file name in different
    // subfolders never collide.
    int nummer = 0;
    for (tArchivEintrag& e : eintraege) {
        // An empty auswahl takes every database.
        if (!IstDatenbankdatei(e.Datei) || (auswahl && !auswahl(e)))
            continue;
        const QString kopie = arbeit.filePath(QString::number(++nummer));
        try {
            // GeheimnisseLeeren is handed over so that it can be applied to the copy.
            DatenbankSchnappschuss(e.Datei, kopie, GeheimnisseLeeren);
        } catch (const DatenbankUnbrauchbar&) {
            // No database (an empty leftover, say): nobody has it open, it travels as it is.
            continue;
        } catch (const DatenbankFehler& f) {
            if (!wieVorgefunden)
                return {ArchivFehler::Lesen, f.text() + u' ' + f.details()};
            continue;
        }
        // Only the source path changes; Name keeps the original path, so the member appears under
        // its real name.
        e.Datei = kopie;
    }
    return {};
}

bool geheimnisVorhanden(Datenbank& db) {
    // A missing table, or a count that cannot be read, counts as no secret.
    return db.tabelleVorhanden(QStringLiteral("OptionenKommunikation")) &&
           db.ganzzahlWert(QStringLiteral("SELECT count(*) FROM OptionenKommunikation WHERE "
                                          "FTPProxyPasswort IS NOT NULL"))
                   .value_or(0) > 0;
}

// Whether a database that nobody uses any more can travel as the file itself: opened and closed
// once, its write-ahead log is folded into it, and it holds no secret. One that cannot be opened
// travels as it lies.
bool selbstVerpackbar(const QString& datei) {
    try {
        Datenbank db;
        db.oeffnen(datei, false);
        return !geheimnisVorhanden(db);
    } catch (const DatenbankFehler&) {
        // Any database error means the file goes in unchanged.
        return true;
    }
}

std::unique_ptr<QTemporaryDir> arbeitsordnerAnlegen() {
    // In the process's own folder: two backups at once never share their snapshots, and what a
    // killed one leaves goes at the next start.
    const QString eigener = Arbeitsordner();
    if (eigener.isEmpty())
        return nullptr;
    // QTemporaryDir removes the folder and the snapshots in it when the unique_ptr is destroyed.
    auto arbeit =
        std::make_unique<QTemporaryDir>(QDir(eigener).filePath(QStringLiteral("sicherung-XXXXXX")));
    return arbeit->isValid() ? std::move(arbeit) : nullptr;
}

const tArchivErgebnis KeinArbeitsordner{
    ArchivFehler::Schreiben,
    QStringLiteral("Das temporäre Verzeichnis kann nicht angelegt werden")};

bool liegtIn(const QString& datei, const QString& ordner) {
    // The check requires a slash boundary: "…/B/10" does not contain "…/B/1000/x", but it does
    // contain "…/B/10/x".
    return datei == ordner || datei.startsWith(ordner + u'/');
}

const tArchivErgebnis BereichFehlt{ArchivFehler::Lesen,
                                   QStringLiteral("Das Verzeichnis des Betriebsbereichs fehlt")};

// The members as they were listed: a file that appears later stays out.
tArchivErgebnis gelisteteSichern(std::vector<tArchivEintrag> eintraege, const QString& datei,
                                 const QDateTime& zeitpunkt) {
    // The work folder must live until ArchivErstellen has read the snapshots; it is removed when
    // this function returns.
    const std::unique_ptr<QTemporaryDir> arbeit = arbeitsordnerAnlegen();
    if (!arbeit)
        return KeinArbeitsordner;
    // wieVorgefunden is false here, so any database that cannot be copied fails the whole backup.
    if (tArchivErgebnis e = schnappschuesseNehmen(eintraege, *arbeit, false, {}); !e.ok())
        return e;
    return ArchivErstellen(datei, eintraege, KommentarPraefix + zeitpunkt.toString(Qt::ISODate),
                           QStringLiteral("Sicherung wird gestartet"));
}

} // namespace

QString ZeitpunktText(const QDateTime& zeit) {
    return DatumText(zeit.date()) + u' ' + zeit.time().toString(QStringLiteral("hh:mm:ss"));
}

QStringList SicherungsMitglieder(const QString& d, const QString& bereich) {
    QStringList namen;
    for (const tArchivEintrag& e : mitglieder(d, bereich))
        namen << e.Name;
    return namen;
}

void GeheimnisseLeeren(Datenbank& kopie) {
    if (kopie.tabelleVorhanden(QStringLiteral("OptionenKommunikation")))
        kopie.ausfuehren(QStringLiteral("UPDATE OptionenKommunikation SET FTPProxyPasswort=NULL"));
}

tArchivErgebnis BereichSichern(const QString& d, const QString& bereich, const QString& datei,
                               const QDateTime& zeitpunkt) {
    // The folder is checked before listing, so a missing Bereich gives BereichFehlt instead of an
    // empty archive.
    if (!QFileInfo(BereichsVerzeichnis(d, bereich)).isDir())
        return BereichFehlt;
    return gelisteteSichern(mitglieder(d, bereich), datei, zeitpunkt);
}

tArchivErgebnis VorigenStandSichern(const QString& d, const QString& bereich, const QString& datei,
                                    const QDateTime& zeitpunkt, const QString& ersetzt,
                                    const QString& abgelegt, const QStringList& ausgelassen) {
    const QFileInfo verzeichnis(BereichsVerzeichnis(d, bereich));
    const QString b = verzeichnis.absoluteFilePath();
    const QString x = QFileInfo(ersetzt).absoluteFilePath();
    const QString alt = QFileInfo(abgelegt).absoluteFilePath();
    // The moved-aside folder must exist, and ersetzt must be the Bereich's folder or lie inside
    // it.
    if (!QFileInfo(alt).isDir() || !liegtIn(x, b))
        return {ArchivFehler::Lesen, QStringLiteral("Das Verzeichnis des Betriebsbereichs fehlt")};
    const std::unique_ptr<QTemporaryDir> arbeit = arbeitsordnerAnlegen();
    if (!arbeit)
        return KeinArbeitsordner;
    const QDir daten(verzeichnis.absolutePath());
    std::vector<tArchivEintrag> eintraege;
    // Around a business: the Bereich's own files and the other businesses, as they are now.
    if (x != b) {
        // The moved-aside folder is excluded here because it can lie under the Bereich; its files
        // are added below under the name ersetzt had.
        QStringList weg{x, alt};
        for (const QString& a : ausgelassen)
            weg << QFileInfo(a).absoluteFilePath();
        for (const QString& pfad : dateienUnter(b))
            if (std::none_of(weg.begin(), weg.end(),
                             [&](const QString& w) { return liegtIn(pfad, w); }))
                eintraege.push_back({daten.relativeFilePath(pfad), pfad});
    }
    const QDir abgelegtesVerzeichnis(alt);
    // For example, with ersetzt at daten/B/1000, the moved-aside file sub/x.db becomes
    // "B/1000/sub/x.db", where it stood before the restore.
    const QString praefix = daten.relativeFilePath(x) + u'/';
    for (const QString& pfad : dateienUnter(alt))
        eintraege.push_back({praefix + abgelegtesVerzeichnis.relativeFilePath(pfad), pfad});
    // Sorting comes after both sources are merged, so the moved-aside files fall into place among
    // the others.
    nachNamenOrdnen(eintraege);
    // The moved-aside files are the previous state itself: no second copy of them, except of a
    // database that still holds a secret.
    if (tArchivErgebnis e = schnappschuesseNehmen(eintraege, *arbeit, true,
                                                  [&](const tArchivEintrag& m) {
                                                      // Files outside the moved-aside folder are always
                                                      // snapshotted. Inside it, a database is snapshotted
                                                      // only when selbstVerpackbar says no, which means
                                                      // opening each such database once.
                                                      return !liegtIn(m.Datei, alt) ||
                                                             !selbstVerpackbar(m.Datei);
                                                  });
        !e.ok())
        return e;
    return ArchivErstellen(datei, eintraege, KommentarPraefix + zeitpunkt.toString(Qt::ISODate),
                           QStringLiteral("Sicherheitskopie des bisherigen Datenbestands"));
}

QDateTime SicherungszeitpunktLesen(const QString& datei) {
    const tArchivInhalt inhalt = ArchivInhaltLesen(datei);
    // The file date is used when the archive cannot be read, when its comment lacks the prefix, or
    // when the time it holds does not parse.
    if (inhalt.Ergebnis.ok() && inhalt.Kommentar.startsWith(KommentarPraefix)) {
        const QDateTime zeit =
            QDateTime::fromString(inhalt.Kommentar.mid(KommentarPraefix.size()), Qt::ISODate);
        if (zeit.isValid())
            return zeit;
    }
    return DateiDatum(datei);
}

QString AutoSicherungsVerzeichnis(const QString& d, const QString& bereich,
                                  const QString& dasiVerzeichnisAuto) {
    const QString auto_ = dasiVerzeichnisAuto.trimmed();
    // An option that is only blanks counts as unset.
    return auto_.isEmpty() ? SicherungsDateiname(d, bereich) : auto_;
}

bool AutoSicherungBeimAbmelden(TDataModule1& dm) {
    const tSitzung& s = Sitzung();
    // With the option off or no Bereich logged in, leaving goes on without a backup.
    if (!s.Optionen.AutoSicherungBeimBeenden || s.Bereich.isEmpty())
        return true;
    if (s.Optionen.AutoSicherungVorherNachfragen) {
        const Antwort a = Benutzer().frage(Meldungsart::Bestaetigung,
                                           QStringLiteral("Möchten Sie vor dem Beenden des "
                                                          "Programms noch eine Datensicherung "
                                                          "erstellen?"),
                                           Knoepfe::JaNeinAbbrechen);
        // Cancel keeps the window; No, or any other answer, leaves without a backup; only Yes goes
        // on.
        if (a == Antwort::Abbrechen)
            return false;
        if (a != Antwort::Ja)
            return true;
    }
    // A failed backup is reported by the engine; leaving goes on.
    SicherungErstellen(dm,
                       MitTrenner(AutoSicherungsVerzeichnis(dm.datenverzeichnis(), s.Bereich,
                                                            s.Optionen.DaSiVerzeichnisAuto)) +
                           QStringLiteral("AutoSicherung_") + s.Bereich + u'_' +
                           WochentagKurz(Heute()) + QStringLiteral(".dasi"),
                       true, false);
    return true;
}

bool QuickSicherungErstellen(TDataModule1& dm) {
    const tSitzung& s = Sitzung();
    // Online, DaSiVerzeichnis is ignored and the Bereich's backup folder is always used.
    const QString eingestellt =
        s.Optionen.Online ? QString() : s.Optionen.DaSiVerzeichnis.trimmed();
    const QString verzeichnis =
        eingestellt.isEmpty() ? SicherungsDateiname(dm.datenverzeichnis(), s.Bereich) : eingestellt;
    return SicherungErstellen(dm,
                              MitTrenner(verzeichnis) + QStringLiteral("AutoSicherung_QuickDaSi_") +
                                  s.Bereich + QStringLiteral(".dasi"),
                              true, false);
}

bool AltarchivBeimAbmeldenAbloesen(TDataModule1& dm) {
    const tSitzung& s = Sitzung();
    // Without a Bereich or an archiv.mdb there is nothing to replace.
    if (s.Bereich.isEmpty() ||
        !QFileInfo::exists(QDir(BereichsVerzeichnis(dm.datenverzeichnis(), s.Bereich))
                               .filePath(QStringLiteral("archiv.mdb"))))
        return true;
    // The quick backup runs first, and its result decides inside AltarchivAbloesen whether
    // archiv.mdb may go.
    AltarchivAbloesen(dm.datenverzeichnis(), s.Bereich, QuickSicherungErstellen(dm));
    return true;
}

void SicherungVermerken(Datenbank& log, const QString& datei, const QString& bereich,
                        const QDateTime& zeitpunkt) {
    Transaktion t(log);
    // A path that is already recorded gets its row updated; only when no row changed is a new row
    // inserted, so each file keeps one row.
    if (log.ausfuehren(QStringLiteral("UPDATE LetzteSicherungen SET SicherungsDatum=?, "
                                      "BetriebsBereich=? WHERE SicherungsDatei=?"),
                       {zeitpunkt, bereich, datei}) == 0)
        log.ausfuehren(QStringLiteral("INSERT INTO LetzteSicherungen (SicherungsDatei, "
                                      "SicherungsDatum, BetriebsBereich) VALUES (?, ?, ?)"),
                       {datei, zeitpunkt, bereich});
    t.bestaetigen();
}

std::vector<tLetzteSicherung> LetzteSicherungenLaden(Datenbank& log, const QString& bereich) {
    std::vector<tLetzteSicherung> liste;
    // Newest first; rows with the same time are ordered by descending ID.
    Abfrage q(log,
              QStringLiteral("SELECT SicherungsDatei, SicherungsDatum FROM LetzteSicherungen "
                             "WHERE BetriebsBereich=? ORDER BY SicherungsDatum DESC, ID DESC"),
              {bereich});
    while (q.naechste())
        liste.push_back({q.text(0), q.zeitpunkt(1)});
    return liste;
}

namespace {

bool sicherungsverzeichnisErstellen(const QString& datei) {
    // Creates the folder the file will lie in; on failure the user is told and the backup does not
    // start.
    if (VerzeichnisErstellen(QFileInfo(datei).absolutePath()))
        return true;
    Benutzer().fehler(QStringLiteral("Das Sicherungsverzeichnis konnte nicht erstellt werden!"));
    return false;
}

// What the backup engine shows and records once the archive is written or has failed.
bool sicherungAuswerten(TDataModule1& dm, const QString& datei, const QDateTime& zeitpunkt,
                        const tArchivErgebnis& ergebnis, bool erfolgsmeldung) {
    // A cancelled backup stays silent, a full drive gets its own message, and any other failure
    // shows its details. Only success goes on to be recorded.
    switch (ergebnis.Fehler) {
    case ArchivFehler::Keiner:
        break;
    case ArchivFehler::Abgebrochen:
        return false;
    case ArchivFehler::LaufwerkVoll:
        Benutzer().fehler(QStringLiteral("Fehler beim Sichern der Daten. Das Laufwerk ist voll!"));
        return false;
    default:
        Benutzer().fehlerMitDetails(QStringLiteral("Fehler beim Sichern der Daten!"),
                                    ergebnis.Text);
        return false;
    }
    // The log connection is opened on demand before the backup is recorded.
    if (!dm.ADOConnection_Log.offen())
        dm.ADOConnection_LogVerbinden();
    SicherungVermerken(dm.ADOConnection_Log, datei, Sitzung().Bereich, zeitpunkt);
    if (erfolgsmeldung)
        Benutzer().hinweis(QStringLiteral("Datensicherung"),
                           QStringLiteral("Datensicherung erfolgreich erstellt!"), false);
    return true;
}

// Holds the last progress the backup's thread reported, for the main thread to show.
class Fortschrittsablage final : public Rueckfragen {
public:
    // A worker thread cannot ask the user: a plain message gets Ok, and any real choice is
    // answered with Abbrechen.
    Antwort frage(Meldungsart, const QString&, Knoepfe knoepfe) override {
        return knoepfe == Knoepfe::Ok ? Antwort::Ok : Antwort::Abbrechen;
    }
    bool hinweis(const QString&, const QString&, bool) override { return false; }
    std::optional<QString> eingabe(const QString&, const QString&, const QString&, bool) override {
        return std::nullopt;
    }
    // Called from the worker thread; the lock keeps the main thread from reading a half-written
    // state.
    void fortschritt(int wert, int maximum, const QString& text) override {
        const std::lock_guard<std::mutex> gesperrt(sperre);
        stand = {wert, maximum, text};
    }
    std::optional<QString> dateiWaehlen(Dateiauswahl, const QString&, const QString&,
                                        const QString&) override {
        return std::nullopt;
    }
    // The state is copied under the lock and shown outside it, so the worker is never held up by
    // the user interface.
    void weitergeben() {
        tStand s;
        {
            const std::lock_guard<std::mutex> gesperrt(sperre);
            s = stand;
        }
        // A maximum of 0 means nothing has been reported yet, so nothing is shown.
        if (s.maximum > 0)
            Benutzer().fortschritt(s.wert, s.maximum, s.text);
    }

private:
    struct tStand {
        int wert = 0;
        int maximum = 0;
        QString text;
    };
    std::mutex sperre;
    tStand stand;
};

} // namespace

// Kept on the heap behind lauf, so the worker's references to fortschritt and to the future stay
// valid while the task runs.
struct Hintergrundsicherung::tLauf {
    Fortschrittsablage fortschritt;
    std::future<tArchivErgebnis> ergebnis;
};

Hintergrundsicherung::Hintergrundsicherung(TDataModule1& dm, const QString& datei)
    : dm(dm), datei(datei), zeitpunkt(Jetzt()) {
    // With no folder there is no run: lauf stays null and ausgewertet is already set, so abwarten
    // returns false and the destructor has nothing to wait for.
    if (!sicherungsverzeichnisErstellen(datei)) {
        ausgewertet = true;
        return;
    }
    Benutzer().fortschritt(0, 100, QStringLiteral("Sicherung wird gestartet"));
    lauf = std::make_unique<tLauf>();
    const QString d = dm.datenverzeichnis();
    const QString bereich = Sitzung().Bereich;
    if (!QFileInfo(BereichsVerzeichnis(d, bereich)).isDir()) {
        // A missing Bereich becomes a future that is already done, so abwarten reports it like any
        // other failure.
        std::promise<tArchivErgebnis> fehlt;
        fehlt.set_value(BereichFehlt);
        lauf->ergebnis = fehlt.get_future();
        return;
    }
    // Listed here, before the caller goes on: the files it writes meanwhile (the closing's
    // monthly file) are not the state this backup keeps.
    lauf->ergebnis =
        std::async(std::launch::async, [this, eintraege = mitglieder(d, bereich)]() mutable {
            const RueckfragenDiesesThreads still(lauf->fortschritt);
            // The worker reads datei and zeitpunkt from this object, which is why the destructor
            // waits for it.
            return gelisteteSichern(std::move(eintraege), this->datei, zeitpunkt);
        });
}

Hintergrundsicherung::~Hintergrundsicherung() {
    // Waiting here keeps the thread from outliving this object and lauf.
    if (lauf && lauf->ergebnis.valid())
        lauf->ergebnis.wait();
}

bool Hintergrundsicherung::abwarten() {
    // A second call returns the stored result, because the future can be read only once.
    if (ausgewertet)
        return gelungen;
    ausgewertet = true;
    // Polls every 100 ms and passes on the progress the worker has reported meanwhile.
    while (lauf->ergebnis.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        lauf->fortschritt.weitergeben();
    // A maximum of 0 clears the progress display.
    Benutzer().fortschritt(0, 0, QString());
    gelungen = sicherungAuswerten(dm, datei, zeitpunkt, lauf->ergebnis.get(), false);
    return gelungen;
}

bool SicherungErstellen(TDataModule1& dm, const QString& SicherungsDatei, bool Ueberschreiben,
                        bool Erfolgsmeldung) {
    const tSitzung& s = Sitzung();
    // A read-only session never writes a backup.
    if (s.NurLesen) {
        Benutzer().fehler(KeineBerechtigung);
        return false;
    }
    const QFileInfo info(SicherungsDatei);
    if (info.exists() && !Ueberschreiben) {
        // Online, the message shows only the file name.
        const QString name = s.Optionen.Online ? info.fileName() : SicherungsDatei;
        const QString frage = QStringLiteral("Die Sicherungsdatei \r\r") + name + u'\r' +
                              QStringLiteral("vom: ") + ZeitpunktText(info.lastModified()) + u'\r' +
                              QStringLiteral("Größe: ") + GroesseInKb(info.size()) +
                              QStringLiteral("\r\r") +
                              QStringLiteral("besteht bereits. Möchten Sie diese erstzen?");
        if (Benutzer().frage(Meldungsart::Warnung, frage, Knoepfe::JaNein) != Antwort::Ja)
            return false;
    }
    if (!sicherungsverzeichnisErstellen(SicherungsDatei))
        return false;
    Benutzer().fortschritt(0, 100, QStringLiteral("Sicherung wird gestartet"));
    // One time stamp serves both the archive's comment and the log row, so the two agree.
    const QDateTime zeitpunkt = Jetzt();
    const tArchivErgebnis ergebnis =
        BereichSichern(dm.datenverzeichnis(), s.Bereich, SicherungsDatei, zeitpunkt);
    // The progress display is cleared before any message about the result is shown.
    Benutzer().fortschritt(0, 0, QString());
    return sicherungAuswerten(dm, SicherungsDatei, zeitpunkt, ergebnis, Erfolgsmeldung);
}

#include "Ruecksicherung.h"

#include "Arbeitsordner.h"
#include "Archiv.h"
#include "Benutzerrechte.h"
#include "Bereichssperre.h"
#include "DataModule.h"
#include "Dateien.h"
#include "Datensicherung.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "Schnappschuss.h"
#include "Sitzung.h"
#include "Strukturaktualisierung.h"
#include "Uhr.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString NochImZugriff =
    QStringLiteral("Das Betriebsbereichsverzeichnis ist noch im Zugriff!\rÜberprüfen Sie bitte, ob "
                   "alle Benutzer das KIVO-Online geschlossen haben.");
const QString Ungueltig = QStringLiteral("Ungültige Sicherungdatei.");

QString beschaedigt(int schritt) {
    return QStringLiteral("Sicherungsdatei wahrscheinlich beschädigt (Fehlercode: #%1).")
        .arg(schritt);
}

bool verzeichnisKopieren(const QString& von, const QString& nach) {
    if (!VerzeichnisErstellen(nach))
        return false;
    const QDir quelle(von);
    const auto& kopie = RuecksicherungsKopie::aktuell();
    QDirIterator it(von, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        const QString ziel = MitTrenner(nach) + quelle.relativeFilePath(datei);
        const bool ok = it.fileInfo().isDir()
                            ? VerzeichnisErstellen(ziel)
                            : (kopie ? kopie(datei, ziel) : DateiKopieren(datei, ziel, true));
        if (!ok)
            return false;
    }
    return true;
}

// The restored folder takes its place beside the present one: moved where the work folder lies
// on the same drive, as the data directory's TEMP does, else copied. The extraction synced every
// file, so a move needs no second write. A test's copy seam always copies.
bool bereitstellen(const QString& von, const QString& nach) {
    if (!RuecksicherungsKopie::aktuell() && QDir().rename(von, nach))
        return true;
    return verzeichnisKopieren(von, nach);
}

bool entfernen(const QString& verzeichnis) {
    return !QFileInfo::exists(verzeichnis) || QDir(verzeichnis).removeRecursively();
}

// Beside the folder a restore replaces: the previous content until the restore is done, the
// restored content until it takes the folder's place. Both end in "_TEMP", so the login never
// lists them.
QString alterOrdner(const QString& x) {
    return x + QStringLiteral("_TEMP");
}

QString neuerOrdner(const QString& x) {
    return x + QStringLiteral("_NEU_TEMP");
}

// The folder of the restored part as the archive spells it (names compare in upper case).
QString gespeicherterOrdner(const QStringList& mitglieder, const QString& teil) {
    const QString praefix = teil.toUpper() + u'/';
    for (const QString& name : mitglieder)
        if (name.toUpper().startsWith(praefix))
            return name.left(teil.size());
    return teil;
}

// The plan of a swap lies beside the folder it replaces: written whole before the first rename,
// removed after the last. The next start finds it and completes the swap.
const QString Planendung = QStringLiteral(".ruecksicherung");

QString tauschplan(const QString& x) {
    return x + Planendung;
}

QString elternOrdner(const QString& x) {
    return QFileInfo(x).absolutePath();
}

void schritt(int n) {
    if (const auto& haken = RuecksicherungsSchritt::aktuell())
        haken(n);
}

bool umbenennen(const QString& von, const QString& nach) {
    if (!QDir().rename(von, nach))
        return false;
    VerzeichnisSynchronisieren(elternOrdner(nach));
    return true;
}

// The plan names the swap and, on its second line, the safety copy still to be written from the
// previous folder.
bool tauschplanSchreiben(const QString& x, const QString& sicherheitskopie) {
    const QByteArray plan = (QFileInfo(neuerOrdner(x)).fileName() + QStringLiteral(" -> ") +
                             QFileInfo(x).fileName() + u'\n' + sicherheitskopie + u'\n')
                                .toUtf8();
    if (!DateiSchreiben(tauschplan(x),
                        [&](QIODevice& aus) { return aus.write(plan) == plan.size(); }))
        return false;
    VerzeichnisSynchronisieren(elternOrdner(x));
    return true;
}

// Empty for a plan without one, as an older program wrote them after taking the copy first.
QString planSicherheitskopie(const QString& x) {
    QFile plan(tauschplan(x));
    if (!plan.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> zeilen = plan.readAll().split('\n');
    return zeilen.size() > 1 ? QString::fromUtf8(zeilen[1]).trimmed() : QString();
}

void tauschplanEntfernen(const QString& x) {
    QFile::remove(tauschplan(x));
    VerzeichnisSynchronisieren(elternOrdner(x));
}

// The swap after its plan: the present folder moves aside, the restored one takes its name. A
// kill between the two leaves what the next start continues from.
bool tauschen(const QString& x) {
    const QString alt = alterOrdner(x);
    const QString neu = neuerOrdner(x);
    schritt(1);
    if (QFileInfo::exists(x) && !umbenennen(x, alt)) {
        tauschplanEntfernen(x);
        entfernen(neu);
        return false;
    }
    schritt(2);
    if (!umbenennen(neu, x)) {
        umbenennen(alt, x);
        tauschplanEntfernen(x);
        entfernen(neu);
        return false;
    }
    return true;
}

// Back to the previous folder after the swap. Each state on the way is one the next start takes
// back to it as well, or (while the plan is there) forward again.
void tauschZuruecknehmen(const QString& x) {
    const QString neu = neuerOrdner(x);
    if (!umbenennen(x, neu))
        return;
    tauschplanEntfernen(x);
    umbenennen(alterOrdner(x), x);
    entfernen(neu);
}

// After the swap: the safety copy from the previous folder, which nobody uses any more, then the
// plan goes, then that folder. When the copy cannot be written the swap is taken back: no restore
// without the way back to the data it replaced.
tArchivErgebnis sicherheitskopieUndAufraeumen(const QString& d, const QString& bereich,
                                              const QString& x, const QString& kopie) {
    const QString alt = alterOrdner(x);
    schritt(3);
    if (!kopie.isEmpty() && QFileInfo::exists(alt)) {
        const tArchivErgebnis e = VorigenStandSichern(d, bereich, kopie, Jetzt(), x, alt,
                                                      {neuerOrdner(x), tauschplan(x)});
        if (!e.ok()) {
            tauschZuruecknehmen(x);
            return e;
        }
    }
    schritt(4);
    tauschplanEntfernen(x);
    schritt(5);
    entfernen(alt);
    return {};
}

enum class Nachlauf { Nichts, Abgeschlossen, Zurueckgenommen };

// What a killed restore left of the swap of x. With a plan the restored folder was complete:
// the swap goes on from where it stopped, and its safety copy is written. Without one the
// restored folder never counted; a previous folder without x is one a restore moved aside and
// takes its place again.
Nachlauf tauschAbschliessen(const QString& d, const QString& bereich, const QString& x) {
    const QString alt = alterOrdner(x);
    const QString neu = neuerOrdner(x);
    if (QFileInfo::exists(tauschplan(x))) {
        if (QFileInfo::exists(neu)) {
            if (QFileInfo::exists(x) && (!entfernen(alt) || !umbenennen(x, alt)))
                return Nachlauf::Nichts;
            if (!umbenennen(neu, x))
                return Nachlauf::Nichts;
        }
        if (!QFileInfo::exists(x))
            return Nachlauf::Nichts;
        return sicherheitskopieUndAufraeumen(d, bereich, x, planSicherheitskopie(x)).ok()
                   ? Nachlauf::Abgeschlossen
                   : Nachlauf::Zurueckgenommen;
    }
    entfernen(neu);
    if (!QFileInfo::exists(x) && QFileInfo::exists(alt)) {
        umbenennen(alt, x);
        return Nachlauf::Zurueckgenommen;
    }
    entfernen(alt);
    return Nachlauf::Nichts;
}

// The folders below ordner that a swap may have left in any state: present folders, and the
// names of plans and of moved-aside or restored folders whose own folder is missing.
QStringList tauschZiele(const QString& ordner) {
    QStringList namen;
    for (const QFileInfo& e : QDir(ordner).entryInfoList(
             QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        QString name = e.fileName();
        if (e.isFile() && !name.endsWith(Planendung))
            continue;
        for (const QString& endung :
             {Planendung, QStringLiteral("_NEU_TEMP"), QStringLiteral("_TEMP")})
            if (name.endsWith(endung)) {
                name.chop(endung.size());
                break;
            }
        if (!name.isEmpty() && !name.startsWith(u'.') && !namen.contains(name))
            namen << name;
    }
    return namen;
}

// was: "des Betriebsbereichs B" or "des Betriebs M im Betriebsbereich B".
void melden(Nachlauf n, const QString& was) {
    if (n == Nachlauf::Abgeschlossen)
        Benutzer().information(QStringLiteral("Eine unterbrochene Rücksicherung %1 wurde "
                                              "abgeschlossen.\rEs gilt der Datenbestand der "
                                              "zurückgeladenen Datensicherung.")
                                   .arg(was));
    else if (n == Nachlauf::Zurueckgenommen)
        Benutzer().information(QStringLiteral("Eine unterbrochene Rücksicherung %1 wurde "
                                              "rückgängig gemacht.\rEs gilt der Datenbestand "
                                              "vor der Rücksicherung.")
                                   .arg(was));
}

// The Bereich first, since a complete restore swaps its folder; then its businesses. The caller
// holds the Bereich alone.
void bereichNachholen(const QString& d, const QString& bereich) {
    const QString b = BereichsVerzeichnis(d, bereich);
    melden(tauschAbschliessen(d, bereich, b),
           QStringLiteral("des Betriebsbereichs \"%1\"").arg(bereich));
    for (const QString& mnr : tauschZiele(b)) {
        const QString x = BetriebsVerzeichnis(d, bereich, mnr);
        melden(tauschAbschliessen(d, bereich, x),
               QStringLiteral("des Betriebs %1 im Betriebsbereich \"%2\"").arg(mnr, bereich));
    }
}

// The kinds of database a backup brings, by file name, and the tables each of them holds since
// its first structure.
QStringList kerntabellen(const QString& datei) {
    const QString name = QFileInfo(datei).fileName().toLower();
    if (name == u"daten.mdb")
        return {QStringLiteral("Firmendaten"), QStringLiteral("Erfassungen")};
    if (name == u"bereich.mdb")
        return {QStringLiteral("Benutzer")};
    if (name.startsWith(u"archiv"))
        return {QStringLiteral("Sachkonten")};
    return {};
}

// The first database below the folder that the program could not work with, relative to it;
// empty when all are sound. Files of no kind the program opens are left as they are. The quick
// check reads every page and proves each b-tree and record well formed; what it leaves out,
// that every index holds exactly its table's rows, only a program that wrote the file itself
// could get wrong: damage on the way is caught by the extraction, which checks each member
// against its checksum or authentication code, and damage before it breaks pages, which the
// quick check reads. It takes a fraction of the full check's time.
QString unbrauchbareDatenbank(const QString& ordner) {
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        const QStringList tabellen = kerntabellen(datei);
        if (!IstDatenbankdatei(datei) || tabellen.isEmpty())
            continue;
        try {
            Datenbank db;
            db.oeffnen(datei, false);
            Abfrage pruefung(db, QStringLiteral("PRAGMA quick_check"));
            bool ok = pruefung.naechste() && pruefung.text(0) == u"ok";
            ok = ok && db.ganzzahlWert(QStringLiteral("PRAGMA user_version")).value_or(0) <=
                           DatenbankStand;
            for (const QString& t : tabellen)
                ok = ok && db.tabelleVorhanden(t);
            if (ok)
                continue;
        } catch (const DatenbankFehler&) {
        }
        return QDir(ordner).relativeFilePath(datei);
    }
    return {};
}

// After a failed restore the login's databases are opened again; when one of them cannot be,
// all stay closed.
void wiederOeffnen(TDataModule1& dm) {
    const tSitzung& s = Sitzung();
    const QString d = dm.datenverzeichnis();
    try {
        dm.ADOConnection_BereichVerbinden(BereichDateiname(d, s.Bereich), false);
        dm.ADOConnection_DatenVerbinden(DatenDateiname(d, s.Bereich, s.MNr), false);
        dm.ADOConnection_ArchivVerbinden(ArchivDateiname(d, s.Bereich, s.Firma.Kontenplan), false,
                                         s.Firma.Kontenplan);
    } catch (const DatenbankFehler&) {
        dm.DatenbankenTrennen();
    }
}

} // namespace

bool SicherungPruefen(const QStringList& mitglieder, const QString& bereich, const QString& mnr,
                      bool komplett) {
    const QString b = bereich.toUpper();
    const QString bm = (bereich + u'/' + mnr).toUpper();
    bool bereichsDatei = false;
    bool datenDatei = false;
    bool einBetrieb = false;
    for (const QString& name : mitglieder) {
        if (!ArchivMitgliedSicher(name))
            return false;
        const QString n = QString(name).replace(u'\\', u'/').toUpper();
        const qsizetype trenner = n.lastIndexOf(u'/');
        const QString ordner = trenner < 0 ? QString() : n.left(trenner);
        const QString datei = n.mid(trenner + 1);
        if (ordner == b &&
            (datei == u"BEREICH.MDB" || (datei.startsWith(u"ARCHIV") && datei.endsWith(u".MDB"))))
            bereichsDatei = true;
        if (ordner == bm && datei == u"DATEN.MDB")
            datenDatei = true;
        if (datei == u"DATEN.MDB" && ordner.startsWith(b + u'/') &&
            !ordner.mid(b.size() + 1).contains(u'/') &&
            !VerzeichnisAusgeblendet(ordner.mid(b.size() + 1)))
            einBetrieb = true;
    }
    return bereichsDatei && (komplett ? einBetrieb : datenDatei);
}

QString SicherheitskopieDateiname(const QString& d, const QString& bereich,
                                  const QString& dasiVerzeichnisAuto) {
    return MitTrenner(AutoSicherungsVerzeichnis(d, bereich, dasiVerzeichnisAuto)) +
           QStringLiteral("AutoSicherung_VorRuecksicherung_") + bereich + QStringLiteral(".dasi");
}

bool SicherungZurueckspielen(const tRuecksicherungsZiel& ziel, const QString& SicherungsDatei,
                             QString& FehlerStr, const std::function<void()>& freigeben) {
    const QString& d = ziel.Datenverzeichnis;
    const QString titel = QStringLiteral("Die Rücksicherung wird vorbereitet");
    FehlerStr = QStringLiteral("< unbekannt >");
    Benutzer().fortschritt(0, 100, titel);
    struct Ende {
        ~Ende() { Benutzer().fortschritt(0, 0, QString()); }
    } ende;

    // Nobody else may have the Bereich open while its folder is swapped.
    ExklusiverBereich sperre(d, ziel.Bereich);
    if (!sperre.erhalten()) {
        FehlerStr = NochImZugriff;
        return false;
    }
    bereichNachholen(d, ziel.Bereich);
    // A folder of its own, shared with no other operation.
    const QString eigener = Arbeitsordner();
    QTemporaryDir t(QDir(eigener).filePath(QStringLiteral("ruecksicherung-XXXXXX")));
    if (eigener.isEmpty() || !t.isValid()) {
        FehlerStr = QStringLiteral("Fehler beim Erstellen des temporären Verzeichnisses.");
        return false;
    }
    const tArchivInhalt inhalt = ArchivInhaltLesen(SicherungsDatei);
    if (!inhalt.Ergebnis.ok()) {
        FehlerStr = beschaedigt(6);
        return false;
    }
    if (!SicherungPruefen(inhalt.Namen, ziel.Bereich, ziel.MNr, ziel.Komplett)) {
        FehlerStr = Ungueltig;
        return false;
    }
    const QString teil = gespeicherterOrdner(
        inhalt.Namen, ziel.Komplett ? ziel.Bereich : ziel.Bereich + u'/' + ziel.MNr);
    const QString praefix = teil.toUpper() + u'/';
    // A journal that came with the archive would be replayed into the restored file.
    const tArchivErgebnis entpackt = ArchivEntpacken(
        SicherungsDatei, t.path(),
        [&](const QString& n) {
            return n.toUpper().startsWith(praefix) && !IstDatenbankJournal(n);
        },
        titel);
    if (!entpackt.ok()) {
        FehlerStr = entpackt.Fehler == ArchivFehler::UngueltigerName ? Ungueltig : beschaedigt(8);
        return false;
    }
    const QString quelle = t.filePath(teil);
    if (!QFileInfo(quelle).isDir()) {
        FehlerStr = QStringLiteral("Entpacktes Verzeichnis nicht vorhanden!");
        return false;
    }
    if (const QString kaputt = unbrauchbareDatenbank(quelle); !kaputt.isEmpty()) {
        FehlerStr = beschaedigt(7) + u'\r' +
                    QStringLiteral("Die Datenbank %1 ist unbrauchbar.")
                        .arg(QDir::toNativeSeparators(teil + u'/' + kaputt));
        return false;
    }

    if (freigeben)
        freigeben();
    // The restored folder is complete beside the present one before the two change places, so
    // a failed copy leaves the present folder untouched.
    const QString x = ziel.Komplett ? BereichsVerzeichnis(d, ziel.Bereich)
                                    : BetriebsVerzeichnis(d, ziel.Bereich, ziel.MNr);
    const QString neu = neuerOrdner(x);
    const QString kopierfehler =
        ziel.Komplett
            ? QStringLiteral("Das Betriebsbereichsverzeichnis konnte nicht zurückgeladen werden!")
            : QStringLiteral("Das Betriebsverzeichnis konnte nicht zurückgeladen werden!");
    if (!entfernen(neu) || !bereitstellen(quelle, neu)) {
        entfernen(neu);
        FehlerStr = kopierfehler;
        return false;
    }
    if (!entfernen(alterOrdner(x))) {
        entfernen(neu);
        FehlerStr = NochImZugriff;
        return false;
    }
    // From the plan on the swap is decided: the next start completes it after a kill.
    schritt(0);
    if (!tauschplanSchreiben(x, ziel.Sicherheitskopie)) {
        entfernen(neu);
        FehlerStr = kopierfehler;
        return false;
    }
    if (!tauschen(x)) {
        // Only a rename the system refused gets here; the previous folder is back in place.
        FehlerStr = NochImZugriff;
        return false;
    }
    // The present data are kept until their safety copy is written; without it the swap is
    // taken back.
    if (const tArchivErgebnis kopie =
            sicherheitskopieUndAufraeumen(d, ziel.Bereich, x, ziel.Sicherheitskopie);
        !kopie.ok()) {
        FehlerStr = QStringLiteral("Die Sicherheitskopie vor der Rücksicherung konnte nicht "
                                   "erstellt werden!\r") +
                    kopie.Text;
        return false;
    }
    FehlerStr.clear();
    return true;
}

bool DatenicherungZurueckLaden(TDataModule1& dm, const QString& SicherungsDatei,
                               bool KomplettRuecksicherung, QString& FehlerStr,
                               QString* sicherheitskopie) {
    const tSitzung& s = Sitzung();
    const tRuecksicherungsZiel ziel{dm.datenverzeichnis(), s.Bereich, s.MNr, KomplettRuecksicherung,
                                    SicherheitskopieDateiname(dm.datenverzeichnis(), s.Bereich,
                                                              s.Optionen.DaSiVerzeichnisAuto)};
    bool getrennt = false;
    const bool ok = SicherungZurueckspielen(ziel, SicherungsDatei, FehlerStr, [&] {
        dm.DatenbankenTrennen();
        getrennt = true;
    });
    if (getrennt && sicherheitskopie)
        *sicherheitskopie = ziel.Sicherheitskopie;
    if (ok)
        dm.DatenbankenTrennen();
    else if (getrennt)
        wiederOeffnen(dm);
    return ok;
}

void UnterbrocheneRuecksicherungenAbschliessen(const QString& d) {
    const QString daten = QFileInfo(BereichsVerzeichnis(d, QStringLiteral("x"))).absolutePath();
    for (const QString& bereich : tauschZiele(daten)) {
        // A Bereich in use has no swap to finish: its restore is still running or done.
        ExklusiverBereich sperre(d, bereich);
        if (sperre.erhalten())
            bereichNachholen(d, bereich);
    }
}

bool RuecksicherungStarten(TDataModule1& dm, const QString& datei, bool komplett) {
    if (Sitzung().NurLesen) {
        Benutzer().fehler(KeineBerechtigung);
        return false;
    }
    if (!QFileInfo(datei).isFile()) {
        Benutzer().fehler(
            QStringLiteral("Die angegebene Sicherungsdatei konnte nicht gefunden werden!"));
        return false;
    }
    const QDateTime zeitpunkt = SicherungszeitpunktLesen(datei);
    if (zeitpunkt.date().daysTo(Heute()) > 30) {
        Benutzer().fehler(QStringLiteral(
            "Das Rückladen einer Datensicherung, die älter als 30 Tage ist, kann zu erheblichem "
            "Datenverlust führen!\r\rBitte setzen Sie sich mit der KIVO-Hotline in Verbindung."));
        const std::optional<QString> code = Benutzer().eingabe(
            QStringLiteral("Passwort"), QStringLiteral("Passwort:"), QString(), true);
        if (!code || code->trimmed() != Freigabecode(Heute()))
            return false;
    }
    const QString frage =
        QStringLiteral("Möchten Sie die Datensicherung vom ") + ZeitpunktText(zeitpunkt) +
        QStringLiteral(" wirklich einlesen?\r") +
        (komplett ? QStringLiteral("Alle vorhandenen Daten aller in diesem Betriebsbereich "
                                   "befindlichen Betriebe werden überschrieben.")
                  : QStringLiteral("Alle vorhandenen Daten werden überschrieben."));
    if (Benutzer().frage(Meldungsart::Warnung, frage, Knoepfe::JaNein) != Antwort::Ja)
        return false;
    QString fehlerStr;
    QString sicherheitskopie;
    if (!DatenicherungZurueckLaden(dm, datei, komplett, fehlerStr, &sicherheitskopie)) {
        if (!dm.ADOConnection_Daten.offen()) {
            Benutzer().fehler(QStringLiteral(
                "Es ist ein Fehler beim Rücksichern der Datensicherung aufgetreten!\rDas Programm "
                "muss beendet werden. Wenden Sie sich bitte an die KIVO-Hotline."));
            return true;
        }
        Benutzer().fehler(
            QStringLiteral("Es ist ein Fehler beim Rückladen der Datensicherung aufgetreten!\r\r") +
            fehlerStr);
        return false;
    }
    dm.DatenbankenTrennen();
    Benutzer().information(
        QStringLiteral("Die Datenrücksicherung wurde erfolgreich durchgeführt.\r\rDer bisherige "
                       "Datenbestand wurde vorher als Sicherheitskopie \"%1\" im Ordner \"%2\" "
                       "gesichert.\r\rKlicken Sie auf OK, um KIVO-Online zu beenden.\rStarten Sie "
                       "KIVO-Online dann neu, um mit dem zurückgeladenen Datenbestand zu arbeiten!")
            .arg(QFileInfo(sicherheitskopie).fileName(),
                 QDir::toNativeSeparators(QFileInfo(sicherheitskopie).absolutePath())));
    return true;
}

QString Freigabecode(const QDate& datum) {
    return QString::number((datum.toJulianDay() * 7919 + 104729) % 900000 + 100000);
}

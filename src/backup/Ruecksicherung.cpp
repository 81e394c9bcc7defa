#include "Ruecksicherung.h"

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

} // namespace

bool SicherungPruefen(const QStringList& mitglieder, const QString& bereich, const QString& mnr,
                      bool komplett) {
    const QString b = bereich.toUpper();
    const QString bm = (bereich + u'/' + mnr).toUpper();
    bool bereichsDatei = false;
    bool datenDatei = false;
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
    }
    return bereichsDatei && (komplett || datenDatei);
}

QString SicherheitskopieDateiname(const QString& d, const QString& bereich,
                                  const QString& dasiVerzeichnisAuto) {
    return MitTrenner(AutoSicherungsVerzeichnis(d, bereich, dasiVerzeichnisAuto)) +
           QStringLiteral("AutoSicherung_VorRuecksicherung_") + bereich + QStringLiteral(".dasi");
}

bool DatenicherungZurueckLaden(TDataModule1& dm, const QString& SicherungsDatei,
                               bool KomplettRuecksicherung, QString& FehlerStr,
                               QString* sicherheitskopie) {
    const tSitzung& s = Sitzung();
    const QString d = dm.datenverzeichnis();
    const QString titel = QStringLiteral("Die Rücksicherung wird vorbereitet");
    FehlerStr = QStringLiteral("< unbekannt >");
    Benutzer().fortschritt(0, 100, titel);
    struct Ende {
        ~Ende() { Benutzer().fortschritt(0, 0, QString()); }
    } ende;

    // Nobody else may have the Bereich open while its folder is swapped.
    ExklusiverBereich sperre(d, s.Bereich);
    if (!sperre.erhalten()) {
        FehlerStr = NochImZugriff;
        return false;
    }
    UnterbrocheneRuecksicherungBereinigen(d, s.Bereich, s.MNr);
    // A folder of its own, shared with no other operation.
    VerzeichnisErstellen(TempDateiname(d, QString()));
    QTemporaryDir t(TempDateiname(d, QStringLiteral("ruecksicherung-XXXXXX")));
    if (!t.isValid()) {
        FehlerStr = QStringLiteral("Fehler beim Erstellen des temporären Verzeichnisses.");
        return false;
    }
    const tArchivInhalt inhalt = ArchivInhaltLesen(SicherungsDatei);
    if (!inhalt.Ergebnis.ok()) {
        FehlerStr = beschaedigt(6);
        return false;
    }
    if (!SicherungPruefen(inhalt.Namen, s.Bereich, s.MNr, KomplettRuecksicherung)) {
        FehlerStr = Ungueltig;
        return false;
    }
    const QString teil = gespeicherterOrdner(
        inhalt.Namen, KomplettRuecksicherung ? s.Bereich : s.Bereich + u'/' + s.MNr);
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

    // The present data first, so a wrong restore can be undone.
    const QString kopie = SicherheitskopieDateiname(d, s.Bereich, s.Optionen.DaSiVerzeichnisAuto);
    const tArchivErgebnis gesichert = BereichSichern(d, s.Bereich, kopie, Jetzt());
    if (!gesichert.ok()) {
        FehlerStr = QStringLiteral("Die Sicherheitskopie vor der Rücksicherung konnte nicht "
                                   "erstellt werden!\r") +
                    gesichert.Text;
        return false;
    }
    if (sicherheitskopie)
        *sicherheitskopie = kopie;

    dm.DatenbankenTrennen();
    // The restored folder is complete beside the present one before the two change places, so
    // a failed copy leaves the present folder untouched and a program killed in between leaves
    // one of the two whole.
    const QString x = KomplettRuecksicherung ? BereichsVerzeichnis(d, s.Bereich)
                                             : BetriebsVerzeichnis(d, s.Bereich, s.MNr);
    const QString neu = neuerOrdner(x);
    const QString alt = alterOrdner(x);
    const QString kopierfehler =
        KomplettRuecksicherung
            ? QStringLiteral("Das Betriebsbereichsverzeichnis konnte nicht zurückgeladen werden!")
            : QStringLiteral("Das Betriebsverzeichnis konnte nicht zurückgeladen werden!");
    if (!entfernen(neu) || !verzeichnisKopieren(quelle, neu)) {
        entfernen(neu);
        FehlerStr = kopierfehler;
        return false;
    }
    if (!entfernen(alt) || (QFileInfo::exists(x) && !QDir().rename(x, alt))) {
        entfernen(neu);
        FehlerStr = NochImZugriff;
        return false;
    }
    if (!QDir().rename(neu, x)) {
        QDir().rename(alt, x);
        entfernen(neu);
        FehlerStr = kopierfehler;
        return false;
    }
    entfernen(alt);
    FehlerStr.clear();
    return true;
}

void UnterbrocheneRuecksicherungBereinigen(const QString& d, const QString& bereich,
                                           const QString& mnr) {
    for (const QString& x :
         {BereichsVerzeichnis(d, bereich), BetriebsVerzeichnis(d, bereich, mnr)}) {
        const QString alt = alterOrdner(x);
        if (!QFileInfo::exists(x) && QFileInfo::exists(alt))
            QDir().rename(alt, x);
        else
            entfernen(alt);
        entfernen(neuerOrdner(x));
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
    if (!DatenicherungZurueckLaden(dm, datei, komplett, fehlerStr)) {
        Benutzer().fehler(
            QStringLiteral("Es ist ein Fehler beim Rückladen der Datensicherung aufgetreten!\r\r") +
            fehlerStr);
        return false;
    }
    dm.DatenbankenTrennen();
    Benutzer().information(QStringLiteral(
        "Die Datenrücksicherung wurde erfolgreich durchgeführt.\r\rKlicken Sie auf OK, um "
        "KIVO-Online zu beenden.\rStarten Sie KIVO-Online dann neu, um mit dem zurückgeladenen "
        "Datenbestand zu arbeiten!"));
    return true;
}

QString Freigabecode(const QDate& datum) {
    return QString::number((datum.toJulianDay() * 7919 + 104729) % 900000 + 100000);
}

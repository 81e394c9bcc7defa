/*
 * Sets up a bookkeeping installation on disk: a data directory with copied definition files, a
 * reference database, a log database and an options file; Bereiche and Betriebe inside it; users
 * in a Bereich's database; and a complete demo with master data and a month of bookings. Each
 * public function checks its inputs and the existing layout before writing, and reports every
 * problem as an Einrichtungsfehler, turning DatenbankFehler into it so callers catch one type.
 * Bereich and Betrieb folders are assembled in a hidden sibling folder and renamed into place.
 * DemoAnlegen calls the public steps in the order they depend on, then fills master data and
 * bookings while the global session is temporarily replaced.
 */
#include "Einrichtung.h"

#include "Belegmaske.h"
#include "Belegnummer.h"
#include "BuchungSpeichern.h"
#include "Buchungsbereiche.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "Dateien.h"
#include "Datenbank.h"
#include "Datum.h"
#include "Definitionsdatei.h"
#include "Einrichtungsfehler.h"
#include "Firmendaten.h"
#include "Konten.h"
#include "Kontenbereiche.h"
#include "Optionen.h"
#include "Passwort.h"
#include "Pfade.h"
#include "Sitzung.h"
#include "Strukturaktualisierung.h"
#include "Text.h"
#include "Textschluessel.h"
#include "Uhr.h"
#include "Zentralregulierung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace {

// The four database kinds. A definition file for each is checked in the program directory and
// copied into a new data directory; entry 0 is also used to find the folder that holds the copied
// definitions.
const QStringList Datenbankarten = {QStringLiteral("bereich"), QStringLiteral("daten"),
                                    QStringLiteral("archiv"), QStringLiteral("kmb_log")};

// Owner and group get full access and others none; the execute bits are what let owner and group
// enter a directory.
constexpr QFileDevice::Permissions NurGruppe = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                               QFileDevice::WriteGroup | QFileDevice::ExeGroup;

// Creates the directory and then restricts it with NurGruppe; only a failed creation throws,
// naming the path.
void verzeichnisAnlegen(const QString& pfad) {
    if (!VerzeichnisErstellen(pfad))
        throw Einrichtungsfehler(
            QStringLiteral("Das Verzeichnis \"%1\" kann nicht angelegt werden.").arg(pfad));
    QFile::setPermissions(pfad, NurGruppe);
}

// Files get read and write for owner and group only, with no execute bits, unlike directories.
constexpr QFileDevice::Permissions DateiNurGruppe =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
    QFileDevice::WriteGroup;

// Copies one file and gives the copy DateiNurGruppe permissions; a failed copy throws with both
// source and target named.
void kopieren(const QString& quelle, const QString& ziel) {
    if (!DateiKopieren(quelle, ziel, false))
        throw Einrichtungsfehler(
            QStringLiteral("Die Datei \"%1\" kann nicht nach \"%2\" kopiert werden.")
                .arg(quelle, ziel));
    QFile::setPermissions(ziel, DateiNurGruppe);
}

// Builds or updates the database file datei from the definition of the given kind found in the
// data directory, so the definition files must already have been copied there; a DatenbankFehler
// is rethrown as an Einrichtungsfehler with the same text.
void strukturAnlegen(const QString& datenverzeichnis, const QString& art, const QString& datei) {
    try {
        StrukturAktualisieren(DefinitionsDateiname(datenverzeichnis, art), datei);
    } catch (const DatenbankFehler& e) {
        throw Einrichtungsfehler(e.text());
    }
}

// An installation is recognized only by the presence of its reference database file in the data
// directory.
void installationPruefen(const QString& datenverzeichnis) {
    if (!QFileInfo::exists(StammDateiname(datenverzeichnis)))
        throw Einrichtungsfehler(
            QStringLiteral("Im Verzeichnis \"%1\" ist keine KIVO-Installation.")
                .arg(datenverzeichnis));
}

void bereichPruefen(const QString& datenverzeichnis, const QString& bereich) {
    installationPruefen(datenverzeichnis);
    // An empty name is rejected before any path is built from it, and a name whose database file
    // is missing counts as no Bereich.
    if (bereich.isEmpty() || !QFileInfo::exists(BereichDateiname(datenverzeichnis, bereich)))
        throw Einrichtungsfehler(QStringLiteral("Den Bereich \"%1\" gibt es nicht.").arg(bereich));
}

// Bereich and Betrieb folders are built under a hidden name and renamed into place, so the
// login never lists a half-built one. Whatever goes wrong, the hidden folder goes too.
void verdecktAufbauen(const QString& ziel, const QString& schonDa,
                      const std::function<void(const QDir& bau)>& aufbauen) {
    const QFileInfo info(ziel);
    // For a target folder named Nord the build folder is .Nord.neu in the same parent, so the
    // final rename stays within one directory.
    const QString bau = info.dir().filePath(u'.' + info.fileName() + QStringLiteral(".neu"));
    // Leftovers of an earlier aborted run under the same hidden name are cleared first, so each
    // build starts from an empty folder.
    QDir(bau).removeRecursively();
    verzeichnisAnlegen(bau);
    try {
        aufbauen(QDir(bau));
    } catch (const DatenbankFehler& e) {
        QDir(bau).removeRecursively();
        throw Einrichtungsfehler(e.text());
    } catch (const Einrichtungsfehler&) {
        QDir(bau).removeRecursively();
        throw;
    }
    // Any failed rename is reported with the caller's already-exists message, which covers the
    // case where the target appeared after the caller's own existence check.
    if (!QDir().rename(bau, ziel)) {
        QDir(bau).removeRecursively();
        throw Einrichtungsfehler(schonDa);
    }
}

void namePruefen(const QString& was, const QString& name) {
    // Rejects empty or blank names, names with leading or trailing spaces, either path separator,
    // "..", and anything VerzeichnisAusgeblendet reports as hidden. For example " Nord" fails
    // because it differs from its trimmed form.
    if (name.trimmed().isEmpty() || name != name.trimmed() || name.contains(u'/') ||
        name.contains(u'\\') || name == u".." || VerzeichnisAusgeblendet(name))
        throw Einrichtungsfehler(
            QStringLiteral("\"%1\" ist als Name für %2 nicht zulässig.").arg(name, was));
}

void laengePruefen(const tMDBDefinitions& definition, const QString& tabelle, const QString& feld,
                   const QString& wert, const QString& bezeichnung) {
    // The limit comes from the column's declared size in the definition; an unknown table or
    // field, or a size of 0, skips the check. With a size of 40, a 41-character value throws and
    // names the limit.
    const tMDBField* f = FeldSuchen(definition, tabelle, feld);
    if (f && f->Size > 0 && wert.size() > f->Size)
        throw Einrichtungsfehler(QStringLiteral("%1 darf höchstens %2 Zeichen lang sein.")
                                     .arg(bezeichnung)
                                     .arg(f->Size));
}

tMDBDefinitions definitionLesen(const QString& datenverzeichnis, const QString& art) {
    tMDBDefinitions d;
    try {
        // Definitions are read from the data directory, so lengths are checked against the copy
        // this installation was built with, not the program's current files.
        DefinitionsdateiLesen(DefinitionsDateiname(datenverzeichnis, art), d);
    } catch (const DatenbankFehler& e) {
        throw Einrichtungsfehler(e.text());
    }
    return d;
}

// Both come from the build, beside kivo-admin; the message says which step makes them.
void programmdateienPruefen(const QString& programmverzeichnis) {
    // The reference database is expected under this fixed name directly in the program directory.
    const QString stamm = QDir(programmverzeichnis).filePath(QStringLiteral("kmb_stamm.mdb"));
    if (!QFileInfo::exists(stamm))
        throw Einrichtungsfehler(
            QStringLiteral("Die Referenzdatenbank \"%1\" fehlt. Sie entsteht im Build-Ordner mit "
                           "\"cmake --build . --target kivo_stammdatenbank\" oder mit "
                           "\"kivo-admin stammdatenbank %1 QUELLORDNER/data "
                           "/usr/share/aqbanking/bankinfo/de/banks.data\".")
                .arg(stamm));
    // All four definitions must exist before anything is created, so a missing file fails before
    // the data directory is touched.
    for (const QString& art : Datenbankarten) {
        const QString definition = DefinitionsDateiname(programmverzeichnis, art);
        if (!QFileInfo::exists(definition))
            throw Einrichtungsfehler(
                QStringLiteral("Die Definitionsdatei \"%1\" fehlt. Sie entsteht im Build-Ordner "
                               "beim Konfigurieren mit \"cmake -S QUELLORDNER -B .\".")
                    .arg(definition));
    }
}

} // namespace

void DatenverzeichnisAnlegen(const QString& programmverzeichnis, const QString& datenverzeichnis) {
    const QDir d(datenverzeichnis);
    // An existing directory is accepted only when it has no entries, hidden ones included, so a
    // leftover hidden build folder also blocks a new installation.
    if (d.exists() && !d.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        throw Einrichtungsfehler(
            QStringLiteral("Das Verzeichnis \"%1\" ist nicht leer.").arg(datenverzeichnis));
    // Program files are checked before the directory is created, so a missing source leaves
    // nothing behind.
    programmdateienPruefen(programmverzeichnis);
    verzeichnisAnlegen(datenverzeichnis);
    // The check runs on the directory as it now exists, whether it was just created or was already
    // there and empty.
    if (!QFileInfo(datenverzeichnis).isWritable())
        throw Einrichtungsfehler(
            QStringLiteral("Das Verzeichnis \"%1\" ist nicht beschreibbar.").arg(datenverzeichnis));

    const QString stamm = QDir(programmverzeichnis).filePath(QStringLiteral("kmb_stamm.mdb"));
    for (const QString& art : Datenbankarten)
        kopieren(DefinitionsDateiname(programmverzeichnis, art),
                 DefinitionsDateiname(datenverzeichnis, art));
    // The folder holding the copied definition files is restricted as well; when that folder is
    // the data directory itself, this repeats the earlier setting.
    QFile::setPermissions(
        QFileInfo(DefinitionsDateiname(datenverzeichnis, Datenbankarten[0])).path(), NurGruppe);
    // The reference database is copied only after all definition files, so installationPruefen
    // cannot succeed on a directory that lacks them.
    kopieren(stamm, StammDateiname(datenverzeichnis));
    // The log database is built from its definition rather than copied, which is why the
    // definitions had to be copied first.
    strukturAnlegen(datenverzeichnis, QStringLiteral("kmb_log"), LogDateiname(datenverzeichnis));

    QFile ini(OptionenIniDateiname(datenverzeichnis));
    // The options file starts with the Online key and the mail-encryption key set to 0; both a
    // failed open and a failed write throw.
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Text) ||
        ini.write("[System]\nOnline=0\nKelmbrandMailVerschluesselung=0\n") < 0)
        throw Einrichtungsfehler(
            QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(ini.fileName()));
    ini.close();
    QFile::setPermissions(ini.fileName(), DateiNurGruppe);
    verzeichnisAnlegen(QDir(datenverzeichnis).filePath(QStringLiteral("daten")));
}

void BereichAnlegen(const QString& datenverzeichnis, const QString& bereich) {
    // The installation is checked before the name, and the name before any path is built from it.
    installationPruefen(datenverzeichnis);
    namePruefen(QStringLiteral("einen Bereich"), bereich);
    const QString ziel = BereichsVerzeichnis(datenverzeichnis, bereich);
    const QString schonDa = QStringLiteral("Den Bereich \"%1\" gibt es bereits.").arg(bereich);
    // An early existence check gives a clear message without building anything; verdecktAufbauen
    // repeats the guard through its rename.
    if (QFileInfo::exists(ziel))
        throw Einrichtungsfehler(schonDa);
    verdecktAufbauen(ziel, schonDa, [&](const QDir& bau) {
        strukturAnlegen(datenverzeichnis, QStringLiteral("bereich"),
                        bau.filePath(QStringLiteral("bereich.mdb")));
        const QString archiv =
            bau.filePath(QFileInfo(ArchivDateiname(datenverzeichnis, bereich, 77)).fileName());
        strukturAnlegen(datenverzeichnis, QStringLiteral("archiv"), archiv);
        // A new Bereich starts after the SEPA conversion: its bank connections are entered with
        // IBAN and BIC, and no bank takes DTAUS files any more.
        Datenbank db;
        // db is local to the lambda and goes out of scope before verdecktAufbauen renames the
        // folder.
        db.oeffnen(archiv, false);
        db.ausfuehren(QStringLiteral("INSERT INTO SEPAInfo (Umgestellt, UmgestelltVon, "
                                     "UmgestelltAm, MandatsreferenzAuswahl, "
                                     "DiverseKundenOPOSAktiviert) VALUES (1, ?, ?, 0, 1)"),
                      {QStringLiteral("Einrichtung"), Jetzt()});
    });
}

void BetriebAnlegen(const QString& datenverzeichnis, const QString& bereich,
                    const Betriebsangaben& angaben) {
    bereichPruefen(datenverzeichnis, bereich);
    // The number must be digits only and above zero: "0042" passes with value 42, while "0", "-5"
    // and an empty string (which converts to 0) fail.
    if (!NurZiffern(angaben.mnr) || angaben.mnr.toLongLong() <= 0)
        throw Einrichtungsfehler(
            QStringLiteral("Die Mandantennummer \"%1\" ist keine positive Zahl.").arg(angaben.mnr));
    // All lengths are checked against the data definition before any folder is created, so an
    // over-long value leaves nothing on disk.
    const tMDBDefinitions definition = definitionLesen(datenverzeichnis, QStringLiteral("daten"));
    laengePruefen(definition, QStringLiteral("Firmendaten"), QStringLiteral("MNr"), angaben.mnr,
                  QStringLiteral("Die Mandantennummer"));
    laengePruefen(definition, QStringLiteral("Firmendaten"), QStringLiteral("Firmenname"),
                  angaben.firmenname, QStringLiteral("Der Firmenname"));
    laengePruefen(definition, QStringLiteral("Firmendaten"), QStringLiteral("Inhaber"),
                  angaben.inhaber, QStringLiteral("Der Inhaber"));
    // A blank company name fails here even though it passed the length check.
    if (angaben.firmenname.trimmed().isEmpty())
        throw Einrichtungsfehler(QStringLiteral("Der Firmenname fehlt."));
    const QString ziel = BetriebsVerzeichnis(datenverzeichnis, bereich, angaben.mnr);
    const QString schonDa =
        QStringLiteral("Den Betrieb mit der Mandantennummer %1 gibt es bereits.").arg(angaben.mnr);
    if (QFileInfo::exists(ziel))
        throw Einrichtungsfehler(schonDa);

    verdecktAufbauen(ziel, schonDa, [&](const QDir& bau) {
        // The import folder and the data file are created in the build folder under the file names
        // they will have in the final folder.
        verzeichnisAnlegen(bau.filePath(
            QFileInfo(ImportVerzeichnis(datenverzeichnis, bereich, angaben.mnr)).fileName()));
        const QString datei = bau.filePath(
            QFileInfo(DatenDateiname(datenverzeichnis, bereich, angaben.mnr)).fileName());
        strukturAnlegen(datenverzeichnis, QStringLiteral("daten"), datei);
        // A default-constructed (invalid) date falls back to today.
        const QDate beginn =
            angaben.erfassungsBeginn.isValid() ? angaben.erfassungsBeginn : Heute();
        Datenbank db;
        db.oeffnen(datei, false);
        // The beginning is stored as the first of its month, so a beginning on the 17th is saved
        // as the 1st of the same month; WirtschaftsBeginn 1 and chart 77 are fixed for every new
        // Betrieb.
        db.ausfuehren(QStringLiteral("INSERT INTO Firmendaten (MNr, Firmenname, Inhaber, "
                                     "ErfassungsBeginn, WirtschaftsBeginn, Kontenplan) VALUES "
                                     "(?, ?, ?, ?, 1, 77)"),
                      {angaben.mnr, angaben.firmenname.trimmed(), angaben.inhaber.trimmed(),
                       QDate(beginn.year(), beginn.month(), 1)});
    });
}

qint64 BenutzerAnlegen(const QString& datenverzeichnis, const QString& bereich,
                       const Benutzerangaben& angaben) {
    bereichPruefen(datenverzeichnis, bereich);
    // Name and Kürzel are trimmed before checks, lookups and storage, so " Meier " and "Meier"
    // collide; the password is only required to be non-empty and is hashed as given.
    const QString name = angaben.name.trimmed();
    const QString kuerzel = angaben.kuerzel.trimmed();
    if (name.isEmpty())
        throw Einrichtungsfehler(QStringLiteral("Der Benutzername fehlt."));
    if (kuerzel.isEmpty())
        throw Einrichtungsfehler(QStringLiteral("Das Kürzel fehlt."));
    if (angaben.passwort.isEmpty())
        throw Einrichtungsfehler(QStringLiteral("Das Passwort darf nicht leer sein."));
    // User fields are checked against the bereich definition, the one whose Benutzer table is
    // written below.
    const tMDBDefinitions definition = definitionLesen(datenverzeichnis, QStringLiteral("bereich"));
    laengePruefen(definition, QStringLiteral("Benutzer"), QStringLiteral("BenutzerName"), name,
                  QStringLiteral("Der Benutzername"));
    laengePruefen(definition, QStringLiteral("Benutzer"), QStringLiteral("Kuerzel"), kuerzel,
                  QStringLiteral("Das Kürzel"));
    const QString hash = PasswortHashBilden(angaben.passwort);

    try {
        Datenbank db;
        db.oeffnen(BereichDateiname(datenverzeichnis, bereich), false);
        // The duplicate checks and the insert run in one transaction; any throw before bestaetigen
        // leaves it unconfirmed.
        Transaktion t(db);
        // A nonzero result means a matching row exists.
        if (db.ganzzahlWert(QStringLiteral("SELECT 1 FROM Benutzer WHERE BenutzerName=?"), {name}))
            throw Einrichtungsfehler(
                QStringLiteral("Einen Benutzer \"%1\" gibt es bereits.").arg(name));
        if (db.ganzzahlWert(QStringLiteral("SELECT 1 FROM Benutzer WHERE Kuerzel=?"), {kuerzel}))
            throw Einrichtungsfehler(
                QStringLiteral("Das Kürzel \"%1\" ist bereits vergeben.").arg(kuerzel));
        // The first user of a Bereich always gets UserStatus 0, whatever angaben.art says; every
        // later user gets the requested kind's integer value.
        const bool erster = !db.ganzzahlWert(QStringLiteral("SELECT 1 FROM Benutzer"));
        db.ausfuehren(QStringLiteral("INSERT INTO Benutzer (BenutzerName, Kuerzel, Passwort, "
                                     "UserStatus, NurLesen, Aktiv) VALUES (?, ?, ?, ?, 0, 1)"),
                      {name, kuerzel, hash, erster ? 0 : int(angaben.art)});
        // The id is read before the transaction is confirmed and returned to the caller.
        const qint64 id = db.letzteId();
        t.bestaetigen();
        return id;
    } catch (const DatenbankFehler& e) {
        throw Einrichtungsfehler(e.text());
    }
}

namespace {

// Every demo area is active and shares the same receipt mask; the opening month and balance differ
// per area.
tGeldkonto demoBereich(int art, qint64 konto, const QString& name, const QDate& anfang,
                       Betrag saldo) {
    tGeldkonto g;
    g.Bereichsart = art;
    g.Konto = konto;
    g.Bezeichnung = name;
    g.Aktiv = true;
    g.BelegMaske = QStringLiteral("ww_mm_");
    g.AnfangsMonat = anfang;
    g.AnfangsSaldo = saldo;
    return g;
}

// kundennummer: the pharmacy's number with a supplier, a customer's number with the pharmacy;
// payment files name it in their remittance text.
tKontoDaten demoKonto(int art, const QString& name, const QString& ort, const tBankverbindung& bank,
                      const QString& kundennummer) {
    // Customers get Bankeinzug switched on and suppliers do not; every account gets 30 net days
    // and uses its single bank connection, index 0, as the standard bank.
    tKontoDaten k;
    k.ZV.Kundennummer = kundennummer;
    k.KontoArt = art;
    k.Bezeichnung = name;
    k.Ort = ort;
    k.Bankverbindungen = {bank};
    k.ZV.StandardBank = 0;
    k.ZV.Bankeinzug = art == KontoArt::Kunde;
    k.ZV.NTage = 30;
    return k;
}

// Typical text keys of a pharmacy and Phoenix settling for Sanacorp and the public utility.
void DemoTextschluesselAnlegen(TDataModule1& dm, const QString& mnr) {
    // Each entry gives key name, booking text, account, booking side (E or A, as in the booking
    // lines below), tax key and split accounts; only TAGESLOSUNG has account 0 and three split
    // accounts.
    Datenbank& archiv = dm.ADOConnection_Archiv;
    const struct {
        const char16_t* name;
        const char16_t* text;
        qint64 konto;
        const char* seite;
        const char* steuer;
        std::vector<qint64> aufteilung;
    } schluessel[] = {
        {u"TAGESLOSUNG", u"Tageslosung", 0, "E", "0", {4400, 4300, 4100}},
        {u"GELDTRANSIT", u"Geldtransit zur Bank", 1460, "A", "0", {}},
        {u"MIETE", u"Miete Apothekenräume", 6310, "A", "0", {}},
        {u"TELEFON", u"Telefon und Internet", 6805, "A", "9", {}},
        {u"BUEROBEDARF", u"Bürobedarf", 6815, "A", "9", {}},
        {u"PORTO", u"Porto", 6800, "A", "0", {}},
        {u"BEWIRTUNG", u"Bewirtung", 6640, "A", "9", {}},
        {u"REINIGUNG", u"Reinigung", 6330, "A", "9", {}},
    };
    for (const auto& e : schluessel) {
        tTextschluessel ts;
        ts.TSName = QString::fromUtf16(e.name);
        ts.Buchungstext = QString::fromUtf16(e.text);
        ts.Konto = e.konto;
        ts.Buchungsseite = QString::fromLatin1(e.seite);
        ts.Steuer = QString::fromLatin1(e.steuer);
        ts.Aufteilungskonten = e.aufteilung;
        ts.ArchivAufteilungsKontenAusblenden = false;
        // Any key that cannot be saved stops the whole demo with its name in the message.
        if (!TextschluesselSpeichern(archiv, mnr, ts, false, true))
            throw Einrichtungsfehler(
                QStringLiteral("Der Textschlüssel \"%1\" kann nicht angelegt werden.")
                    .arg(ts.TSName));
    }
    // The keys looked up here are not in the table above; they are the names passed to
    // KontoSpeichern in DemoStammdatenAnlegen, which runs first. A key that is not found yields
    // account 0.
    const auto konto = [&archiv](const char* textschluessel) {
        const auto ts = TextschluesselLesen(archiv, QString::fromLatin1(textschluessel));
        return ts ? ts->Konto : 0;
    };
    const qint64 phoenix = konto("PHOENIX");
    // The first looked-up account becomes the regulator and the other two its partners; the calls
    // stop at the first false result, which throws.
    if (!ZentralreguliererNeu(dm, phoenix) ||
        !ZentralregulierungPartnerHinzufuegen(dm, phoenix, konto("SANACORP")) ||
        !ZentralregulierungPartnerHinzufuegen(dm, phoenix, konto("STADTWERKE")))
        throw Einrichtungsfehler(
            QStringLiteral("Die Zentralregulierung kann nicht angelegt werden."));
}

// A month of a pharmacy's bookings in the working month, typed as the entry mask would hand them
// to the booking check and save: cash receipts and payments, a split day's takings and a
// supplier invoice with payment terms. Days lie no later than today.
void DemoBuchungenAnlegen(TDataModule1& dm, const DemoZugang& zugang, qint64 benutzerId) {
    // The global session is set to the current month and year, so every demo booking falls into
    // the working month.
    tSitzung& s = Sitzung();
    const QDate heute = Heute();
    s.Monat = heute.month();
    s.Jahr = heute.year();
    s.BenutzerID = benutzerId;
    s.Kuerzel = QStringLiteral("ADM");
    // Company data is read from the data connection, so the Betrieb and its Firmendaten row must
    // already exist.
    s.Firma = FirmendatenLaden(dm.ADOConnection_Daten, zugang.mnr);
    // The account areas of chart 77 come from the reference connection, which the caller opens
    // before calling this function.
    s.Kontenbereiche = KontenbereicheLaden(dm.ADOConnection_Stamm, 77);
    OptionenLaden(dm, s.Optionen);
    // The payment run looks ten days ahead for discounts, so the demo's supplier invoice is
    // proposed while its discount lasts.
    s.Optionen.ZVSkontoTage = 10;
    // The demo's bank takes statements: its import pool is on.
    s.Optionen.DatenImportAktiv = true;
    // Saves the options with the two changes below before any booking is made.
    OptionenSpeichern(dm, s.Optionen);
    // Until a chart-of-accounts update fills it, the archive takes its ledger accounts from the
    // reference chart, so that the demo's bookings and its users find them.
    {
        Datenbank& archiv = dm.ADOConnection_Archiv;
        Transaktion t(archiv);
        // Reads every ledger account of chart 77 from the reference database; INSERT OR IGNORE
        // keeps any account already in the archive instead of failing on it.
        Abfrage q(dm.ADOConnection_Stamm,
                  QStringLiteral("SELECT Kontonummer, KontobezeichnungFibu, Steuerschluessel, "
                                 "Steuerbereich FROM Sachkonten WHERE Kontenplan=?"),
                  {77});
        while (q.naechste())
            archiv.ausfuehren(QStringLiteral("INSERT OR IGNORE INTO Sachkonten (Konto, "
                                             "Bezeichnung, Steuer, Steuerbereich) VALUES (?, ?, "
                                             "?, ?)"),
                              {q.ganzzahl(0), q.text(1), q.text(2), q.text(3)});
        // All copied accounts become visible together when the transaction is confirmed.
        t.bestaetigen();
    }
    // Loads every booking area of the session month; the filter accepts each one.
    const tBereichsListe bereiche = BuchungsbereicheLaden(dm.ADOConnection_Daten, s.Monat, s.Jahr,
                                                          false, [](int) { return true; });
    // Returns a copy of the first area whose account matches and throws when none does; 1600 and
    // 5400 are the areas created in DemoStammdatenAnlegen.
    const auto bereichMit = [&bereiche](qint64 konto) {
        for (const tBuchungsbereich& b : bereiche)
            if (b.Konto == konto)
                return b;
        throw Einrichtungsfehler(
            QStringLiteral("Der Erfassungsbereich zum Konto %1 fehlt.").arg(konto));
    };
    // Fills the columns the entry mask would derive itself: date, own account, tax key, receipt
    // prefix and receipt number, then checks and saves as the mask does.
    const auto speichern = [&](tMaskenZustand& m, const tBuchungsbereich& bereich, int tag) {
        m.BereichID = bereich.BereichID;
        // The day is capped at today: on the 5th of a month, the lines for days 8 to 15 are all
        // dated the 5th.
        m.Spalten[0] = DatumText(QDate(s.Jahr, s.Monat, std::min(tag, heute.day())));
        m.Spalten[2] = QString::number(bereich.Konto);
        // The automatic tax key of the ledger account, as the mask takes it over.
        const auto steuer = [&](qint64 konto, qint64 gkonto) {
            // The contra account is tried before the own account and the first ledger account
            // found gives the key, so a cash line on 6815 takes 6815's key; with neither found,
            // "0" is used.
            for (const qint64 k : {gkonto, konto})
                if (const auto sk = SachkontoLaden(dm.ADOConnection_Archiv, QString::number(k)))
                    return sk->Steuer;
            return QStringLiteral("0");
        };
        // Column 3 must already hold the contra account, which zeile set.
        const qint64 gkonto = m.Spalten[3].toLongLong();
        m.Spalten[6] = steuer(bereich.Konto, gkonto);
        for (auto& z : m.Aufteilung)
            if (!z.Konto.isEmpty())
                z.Steuer = steuer(gkonto, z.Konto.toLongLong());
        // The receipt prefix must be resolved before the number, because column 7 is passed into
        // BelegnummerText.
        m.Spalten[7] = BelegMaskeAufloesen(s.Jahr, s.Monat, 0, 0, bereich.BelegMaske,
                                           s.Firma.WirtschaftsBeginn);
        m.Spalten[8] =
            BelegnummerText(dm.ADOConnection_Daten, s.Jahr, s.Monat, bereich.BelegNrNeuBeginnen,
                            bereich.BelegNrVergabe, 0, m.Spalten[7], s.Firma.WirtschaftsBeginn);
        tBuchung b;
        // A failed check stops before saving; the message names the booking text and the error
        // text left in b.
        if (!BuchungPruefenMaske(dm, m, b) || !AktuelleBuchungSpeichern(dm, b, m))
            throw Einrichtungsfehler(
                QStringLiteral("Die Buchung \"%1\" kann nicht gespeichert werden: %2")
                    .arg(m.Spalten[9], b.FehlerString));
    };
    // Each line starts with the text key the clerk typed; the booking list shows it.
    const auto zeile = [](const char* textschluessel, qint64 gkonto, const char* betrag,
                          const char* seite, const QString& text) {
        tMaskenZustand m;
        m.Spalten[1] = QString::fromLatin1(textschluessel);
        m.Spalten[3] = QString::number(gkonto);
        m.Spalten[4] = QString::fromLatin1(betrag);
        m.Spalten[5] = QString::fromLatin1(seite);
        m.Spalten[9] = text;
        return m;
    };
    const tBuchungsbereich kasse = bereichMit(1600);
    const struct {
        int tag;
        const char* textschluessel;
        qint64 gkonto;
        const char* betrag;
        const char* seite;
        const char16_t* text;
    } kassenbuch[] = {
        {1, "TAGESLOSUNG", 4400, "1.285,40", "E", u"Tageslosung"},
        {2, "PORTO", 6800, "17,00", "A", u"Briefmarken"},
        {3, "TAGESLOSUNG", 4400, "1.102,75", "E", u"Tageslosung"},
        {4, "GELDTRANSIT", 1460, "2.000,00", "A", u"Geldtransit zur Bank"},
        {5, "BUEROBEDARF", 6815, "23,80", "A", u"Druckerpapier"},
        {8, "TAGESLOSUNG", 4300, "412,30", "E", u"Handverkauf 7 %"},
        {9, "BEWIRTUNG", 6640, "38,50", "A", u"Bewirtung Lieferantenbesuch"},
        {10, "REINIGUNG", 6330, "120,00", "A", u"Reinigung Offizin"},
        {11, "TAGESLOSUNG", 4400, "1.340,10", "E", u"Tageslosung"},
        {12, "GELDTRANSIT", 1460, "1.500,00", "A", u"Geldtransit zur Bank"},
    };
    // Cash lines are checked and saved one at a time in the order of the table.
    for (const auto& k : kassenbuch) {
        tMaskenZustand m =
            zeile(k.textschluessel, k.gkonto, k.betrag, k.seite, QString::fromUtf16(k.text));
        speichern(m, kasse, k.tag);
    }
    // The takings of one day split by VAT rate through the split clearing account.
    tMaskenZustand geteilt =
        zeile("TAGESLOSUNG", 1490, "980,00", "E", QStringLiteral("Tageslosung aufgeteilt"));
    geteilt.AufteilungAktiv = true;
    geteilt.Aufteilung = {
        {QStringLiteral("4400"), QStringLiteral("720,00"), {}, QStringLiteral("Tageslosung 19 %")},
        {QStringLiteral("4300"), QStringLiteral("260,00"), {}, QStringLiteral("Tageslosung 7 %")}};
    speichern(geteilt, kasse, 15);
    // Supplier invoices with 2 % discount: Phoenix is paid by transfer through the payment run,
    // Sanacorp collects by direct debit, which the clerk settles when she books the bank line.
    const auto rechnungBuchen = [&](const char* textschluessel, const char* betrag, qint64 skonto,
                                    const QString& nummer, bool bankeinzug, const QString& text,
                                    int tag) {
        // The supplier's account comes from its text key, so the supplier accounts and their keys
        // must exist already.
        const auto lieferant =
            TextschluesselLesen(dm.ADOConnection_Archiv, QString::fromLatin1(textschluessel));
        if (!lieferant)
            throw Einrichtungsfehler(
                QStringLiteral("Der Lieferant %1 fehlt.").arg(QString::fromLatin1(textschluessel)));
        tMaskenZustand rechnung = zeile(textschluessel, lieferant->Konto, betrag, "A", text);
        rechnung.Rechnungsnummer = nummer;
        const tKontoZVDaten zv = KontoZVDatenLaden(dm.ADOConnection_Archiv, zugang.mnr,
                                                   QString::number(lieferant->Konto));
        rechnung.Bankeinzug = bankeinzug;
        rechnung.Skontotage = 10;
        rechnung.SkontoSatz = 2;
        // Discounts are given in cents: 4760 is 47,60, which is 2 % of 2.380,00, and 2380 is
        // 23,80, which is 2 % of 1.190,00.
        rechnung.SkontoBetrag = Betrag::ausCent(skonto);
        // Net days are never shorter than the 10 discount days; the demo suppliers' 30 days are
        // kept.
        rechnung.Nettotage = std::max(zv.NTage, 10);
        speichern(rechnung, bereichMit(5400), tag);
    };
    // Invoice numbers carry the current year, so a demo built in another year gets different
    // numbers.
    const QString jahr = QString::number(s.Jahr);
    rechnungBuchen("PHOENIX", "2.380,00", 4760,
                   QStringLiteral("PH-") + jahr + QStringLiteral("-0815"), false,
                   QStringLiteral("Phoenix Sammelrechnung"), 6);
    rechnungBuchen("SANACORP", "1.190,00", 2380,
                   QStringLiteral("SC-") + jahr + QStringLiteral("-4711"), true,
                   QStringLiteral("Sanacorp Lieferung"), 8);
}

// The master data a demo user needs to start booking: a cash box, a bank account, a
// goods-received journal, suppliers and customers with bank connections. The master-data
// functions work on the session, so it is borrowed for the time and given back.
void DemoStammdatenAnlegen(const QString& datenverzeichnis, const DemoZugang& zugang,
                           qint64 benutzerId) {
    // A copy of the caller's session is kept and restored on each exit: normal end,
    // DatenbankFehler and any other exception.
    const tSitzung vorher = Sitzung();
    tSitzung& s = Sitzung();
    // The session starts empty and holds only directory, Bereich and MNr, which the master-data
    // functions read.
    s = tSitzung();
    s.Datenverzeichnis = datenverzeichnis;
    s.Bereich = zugang.bereich;
    s.MNr = zugang.mnr;
    try {
        TDataModule1 dm(datenverzeichnis);
        // Only the data and archive connections are opened here; reference and Bereich follow
        // before the bookings.
        dm.ADOConnection_DatenVerbinden(
            DatenDateiname(datenverzeichnis, zugang.bereich, zugang.mnr), false);
        dm.ADOConnection_ArchivVerbinden(ArchivDateiname(datenverzeichnis, zugang.bereich, 77),
                                         false, 77);
        const QDate anfang(Heute().year(), 1, 1);
        // Opening balances are given in cents: 50000 is 500,00 cash and 1250000 is 12.500,00 in
        // the bank.
        tGeldkonto kasse = demoBereich(Bereichsart::Kasse, 1600, QStringLiteral("Kasse"), anfang,
                                       Betrag::ausCent(50000));
        tGeldkonto bank = demoBereich(Bereichsart::Bank, 1800, QStringLiteral("Commerzbank"),
                                      anfang, Betrag::ausCent(1250000));
        // This bank connection also serves the cost supplier below.
        bank.Zahlung = {QStringLiteral("DE89370400440532013000"),
                        QStringLiteral("COBADEFFXXX"),
                        QStringLiteral("37040044"),
                        QStringLiteral("532013000"),
                        {},
                        true};
        tGeldkonto wareneingang = demoBereich(Bereichsart::Wareneingang, 5400,
                                              QStringLiteral("Wareneingang"), anfang, Betrag());
        // The three areas are saved in this order; the first failure throws naming its area.
        for (tGeldkonto* g : {&kasse, &bank, &wareneingang})
            if (!GeldkontoSpeichern(dm, *g, true))
                throw Einrichtungsfehler(QStringLiteral("Der Erfassungsbereich \"%1\" kann "
                                                        "nicht angelegt werden.")
                                             .arg(g->Bezeichnung));
        const tBankverbindung phoenix{QStringLiteral("DE02500105170137075030"),
                                      QStringLiteral("INGDDEFFXXX"),
                                      QStringLiteral("50010517"),
                                      QStringLiteral("137075030"),
                                      {},
                                      true};
        const tBankverbindung kunde{QStringLiteral("DE02120300000000202051"),
                                    QStringLiteral("BYLADEM1001"),
                                    QStringLiteral("12030000"),
                                    QStringLiteral("202051"),
                                    {},
                                    true};
        const struct {
            tKontoDaten konto;
            const char* textschluessel;
        } konten[] = {
            {demoKonto(KontoArt::Lieferant, QStringLiteral("Phoenix Pharmahandel"),
                       QStringLiteral("Mannheim"), phoenix, QStringLiteral("448812")),
             "PHOENIX"},
            {demoKonto(KontoArt::Lieferant, QStringLiteral("Sanacorp Pharmahandel"),
                       QStringLiteral("Planegg"), phoenix, QStringLiteral("70315")),
             "SANACORP"},
            {demoKonto(KontoArt::LieferantKosten, QStringLiteral("Stadtwerke"),
                       QStringLiteral("Musterstadt"), bank.Zahlung, QStringLiteral("2004711")),
             "STADTWERKE"},
            {demoKonto(KontoArt::Kunde, QStringLiteral("Pflegeheim Sonnenhof"),
                       QStringLiteral("Musterstadt"), kunde, QStringLiteral("K-1001")),
             "SONNENHOF"},
            {demoKonto(KontoArt::Kunde, QStringLiteral("Arztpraxis Dr. Weber"),
                       QStringLiteral("Musterstadt"), kunde, QStringLiteral("K-1002")),
             "WEBER"},
        };
        for (const auto& eintrag : konten) {
            tKontoDaten k = eintrag.konto;
            // Customers get a mandate reference built from their name and a signature date at the
            // start of the year, as demoKonto switched direct debit on for them.
            if (k.KontoArt == KontoArt::Kunde) {
                k.ZV.Mandatsreferenz = MandatsreferenzAusName(k.Bezeichnung);
                k.ZV.MandatsunterschriftDatum = anfang;
            }
            // Each account is saved under its text key, which DemoTextschluesselAnlegen and
            // rechnungBuchen later look up.
            if (!KontoSpeichern(dm, k, QString::fromLatin1(eintrag.textschluessel)))
                throw Einrichtungsfehler(QStringLiteral("Das Konto \"%1\" kann nicht angelegt "
                                                        "werden.")
                                             .arg(k.Bezeichnung));
        }
        // Must follow the account loop, because it looks up the keys the accounts were saved
        // under.
        DemoTextschluesselAnlegen(dm, zugang.mnr);
        // The reference and Bereich connections are opened only now; DemoBuchungenAnlegen reads
        // account areas and ledger accounts from the reference database.
        dm.ADOConnection_StammVerbinden();
        dm.ADOConnection_BereichVerbinden(BereichDateiname(datenverzeichnis, zugang.bereich),
                                          false);
        DemoBuchungenAnlegen(dm, zugang, benutzerId);
    } catch (const DatenbankFehler& e) {
        Sitzung() = vorher;
        throw Einrichtungsfehler(e.text());
    } catch (...) {
        Sitzung() = vorher;
        throw;
    }
    Sitzung() = vorher;
}

} // namespace

DemoZugang DemoAnlegen(const QString& programmverzeichnis, const QString& datenverzeichnis) {
    // Fixed access data returned to the caller: Bereich, MNr, user name and password.
    const DemoZugang zugang{QStringLiteral("Demo"), QStringLiteral("10001"),
                            QStringLiteral("Administrator"), QStringLiteral("demo")};
    // Each step needs the one before: the Bereich needs the installation, the Betrieb and the user
    // need the Bereich.
    DatenverzeichnisAnlegen(programmverzeichnis, datenverzeichnis);
    BereichAnlegen(datenverzeichnis, zugang.bereich);
    // Recording starts at the beginning of the current year, matching the opening month of the
    // demo areas.
    BetriebAnlegen(datenverzeichnis, zugang.bereich,
                   {zugang.mnr, QStringLiteral("Sonnen-Apotheke"),
                    QStringLiteral("Dr. Anna Berger"), QDate(Heute().year(), 1, 1)});
    {
        // The example creditor identifier of the Bundesbank, so that the demo collects too.
        Datenbank daten;
        daten.oeffnen(DatenDateiname(datenverzeichnis, zugang.bereich, zugang.mnr), false);
        // The update has no condition because the new data file holds only the one Firmendaten row
        // just inserted.
        daten.ausfuehren(QStringLiteral("UPDATE Firmendaten SET GlaeubigerID=?"),
                         {QStringLiteral("DE98ZZZ09999999999")});
    }
    // As the Bereich's first user this one gets UserStatus 0; its id becomes the session user for
    // the demo bookings.
    const qint64 benutzerId = BenutzerAnlegen(
        datenverzeichnis, zugang.bereich,
        {zugang.benutzer, QStringLiteral("ADM"), zugang.passwort, Benutzerart::Administrator});
    // Runs last because it needs the Betrieb, its options and the user id created above.
    DemoStammdatenAnlegen(datenverzeichnis, zugang, benutzerId);
    return zugang;
}

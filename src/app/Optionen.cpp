/*
 * Loads and stores the options from three places: switches in optionen.ini, the single rows of the
 * Optionen and OptionenKommunikation tables in the business database, and the SEPAInfo row in the
 * archive. The template Spalten pairs each column name with a member pointer. One list drives
 * reading by name, binding by position and building the INSERT or UPDATE, so column order and
 * bound values always match. OptionenLaden resets to defaults, keeping only App256Farben, then
 * layers the ini, the Optionen row, the SEPA state and, offline, the FTP parameters. The proxy
 * password is stored encrypted and held in clear text in memory.
 */
#include "Optionen.h"

#include "DataModule.h"
#include "Datenbank.h"
#include "Geheimnis.h"
#include "IniDatei.h"
#include "Pfade.h"

#include <QStringList>

namespace {

// Each column once, with the field it fills; reading and writing walk the same lists, so the
// two can never disagree on a name. A Null reads as the field's default.
template <typename Satz> struct Spalten {
    std::vector<std::pair<const char*, bool Satz::*>> schalter;
    std::vector<std::pair<const char*, int Satz::*>> zahlen;
    std::vector<std::pair<const char*, QString Satz::*>> texte;

    // Names come in the order schalter, zahlen, texte, the same order in which binden numbers the
    // placeholders; the SQL built by speichern depends on that.
    QStringList namen() const {
        QStringList n;
        for (const auto& [name, _] : schalter)
            n << QString::fromLatin1(name);
        for (const auto& [name, _] : zahlen)
            n << QString::fromLatin1(name);
        for (const auto& [name, _] : texte)
            n << QString::fromLatin1(name);
        return n;
    }

    // A default-constructed Satz supplies the fallback for each switch and number; texts get no
    // fallback and take whatever a.text yields for the column.
    void lesen(const Abfrage& a, Satz& satz) const {
        const Satz standard;
        for (const auto& [name, feld] : schalter)
            satz.*feld = a.wahr(QString::fromLatin1(name), standard.*feld);
        for (const auto& [name, feld] : zahlen)
            satz.*feld = int(a.ganzzahl(QString::fromLatin1(name), standard.*feld));
        for (const auto& [name, feld] : texte)
            satz.*feld = a.text(QString::fromLatin1(name));
    }

    void binden(Abfrage& a, const Satz& satz) const {
        // Placeholders are numbered from 1, in the order of namen().
        int i = 1;
        for (const auto& [_, feld] : schalter)
            a.binden(i++, satz.*feld);
        for (const auto& [_, feld] : zahlen)
            a.binden(i++, satz.*feld);
        for (const auto& [_, feld] : texte)
            a.binden(i++, satz.*feld);
    }

    // The table keeps one row: the first one is updated, or a new one inserted.
    void speichern(Datenbank& db, const QString& tabelle, const Satz& satz) const {
        const QStringList n = namen();
        // The table counts as empty when the probe does not return 1; that alone decides between
        // INSERT and UPDATE.
        const bool leer = !db.ganzzahlWert(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(tabelle));
        QString sql;
        if (leer) {
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(tabelle, n.join(u','),
                           QStringList(n.size(), QStringLiteral("?")).join(u','));
        } else {
            // Joining the names with "=?," and adding the template's final "=?" gives
            // "a=?,b=?,c=?" for names a, b, c. Only the row with the smallest rowid changes, the
            // same row the readers take with ORDER BY rowid LIMIT 1.
            sql = QStringLiteral("UPDATE %1 SET %2=? WHERE rowid=(SELECT min(rowid) FROM %1)")
                      .arg(tabelle, n.join(QStringLiteral("=?,")));
        }
        Abfrage a(db, sql);
        binden(a, satz);
        a.ausfuehren();
    }
};

using O = tOptionen;
// Column and member names differ in places; for example, "ErstesEingabefeld" fills
// ErstesEingabeFeld. This list, not the struct, is therefore the mapping to the table.
// DTAUSVerschluesselung is not in it, so it is read separately and never written.
const Spalten<O> optionenSpalten{
    {{"KontoAnzeige", &O::KontoAnzeige},
     {"AufteilungInBuchungsListeAnzeigen", &O::AufteilungInBuchungsListeAnzeigen},
     {"AutoSicherungBeimBeenden", &O::AutoSicherungBeimBeenden},
     {"AutoSicherungVorherNachfragen", &O::AutoSicherungVorherNachfragen},
     {"OPOS", &O::OPOS},
     {"RechNrPflicht", &O::RechNrPflicht},
     {"DatenImportAktiv", &O::DatenImportAktiv},
     {"WiederkErfassungenAktiv", &O::WiederkErfassungenAktiv},
     {"BankensammlerDrucken", &O::BankensammlerDrucken},
     {"DiskettenBegleitzettelDrucken", &O::DiskettenBegleitzettelDrucken},
     {"KassenminusbestandIgnorieren", &O::KassenminusbestandIgnorieren}},
    {{"ErstesEingabefeld", &O::ErstesEingabeFeld},
     {"StandardZahlbank", &O::StandardZahlbank},
     {"ZVFaelligkeitstage", &O::ZVFaelligkeitstage},
     {"ZVSkontoTage", &O::ZVSkontoTage},
     {"WannSkontoZiehen", &O::WannSkontoZiehen},
     {"UpdateCheckIntervall", &O::UpdateCheckIntervall}},
    {{"DaSiVerzeichnis", &O::DaSiVerzeichnis},
     {"DaSiVerzeichnisAuto", &O::DaSiVerzeichnisAuto},
     {"DaSiMaske", &O::DaSiMaske}}};

using F = TFTPUebertragung;
// Every column carries the prefix "FTP", and some spellings differ from the member, such as
// FTPListenTimeOut for ListenTimeout. ProxyPasswort sits among the texts and is read in its
// stored, encrypted form.
const Spalten<F> ftpSpalten{{{"FTPPassiveModus", &F::PassiveModus},
                             {"FTPAutoLogin", &F::AutoLogin},
                             {"FTPPassiveUseControlHost", &F::PassiveUseControlHost},
                             {"FTPTryNATFastTrack", &F::TryNATFastTrack},
                             {"FTPUseCCC", &F::UseCCC},
                             {"FTPUseExtensionDataPort", &F::UseExtensionDataPort},
                             {"FTPUseHost", &F::UseHost},
                             {"FTPUseMLIS", &F::UseMLIS}},
                            {{"FTPProxyModus", &F::ProxyModus},
                             {"FTPProxyPort", &F::ProxyPort},
                             {"FTPAuthCmd", &F::AuthCmd},
                             {"FTPDataPort", &F::DataPort},
                             {"FTPDataPortMax", &F::DataPortMax},
                             {"FTPDataPortMin", &F::DataPortMin},
                             {"FTPDataPortProtection", &F::DataPortProtection},
                             {"FTPIPVersion", &F::IPVersion},
                             {"FTPListenTimeOut", &F::ListenTimeout},
                             {"FTPTransferPort", &F::TransferPort},
                             {"FTPReadTimeOut", &F::ReadTimeOut},
                             {"FTPTransferTimeOut", &F::TransferTimeout},
                             {"FTPUseTLS", &F::UseTLS}},
                            {{"FTPProxyHost", &F::ProxyHost},
                             {"FTPProxyUser", &F::ProxyUser},
                             {"FTPProxyPasswort", &F::ProxyPasswort},
                             {"FTPAccount", &F::Account},
                             {"FTPExternalIP", &F::ExternalIP}}};

void optionenZeileLesen(Datenbank& daten, tOptionen& o) {
    // Without a row, the function returns and the caller's defaults stay.
    Abfrage a(daten, QStringLiteral("SELECT * FROM Optionen ORDER BY rowid LIMIT 1"));
    if (!a.naechste())
        return;
    optionenSpalten.lesen(a, o);
    // Read outside the column list, so no save writes this column.
    o.DTAUSVerschluesselung = a.wahr(QStringLiteral("DTAUSVerschluesselung"), false);
}

void sepaInfoLesen(Datenbank& archiv, TSEPAInfo& s) {
    Abfrage a(archiv, QStringLiteral("SELECT * FROM SEPAInfo ORDER BY rowid LIMIT 1"));
    if (!a.naechste())
        return;
    s.Umgestellt = a.wahr(QStringLiteral("Umgestellt"), false);
    s.UmgestelltVon = a.text(QStringLiteral("UmgestelltVon"));
    s.UmgestelltAm = a.zeitpunkt(QStringLiteral("UmgestelltAm"));
    s.MandatsreferenzAuswahl = int(a.ganzzahl(QStringLiteral("MandatsreferenzAuswahl"), 0));
}

void kommunikationLesen(Datenbank& daten, const QString& datenverzeichnis, TFTPUebertragung& f) {
    Abfrage a(daten, QStringLiteral("SELECT * FROM OptionenKommunikation ORDER BY rowid LIMIT 1"));
    if (!a.naechste())
        return;
    ftpSpalten.lesen(a, f);
    // The column holds the encrypted form; the decrypted one replaces it in memory.
    f.ProxyPasswort = GeheimnisEntschluesseln(datenverzeichnis, f.ProxyPasswort);
    // A stored 0 counts as no choice and becomes the struct's default, 3. A Null already reads as
    // that default through the column list.
    if (f.ProxyModus == 0)
        f.ProxyModus = TFTPUebertragung().ProxyModus;
}

} // namespace

void OptionenIniLesen(const QString& datenverzeichnis, tOptionen& o) {
    const IniDatei ini(OptionenIniDateiname(datenverzeichnis));
    const QString s = QStringLiteral("System");
    // Missing switches default to false; the rest of OptionenLaden depends on Online being set
    // here first.
    o.Online = ini.schalter(s, QStringLiteral("Online"), false);
    o.KelmbrandMailVerschluesselung =
        ini.schalter(s, QStringLiteral("KelmbrandMailVerschluesselung"), false);
    o.SteuerErmaessigungVon = ini.datum(s, QStringLiteral("SteuerErmaessigungVon"));
    o.SteuerErmaessigungBis = ini.datum(s, QStringLiteral("SteuerErmaessigungBis"));
}

void OptionenLaden(TDataModule1& dm, tOptionen& o) {
    // App256Farben depends on the screen, not on stored data. It survives the reset, while every
    // other field starts again from its default.
    const bool farben = o.App256Farben;
    o = tOptionen();
    o.App256Farben = farben;
    OptionenIniLesen(dm.datenverzeichnis(), o);
    optionenZeileLesen(dm.ADOConnection_Daten, o);
    // Open items need invoice numbers, whatever the table says or whether it has a row.
    o.RechNrPflicht = o.RechNrPflicht || o.OPOS;
    // When the archive is not open, SEPAInfo keeps its defaults and reads as not converted.
    if (dm.ADOConnection_Archiv.offen())
        sepaInfoLesen(dm.ADOConnection_Archiv, o.SEPAInfo);
    // The FTP parameters are read only when the ini did not set Online; an online installation
    // keeps the struct's defaults.
    if (!o.Online)
        kommunikationLesen(dm.ADOConnection_Daten, dm.datenverzeichnis(), o.FTPUebertragung);
}

void OptionenKommunikationSpeichern(Datenbank& daten, const QString& datenverzeichnis,
                                    const TFTPUebertragung& ftp) {
    // Encrypting into a copy leaves the caller's struct with the clear-text password.
    TFTPUebertragung gespeichert = ftp;
    gespeichert.ProxyPasswort = GeheimnisVerschluesseln(datenverzeichnis, ftp.ProxyPasswort);
    ftpSpalten.speichern(daten, QStringLiteral("OptionenKommunikation"), gespeichert);
}

void OptionenSpeichern(TDataModule1& dm, tOptionen& o) {
    // Same rule as in OptionenLaden, written back into the caller's struct so the saved row and
    // the in-memory options agree.
    if (o.OPOS)
        o.RechNrPflicht = true;
    Datenbank& daten = dm.ADOConnection_Daten;
    // Both tables are written in one transaction, committed together by bestaetigen; an exception
    // before it skips the commit.
    Transaktion t(daten);
    optionenSpalten.speichern(daten, QStringLiteral("Optionen"), o);
    OptionenKommunikationSpeichern(daten, dm.datenverzeichnis(), o.FTPUebertragung);
    t.bestaetigen();
}

TSEPAInfo SEPAInfoLaden(Datenbank& archiv) {
    TSEPAInfo s;
    sepaInfoLesen(archiv, s);
    return s;
}

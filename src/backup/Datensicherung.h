#pragma once

#include "Archiv.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class Datenbank;
class TDataModule1;

// Backups (".dasi") of a whole Bereich: every file below daten/B, with paths relative to daten/
// ("B/bereich.mdb", "B/1000/daten.mdb", "B/1000/import/..."). Databases go in as snapshots, never
// as copies of the live files, and without the secrets of the options. The archive's comment
// holds the time of the backup, which no later copy of the file changes.

// Writes the backup of the Bereich to the file, replacing it only when complete. A database that
// cannot be copied fails the backup.
tArchivErgebnis BereichSichern(const QString& d, const QString& bereich, const QString& datei,
                               const QDateTime& zeitpunkt);

// The safety copy of a restore, written after the restored folder took the place of ersetzt (the
// Bereich's folder or a business's) and the previous one lies moved aside as abgelegt: a backup
// of the Bereich as it was before. The moved-aside files go in as they are, since nobody uses
// them any more; the rest of the Bereich goes in as snapshots, as do databases that hold a
// secret. A database that cannot be copied goes in as it lies, since the restore may be what
// mends it. Files below ausgelassen (what the restore keeps beside ersetzt) stay out.
tArchivErgebnis VorigenStandSichern(const QString& d, const QString& bereich, const QString& datei,
                                    const QDateTime& zeitpunkt, const QString& ersetzt,
                                    const QString& abgelegt, const QStringList& ausgelassen = {});

// The members a backup of the Bereich holds, in the order written.
QStringList SicherungsMitglieder(const QString& d, const QString& bereich);

// "dd.MM.yyyy hh:mm:ss", as the backup messages show a file's time.
QString ZeitpunktText(const QDateTime& zeit);

// The time stored in the backup; for older files without one, the file's date.
QDateTime SicherungszeitpunktLesen(const QString& datei);

// Blanks the secrets of the options (the proxy password) in a copy of a business's database.
void GeheimnisseLeeren(Datenbank& kopie);

// The folder of automatic backups: the option DaSiVerzeichnisAuto, else Sicherungen/B.
QString AutoSicherungsVerzeichnis(const QString& d, const QString& bereich,
                                  const QString& dasiVerzeichnisAuto);

// The backup engine as the pages, the closing and the automatic backups call it, for the Bereich
// of the login: asks before replacing a file unless ueberschreiben, shows progress and errors,
// records the file in LetzteSicherungen and with erfolgsmeldung says so.
bool SicherungErstellen(TDataModule1& dm, const QString& SicherungsDatei, bool Ueberschreiben,
                        bool Erfolgsmeldung);

// The backup engine on a thread of its own, replacing the file without asking, while the caller
// goes on with other work (the closing: its checks and its monthly file). abwarten waits for it,
// shows its progress meanwhile and then its errors as SicherungErstellen does, records the file
// and says whether it succeeded; the object's end waits for it too.
class Hintergrundsicherung {
public:
    Hintergrundsicherung(TDataModule1& dm, const QString& datei);
    ~Hintergrundsicherung();
    Hintergrundsicherung(const Hintergrundsicherung&) = delete;
    Hintergrundsicherung& operator=(const Hintergrundsicherung&) = delete;
    bool abwarten();

private:
    struct tLauf;
    TDataModule1& dm;
    const QString datei;
    const QDateTime zeitpunkt;
    std::unique_ptr<tLauf> lauf;
    bool ausgewertet = false;
    bool gelungen = false;
};

// The automatic backup when the user leaves (program end, user change): with the option on, the
// rolling file AutoSicherung_B_<weekday>.dasi of today's weekday, asked first when the option
// says so. False when the user cancelled the question and the window stays.
bool AutoSicherungBeimAbmelden(TDataModule1& dm);

// "Datensicherung erstellen": AutoSicherung_QuickDaSi_B.dasi in the option DaSiVerzeichnis, else
// (and always online) in Sicherungen/B, replacing the last one without asking.
bool QuickSicherungErstellen(TDataModule1& dm);

// Leaving an installation that still has the old combined archiv.mdb: the quick backup first,
// and archiv.mdb goes only when that backup succeeded. Never keeps the window open.
bool AltarchivBeimAbmeldenAbloesen(TDataModule1& dm);

// The row of the file in LetzteSicherungen: found by path or inserted, with time and Bereich.
void SicherungVermerken(Datenbank& log, const QString& datei, const QString& bereich,
                        const QDateTime& zeitpunkt);

struct tLetzteSicherung {
    QString SicherungsDatei;
    QDateTime SicherungsDatum;
};

// The recorded backups of the Bereich, newest first.
std::vector<tLetzteSicherung> LetzteSicherungenLaden(Datenbank& log, const QString& bereich);

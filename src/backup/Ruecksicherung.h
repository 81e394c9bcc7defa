#pragma once

#include "Haken.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TDataModule1;

// Whether the archive's members make a backup that can be restored into the Bereich: a
// bereich.mdb or archiv*.mdb in the Bereich's folder, and the daten.mdb of the business for a
// restore of the business only, of at least one business for the whole Bereich (without one
// nobody could log in afterwards). Names compare in upper case; every member must be a safe
// name.
bool SicherungPruefen(const QStringList& mitglieder, const QString& bereich, const QString& mnr,
                      bool komplett);

// Copying one restored file into place; DateiKopieren unless a test installs another.
using RuecksicherungsKopie =
    Haken<bool(const QString& von, const QString& nach), struct RuecksicherungsKopieMarke>;

// Called at each step of a restore's swap of folders (0 before its plan is written, 1 before the
// first rename, 2 between the renames, 3 before the safety copy is written from the previous
// folder, 4 before the plan goes, 5 before the previous folder goes); tests end the process there.
using RuecksicherungsSchritt = Haken<void(int schritt), struct RuecksicherungsSchrittMarke>;

// The file name of the safety copy of the Bereich as it was before a restore: a backup like any
// other, from which the restore page can load the previous state back.
QString SicherheitskopieDateiname(const QString& d, const QString& bereich,
                                  const QString& dasiVerzeichnisAuto);

// What a restore replaces: the whole Bereich, or the business MNr only; and the file of the safety
// copy of the previous state (none when empty).
struct tRuecksicherungsZiel {
    QString Datenverzeichnis;
    QString Bereich;
    QString MNr;
    bool Komplett = true;
    QString Sicherheitskopie;
};

// The restore without a login: needs the Bereich alone (no program in it), extracts into a
// folder of its own, checks every database the backup brings (it opens, passes the quick
// check, is of a known kind and structure), then swaps the folder. The previous folder stays
// moved aside until the safety copy is written from it; when that fails the swap is taken back.
// freigeben is called right before the folders change, to release what the caller holds open.
// The swap survives a kill at any moment: its plan is on disk before the first rename, and the
// next start completes it with its safety copy (UnterbrocheneRuecksicherungenAbschliessen).
// FehlerStr is empty on success.
bool SicherungZurueckspielen(const tRuecksicherungsZiel& ziel, const QString& SicherungsDatei,
                             QString& FehlerStr, const std::function<void()>& freigeben);

// Loads a backup back into the Bereich of the login: the whole Bereich, or the current business
// only. The databases of dm are closed after a success. A failure that had closed them opens
// them again; when even that fails they stay closed and the program must end. The path of the
// safety copy is returned through sicherheitskopie when it was taken.
bool DatenicherungZurueckLaden(TDataModule1& dm, const QString& SicherungsDatei,
                               bool KomplettRuecksicherung, QString& FehlerStr,
                               QString* sicherheitskopie = nullptr);

// Finishes the swaps of restores that were killed in the middle, in every Bereich of the data
// directory that nobody works in: a swap whose plan was written is completed and its safety copy
// written (or, when that fails, taken back), anything before that is removed, and a previous
// folder moved aside without a plan takes its place again. Each swap completed or undone is told
// through the question seam. Every start of the window and of kivo-admin runs it first.
void UnterbrocheneRuecksicherungenAbschliessen(const QString& d);

// The restore page's command for the chosen file: rights, the file, the release of a backup older
// than 30 days, the question, the restore and its messages. True after a successful restore; the
// program then ends. True as well when a failed restore could not open the databases again; the
// hotline message has been shown and the program ends.
bool RuecksicherungStarten(TDataModule1& dm, const QString& datei, bool komplett);

// The daily code with which the hotline releases the restore of a backup older than 30 days.
QString Freigabecode(const QDate& datum);

#pragma once

#include "Haken.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TDataModule1;

// Whether the archive's members make a backup that can be restored into the Bereich: a
// bereich.mdb or archiv*.mdb in the Bereich's folder and, for a restore of the business only,
// its daten.mdb in the business's folder (names compared in upper case). Every member must be a
// safe name.
bool SicherungPruefen(const QStringList& mitglieder, const QString& bereich, const QString& mnr,
                      bool komplett);

// Copying one restored file into place; DateiKopieren unless a test installs another.
using RuecksicherungsKopie =
    Haken<bool(const QString& von, const QString& nach), struct RuecksicherungsKopieMarke>;

// The file name of the safety copy a restore takes of the Bereich before it changes anything.
QString SicherheitskopieDateiname(const QString& d, const QString& bereich,
                                  const QString& dasiVerzeichnisAuto);

// Loads a backup back into the Bereich of the login: the whole Bereich, or the current business
// only. Needs the Bereich alone (no other program in it), extracts into a folder of its own,
// takes a safety copy of the present data, then swaps the folder; when the copy fails the
// previous folder takes its place again. The databases of dm are closed afterwards in any case
// where something was swapped. FehlerStr is empty on success; the path of the safety copy is
// returned through sicherheitskopie when it was taken.
bool DatenicherungZurueckLaden(TDataModule1& dm, const QString& SicherungsDatei,
                               bool KomplettRuecksicherung, QString& FehlerStr,
                               QString* sicherheitskopie = nullptr);

// Finishes what a restore killed in the middle left: when the Bereich's or the business's
// folder is missing, its previous content takes its place again; leftovers of a finished or
// failed swap are removed. Needs the Bereich alone; the restore calls it first.
void UnterbrocheneRuecksicherungBereinigen(const QString& d, const QString& bereich,
                                           const QString& mnr);

// The restore page's command for the chosen file: rights, the file, the release of a backup older
// than 30 days, the question, the restore and its messages. True after a successful restore; the
// program then ends.
bool RuecksicherungStarten(TDataModule1& dm, const QString& datei, bool komplett);

// The daily code with which the hotline releases the restore of a backup older than 30 days.
QString Freigabecode(const QDate& datum);

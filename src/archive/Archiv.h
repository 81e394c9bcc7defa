#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QIODevice;

// ZIP archives of the program (backups, monthly files, import packages, protected mail
// attachments): every member deflated
// (at the fast level 1) and encrypted with WinZip AES-256. Failures come back as values with a
// German text; nothing here asks the user anything, progress and cancellation go through
// Benutzer().

// The password of every archive the program writes: the fixed password of its database files.
QString ArchivPasswort();

enum class ArchivFehler {
    Keiner,
    Schreiben,
    LaufwerkVoll,
    Abgebrochen,
    Lesen,
    Beschaedigt,
    Passwort,
    UngueltigerName,
    ZuGross,
};

struct tArchivErgebnis {
    ArchivFehler Fehler = ArchivFehler::Keiner;
    // For the user; the engine's own text follows after a colon.
    QString Text;
    bool ok() const { return Fehler == ArchivFehler::Keiner; }
};

// One member: its name inside the archive ("/" separated, no leading "/") and the file whose
// content it gets.
struct tArchivEintrag {
    QString Name;
    QString Datei;
    // A file of a folder in use that someone may remove while the archive is written: gone by
    // then, it stays out instead of failing the archive.
    bool DarfFehlen = false;
};

// Writes the archive to the device, which must be open for writing and seekable. The comment is
// stored unencrypted. Progress shows fortschrittText and the member being packed. Members are
// encrypted with the password (UTF-8, as 7-Zip reads AES archives) or not written at all: an
// engine without AES refuses, never falls back to the weak old ZIP scheme or to plain members.
tArchivErgebnis ArchivSchreiben(QIODevice& ziel, const std::vector<tArchivEintrag>& eintraege,
                                const QString& kommentar, const QString& fortschrittText = {},
                                const QString& passwort = ArchivPasswort());

// The same into a file: written beside it under a temporary name and renamed over it only when
// complete, so a failure leaves the previous file as it was and no partial one.
tArchivErgebnis ArchivErstellen(const QString& datei, const std::vector<tArchivEintrag>& eintraege,
                                const QString& kommentar, const QString& fortschrittText = {},
                                const QString& passwort = ArchivPasswort());

struct tArchivInhalt {
    tArchivErgebnis Ergebnis;
    // Member names as stored, "\" turned into "/".
    QStringList Namen;
    QString Kommentar;
};

// The member names and the comment, after the archive's consistency was checked.
tArchivInhalt ArchivInhaltLesen(const QString& datei);

// Whether a member may be written below a target folder: not empty, not absolute, no drive, no
// ".." part ("\" counts as a separator).
bool ArchivMitgliedSicher(const QString& name);

// What an extraction may write, against archives that unpack to far more than they hold. A
// business of ten years keeps databases of about 1 GB that deflate to a fifth or a tenth.
struct tEntpackGrenzen {
    qint64 MitgliedHoechstens = qint64(8) << 30;
    qint64 GesamtHoechstens = qint64(32) << 30;
    // Above this size a member may unpack to at most VerhaeltnisHoechstens times its packed
    // size; below it, any ratio is harmless.
    qint64 VerhaeltnisAb = qint64(16) << 20;
    qint64 VerhaeltnisHoechstens = 100;
    // Members written; a backup holds a few dozen.
    qint64 AnzahlHoechstens = 10000;
};

// Extracts the members that auswahl accepts (all without it) below the folder, each file written
// whole or not at all. A member with an unsafe name or a link, or members beyond the limits,
// refuse the archive before anything is written; a member that unpacks to more than it declares
// stops the extraction.
tArchivErgebnis ArchivEntpacken(const QString& datei, const QString& verzeichnis,
                                const std::function<bool(const QString&)>& auswahl = {},
                                const QString& fortschrittText = {},
                                const tEntpackGrenzen& grenzen = {});

#pragma once

#include "UpdateInfo.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Datenbank;

// The program update: the firm's signed information file names the versions and their packages;
// the newest version the installed build may move to is offered, its changed packages are
// downloaded, checked against their checksums and installed as one swap.

// Fetches the address into the file, which it replaces only with a complete answer; an HTTP
// error is an error. Empty on success, else the reason for the user. Progress (with the text)
// and cancelling go through Benutzer().
using tUpdateLader = std::function<QString(const QString& adresse, const QString& datei,
                                           const QString& fortschrittText)>;

struct tUpdateAuftrag {
    // Downloads go to its subfolder "update".
    QString Datenverzeichnis{};
    QString Programmverzeichnis{};
    // The information file's address; packages lie beside it.
    QString Adresse{};
    // The firm's public key (base64).
    QString Schluessel{};
    // The business, for beta versions; empty for none.
    QString MNr{};
    qint64 Build = 0;
    tUpdateLader Laden{};
    // Where the check is recorded (ProgrammUpdates); none from the command line.
    Datenbank* Bereich = nullptr;
};

// A message for the user and the reason behind it; both empty when all went well.
struct tUpdateFehler {
    QString Meldung{};
    QString Grund{};
    bool ok() const { return Meldung.isEmpty(); }
};

struct tUpdateAngebot {
    tUpdateFehler Fehler{};
    // Empty when no newer version is offered.
    std::optional<tUpdateVersion> Version{};
    bool Beta = false;
    std::vector<tUpdatePaket> Pakete{};
};

// Fetches and checks the information file, records the check, and chooses the version.
tUpdateAngebot UpdateAngebotHolen(const tUpdateAuftrag& a);

// Downloads the packages holding a file that is not current, checks them and installs them.
// Nothing is installed unless every one came whole and unchanged.
tUpdateFehler UpdateInstallieren(const tUpdateAuftrag& a, const tUpdateAngebot& angebot);

enum class UpdateAusgang { Fehler, KeinUpdate, NichtGewollt, Installiert };

// The check as the window runs it, asking and telling the user through Benutzer(). After
// Installiert the caller ends the program.
UpdateAusgang UpdateStarten(const tUpdateAuftrag& a);

// "hh:mm:ss" left when geladen of gesamt bytes took vergangenMs; empty while nothing came or the
// size is unknown.
QString UpdateRestdauer(qint64 vergangenMs, qint64 geladen, qint64 gesamt);

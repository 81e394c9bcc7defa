#pragma once

#include <QString>
#include <functional>

class EinzelInstanz;
class TDataModule1;

// Runs the login on the data module; true when a user logged in.
using LoginAusfuehren = std::function<bool(TDataModule1&)>;
// Creates the main window after the login and runs it until it closes; returns the exit code.
using HauptfensterStarten = std::function<int(TDataModule1&)>;

// Run on the data directory before the login: what killed processes left unfinished.
using StartNachholen = std::function<void(const QString& datenverzeichnis)>;

inline constexpr const char* Anwendungstitel = "kmb.KIVO-Online...";

// The first call of every program of the installation (the window, kivo-admin): what it creates
// gets the program's modes, 0660 for files and 0770 for folders, whatever the umask.
void ProzessEinrichten();

// Once the data directory is known, before anything else: the process's temporary folder goes
// below its TEMP, and the folders of processes that no longer run are removed.
void DatenverzeichnisEinrichten(const QString& d);

// Start-up from the single-instance guard through the login to the main window. Returns the
// process's exit code; every refusal has been shown to the user through the question seam. A
// cancelled login ends the program with 0.
int ProgrammStarten(const QString& programmDatei, EinzelInstanz& instanz,
                    const LoginAusfuehren& anmelden, const HauptfensterStarten& hauptfenster,
                    const StartNachholen& nachholen = {});

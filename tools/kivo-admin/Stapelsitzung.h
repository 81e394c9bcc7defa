#pragma once

#include "Benutzerrechte.h"
#include "DataModule.h"

#include <QString>
#include <initializer_list>

// A batch command run as a named user: his password read as "kivo-admin benutzer" reads it
// (typed without echo on a terminal, else the first line of standard input), then the real
// login into the business, so the core finds the login state the window would have and records
// the user where the window does. The business's files are closed at the end.
class Stapelsitzung {
public:
    Stapelsitzung(const QString& datenverzeichnis, const QString& bereich, const QString& mnr,
                  const QString& benutzer);
    ~Stapelsitzung();
    Stapelsitzung(const Stapelsitzung&) = delete;
    Stapelsitzung& operator=(const Stapelsitzung&) = delete;

    // Whether the login succeeded; its refusal is on standard error otherwise.
    bool angemeldet() const { return erfolgreich; }
    // Whether the user holds every right, as the window asks for them; the first missing one is
    // reported.
    bool darf(std::initializer_list<Recht> rechte);
    // The same for a command that writes: a read-only user is refused as well.
    bool darfSchreiben(std::initializer_list<Recht> rechte);

    TDataModule1 dm;

private:
    bool erfolgreich = false;
};

#pragma once

#include <QStringList>
#include <vector>

struct tBefehl {
    const char* name;
    const char* argumente;
    // Lines of the help text.
    const char* beschreibung;
    int mindestens;
    int hoechstens;
    // Gets the arguments without the command's name, as many as the two numbers above allow,
    // and returns the exit status: 0 done, 1 refused or failed, 2 wrong usage. A refusal is
    // reported on standard error, or thrown as Einrichtungsfehler.
    int (*ausfuehren)(const QStringList& argumente);
    // The command's place in the help, lower first, counted in tens.
    int rang;
    // The command paints text (reports): it runs in a gui application without a screen.
    bool schriften = false;
};

// A command file announces its commands itself, as a constant beside them; a new file in this
// folder is built without editing a list of every command.
class Befehlsanmeldung {
public:
    explicit Befehlsanmeldung(const tBefehl& befehl);
};

// Every announced command in the order of the help, by rank.
std::vector<tBefehl> AngemeldeteBefehle();

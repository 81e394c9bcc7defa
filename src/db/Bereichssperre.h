#pragma once

#include <QString>

class Dateisperre;

// Several workstations share the data directory. Every running program holds its Bereich
// shared; whoever replaces the Bereich's files as a whole (a restore) needs it exclusively, so a
// folder with open files is never swapped away under a running program.

// The program's own shared hold on the Bereich it is logged into; false when the Bereich is
// held exclusively by someone else. Holding another Bereich releases the previous one.
bool BereichBelegen(const QString& d, const QString& bereich);
void BereichFreigeben();

// Exclusive use of a Bereich for the life of the object. The program's own shared hold does not
// stand in the way: it is converted and returns to shared afterwards.
class ExklusiverBereich {
public:
    ExklusiverBereich(const QString& d, const QString& bereich);
    ~ExklusiverBereich();
    ExklusiverBereich(const ExklusiverBereich&) = delete;
    ExklusiverBereich& operator=(const ExklusiverBereich&) = delete;

    bool erhalten() const { return ok; }

private:
    Dateisperre* sperre = nullptr;
    bool eigene = false;
    bool ok = false;
};

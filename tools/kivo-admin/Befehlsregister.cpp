#include "Befehlsregister.h"

#include <algorithm>

namespace {

// Filled while the program's constants are made, before main runs.
std::vector<tBefehl>& angemeldet() {
    static std::vector<tBefehl> befehle;
    return befehle;
}

} // namespace

Befehlsanmeldung::Befehlsanmeldung(const tBefehl& befehl) {
    angemeldet().push_back(befehl);
}

std::vector<tBefehl> AngemeldeteBefehle() {
    std::vector<tBefehl> befehle = angemeldet();
    std::stable_sort(befehle.begin(), befehle.end(),
                     [](const tBefehl& a, const tBefehl& b) { return a.rang < b.rang; });
    return befehle;
}

#pragma once

class Seitenregister;

// The user administration page.
void BenutzerSeitenRegistrieren(Seitenregister& r);

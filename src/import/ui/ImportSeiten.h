#pragma once

class Seitenregister;

// The import pool page "Import-Pool" on the start ribbon.
void ImportSeitenRegistrieren(Seitenregister& r);

#pragma once

class Seitenregister;

// The import pool "Import-Pool" as a tab of the entry mask and the learning entries.
void ImportSeitenRegistrieren(Seitenregister& r);

#pragma once

class Seitenregister;

// The master-data pages: company data, areas, accounts, text keys, central settlement.
void StammdatenSeitenRegistrieren(Seitenregister& r);

#pragma once

#include "Bericht.h"
#include "SEPAUmstellung.h"

#include <vector>

// The bank connections the SEPA conversion could not convert: account, name, IBAN and BIC, and
// the account number and bank code they were left with, which are what the user has to check;
// the reason when the conversion gave one.
tBericht SEPAInfoDrucken(const std::vector<tSEPABankverbindung>& verbindungen,
                         const tBerichtsrahmen& rahmen);

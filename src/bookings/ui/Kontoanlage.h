#pragma once

#include "BuchungSpeichern.h"

#include <memory>

class QWidget;
class TDataModule1;

// Puts the customer and supplier dialog behind the save of a booking whose personal account
// does not exist yet, while the result lives.
std::unique_ptr<KontoAnlage::Anmeldung> NeuesKontoAnmelden(TDataModule1& dm, QWidget* parent);

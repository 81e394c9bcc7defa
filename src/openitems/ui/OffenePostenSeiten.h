#pragma once

class Seitenregister;

// The open-item lists of customers and suppliers, the settlement dialog of the booking save,
// the payment collectives' overview and their posting dialog.
void OffenePostenSeitenRegistrieren(Seitenregister& r);

#pragma once

class Seitenregister;

// The open-item lists of customers and suppliers and the settlement dialog of the booking save.
void OffenePostenSeitenRegistrieren(Seitenregister& r);

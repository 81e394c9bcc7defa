#pragma once

class Seitenregister;

// The Erfassen group with the bookings page, and the search.
void ErfassungSeitenRegistrieren(Seitenregister& r);

#pragma once

#include <QString>

class TDataModule1;
struct Recht;

// What a batch command names to log in: the data directory, a Bereich, a business by its MNr
// and a user by name with his password.
struct tStapelzugang {
    QString Datenverzeichnis;
    QString Bereich;
    QString MNr;
    QString Benutzer;
    QString Passwort;
};

// Logs the user into the business without the dialog, through the steps the login dialog takes:
// the Bereich as the login lists it, its businesses brought up to their structure, the users
// offered for the business, the password, the business opened and the login state filled. Then
// what the main window sets up at its start: the working month is the current one, the options
// are loaded. Every refusal is shown through the question seam; false then, with every
// connection closed again.
bool StapelAnmelden(TDataModule1& dm, const tStapelzugang& zugang);

// Whether the logged-in user holds the right in the logged-in business; otherwise the refusal
// naming user, business and right is shown and the result is false.
bool StapelRechtPruefen(TDataModule1& dm, Recht recht);

#pragma once

#include <QString>

// Reading from the console for command-line tools; the only place that knows how a terminal
// is switched to hidden input on each system.

// Whether standard input is a terminal, where a person types, rather than a pipe or a file.
bool EingabeIstTerminal();

// The next line of standard input without its line end; empty at the end of the input.
QString ZeileLesen();

// Shows the prompt on standard error and reads one line from the terminal without echoing it.
QString VerdecktLesen(const QString& aufforderung);

// A password as the tools take it: typed on the terminal without echo after the prompt, or,
// when standard input is no terminal (scripts), its first line.
QString PasswortLesen(const QString& aufforderung);

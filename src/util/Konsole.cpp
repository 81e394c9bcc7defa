/*
 * Reads console lines for command-line tools and hides typed input while a password is read.
 * OhneEcho switches echo off in its constructor and restores the saved mode in its destructor, so
 * VerdecktLesen scopes it around a single ZeileLesen. PasswortLesen reads hidden only when
 * standard input is a terminal.
 */
#include "Konsole.h"

#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// Switches the terminal's echo off for its lifetime.
class OhneEcho {
public:
    OhneEcho() {
#ifdef Q_OS_WIN
        eingabe = GetStdHandle(STD_INPUT_HANDLE);
        // When standard input is no console the mode cannot be read, aktiv stays false and the
        // destructor changes nothing.
        aktiv = GetConsoleMode(eingabe, &alt) != 0;
        if (aktiv)
            SetConsoleMode(eingabe, alt & ~DWORD(ENABLE_ECHO_INPUT));
#else
        aktiv = tcgetattr(STDIN_FILENO, &alt) == 0;
        if (aktiv) {
            termios ohne = alt;
            ohne.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSANOW, &ohne);
        }
#endif
    }
    ~OhneEcho() {
        if (!aktiv)
            return;
#ifdef Q_OS_WIN
        SetConsoleMode(eingabe, alt);
#else
        tcsetattr(STDIN_FILENO, TCSANOW, &alt);
#endif
    }
    OhneEcho(const OhneEcho&) = delete;
    OhneEcho& operator=(const OhneEcho&) = delete;

private:
    bool aktiv = false;
#ifdef Q_OS_WIN
    HANDLE eingabe = nullptr;
    DWORD alt = 0;
#else
    termios alt{};
#endif
};

} // namespace

bool EingabeIstTerminal() {
#ifdef Q_OS_WIN
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

QString ZeileLesen() {
    std::string zeile;
    std::getline(std::cin, zeile);
    // Input with Windows line ends keeps the "\r" after getline; "abc\r" becomes "abc".
    if (!zeile.empty() && zeile.back() == '\r')
        zeile.pop_back();
    return QString::fromStdString(zeile);
}

QString VerdecktLesen(const QString& aufforderung) {
    std::cerr << aufforderung.toStdString() << std::flush;
    QString text;
    {
        // Echo returns when this block ends, before the line break below is written.
        OhneEcho ohneEcho;
        text = ZeileLesen();
    }
    // The Enter the user typed was not echoed either.
    std::cerr << '\n';
    return text;
}

QString PasswortLesen(const QString& aufforderung) {
    return EingabeIstTerminal() ? VerdecktLesen(aufforderung) : ZeileLesen();
}

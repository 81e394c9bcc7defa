// kivo-admin: sets up installations of KIVO-Online and runs batch commands as a named user.

#include "Befehlsregister.h"
#include "Dateitausch.h"
#include "Datenbank.h"
#include "Einrichtungsfehler.h"
#include "Pfade.h"
#include "Programmstart.h"
#include "Rueckfragen.h"
#include "Ruecksicherung.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <iostream>
#include <memory>
#include <string>

namespace {

const char* const Einleitung = R"(Aufruf: kivo-admin BEFEHL ARGUMENTE

Richtet Installationen von KIVO-Online ein und führt Stapelbefehle aus.
Stapelbefehle laufen als BENUTZER: sein Passwort wird ohne Anzeige abgefragt
oder, wenn die Eingabe kein Terminal ist, als erste Zeile der Standardeingabe
gelesen; es gelten seine Rechte wie im Programm.

Befehle:
)";

const char* const Schluss = R"(
Optionen:
  -h, --help   Zeigt diese Hilfe.

Rückgabewert: 0 erledigt, 1 verweigert oder fehlgeschlagen, 2 falscher Aufruf.
Meldungen stehen auf der Standardfehlerausgabe.
)";

// Each registered command becomes one line of name and argument text, followed by its description
// indented six spaces, with the indent repeated after every newline in the description.
std::string hilfe() {
    std::string text = Einleitung;
    for (const tBefehl& b : AngemeldeteBefehle()) {
        text += std::string("  ") + b.name + ' ' + b.argumente + "\n      ";
        for (const char* z = b.beschreibung; *z; ++z)
            text += *z == '\n' ? std::string("\n      ") : std::string(1, *z);
        text += '\n';
    }
    return text + Schluss;
}

// Always returns 2; for a known command it repeats that command's usage, otherwise it points to
// --help.
int falscherAufruf(const tBefehl* befehl) {
    std::cerr << "kivo-admin: falscher Aufruf. ";
    if (befehl)
        std::cerr << "Aufruf: kivo-admin " << befehl->name << ' ' << befehl->argumente << '\n';
    else
        std::cerr << "Hilfe mit \"kivo-admin --help\".\n";
    return 2;
}

// a is never empty here because main returns early on no arguments. The first registered command
// whose name matches runs, after its argument count is checked against its registration.
int ausfuehren(const QStringList& a) {
    const QStringList argumente = a.mid(1);
    for (const tBefehl& b : AngemeldeteBefehle()) {
        if (a.front() != QLatin1String(b.name))
            continue;
        if (argumente.size() < b.mindestens || argumente.size() > b.hoechstens)
            return falscherAufruf(&b);
        // Before a command touches an installation: what killed processes left there.
        if (QLatin1String(b.argumente).startsWith(QLatin1String("VERZEICHNIS")) &&
            QFileInfo(StammDateiname(argumente[0])).isFile()) {
            DatenverzeichnisEinrichten(argumente[0]);
            UnterbrocheneRuecksicherungenAbschliessen(argumente[0]);
        }
        return b.ausfuehren(argumente);
    }
    // An unknown command name counts as a wrong call and gives 2.
    return falscherAufruf(nullptr);
}

// Whether the command named by the first argument paints text.
bool mitSchriften(int argc, char** argv) {
    // argc > 1 keeps argv[1] from being read when no command was given.
    for (const tBefehl& b : AngemeldeteBefehle())
        if (argc > 1 && b.schriften && QLatin1String(argv[1]) == QLatin1String(b.name))
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    ProzessEinrichten();
    // Fonts need a gui application, which a batch run gets without a screen.
    const bool schriften = mitSchriften(argc, argv);
    // An existing QT_QPA_PLATFORM setting is left as it is.
    if (schriften && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> anwendung(schriften ? new QGuiApplication(argc, argv)
                                                                : new QCoreApplication(argc, argv));
    QCoreApplication& app = *anwendung;
    // The core's messages go to standard error; nobody is there to answer a question.
    KonsolenRueckfragen fragen(QStringLiteral("kivo-admin: "));
    RueckfragenAnmeldung anmeldung(fragen);
    const QStringList argumente = app.arguments().mid(1);
    if (argumente.isEmpty())
        return falscherAufruf(nullptr);
    // -h or --help anywhere in the arguments, even after a command, prints the help and returns 0
    // without running anything.
    if (argumente.contains(QStringLiteral("--help")) || argumente.contains(QStringLiteral("-h"))) {
        std::cout << hilfe();
        return 0;
    }
    try {
        // Runs before every command, including an unknown one, using the executable's own
        // directory.
        UnterbrochenenTauschAbschliessen(QCoreApplication::applicationDirPath());
        return ausfuehren(argumente);
    } catch (const Einrichtungsfehler& e) {
        Benutzer().fehler(e.text());
    } catch (const DatenbankFehler& e) {
        Benutzer().fehlerMitDetails(e.text(), e.details());
    } catch (const std::exception& e) {
        Benutzer().fehler(QString::fromLocal8Bit(e.what()));
    }
    return 1;
}

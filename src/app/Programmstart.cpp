#include "Programmstart.h"

#include "DataModule.h"
#include "Datenverzeichnis.h"
#include "EinzelInstanz.h"
#include "Optionen.h"
#include "Rueckfragen.h"
#include "Sitzung.h"

#include "Arbeitsordner.h"
#include "Pfade.h"

#include <QDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

void ProzessEinrichten() {
#ifdef Q_OS_UNIX
    // The data files are the business's books: never readable by other users of the machine,
    // and shared with the group where several accounts work in one data directory.
    umask(S_IRWXO);
#endif
}

void DatenverzeichnisEinrichten(const QString& d) {
    const QString basis = TempDateiname(d, QString());
    // Older versions put snapshots and packed members there without a folder of their own.
    VerwaisteArbeitsordnerEntfernen(
        basis, {QStringLiteral("sicherung-*"), QStringLiteral("ruecksicherung-*")});
    VerwaisteArbeitsordnerEntfernen(QDir::tempPath(), {QStringLiteral("kivo-packen-*")});
    ArbeitsordnerBasisSetzen(basis);
}

int ProgrammStarten(const QString& programmDatei, EinzelInstanz& instanz,
                    const LoginAusfuehren& anmelden, const HauptfensterStarten& hauptfenster,
                    const StartNachholen& nachholen) {
    if (!instanz.erwerben()) {
        Benutzer().information(QStringLiteral("KIVO-Online ist bereits gestartet!"));
        return 0;
    }

    tSitzung& sitzung = Sitzung();
    sitzung.Datenverzeichnis = DatenverzeichnisErmitteln(programmDatei);
    const QString problem = DatenverzeichnisPruefen(sitzung.Datenverzeichnis);
    if (!problem.isEmpty()) {
        Benutzer().fehler(problem + QStringLiteral("\rKIVO-Online wird beendet."));
        return 1;
    }
    DatenverzeichnisEinrichten(sitzung.Datenverzeichnis);
    if (nachholen)
        nachholen(sitzung.Datenverzeichnis);
    OptionenIniLesen(sitzung.Datenverzeichnis, sitzung.Optionen);

    TDataModule1 dm(sitzung.Datenverzeichnis);
    if (!anmelden(dm))
        return 0;
    return hauptfenster(dm);
}

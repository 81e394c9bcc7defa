#include "Benutzeraktion.h"
#include "Dateitausch.h"
#include "EinzelInstanz.h"
#include "Hilfe.h"
#include "Programmstart.h"
#include "QtRueckfragen.h"
#include "Ruecksicherung.h"
#include "TformAnmeldung.h"
#include "TformHauptForm.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    ProzessEinrichten();
    QApplication app(argc, argv);
    // No display name: Qt would append it to every window title, which already names the program.
    QApplication::setApplicationName(QString::fromLatin1(Anwendungstitel));

    // Qt's own texts (file dialogs, "Details") in German like the program's.
    QTranslator qtTexte;
    if (qtTexte.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexte);

    // F1 helps from the login on.
    HilfetasteEinrichten();
    QtRueckfragen fragen;
    RueckfragenAnmeldung anmeldung(fragen);
    EinzelInstanz instanz;
    const QStringList argumente = QApplication::arguments();
    const QString parameter = argumente.size() > 1 ? argumente[1] : QString();
    const LoginAusfuehren anmelden = [&parameter](TDataModule1& dm) {
        TformAnmeldung anmeldung(dm, parameter);
        return anmeldung.Execute();
    };
    int ergebnis = 1;
    // Start-up and shutdown run outside any window's actions: their errors end here, told.
    Benutzeraktion([&] {
        // A program update killed in its swap is finished or undone before the files are used.
        UnterbrochenenTauschAbschliessen(QApplication::applicationDirPath());
        ergebnis = ProgrammStarten(
            QApplication::applicationFilePath(), instanz, anmelden,
            [&anmelden](TDataModule1& dm) { return HauptfensterAusfuehren(dm, anmelden); },
            UnterbrocheneRuecksicherungenAbschliessen);
    });
    return ergebnis;
}

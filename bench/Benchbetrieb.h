#pragma once

#include "DataModule.h"
#include "Firmendaten.h"
#include "JaSager.h"
#include "Kontenbereiche.h"
#include "Optionen.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Uhr.h"

#include <cstdlib>

// The generated business of bench-ausfuehren.sh, opened once.
struct Umgebung {
    QString verzeichnis = QString::fromLocal8Bit(std::getenv("KIVO_BENCH_DIR"));
    TDataModule1 dm{verzeichnis};
    JaSager ja;
    RueckfragenAnmeldung anmeldung{ja};
    Umgebung() {
        dm.ADOConnection_StammVerbinden();
        dm.ADOConnection_DatenVerbinden(DatenDateiname(verzeichnis, "Bench", "30000"), true);
        dm.ADOConnection_ArchivVerbinden(ArchivDateiname(verzeichnis, "Bench", 77), true, 77);
        tSitzung& s = Sitzung();
        s.Datenverzeichnis = verzeichnis;
        s.Bereich = QStringLiteral("Bench");
        s.MNr = QStringLiteral("30000");
        s.Kuerzel = QStringLiteral("BE");
        s.Monat = Heute().month();
        s.Jahr = Heute().year();
        OptionenLaden(dm, s.Optionen);
        s.Firma = FirmendatenLaden(dm.ADOConnection_Daten, s.MNr);
        s.Kontenbereiche = KontenbereicheLaden(dm.ADOConnection_Stamm, 77);
    }
    static Umgebung& get() {
        static Umgebung u;
        return u;
    }
};

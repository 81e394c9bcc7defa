#pragma once

#include "DataModule.h"
#include "JaSager.h"
#include "Rueckfragen.h"
#include "Stapelanmeldung.h"

#include <cstdlib>
#include <stdexcept>

// The generated business of bench-ausfuehren.sh, opened once by the same login as the batch
// commands, as the user the script creates.
struct Umgebung {
    QString verzeichnis = QString::fromLocal8Bit(std::getenv("KIVO_BENCH_DIR"));
    TDataModule1 dm{verzeichnis};
    JaSager ja;
    RueckfragenAnmeldung anmeldung{ja};
    Umgebung() {
        const tStapelzugang zugang{verzeichnis, QStringLiteral("Bench"), QStringLiteral("30000"),
                                   QStringLiteral("Bench"), QStringLiteral("bench")};
        if (!StapelAnmelden(dm, zugang))
            throw std::runtime_error("Anmeldung am Benchmarkbetrieb fehlgeschlagen");
    }
    static Umgebung& get() {
        static Umgebung u;
        return u;
    }
};

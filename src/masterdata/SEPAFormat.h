#pragma once

#include <QtGlobal>

// The schema pair a paying bank takes for SEPA files: the setting "SEPA-Format" of a bank area.
// The numbers are those stored in Buchungsbereiche.SEPAFormat.
enum class SEPAFormat {
    // pain.001.002.03 and pain.008.002.02, the German banks' versions of 2009.
    DK_002 = 0,
    // pain.001.001.09 and pain.008.001.08 in the German banks' subset GBIC_4, which banks that
    // have retired the older versions take.
    GBIC_4 = 1,
};

// The current version of the German banks, which new bank areas take.
inline constexpr SEPAFormat SEPAFormatAktuell = SEPAFormat::GBIC_4;

// The stored number; anything else, and no value in areas from before the setting, is DK_002.
inline SEPAFormat SEPAFormatAusZahl(qint64 wert) {
    return wert == qint64(SEPAFormat::GBIC_4) ? SEPAFormat::GBIC_4 : SEPAFormat::DK_002;
}

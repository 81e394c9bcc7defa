#include "DatevSatz.h"

// Two-digit keys carry the correction key first and the tax key second; the four-digit keys of
// newer batches end with it as well.
QString DatevSteuerschluessel(const QString& buchungsschluessel) {
    const QString s = buchungsschluessel.trimmed();
    return s.isEmpty() ? QString() : s.right(1);
}

/*
 * Records and looks up in the KundenSEPASequenz table which mandates have already been debited, so
 * that a debit gets FRST the first time and RCUR afterwards.
 */
#include "SEPASequenz.h"

#include "Datenbank.h"
#include "IBAN.h"

tSequenceType LastschriftSequenz(Datenbank& archiv, const QString& mnr, const QString& glaeubigerId,
                                 const QString& mandatsreferenz, const QString& iban) {
    // The creditor identifier and IBAN go through ElektronischeForm and the mandate reference is
    // trimmed, just as LastschriftVermerken stores them. Different spacing therefore does not make
    // a known mandate look new.
    const bool bekannt =
        archiv
            .ganzzahlWert(QStringLiteral("SELECT 1 FROM KundenSEPASequenz WHERE MNr=? AND "
                                         "GlaeubigerID=? AND Mandatsreferenz=? AND IBAN=? LIMIT 1"),
                          {mnr, ElektronischeForm(glaeubigerId), mandatsreferenz.trimmed(),
                           ElektronischeForm(iban)})
            .has_value();
    return bekannt ? tSequenceType::sqRCUR : tSequenceType::sqFRST;
}

void LastschriftVermerken(Datenbank& archiv, const QString& mnr, const QString& glaeubigerId,
                          const QString& mandatsreferenz, const QString& iban, const QDate& datum) {
    // A mandate that is already known inserts no row, so each mandate keeps a single row with the
    // date of its first recorded debit.
    if (LastschriftSequenz(archiv, mnr, glaeubigerId, mandatsreferenz, iban) ==
        tSequenceType::sqRCUR)
        return;
    archiv.ausfuehren(QStringLiteral("INSERT INTO KundenSEPASequenz (MNr, GlaeubigerID, "
                                     "Mandatsreferenz, IBAN, Datum) VALUES (?, ?, ?, ?, ?)"),
                      {mnr, ElektronischeForm(glaeubigerId), mandatsreferenz.trimmed(),
                       ElektronischeForm(iban), datum});
}

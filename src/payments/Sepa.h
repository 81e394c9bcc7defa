#pragma once

#include "Betrag.h"
#include "SEPAFormat.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class QDateTime;
class QIODevice;

// SEPA payment files: credit transfers (pain.001) and core direct debits (pain.008). A batch is
// collected in a tSepaStapel by the ...Beginnen and ...Hinzufuegen functions; only the writers
// touch a device or a file. Which schema pair a file follows is the paying bank's SEPAFormat.

enum class SEPAArt { Ueberweisung, Lastschrift };

// The message name of a file kind in a format, e.g. "pain.001.002.03".
QString SEPANachricht(SEPAFormat format, SEPAArt art);

enum class tSequenceType { sqOOFF = 0, sqFRST = 1, sqRCUR = 2, sqFNAL = 3 };
// "OOFF", "FRST", "RCUR", "FNAL".
QString SequenceTypeText(tSequenceType typ);

struct tGroupHeader {
    QString NameAuftraggeber;
    // The payment collective the file belongs to; part of the message id.
    qint64 Sammler = 0;
};

struct tPaymentInformation {
    QString PaymentInformationID;
    // Creditor identifier, direct debits only.
    QString GlaeubigerID;
    QDate Ausfuehrungsdatum;
    // The ordering company's account.
    QString IBAN;
    QString BIC;
    bool Sammelbuchung = true;
};

// One transfer or debit. Name and remittance text are kept as given and cleaned to the SEPA
// character set when written, so refusals can name the account as the user knows it.
struct tCreditTransferTransaction {
    QString EndToEndIdentificationID;
    ::Betrag Betrag;
    QString IBAN;
    QString BIC;
    QString NameTransaktionspartner;
    QString Mandatsreferenz;
    QDate MandatsunterschriftDatum;
    QString Verwendung;
    tSequenceType SequenceType = tSequenceType::sqOOFF;
};

struct tSepaStapel {
    tGroupHeader GroupHeader;
    tPaymentInformation PaymentInformation;
    std::vector<tCreditTransferTransaction> Transaktionen;
    // The refusals of the last write.
    QStringList SEPAFehler;
};

// Time stamp to the second and the collective's number: "20240315140709-17". Two runs never
// share it, although several may fall into one second.
QString SEPAKennung(const QDateTime& zeitpunkt, qint64 sammler);
// The payment information id of a run: "PayID" + SEPAKennung.
QString PaymentIDBilden(const QDateTime& zeitpunkt, qint64 sammler);

// Opens a new batch; the previous one's transactions and refusals are gone.
void UeberweisungenBeginnen(tSepaStapel& stapel, const QString& nameAuftraggeber,
                            const QString& paymentId, qint64 sammler, const QString& iban,
                            bool sammelbuchung, const QString& bic, const QDate& ausfuehrungsdatum);
void UeberweisungHinzufuegen(tSepaStapel& stapel, const QString& endToEndId, const QString& iban,
                             const QString& bic, const QString& verwendung, const QString& name,
                             Betrag betrag);
void LastschriftenBeginnen(tSepaStapel& stapel, const QString& nameAuftraggeber,
                           const QString& paymentId, qint64 sammler, const QString& glaeubigerId,
                           bool sammelbuchung, const QString& bic, const QString& iban,
                           const QDate& einzugsdatum);
void LastschriftHinzufuegen(tSepaStapel& stapel, const QString& endToEndId, const QString& iban,
                            const QString& bic, const QString& verwendung,
                            const QDate& mandatsunterschrift, tSequenceType sequenceType,
                            const QString& mandatsreferenz, const QString& name, Betrag betrag);

// Write the batch as one document. Everything is checked first (dates, IBANs with their check
// digits, BICs, names that clean to nothing, mandate references and dates, amounts of 0.01 to
// 999,999,999.99, identifiers); any refusal goes to SEPAFehler, naming the account, and
// nothing is written. The message id is SEPAKennung of the moment of writing. On success the
// transactions and SEPAFehler are cleared; on failure the batch stays as it was.
bool UeberweisungenSchreiben(tSepaStapel& stapel, SEPAFormat format, QIODevice& ziel);
bool LastschriftenSchreiben(tSepaStapel& stapel, SEPAFormat format, QIODevice& ziel);
// The same into a file, which is replaced only by a complete document.
bool UeberweisungsDateiSchreiben(tSepaStapel& stapel, SEPAFormat format, const QString& datei);
bool LastschriftDateiSchreiben(tSepaStapel& stapel, SEPAFormat format, const QString& datei);

// Two decimals, "." as separator, no grouping: 1234.50.
QString SEPABetragFormatieren(Betrag betrag);

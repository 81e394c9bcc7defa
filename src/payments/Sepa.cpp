/*
 * Builds pain.001 transfer and pain.008 direct-debit XML documents for a tSepaStapel and writes
 * them through the shared bank-file writers. A batch is reset by UeberweisungenBeginnen or
 * LastschriftenBeginnen, filled with one Hinzufuegen call per transaction, then written.
 * aufbereiten first checks and cleans everything and collects all refusals in SEPAFehler, so
 * nothing is written unless the whole batch passes. Dokument appends the XML text to one string
 * and tracks open elements on a stack. After a successful write the transactions and refusals are
 * cleared.
 */
#include "Sepa.h"

#include "Bankdatei.h"
#include "IBAN.h"
#include "Konten.h"
#include "Uhr.h"
#include "Zeichensatz.h"

#include <QDateTime>
#include <algorithm>
#include <optional>
#include <string>

namespace {

// The largest amount both schemas take: 999,999,999.99.
constexpr qint64 HoechstbetragCent = 99'999'999'999;
// Names are cleaned to at most 70 characters and remittance texts to at most 140.
constexpr int NameLaenge = 70;
constexpr int VerwendungLaenge = 140;

// Identifiers of both schemas: 1 to 35 characters of the SEPA set.
bool kennungGueltig(const QString& id) {
    // The SEPA character set is checked through SEPAZeichen, one character at a time.
    return !id.isEmpty() && id.size() <= 35 && std::all_of(id.begin(), id.end(), SEPAZeichen);
}

// A name that cleans to blanks only names nobody.
bool nurLeerzeichen(const QString& text) {
    // An empty text also counts as blanks only, since all_of holds on an empty range.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

// yyyy-MM-dd; QDate::toString takes a good part of the time for 10,000 signature dates.
QString isoDatum(const QDate& datum) {
    // Example: 5 March 2024 yields "2024-03-05". Each part is split into decimal digits with fixed
    // widths of 4, 2 and 2.
    const int j = datum.year();
    const int m = datum.month();
    const int t = datum.day();
    const char text[] = {char('0' + j / 1000 % 10),
                         char('0' + j / 100 % 10),
                         char('0' + j / 10 % 10),
                         char('0' + j % 10),
                         '-',
                         char('0' + m / 10),
                         char('0' + m % 10),
                         '-',
                         char('0' + t / 10),
                         char('0' + t % 10)};
    return QString::fromLatin1(text, sizeof text);
}

// A transaction as it goes into the file: cleaned, in electronic form, checked.
struct tZeile {
    // Points into s.Transaktionen, so it stays valid only while that vector is not changed before
    // the document is written.
    const tCreditTransferTransaction* Transaktion;
    QString EndToEndId;
    QString IBAN;
    QString BIC;
    QString Name;
    QString Verwendung;
};

struct tAufbereitet {
    QString Name;
    QString IBAN;
    QString BIC;
    QString GlaeubigerID;
    std::vector<tZeile> Zeilen;
    Betrag Summe;
};

// Checks the whole batch before anything is written; every refusal names what is wrong.
std::optional<tAufbereitet> aufbereiten(tSepaStapel& s, SEPAArt art) {
    QStringList& fehler = s.SEPAFehler;
    // Old refusals are dropped, so SEPAFehler always describes the latest attempt only.
    fehler.clear();
    if (s.Transaktionen.empty()) {
        fehler << QStringLiteral("Keine Transaktionen vorhanden!");
        return std::nullopt;
    }
    const tPaymentInformation& p = s.PaymentInformation;
    const bool lastschrift = art == SEPAArt::Lastschrift;
    const QDate heute = Heute();
    // Today itself is accepted; only an invalid date or a date before Heute() is refused.
    if (!p.Ausfuehrungsdatum.isValid() || p.Ausfuehrungsdatum < heute)
        fehler << (lastschrift
                       ? QStringLiteral("Ausführungsdatum liegt nicht in der Zukunft!")
                       : QStringLiteral(
                             "Das Ausführungsdatum darf nicht in der Vergangenheit liegen!"));

    tAufbereitet a;
    a.Name = SEPATextBereinigen(s.GroupHeader.NameAuftraggeber, NameLaenge);
    a.IBAN = ElektronischeForm(p.IBAN);
    a.BIC = ElektronischeForm(p.BIC);
    a.GlaeubigerID = ElektronischeForm(p.GlaeubigerID);
    if (nurLeerzeichen(a.Name))
        fehler << QStringLiteral("Der Name des Auftraggebers enthält keine gültigen Zeichen!");
    // Direct debits append "-" and the sequence type's number.
    if (!kennungGueltig(p.PaymentInformationID + (lastschrift ? QStringLiteral("-0") : QString())))
        fehler
            << QStringLiteral("Die Zahlungs-ID \"%1\" ist ungültig!").arg(p.PaymentInformationID);
    if (IBANPruefen(a.IBAN) != IBANBefund::Gueltig)
        fehler << QStringLiteral("Die IBAN des Auftraggebers \"%1\" ist ungültig!").arg(p.IBAN);
    if (!BICGueltig(a.BIC))
        fehler << QStringLiteral("Die BIC des Auftraggebers \"%1\" fehlt oder ist ungültig!")
                      .arg(p.BIC);
    if (lastschrift && !GlaeubigerIDGueltig(p.GlaeubigerID))
        fehler << QStringLiteral("Die Gläubiger-ID \"%1\" ist ungültig!").arg(p.GlaeubigerID);

    a.Zeilen.reserve(s.Transaktionen.size());
    for (const tCreditTransferTransaction& t : s.Transaktionen) {
        // A missing end-to-end reference becomes NOTPROVIDED.
        tZeile z{&t,
                 t.EndToEndIdentificationID.isEmpty() ? QStringLiteral("NOTPROVIDED")
                                                      : t.EndToEndIdentificationID,
                 ElektronischeForm(t.IBAN),
                 ElektronischeForm(t.BIC),
                 SEPATextBereinigen(t.NameTransaktionspartner, NameLaenge),
                 SEPATextBereinigen(t.Verwendung, VerwendungLaenge)};
        const QString& konto = t.NameTransaktionspartner;
        if (!kennungGueltig(z.EndToEndId))
            fehler << QStringLiteral("Die Ende-zu-Ende-Referenz beim Konto \"%1\" ist ungültig!")
                          .arg(konto);
        // The amount must lie between 1 cent and HoechstbetragCent, inclusive.
        if (t.Betrag.cent() < 1 || t.Betrag.cent() > HoechstbetragCent)
            fehler << QStringLiteral("Der Betrag beim Konto \"%1\" ist ungültig!").arg(konto);
        if (IBANPruefen(z.IBAN) != IBANBefund::Gueltig)
            fehler << QStringLiteral("Die IBAN beim Konto \"%1\" ist ungültig!").arg(konto);
        if (!BICGueltig(z.BIC))
            fehler
                << QStringLiteral("Die BIC beim Konto \"%1\" fehlt oder ist ungültig!").arg(konto);
        if (nurLeerzeichen(z.Name))
            fehler << QStringLiteral("Der Name beim Konto \"%1\" enthält keine gültigen Zeichen!")
                          .arg(konto);
        // A mandate signed after today is refused.
        if (lastschrift &&
            (t.Mandatsreferenz.isEmpty() || !MandatsreferenzGueltig(t.Mandatsreferenz)))
            fehler << QStringLiteral(
                          "Die Mandatsreferenz beim Konto \"%1\" fehlt oder ist ungültig!")
                          .arg(konto);
        if (lastschrift &&
            (!t.MandatsunterschriftDatum.isValid() || t.MandatsunterschriftDatum > heute))
            fehler << QStringLiteral(
                          "Das Datum der Mandatsunterschrift beim Konto \"%1\" ist ungültig!")
                          .arg(konto);
        // The sum includes transactions with refusals, but then the batch returns nullopt anyway.
        a.Summe += t.Betrag;
        a.Zeilen.push_back(std::move(z));
    }
    // Every transaction is checked before this point, so one run reports all problems at once.
    if (!fehler.isEmpty())
        return std::nullopt;
    return a;
}

// The document, one element per line, two blanks per level. Written directly rather than
// through QXmlStreamWriter, which needs several times as long for a run of 10,000 payments.
// Every text here is checked or cleaned to the SEPA character set first (names, remittance
// texts, identifiers, IBAN, BIC, mandate references) or made by this file (dates, amounts):
// ASCII without & < >, so nothing needs escaping and the UTF-8 file is plain ASCII.
class Dokument {
public:
    Dokument(SEPAFormat format, std::size_t transaktionen) : format(format) {
        // This is only a capacity hint of roughly 1200 bytes per transaction plus the header.
        b.reserve(transaktionen * 1200 + 2048);
    }

    void auf(const char* name) {
        zeile();
        b += '<';
        b += name;
        b += '>';
        // The name is kept as a pointer, so it must be a string literal or otherwise outlive the
        // document.
        offen.push_back(name);
    }
    void zu() {
        // zu closes the innermost element that auf opened, so each auf needs exactly one matching
        // zu.
        const char* name = offen.back();
        offen.pop_back();
        zeile();
        schliessen(name);
    }
    void text(const char* name, const QString& inhalt) {
        zeile();
        b += '<';
        b += name;
        b += '>';
        ascii(inhalt);
        schliessen(name);
    }

    void betrag(const char* name, Betrag wert) {
        zeile();
        b += '<';
        b += name;
        b += R"( Ccy="EUR">)";
        ascii(SEPABetragFormatieren(wert));
        schliessen(name);
    }
    void partei(const char* name, const QString& bereinigt) {
        auf(name);
        text("Nm", bereinigt);
        zu();
    }
    void konto(const char* name, const QString& iban) {
        auf(name);
        auf("Id");
        text("IBAN", iban);
        zu();
        zu();
    }
    void institut(const char* name, const QString& bic) {
        auf(name);
        auf("FinInstnId");
        // DK_002 names the element BIC, the other formats BICFI.
        text(format == SEPAFormat::DK_002 ? "BIC" : "BICFI", bic);
        zu();
        zu();
    }
    void verwendung(const QString& bereinigt) {
        // The remittance element is optional and may not be empty.
        if (bereinigt.isEmpty())
            return;
        auf("RmtInf");
        text("Ustrd", bereinigt);
        zu();
    }
    void dienst() {
        auf("SvcLvl");
        text("Cd", QStringLiteral("SEPA"));
        zu();
    }

    void anfang(SEPAArt art, const tSepaStapel& s, const tAufbereitet& a) {
        const std::string nachricht = SEPANachricht(format, art).toStdString();
        const std::string namensraum = "urn:iso:std:iso:20022:tech:xsd:" + nachricht;
        b += R"(<?xml version="1.0" encoding="UTF-8"?>)";
        b += "\n<Document xmlns=\"" + namensraum +
             R"(" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation=")" +
             namensraum + ' ' + nachricht + ".xsd\">";
        // Document is opened by hand because its start tag carries the namespaces; pushing it lets
        // ende close it.
        offen.push_back("Document");
        // GrpHdr stays open until the zu below, while the initiating element stays open for ende
        // to close.
        auf(art == SEPAArt::Ueberweisung ? "CstmrCdtTrfInitn" : "CstmrDrctDbtInitn");
        const QDateTime jetzt = Jetzt();
        auf("GrpHdr");
        text("MsgId", SEPAKennung(jetzt, s.GroupHeader.Sammler));
        text("CreDtTm", jetzt.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
        // The group header counts all transactions, across every debit block.
        text("NbOfTxs", QString::number(a.Zeilen.size()));
        text("CtrlSum", SEPABetragFormatieren(a.Summe));
        partei("InitgPty", a.Name);
        zu();
    }
    std::string ende() {
        // Closes every element still open, from the innermost out, then ends the file with a
        // newline.
        while (!offen.empty())
            zu();
        b += '\n';
        return std::move(b);
    }

    const SEPAFormat format;

private:
    void zeile() {
        b += '\n';
        // Indentation is two blanks per open element.
        b.append(2 * offen.size(), ' ');
    }
    void schliessen(const char* name) {
        b += "</";
        b += name;
        b += '>';
    }
    // Texts arrive checked or cleaned to the SEPA character set; should one slip through, the
    // file still stays well-formed XML in ASCII.
    void ascii(const QString& inhalt) {
        for (QChar c : inhalt) {
            switch (c.unicode()) {
            case u'&':
                b += "&amp;";
                break;
            case u'<':
                b += "&lt;";
                break;
            case u'>':
                b += "&gt;";
                break;
            default:
                // A non-ASCII character that slips through becomes '?'.
                b += c.unicode() < 0x80 ? char(c.unicode()) : '?';
            }
        }
    }

    std::string b;
    std::vector<const char*> offen;
};

void ueberweisungen(Dokument& d, const tSepaStapel& s, const tAufbereitet& a) {
    const tPaymentInformation& p = s.PaymentInformation;
    d.auf("PmtInf");
    d.text("PmtInfId", p.PaymentInformationID);
    d.text("PmtMtd", QStringLiteral("TRF"));
    d.text("BtchBookg", p.Sammelbuchung ? QStringLiteral("true") : QStringLiteral("false"));
    d.text("NbOfTxs", QString::number(a.Zeilen.size()));
    d.text("CtrlSum", SEPABetragFormatieren(a.Summe));
    d.auf("PmtTpInf");
    d.dienst();
    d.zu();
    // 1999-01-01 asks the bank to execute at once.
    const QString datum =
        isoDatum(p.Ausfuehrungsdatum > Heute() ? p.Ausfuehrungsdatum : QDate(1999, 1, 1));
    // DK_002 writes the date directly, while the other formats wrap it in a Dt child.
    if (d.format == SEPAFormat::DK_002) {
        d.text("ReqdExctnDt", datum);
    } else {
        d.auf("ReqdExctnDt");
        d.text("Dt", datum);
        d.zu();
    }
    d.partei("Dbtr", a.Name);
    d.konto("DbtrAcct", a.IBAN);
    d.institut("DbtrAgt", a.BIC);
    d.text("ChrgBr", QStringLiteral("SLEV"));
    for (const tZeile& z : a.Zeilen) {
        d.auf("CdtTrfTxInf");
        d.auf("PmtId");
        d.text("EndToEndId", z.EndToEndId);
        d.zu();
        d.auf("Amt");
        d.betrag("InstdAmt", z.Transaktion->Betrag);
        d.zu();
        d.institut("CdtrAgt", z.BIC);
        d.partei("Cdtr", z.Name);
        d.konto("CdtrAcct", z.IBAN);
        d.verwendung(z.Verwendung);
        d.zu();
    }
    d.zu();
}

void lastschriften(Dokument& d, const tSepaStapel& s, const tAufbereitet& a) {
    const tPaymentInformation& p = s.PaymentInformation;
    // Each sequence type that occurs gets its own PmtInf block, in this order, and types with no
    // transaction are skipped.
    for (tSequenceType typ : {tSequenceType::sqOOFF, tSequenceType::sqFRST, tSequenceType::sqRCUR,
                              tSequenceType::sqFNAL}) {
        std::vector<const tZeile*> block;
        Betrag blocksumme;
        for (const tZeile& z : a.Zeilen) {
            if (z.Transaktion->SequenceType == typ) {
                block.push_back(&z);
                blocksumme += z.Transaktion->Betrag;
            }
        }
        if (block.empty())
            continue;
        d.auf("PmtInf");
        // The suffix is the enum's number, so each block's PmtInfId is unique within the file.
        d.text("PmtInfId", p.PaymentInformationID + u'-' + QString::number(int(typ)));
        d.text("PmtMtd", QStringLiteral("DD"));
        d.text("NbOfTxs", QString::number(block.size()));
        // Each block's count and control sum cover only its own transactions, while the group
        // header covers all of them.
        d.text("CtrlSum", SEPABetragFormatieren(blocksumme));
        d.auf("PmtTpInf");
        d.dienst();
        d.auf("LclInstrm");
        d.text("Cd", QStringLiteral("CORE"));
        d.zu();
        d.text("SeqTp", SequenceTypeText(typ));
        d.zu();
        // Every block uses the same collection date.
        d.text("ReqdColltnDt", isoDatum(p.Ausfuehrungsdatum));
        d.partei("Cdtr", a.Name);
        d.konto("CdtrAcct", a.IBAN);
        d.institut("CdtrAgt", a.BIC);
        d.text("ChrgBr", QStringLiteral("SLEV"));
        // The five zu calls below close SchmeNm, Othr, PrvtId, Id and CdtrSchmeId, in that order.
        d.auf("CdtrSchmeId");
        d.auf("Id");
        d.auf("PrvtId");
        d.auf("Othr");
        d.text("Id", a.GlaeubigerID);
        d.auf("SchmeNm");
        d.text("Prtry", QStringLiteral("SEPA"));
        d.zu();
        d.zu();
        d.zu();
        d.zu();
        d.zu();
        for (const tZeile* z : block) {
            const tCreditTransferTransaction& t = *z->Transaktion;
            d.auf("DrctDbtTxInf");
            d.auf("PmtId");
            d.text("EndToEndId", z->EndToEndId);
            d.zu();
            d.betrag("InstdAmt", t.Betrag);
            d.auf("DrctDbtTx");
            d.auf("MndtRltdInf");
            d.text("MndtId", t.Mandatsreferenz);
            d.text("DtOfSgntr", isoDatum(t.MandatsunterschriftDatum));
            d.text("AmdmntInd", QStringLiteral("false"));
            d.zu();
            d.zu();
            d.institut("DbtrAgt", z->BIC);
            d.partei("Dbtr", z->Name);
            d.konto("DbtrAcct", z->IBAN);
            d.verwendung(z->Verwendung);
            d.zu();
        }
        d.zu();
    }
}

std::optional<std::string> dokument(tSepaStapel& s, SEPAFormat format, SEPAArt art) {
    const std::optional<tAufbereitet> a = aufbereiten(s, art);
    if (!a)
        return std::nullopt;
    Dokument d(format, a->Zeilen.size());
    d.anfang(art, s, *a);
    if (art == SEPAArt::Ueberweisung)
        ueberweisungen(d, s, *a);
    else
        lastschriften(d, s, *a);
    return d.ende();
}

const QString Dateiart = QStringLiteral("SEPA-Datei");

// Runs only after a complete write, so a failed write leaves the batch and its refusals in place
// for a retry.
void abschliessen(tSepaStapel& s) {
    s.Transaktionen.clear();
    s.SEPAFehler.clear();
}

bool schreiben(tSepaStapel& s, SEPAFormat format, SEPAArt art, QIODevice& ziel) {
    const std::optional<std::string> bytes = dokument(s, format, art);
    if (!bytes || !BankdateiAufGeraet(*bytes, ziel, Dateiart, s.SEPAFehler))
        return false;
    abschliessen(s);
    return true;
}

bool dateiSchreiben(tSepaStapel& s, SEPAFormat format, SEPAArt art, const QString& datei) {
    const std::optional<std::string> bytes = dokument(s, format, art);
    if (!bytes || !BankdateiInDatei(*bytes, datei, Dateiart, s.SEPAFehler))
        return false;
    abschliessen(s);
    return true;
}

void beginnen(tSepaStapel& s, const QString& name, const QString& paymentId, qint64 sammler,
              const QString& glaeubigerId, const QString& iban, bool sammelbuchung,
              const QString& bic, const QDate& datum) {
    // Resets the whole batch, including transactions and refusals from any earlier run.
    s = tSepaStapel{};
    s.GroupHeader.NameAuftraggeber = name;
    s.GroupHeader.Sammler = sammler;
    s.PaymentInformation = {paymentId, glaeubigerId, datum, iban, bic, sammelbuchung};
}

} // namespace

QString SEPANachricht(SEPAFormat format, SEPAArt art) {
    const bool ueberweisung = art == SEPAArt::Ueberweisung;
    // GBIC_4 uses the newer message versions, and every other format the older ones.
    if (format == SEPAFormat::GBIC_4)
        return ueberweisung ? QStringLiteral("pain.001.001.09") : QStringLiteral("pain.008.001.08");
    return ueberweisung ? QStringLiteral("pain.001.002.03") : QStringLiteral("pain.008.002.02");
}

QString SequenceTypeText(tSequenceType typ) {
    switch (typ) {
    case tSequenceType::sqOOFF:
        return QStringLiteral("OOFF");
    case tSequenceType::sqFRST:
        return QStringLiteral("FRST");
    case tSequenceType::sqRCUR:
        return QStringLiteral("RCUR");
    case tSequenceType::sqFNAL:
        return QStringLiteral("FNAL");
    }
    return {};
}

QString SEPAKennung(const QDateTime& zeitpunkt, qint64 sammler) {
    // Example: 5 March 2024 at 14:07:09 with sammler 12 gives "20240305140709-12".
    return zeitpunkt.toString(QStringLiteral("yyyyMMddHHmmss")) + u'-' + QString::number(sammler);
}

QString PaymentIDBilden(const QDateTime& zeitpunkt, qint64 sammler) {
    // With the example above this is "PayID20240305140709-12", 22 characters, which leaves room
    // for the "-0" debit suffix within 35.
    return QStringLiteral("PayID") + SEPAKennung(zeitpunkt, sammler);
}

void UeberweisungenBeginnen(tSepaStapel& stapel, const QString& nameAuftraggeber,
                            const QString& paymentId, qint64 sammler, const QString& iban,
                            bool sammelbuchung, const QString& bic,
                            const QDate& ausfuehrungsdatum) {
    // Transfers carry no creditor identifier, and aufbereiten checks it only for debits.
    beginnen(stapel, nameAuftraggeber, paymentId, sammler, QString(), iban, sammelbuchung, bic,
             ausfuehrungsdatum);
}

void UeberweisungHinzufuegen(tSepaStapel& stapel, const QString& endToEndId, const QString& iban,
                             const QString& bic, const QString& verwendung, const QString& name,
                             Betrag betrag) {
    stapel.Transaktionen.push_back(
        {endToEndId, betrag, iban, bic, name, QString(), QDate(), verwendung});
}

void LastschriftenBeginnen(tSepaStapel& stapel, const QString& nameAuftraggeber,
                           const QString& paymentId, qint64 sammler, const QString& glaeubigerId,
                           bool sammelbuchung, const QString& bic, const QString& iban,
                           const QDate& einzugsdatum) {
    beginnen(stapel, nameAuftraggeber, paymentId, sammler, glaeubigerId, iban, sammelbuchung, bic,
             einzugsdatum);
}

void LastschriftHinzufuegen(tSepaStapel& stapel, const QString& endToEndId, const QString& iban,
                            const QString& bic, const QString& verwendung,
                            const QDate& mandatsunterschrift, tSequenceType sequenceType,
                            const QString& mandatsreferenz, const QString& name, Betrag betrag) {
    // Mandate reference, signature date and sequence type are stored as given and are checked only
    // when the batch is written.
    stapel.Transaktionen.push_back({endToEndId, betrag, iban, bic, name, mandatsreferenz,
                                    mandatsunterschrift, verwendung, sequenceType});
}

bool UeberweisungenSchreiben(tSepaStapel& stapel, SEPAFormat format, QIODevice& ziel) {
    return schreiben(stapel, format, SEPAArt::Ueberweisung, ziel);
}

bool LastschriftenSchreiben(tSepaStapel& stapel, SEPAFormat format, QIODevice& ziel) {
    return schreiben(stapel, format, SEPAArt::Lastschrift, ziel);
}

bool UeberweisungsDateiSchreiben(tSepaStapel& stapel, SEPAFormat format, const QString& datei) {
    return dateiSchreiben(stapel, format, SEPAArt::Ueberweisung, datei);
}

bool LastschriftDateiSchreiben(tSepaStapel& stapel, SEPAFormat format, const QString& datei) {
    return dateiSchreiben(stapel, format, SEPAArt::Lastschrift, datei);
}

QString SEPABetragFormatieren(Betrag betrag) {
    const qint64 cent = betrag.cent();
    // The magnitude is taken in unsigned arithmetic, so even the smallest qint64 value does not
    // overflow when negated.
    quint64 rest = cent < 0 ? 0 - quint64(cent) : quint64(cent);
    // Digits from the right: two decimals, the point, then at least one digit of euros.
    char text[24];
    int anfang = sizeof text;
    // Digits are written from the right, and at least three are written so that cents always have
    // two places and euros one. For example, 5 gives "0.05" and 123456 gives "1234.56".
    for (int stelle = 0; stelle < 3 || rest > 0; ++stelle) {
        if (stelle == 2)
            text[--anfang] = '.';
        text[--anfang] = char('0' + rest % 10);
        rest /= 10;
    }
    // A negative amount gets a leading '-'. The 24-character buffer holds 20 digits, the point and
    // the sign.
    if (cent < 0)
        text[--anfang] = '-';
    return QString::fromLatin1(text + anfang, qsizetype(sizeof text) - anfang);
}

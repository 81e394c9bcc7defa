// kivo-admin druck: a report of a business as a PDF file, as the window prints it.

#include "Bankensammlerbericht.h"
#include "Befehle.h"
#include "Befehlsregister.h"
#include "Bereichsdruck.h"
#include "BerichtZeichnen.h"
#include "Einrichtungsfehler.h"
#include "Firmendatenbericht.h"
#include "Konten.h"
#include "Kontenstatistikbericht.h"
#include "Kontoblatt.h"
#include "KundenLieferantenbericht.h"
#include "OPListe.h"
#include "OPListenbericht.h"
#include "Rueckfragen.h"
#include "Sachkontenbericht.h"
#include "Sichtbarkeit.h"
#include "Sitzung.h"
#include "Stapelsitzung.h"
#include "Textschluesselbericht.h"
#include "ZVSammler.h"
#include "ZVVorschlagsliste.h"

#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <iostream>

namespace {

// Only whole numbers above zero pass. "0", "-3" and "x" all throw. The parameter was names the
// expected kind of number in the message.
int ganzzahl(const QString& text, const QString& was) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n <= 0)
        throw Einrichtungsfehler(QStringLiteral("\"%1\" ist keine gültige %2.").arg(text, was));
    return n;
}

// a[0] is the area number and a[1] a month written MM.JJJJ. Prefixing "01." makes it the first day
// of that month, and addMonths(1).addDays(-1) gives its last day, which in a leap-year February is
// the 29th. The two-digit format means a one-digit month is refused. Both arguments are checked
// before the right, so a malformed call throws even without permission.
std::optional<tBericht> bereichsdruck(Stapelsitzung& s, const QStringList& a) {
    const int bereich = ganzzahl(a[0], QStringLiteral("Bereichsnummer"));
    const QDate von = QDate::fromString(QStringLiteral("01.") + a[1], QStringLiteral("dd.MM.yyyy"));
    if (!von.isValid())
        throw Einrichtungsfehler(
            QStringLiteral("\"%1\" ist kein gültiger Monat (MM.JJJJ).").arg(a[1]));
    if (!s.darf({Rechte::Buchungsbereich(bereich)}))
        return std::nullopt;
    return BereichDruckVorbereiten(
        s.dm, {bereich, von, von.addMonths(1).addDays(-1), Erfassungssortierung::Belegdatum});
}

// Both dates are parsed before the account is looked up, so a bad date throws first. A nullopt
// from KontoblattKontoErmitteln passes straight through, and DruckBefehl then exits with 1.
std::optional<tBericht> kontoblatt(Stapelsitzung& s, const QStringList& a) {
    const QDate von = DatumArgument(a[1]);
    const QDate bis = DatumArgument(a[2]);
    const std::optional<qint64> konto = KontoblattKontoErmitteln(s.dm, a[0]);
    if (!konto)
        return std::nullopt;
    return KontoblattDrucken(s.dm, *konto, von, bis);
}

// Only "kunden" or "lieferanten" is accepted. The open items are first written into the suggestion
// list under the session's user ID. OPListeDrucken then prints from that list for the same user,
// so the two calls must stay in this order.
std::optional<tBericht> opliste(Stapelsitzung& s, const QStringList& a) {
    const bool kunden = a[0] == u"kunden";
    if (!kunden && a[0] != u"lieferanten")
        throw Einrichtungsfehler(
            QStringLiteral("\"%1\" ist weder \"lieferanten\" noch \"kunden\".").arg(a[0]));
    if (!s.darf({Rechte::Zahlungsverkehr}))
        return std::nullopt;
    tOPFilter filter;
    filter.KontoArt = kunden ? KontoArt::Kunde : KontoArt::AlleLieferanten;
    const qint64 benutzer = Sitzung().BenutzerID;
    ZVVorschlagslisteSchreiben(s.dm.ADOConnection_Daten, benutzer, OffenePostenLaden(s.dm, filter),
                               false);
    return OPListeDrucken(s.dm.ADOConnection_Daten, benutzer,
                          BerichtsrahmenDerSitzung(kunden
                                                       ? QStringLiteral("OP-Liste (Kunden)")
                                                       : QStringLiteral("OP-Liste (Lieferanten)")));
}

// The payment-transaction right is checked before visibility. A collector hidden from the user,
// and one that BankensammlerDrucken cannot produce, both end with a message on standard error and
// nullopt, hence exit status 1.
std::optional<tBericht> bankensammler(Stapelsitzung& s, const QStringList& a) {
    const int id = ganzzahl(a[0], QStringLiteral("Sammlernummer"));
    if (!s.darf({Rechte::Zahlungsverkehr}))
        return std::nullopt;
    if (!SammlerSichtbar(s.dm.ADOConnection_Daten, SichtbarkeitLaden(s.dm.ADOConnection_Bereich),
                         id)) {
        std::cerr << "kivo-admin: Dieser Sammler ist für Sie gesperrt!\n";
        return std::nullopt;
    }
    std::optional<tBericht> b = BankensammlerDrucken(s.dm, id);
    if (!b)
        std::cerr << "kivo-admin: Den Sammler " << id << " gibt es nicht.\n";
    return b;
}

// The display choice of the customer and supplier lists.
int anzeigeArt(const QString& text) {
    if (text == u"adresse")
        return AnzeigeArt::NurAdresse;
    if (text == u"zv")
        return AnzeigeArt::NurZVDaten;
    if (text == u"alles")
        return AnzeigeArt::AdresseUndZVDaten;
    // Any other word throws, so a typo never falls back to one of the three views.
    throw Einrichtungsfehler(
        QStringLiteral("\"%1\" ist weder \"adresse\" noch \"zv\" noch \"alles\".").arg(text));
}

// The customer and supplier lists differ only in KontoArt. Neither one checks a right in this
// file.
std::optional<tBericht> kunden(Stapelsitzung& s, const QStringList& a) {
    return KundenLieferantenDrucken(s.dm, {KontoArt::Kunde, {}, anzeigeArt(a[0])});
}
std::optional<tBericht> lieferanten(Stapelsitzung& s, const QStringList& a) {
    return KundenLieferantenDrucken(s.dm, {KontoArt::AlleLieferanten, {}, anzeigeArt(a[0])});
}

std::optional<tBericht> textschluessel(Stapelsitzung& s, const QStringList&) {
    tTextschluesselFilter filter;
    // Private and personnel keys are included only when the user holds those rights in the area
    // database. This is the rule the help's last line states.
    filter.Privatkonten = HatRecht(s.dm.ADOConnection_Bereich, Rechte::Privatkonten);
    filter.Personalkonten = HatRecht(s.dm.ADOConnection_Bereich, Rechte::Personalkonten);
    return TextschluesselDrucken(s.dm, filter, QStringLiteral("alle anzeigen"));
}

std::optional<tBericht> sachkonten(Stapelsitzung& s, const QStringList&) {
    // No right is checked. The arguments are 0 and an empty string.
    return SachkontenDrucken(s.dm, 0, QString());
}

std::optional<tBericht> betriebsdaten(Stapelsitzung& s, const QStringList&) {
    // The company data need the Firmendaten right. The report is built from the session's company,
    // not from the database module.
    if (!s.darf({Rechte::Firmendaten}))
        return std::nullopt;
    return FirmendatenDrucken(Sitzung().Firma);
}

// The group by its number, else by its name as the page lists it (any case).
std::optional<tBericht> statistik(Stapelsitzung& s, const QStringList& a) {
    // The dates are parsed before the groups are loaded. A numeric a[0] is compared only with
    // group IDs, and any other text with names ignoring case. A group whose name is itself a
    // number can therefore only be found by its ID.
    const QDate von = DatumArgument(a[1]);
    const QDate bis = DatumArgument(a[2]);
    const std::vector<tKontenstatistikGruppe> gruppen =
        KontenstatistikGruppenLaden(s.dm.ADOConnection_Stamm, Sitzung().Firma.Kontenplan);
    bool nummer = false;
    const int id = a[0].toInt(&nummer);
    const auto gruppe = std::find_if(gruppen.begin(), gruppen.end(), [&](const auto& g) {
        return nummer ? g.ID == id : g.Bezeichnung.compare(a[0], Qt::CaseInsensitive) == 0;
    });
    if (gruppe == gruppen.end()) {
        // The error lists every group as "ID name", so the caller can see the valid choices in one
        // message.
        QStringList vorhanden;
        for (const tKontenstatistikGruppe& g : gruppen)
            vorhanden << QStringLiteral("%1 %2").arg(g.ID).arg(g.Bezeichnung);
        throw Einrichtungsfehler(
            QStringLiteral(
                "Den Kontenbereich \"%1\" gibt es im Kontenplan nicht. Kontenbereiche: %2")
                .arg(a[0], vorhanden.join(QStringLiteral(", "))));
    }
    // An invalid period is reported through Benutzer().fehler instead of being thrown, and the
    // command ends with status 1.
    if (const QString fehler = ZeitraumPruefen(von, bis); !fehler.isEmpty()) {
        Benutzer().fehler(fehler);
        return std::nullopt;
    }
    const tKontenstatistik st =
        KontenstatistikBerechnen(s.dm, gruppe->Spannen, von, bis, Erfassungssortierung::Belegdatum);
    // A statistic without months yields nullopt, so no PDF is written and the exit status is 1.
    if (st.Monate.empty())
        return std::nullopt;
    return KontenstatistikDrucken(s.dm, QStringLiteral("Kontenbereich: ") + gruppe->Bezeichnung,
                                  st);
}

// The reports the command knows, with the number of their own arguments.
struct tBerichtsart {
    const char* name;
    // The number of arguments after the report name. DruckBefehl requires exactly this many.
    qsizetype argumente;
    std::optional<tBericht> (*erstellen)(Stapelsitzung& s, const QStringList& a);
};
// The lookup loop keeps the last entry whose name matches, so each name must appear only once
// here.
const tBerichtsart Berichtsarten[] = {
    {"bereich", 2, bereichsdruck},
    {"kontoblatt", 3, kontoblatt},
    {"opliste", 1, opliste},
    {"bankensammler", 1, bankensammler},
    {"lieferanten", 1, lieferanten},
    {"kunden", 1, kunden},
    {"textschluessel", 0, textschluessel},
    {"sachkonten", 0, sachkonten},
    {"betriebsdaten", 0, betriebsdaten},
    {"statistik", 3, statistik},
};

// Status 2 means wrong usage under the tBefehl contract.
int falscherAufruf() {
    std::cerr << "kivo-admin: falscher Aufruf. Aufruf: kivo-admin druck VERZEICHNIS BEREICH MNR "
                 "BENUTZER BERICHT ... --pdf DATEI; die Berichte nennt \"kivo-admin --help\".\n";
    return 2;
}

} // namespace

// Once "--pdf DATEI" is removed, wherever it stood, the list is: directory, area, MNR, user,
// report name, then the report's own arguments. For example, "kontoblatt 1200 VON BIS" leaves 8
// entries, which is 5 + 3.
int DruckBefehl(const QStringList& argumente) {
    QStringList a = argumente;
    const qsizetype pdf = a.indexOf(QStringLiteral("--pdf"));
    if (pdf < 0 || pdf + 1 >= a.size())
        return falscherAufruf();
    // The file name is made absolute against the current directory here. The same path is written
    // and printed.
    const QString datei = QFileInfo(a[pdf + 1]).absoluteFilePath();
    a.remove(pdf, 2);
    const tBerichtsart* art = nullptr;
    // The a.size() > 4 test guards a[4]. Without a report name, art stays null and the call counts
    // as wrong usage.
    for (const tBerichtsart& b : Berichtsarten)
        if (a.size() > 4 && a[4] == QLatin1String(b.name))
            art = &b;
    if (!art || a.size() != 5 + art->argumente)
        return falscherAufruf();
    // The session logs in with directory, area, MNR and user. Without a login, no report is built
    // and the exit status is 1.
    Stapelsitzung sitzung(a[0], a[1], a[2], a[3]);
    if (!sitzung.angemeldet())
        return 1;
    const std::optional<tBericht> bericht = art->erstellen(sitzung, a.mid(5));
    if (!bericht)
        return 1;
    // A failed PDF write throws Einrichtungsfehler instead of returning 1.
    if (const QString fehler = BerichtAlsPdf(*bericht, datei); !fehler.isEmpty())
        throw Einrichtungsfehler(fehler);
    // The output is the path, a tab and the page count, matching the help text. An example is
    // "/pfad/x.pdf", a tab, then 3.
    QTextStream(stdout) << datei << '\t' << bericht->Seiten.size() << '\n';
    return 0;
}

// The 7 to 10 arguments count "--pdf DATEI": 5 fixed, 0 to 3 report arguments, and 2 for the
// option. Rank 190 puts druck after import in the help.
const Befehlsanmeldung anmeldungDruckBefehl(
    {"druck", "VERZEICHNIS BEREICH MNR BENUTZER BERICHT ... --pdf DATEI",
     "Schreibt einen Bericht des Betriebs als PDF-Datei, wie ihn das Programm\n"
     "druckt, und gibt den Pfad der Datei und ihre Seitenzahl aus (durch einen\n"
     "Tabulator getrennt). BERICHT ist einer von:\n"
     "  bereich ERFASSUNGSBEREICH MM.JJJJ  Kassenbuch, Bankbuch oder Journal des\n"
     "      Bereichs (seine Nummer) im Monat; braucht das Recht für den Bereich.\n"
     "  kontoblatt KONTO VON BIS  Kontoblatt des Kontos oder Textschlüssels\n"
     "      vom Tag VON bis BIS (TT.MM.JJJJ).\n"
     "  opliste lieferanten|kunden  OP-Liste aller Lieferanten oder Kunden;\n"
     "      braucht das Recht \"Zahlungsverkehr\".\n"
     "  bankensammler NUMMER  der Bankensammler des Zahllaufs; braucht das\n"
     "      Recht \"Zahlungsverkehr\".\n"
     "  lieferanten|kunden adresse|zv|alles  Liste aller Lieferanten oder Kunden\n"
     "      mit Adresse, ZV-Daten oder beidem.\n"
     "  textschluessel, sachkonten  Liste der Textschlüssel oder Sachkonten.\n"
     "  betriebsdaten  die Firmendaten; braucht das Recht \"Firmendaten\".\n"
     "  statistik KONTENBEREICH VON BIS  Kontenstatistik mit Diagramm vom Tag\n"
     "      VON bis BIS; KONTENBEREICH ist die Nummer des Kontenbereichs oder\n"
     "      sein Name, wie ihn die Seite Kontenstatistik anbietet.\n"
     "Private und Personalkonten zählen nach den Rechten des Benutzers.",
     7, 10, DruckBefehl, 190, true});

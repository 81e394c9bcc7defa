// kivo-admin salden: the balance list of a business, one tab-separated line per account.

#include "Befehle.h"
#include "Befehlsregister.h"
#include "Betrag.h"
#include "Saldenliste.h"
#include "Sitzung.h"
#include "Stapelsitzung.h"
#include "Uhr.h"

#include <QTextStream>

namespace {

// A name never breaks the columns of a line.
QString spaltentext(QString text) {
    return text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
}

} // namespace

int SaldenBefehl(const QStringList& a) {
    const QDate stichtag = a.size() > 4 ? DatumArgument(a[4]) : Heute();
    Stapelsitzung sitzung(a[0], a[1], a[2], a[3]);
    // The list shows the balances of the cash and bank accounts.
    if (!sitzung.angemeldet() || !sitzung.darf({Rechte::Geldkontensalden}))
        return 1;
    TDataModule1& dm = sitzung.dm;
    const std::vector<tSaldenlistenZeile> zeilen =
        SaldenlisteBerechnen(dm.ADOConnection_Daten, dm.ADOConnection_Archiv, Sitzung().MNr,
                             stichtag, SaldenlistenUmfangLaden(dm));
    QTextStream aus(stdout);
    for (const tSaldenlistenZeile& z : zeilen)
        aus << z.Konto << '\t' << spaltentext(z.Bezeichnung) << '\t' << BetragText(z.Soll) << '\t'
            << BetragText(z.Haben) << '\t' << BetragText(z.Saldo()) << '\n';
    return 0;
}

const Befehlsanmeldung anmeldungSaldenBefehl(
    {"salden", "VERZEICHNIS BEREICH MNR BENUTZER [STICHTAG]",
     "Gibt die Saldenliste des Betriebs bis zum STICHTAG (TT.MM.JJJJ, sonst\n"
     "heute) aus: je Konto mit Erfassungen oder Anfangssaldo eine Zeile mit\n"
     "Konto, Bezeichnung, Soll, Haben und Saldo, durch Tabulatoren getrennt.\n"
     "Der Anfangssaldo eines Geldkontos steht auf seiner Seite. Braucht das\n"
     "Recht \"Geldkontensalden anzeigen\"; es zählen die Erfassungsbereiche des\n"
     "Benutzers, Privat- und Personalkonten nach seinen Rechten.",
     4, 5, SaldenBefehl, 80});

// kivo-admin salden: the balance list of a business, one tab-separated line per account.

#include "Befehle.h"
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

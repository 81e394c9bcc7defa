/*
 * Table model over a vector of open items held elsewhere, one row per item. The row count follows
 * the belegnummern cache, which neu sizes, so neu must be called whenever the items change.
 * Document numbers are fetched lazily: a cell without its number queues a deferred read of the
 * rows asked for, which fetches all missing numbers in one call and signals the column. Checks and
 * typed values are not written to the items but emitted as signals.
 */
#include "OPListenModell.h"

#include "Benutzeraktion.h"
#include "Datum.h"
#include "TfrmZahlungsverkehrNeu.h"
#include "Uhr.h"
#include "ZVBetraege.h"

#include <QColor>
#include <QFont>
#include <algorithm>

namespace {

using Spalte = TfrmZahlungsverkehrNeu::Spalte;

const QColor Gutschriftfarbe(200, 240, 200);

} // namespace

// Keeps references only, so the database and the item vector must outlive the model.
OPListenModell::OPListenModell(Datenbank& daten, const std::vector<tZVListeEintrag>& eintraege,
                               QObject* parent)
    : QAbstractTableModel(parent), daten(daten), eintraege(eintraege) {}

void OPListenModell::neu(bool bearbeitbarNeu, bool kundeNeu, bool kontosortierungNeu) {
    beginResetModel();
    bearbeitbar = bearbeitbarNeu;
    kunde = kundeNeu;
    kontosortierung = kontosortierungNeu;
    // Every row's number becomes unknown and any pending read is dropped.
    belegnummern.assign(eintraege.size(), std::nullopt);
    nachzulesenVon = nachzulesenBis = -1;
    endResetModel();
}

void OPListenModell::zeileGeaendert(int zeile) {
    Q_EMIT dataChanged(index(zeile, 0), index(zeile, Spalte::Spaltenzahl - 1));
}

void OPListenModell::allesGeaendert() {
    // An empty list has no valid index to signal, so nothing is emitted.
    if (!eintraege.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, Spalte::Spaltenzahl - 1));
}

void OPListenModell::summenGeaendert() {
    if (!eintraege.empty())
        Q_EMIT dataChanged(index(0, Spalte::Summe), index(rowCount() - 1, Spalte::Summe));
}

void OPListenModell::belegnummernLesen(int von, int bis) {
    // Clamps to rows present in both vectors: with 300 items a bis of 500 becomes 299.
    von = std::max(von, 0);
    bis = std::min(bis, int(std::min(eintraege.size(), belegnummern.size())) - 1);
    std::vector<int> zeilen;
    std::vector<tOPSchluessel> posten;
    for (int z = von; z <= bis; ++z)
        if (!belegnummern[size_t(z)]) {
            zeilen.push_back(z);
            posten.push_back({eintraege[size_t(z)].Konto, eintraege[size_t(z)].Rechnungsnummer});
        }
    if (posten.empty())
        return;
    std::vector<QString> nummern;
    try {
        // One call for all missing rows; its answers are taken in the order of posten.
        nummern = OPBelegnummern(daten, posten);
    } catch (...) {
        // Asked again at every repaint, a broken database would repeat its message.
        for (int z : zeilen)
            belegnummern[size_t(z)] = QString();
        throw;
    }
    for (size_t i = 0; i < zeilen.size(); ++i)
        belegnummern[size_t(zeilen[i])] = nummern[i];
}

void OPListenModell::nachlesenVormerken(int zeile) const {
    // Widens a pending range and queues nachlesen only once, so painting rows 10 to 40 leads to
    // one read of 10 to 40. It is const because text calls it while painting.
    const bool geplant = nachzulesenVon >= 0;
    nachzulesenVon = geplant ? std::min(nachzulesenVon, zeile) : zeile;
    nachzulesenBis = std::max(nachzulesenBis, zeile);
    if (!geplant)
        QMetaObject::invokeMethod(const_cast<OPListenModell*>(this), &OPListenModell::nachlesen,
                                  Qt::QueuedConnection);
}

void OPListenModell::nachlesen() {
    const int von = nachzulesenVon;
    // Clamped again because the rows may have shrunk between queuing and running.
    const int bis = std::min(nachzulesenBis, rowCount() - 1);
    nachzulesenVon = nachzulesenBis = -1;
    if (von < 0 || von > bis)
        return;
    Benutzeraktion([&] { belegnummernLesen(von, bis); });
    // The Belegnummer cells of the range are signalled so the view paints the numbers read.
    Q_EMIT dataChanged(index(von, Spalte::Belegnummer), index(bis, Spalte::Belegnummer));
}

int OPListenModell::rowCount(const QModelIndex& parent) const {
    // Rows follow the cache rather than the items, so the view sees a changed item count only
    // after neu.
    return parent.isValid() ? 0 : int(belegnummern.size());
}

int OPListenModell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Spalte::Spaltenzahl;
}

QString OPListenModell::text(const tZVListeEintrag& e, int zeile, int spalte) const {
    const QString fragezeichen = QStringLiteral("?");
    switch (spalte) {
    case Spalte::Konto:
        return QString::number(e.Konto);
    case Spalte::Name:
        return e.Bezeichnung;
    case Spalte::Rechnungsnummer:
        return e.Rechnungsnummer;
    case Spalte::Belegnummer: {
        const std::optional<QString>& nummer = belegnummern[size_t(zeile)];
        if (nummer)
            return *nummer;
        // The first paint shows an empty cell and queues the read.
        nachlesenVormerken(zeile);
        return {};
    }
    case Spalte::Belegdatum:
        return DatumText(e.Belegdatum);
    case Spalte::Faellig:
        return DatumText(e.Faellig);
    case Spalte::Rechnungsbetrag:
        return BetragText(e.Rechnungsbetrag);
    case Spalte::SkontoBis:
        return e.origSkontoProzent == 0 ? QString() : DatumText(e.Skontodatum);
    case Spalte::SkontoProzent:
        return e.MehrereSkontosaetze ? fragezeichen : Prozenttext(e.SkontoProzent);
    case Spalte::Skonto:
        return e.MehrereSkontosaetze ? fragezeichen : BetragText(e.Skonto);
    case Spalte::Offen:
        return BetragText(e.Zahlbetrag);
    case Spalte::Summe:
        // The per-account sum is shown only when the list is sorted by account.
        return e.Summe.istNull() || !kontosortierung ? QString() : BetragText(e.Summe);
    }
    return {};
}

// Red marks what needs attention: different rates, a discount date or due date reached, a
// negative sum. Only the date columns ask the clock: every cell drawn or measured comes here.
bool OPListenModell::warnung(const tZVListeEintrag& e, int spalte) const {
    switch (spalte) {
    case Spalte::SkontoProzent:
    case Spalte::Skonto:
        return e.MehrereSkontosaetze;
    case Spalte::SkontoBis:
        return e.origSkontoProzent != 0 && Heute() >= e.Skontodatum;
    case Spalte::Faellig:
        return Heute() >= e.Faellig;
    case Spalte::Summe:
        return kontosortierung && e.Summe.cent() < 0;
    }
    return false;
}

QVariant OPListenModell::data(const QModelIndex& index, int role) const {
    // A refill empties the items before the view hears of it.
    if (!index.isValid() || index.row() >= rowCount() || size_t(index.row()) >= eintraege.size())
        return {};
    const int zeile = index.row();
    const int spalte = index.column();
    const tZVListeEintrag& e = eintraege[size_t(zeile)];
    // A row is drawn as deleted only when both MinGeloescht and MaxGeloescht are set.
    const bool geloescht = e.MinGeloescht && e.MaxGeloescht;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(e, zeile, spalte);
    case Qt::CheckStateRole:
        if (spalte == Spalte::Konto && bearbeitbar)
            return e.Haken ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (spalte >= Spalte::Rechnungsbetrag)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
        // Credit colour: a positive amount to pay in a customer list, a negative one otherwise.
        if (kunde ? e.zuzahlen.cent() > 0 : e.zuzahlen.cent() < 0)
            return Gutschriftfarbe;
        return {};
    case Qt::ForegroundRole:
        if (geloescht)
            return QColor(Qt::gray);
        if (warnung(e, spalte))
            return QColor(Qt::red);
        return {};
    case Qt::FontRole: {
        // Deleted rows are grey and struck through, never bold; warnings are bold in every column
        // but Summe, which is only red.
        const bool fett = !geloescht && spalte != Spalte::Summe && warnung(e, spalte);
        if (!geloescht && !fett)
            return {};
        QFont schrift;
        schrift.setStrikeOut(geloescht);
        schrift.setBold(fett);
        return schrift;
    }
    }
    return {};
}

QVariant OPListenModell::headerData(int section, Qt::Orientation orientation, int role) const {
    // The titles must stay in the order of Spalte.
    static const QStringList titel{QStringLiteral("Konto"),           QStringLiteral("Name"),
                                   QStringLiteral("Rechnungsnummer"), QStringLiteral("Belegnummer"),
                                   QStringLiteral("Belegdatum"),      QStringLiteral("Fällig"),
                                   QStringLiteral("Rechnungsbetrag"), QStringLiteral("Skonto bis"),
                                   QStringLiteral("Skonto %"),        QStringLiteral("Skonto"),
                                   QStringLiteral("offen"),           QStringLiteral("Summe")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < titel.size())
        return titel[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags OPListenModell::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A read-only list only allows selecting; an editable one lets discount rate, discount and
    // open amount be edited and the account column be checked.
    if (!bearbeitbar)
        return f;
    const int spalte = index.column();
    if (spalte == Spalte::SkontoProzent || spalte == Spalte::Skonto || spalte == Spalte::Offen)
        f |= Qt::ItemIsEditable;
    if (spalte == Spalte::Konto)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool OPListenModell::setData(const QModelIndex& index, const QVariant& wert, int role) {
    if (!index.isValid() || !bearbeitbar)
        return false;
    if (role == Qt::CheckStateRole && index.column() == Spalte::Konto) {
        // Nothing is stored here: the check and typed text are only emitted, and the shown values
        // change only when the items change and a change is signalled.
        Q_EMIT HakenGesetzt(index.row(), wert.toInt() == Qt::Checked);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    Q_EMIT Eingegeben(index.row(), index.column(), wert.toString());
    return true;
}

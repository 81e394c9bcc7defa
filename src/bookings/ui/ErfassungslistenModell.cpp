/*
 * A two-level Qt item model for booking lists that loads pages lazily. Fuellen resets it with a
 * query, counts the total and reads the first page; fetchMore reads further pages as the view
 * scrolls, and BuchungSuchen may page on until a booking appears. Top-level rows are the query's
 * rows, kept once per row ID, and each holds its split rows as children, read per page unless the
 * query lists split rows itself. An index's internalId is 0 for a top-level row and the parent's
 * row + 1 for a child; Zeile, index and parent decode it. Sorting rebuilds the query with a new
 * order and refills.
 */
#include "ErfassungslistenModell.h"

#include "Benutzeraktion.h"

#include <QApplication>
#include <QBrush>
#include <QHash>
#include <QStyle>

namespace {

const QString KurzZeit = QStringLiteral("dd.MM. hh:mm");

QString zeitText(const QDateTime& t) {
    // Invalid times and years before 1900 show as an empty cell.
    return t.isValid() && t.date().year() >= 1900 ? t.toString(KurzZeit) : QString();
}

// The numeric columns are aligned right; every other column takes the view's default.
bool rechtsbuendig(int spalte) {
    using M = tErfassungslistenModell;
    switch (spalte) {
    case M::LfdNr:
    case M::ID:
    case M::Erfassungsbereich:
    case M::ErfassungsID:
    case M::Konto:
    case M::GKonto:
    case M::Rechnung:
    case M::Einnahme:
    case M::Ausgabe:
    case M::Erfassungskennzeichen:
    case M::AnzahlAenderungen:
        return true;
    default:
        return false;
    }
}

} // namespace

tErfassungslistenModell::tErfassungslistenModell(Datenbank& daten, QObject* eltern)
    : QAbstractItemModel(eltern), daten(daten) {}

// All state is rebuilt inside the reset; gesamt comes from a separate count query, and the first
// page is read before endResetModel so the view sees it at once.
void tErfassungslistenModell::Fuellen(const tErfassungsAbfrage& neu, tSteuerbezeichnungen st) {
    beginResetModel();
    abfrage = neu;
    steuer = std::move(st);
    eintraege.clear();
    ids.clear();
    gelesen = 0;
    gesamt = ErfassungenZaehlen(daten, abfrage);
    ende = false;
    gefuellt = true;
    seiteLesen();
    endResetModel();
}

// With ende true and gefuellt false, canFetchMore is false, and sort as well as BuchungSuchen's
// paging do nothing until the next Fuellen.
void tErfassungslistenModell::Leeren() {
    beginResetModel();
    eintraege.clear();
    ids.clear();
    gelesen = 0;
    gesamt = 0;
    ende = true;
    gefuellt = false;
    endResetModel();
}

void tErfassungslistenModell::seiteLesen() {
    // Reads the next Seitengroesse rows starting at offset gelesen.
    const auto zeilen = ErfassungenLesen(daten, abfrage, gelesen, Seitengroesse);
    gelesen += qint64(zeilen.size());
    // The list ends on a short page or once the count is reached, so a full last page still ends
    // it.
    ende = qint64(zeilen.size()) < Seitengroesse || gelesen >= gesamt;
    const size_t anfang = eintraege.size();
    for (const auto& z : zeilen) {
        // A row returned again on a later page is skipped, so each ID is listed once; gelesen
        // still counts it, keeping the offset in step with the query.
        if (ids.contains(z.ID))
            continue;
        ids.insert(z.ID);
        eintraege.push_back({z, {}});
    }
    // No children are read when the query lists split rows itself or the page added nothing.
    if (abfrage.Aufteilungszeilen || eintraege.size() == anfang)
        return;
    std::vector<qint64> buchungen;
    // Maps BuchungsID to its entry; should two new entries share one, insert keeps the later, and
    // the split rows go there.
    QHash<qint64, size_t> position;
    for (size_t i = anfang; i < eintraege.size(); ++i) {
        buchungen.push_back(eintraege[i].zeile.BuchungsID);
        position.insert(eintraege[i].zeile.BuchungsID, i);
    }
    // One query fetches the split rows of all new entries; rows whose BuchungsID matches no new
    // entry are dropped.
    for (auto& a : AufteilungszeilenLesen(daten, abfrage.Tabelle, buchungen)) {
        const auto p = position.constFind(a.BuchungsID);
        if (p != position.constEnd())
            eintraege[*p].aufteilungen.push_back(std::move(a));
    }
}

// Null for invalid indexes, indexes of another model and rows out of range; internalId 3, for
// example, is a child of top-level row 2.
const tErfassungsZeile* tErfassungslistenModell::Zeile(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this)
        return nullptr;
    if (index.internalId() == 0)
        return size_t(index.row()) < eintraege.size() ? &eintraege[size_t(index.row())].zeile
                                                      : nullptr;
    const size_t eltern = size_t(index.internalId() - 1);
    if (eltern >= eintraege.size() || size_t(index.row()) >= eintraege[eltern].aufteilungen.size())
        return nullptr;
    return &eintraege[eltern].aufteilungen[size_t(index.row())];
}

// Searches the loaded main rows first; only when the booking is missing, the model is filled and
// ErfassungGelistet says the query lists it, pages are fetched, each searched from its first new
// row, until found or the list ends.
QModelIndex tErfassungslistenModell::BuchungSuchen(qint64 buchungsId) {
    const auto suchen = [&](size_t ab) -> QModelIndex {
        for (size_t i = ab; i < eintraege.size(); ++i)
            if (eintraege[i].zeile.BuchungsID == buchungsId && eintraege[i].zeile.Hauptbuchung)
                return index(int(i), 0);
        return {};
    };
    QModelIndex gefunden = suchen(0);
    if (gefunden.isValid() || !gefuellt || !ErfassungGelistet(daten, abfrage, buchungsId))
        return gefunden;
    while (!gefunden.isValid() && canFetchMore({})) {
        const size_t ab = eintraege.size();
        fetchMore({});
        gefunden = suchen(ab);
    }
    return gefunden;
}

// Titles in column order; the array must hold SpaltenAnzahl entries in the order of the column
// enum.
QString tErfassungslistenModell::Ueberschrift(int spalte) {
    static const QString texte[SpaltenAnzahl] = {
        QStringLiteral("lfd. Nr."),
        QStringLiteral("ID"),
        QStringLiteral("Erfassungsbereich"),
        QStringLiteral("Erfassungs-ID"),
        QStringLiteral("Haupterfassung"),
        QStringLiteral("Klären"),
        QStringLiteral("Bemerkung vorhanden"),
        QStringLiteral("Belegdatum"),
        QStringLiteral("TS"),
        QStringLiteral("Konto"),
        QStringLiteral("GKonto"),
        QStringLiteral("Rechnung"),
        QStringLiteral("Einnahme"),
        QStringLiteral("Ausgabe"),
        QStringLiteral("Buchungsseite"),
        QStringLiteral("Erfassungstext"),
        QStringLiteral("Steuer"),
        QStringLiteral("Steuerbezeichnung"),
        QStringLiteral("Belegnummer"),
        QStringLiteral("Rechnungsnummer"),
        QStringLiteral("Bemerkung"),
        QStringLiteral("Erstellt von"),
        QStringLiteral("Erstellt am"),
        QStringLiteral("Änderung von"),
        QStringLiteral("Letzte Änderung"),
        QStringLiteral("Erfassungskennzeichen"),
        QStringLiteral("Anzahl Änderungen"),
        QStringLiteral("Änderung steuerrelevant"),
        QStringLiteral("Löschdatum"),
    };
    return spalte >= 0 && spalte < SpaltenAnzahl ? texte[spalte] : QString();
}

// The field sort hands to the query; LfdNr and ID both sort by ID, Rechnung by Betrag2, and the
// empty entries (Erfassungs-ID, Haupterfassung, Steuerbezeichnung) leave the order unchanged.
QString tErfassungslistenModell::Sortierfeld(int spalte) {
    static const QString felder[SpaltenAnzahl] = {
        QStringLiteral("ID"),
        QStringLiteral("ID"),
        QStringLiteral("BuchungsBereich"),
        QString(),
        QString(),
        QStringLiteral("BuchungKlaeren"),
        QStringLiteral("Bemerkung"),
        QStringLiteral("Belegdatum"),
        QStringLiteral("TSName"),
        QStringLiteral("Konto"),
        QStringLiteral("GKonto"),
        QStringLiteral("Betrag2"),
        QStringLiteral("Einnahme"),
        QStringLiteral("Ausgabe"),
        QStringLiteral("Buchungsseite"),
        QStringLiteral("Buchungstext"),
        QStringLiteral("Steuer"),
        QString(),
        QStringLiteral("Belegnummer"),
        QStringLiteral("Rechnungsnummer"),
        QStringLiteral("Bemerkung"),
        QStringLiteral("ErstelltVon"),
        QStringLiteral("ErstelltAm"),
        QStringLiteral("AenderungVon"),
        QStringLiteral("LetzteAenderung"),
        QStringLiteral("Erfassungskennzeichen"),
        QStringLiteral("AnzahlAenderungen"),
        QStringLiteral("AenderungSteuerRelevant"),
        QStringLiteral("Loeschdatum"),
    };
    return spalte >= 0 && spalte < SpaltenAnzahl ? felder[spalte] : QString();
}

// A child index is made only under a top-level parent, so the tree has two levels; children carry
// the parent's row + 1 as internalId.
QModelIndex tErfassungslistenModell::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= SpaltenAnzahl)
        return {};
    if (!parent.isValid())
        return size_t(row) < eintraege.size() ? createIndex(row, column, quintptr(0))
                                              : QModelIndex();
    if (parent.internalId() != 0 || size_t(parent.row()) >= eintraege.size() ||
        size_t(row) >= eintraege[size_t(parent.row())].aufteilungen.size())
        return {};
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex tErfassungslistenModell::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // A child's parent is rebuilt from its internalId, always at column 0.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int tErfassungslistenModell::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return int(eintraege.size());
    // Only column 0 of a top-level row has children, so the tree expands from the first column.
    if (parent.internalId() != 0 || parent.column() != 0 ||
        size_t(parent.row()) >= eintraege.size())
        return 0;
    return int(eintraege[size_t(parent.row())].aufteilungen.size());
}

int tErfassungslistenModell::columnCount(const QModelIndex&) const {
    return SpaltenAnzahl;
}

bool tErfassungslistenModell::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

// LfdNr shows the row ID like the ID column; Belegdatum and TS stay empty on split rows; columns
// without a case here get their icons or check boxes from data.
QVariant tErfassungslistenModell::text(const tErfassungsZeile& z, int spalte) const {
    const auto betrag = [](const std::optional<::Betrag>& b) {
        return b ? BetragText(*b) : QString();
    };
    switch (spalte) {
    case LfdNr:
    case ID:
        return QString::number(z.ID);
    case Erfassungsbereich:
        return QString::number(z.BuchungsBereich);
    case ErfassungsID:
        return QString::number(z.BuchungsID);
    case Belegdatum:
        return z.Hauptbuchung ? z.Belegdatum.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    case TS:
        return z.Hauptbuchung ? z.TSName : QString();
    case Konto:
        return QString::number(z.Konto);
    case GKonto:
        return QString::number(z.GKonto);
    case Rechnung:
        return BetragText(z.Rechnung());
    case Einnahme:
        return betrag(z.Einnahme());
    case Ausgabe:
        return betrag(z.Ausgabe());
    case Buchungsseite:
        return z.Buchungsseite;
    case Erfassungstext:
        return z.Buchungstext;
    case Steuer:
        return z.Steuer;
    case Steuerbezeichnung:
        // The tax name is looked up by tax code and the row's Belegdatum.
        return steuer.Bezeichnung(z.Steuer, z.Belegdatum);
    case Belegnummer:
        return z.Belegnummer;
    case Rechnungsnummer:
        return z.Rechnungsnummer;
    case Bemerkung:
        return z.Bemerkung;
    case ErstelltVon:
        return z.ErstelltVon;
    case ErstelltAm:
        return zeitText(z.ErstelltAm);
    case AenderungVon:
        return z.AenderungVon;
    case LetzteAenderung:
        return zeitText(z.LetzteAenderung);
    case Erfassungskennzeichen:
        return QString::number(z.Erfassungskennzeichen);
    case AnzahlAenderungen:
        return QString::number(z.AnzahlAenderungen);
    case Loeschdatum:
        return z.Loeschdatum.isValid() ? z.Loeschdatum.toString(QStringLiteral("dd.MM.yyyy hh:mm"))
                                       : QString();
    default:
        return {};
    }
}

QVariant tErfassungslistenModell::data(const QModelIndex& index, int role) const {
    const tErfassungsZeile* z = Zeile(index);
    if (!z)
        return {};
    const int spalte = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return text(*z, spalte);
    case Qt::ToolTipRole:
        // The tooltip shows the remark itself, the cell only its icon.
        if (spalte == BemerkungVorhanden && !z->Bemerkung.isEmpty())
            return z->Bemerkung;
        if (spalte == Klaeren && z->BuchungKlaeren)
            return QStringLiteral("Klären");
        return {};
    case Qt::DecorationRole:
        if (spalte == Klaeren && z->BuchungKlaeren)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        if (spalte == BemerkungVorhanden && !z->Bemerkung.isEmpty())
            return QApplication::style()->standardIcon(QStyle::SP_FileDialogInfoView);
        return {};
    case Qt::CheckStateRole:
        if (spalte == Haupterfassung)
            return z->Hauptbuchung ? Qt::Checked : Qt::Unchecked;
        if (spalte == AenderungSteuerRelevant)
            return z->AenderungSteuerRelevant ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return rechtsbuendig(spalte) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ForegroundRole:
        // A negative Rechnung is checked before the grey of split rows, so a negative split amount
        // is red too.
        if (spalte == Rechnung && z->Rechnung() < ::Betrag())
            return QBrush(Qt::red);
        if (!z->Hauptbuchung)
            return QBrush(Qt::gray);
        return {};
    case Qt::UserRole:
        // Gives the BuchungsID of any row, split rows included, so callers find the whole booking
        // from any cell.
        return z->BuchungsID;
    default:
        return {};
    }
}

QVariant tErfassungslistenModell::headerData(int section, Qt::Orientation orientation,
                                             int role) const {
    // Only horizontal display titles; vertical headers stay empty.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return Ueberschrift(section);
    return {};
}

Qt::ItemFlags tErfassungslistenModell::flags(const QModelIndex& index) const {
    const tErfassungsZeile* z = Zeile(index);
    if (!z)
        return Qt::NoItemFlags;
    // Only whole bookings can be chosen: a split row is handled through its main row.
    return z->Hauptbuchung ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

bool tErfassungslistenModell::canFetchMore(const QModelIndex& parent) const {
    // Paging happens only at the root, after Fuellen and until the list has ended.
    return !parent.isValid() && gefuellt && !ende;
}

void tErfassungslistenModell::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    const size_t vorher = eintraege.size();
    // The page is read before the rows are announced; the view learns of them all at once. The
    // view asks while it scrolls: a page that cannot be read ends the list, told once.
    if (!Benutzeraktion([this] { seiteLesen(); })) {
        // Rows a failed read may already have appended are cut back, and the list is closed so the
        // view stops asking.
        eintraege.resize(vorher);
        ende = true;
    }
    if (eintraege.size() == vorher)
        return;
    // seiteLesen writes eintraege directly, so the new rows are moved out and back in between
    // beginInsertRows and endInsertRows; with 200 rows before and 50 new, rows 200 to 249 are
    // announced.
    std::vector<Eintrag> neu(std::make_move_iterator(eintraege.begin() + qsizetype(vorher)),
                             std::make_move_iterator(eintraege.end()));
    eintraege.resize(vorher);
    beginInsertRows({}, int(vorher), int(vorher + neu.size()) - 1);
    for (auto& e : neu)
        eintraege.push_back(std::move(e));
    endInsertRows();
}

void tErfassungslistenModell::sort(int column, Qt::SortOrder order) {
    // Sorting goes through the database: without a field or before Fuellen the order stays, and
    // when ErfassungsReihenfolgeSetzen declines the query nothing is reloaded; otherwise a copy of
    // the query is refilled from its first page.
    const QString feld = Sortierfeld(column);
    if (!gefuellt || feld.isEmpty())
        return;
    tErfassungsAbfrage neu = abfrage;
    if (ErfassungsReihenfolgeSetzen(neu, feld, order == Qt::DescendingOrder))
        Benutzeraktion([&] { Fuellen(neu, steuer); });
}

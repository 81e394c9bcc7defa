#pragma once

#include "OPListe.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

class Datenbank;

// The rows of the open-item list frame. Every cell is formed when the view asks for it, so a
// list of thousands of items costs only the rows on screen. The receipt numbers are read apart
// from the list, for the rows about to be shown, before the view draws them: drawing runs no SQL,
// which would fail outside the error boundary. Check marks and entries go to the frame, which
// checks them and changes the items.
class OPListenModell : public QAbstractTableModel {
    Q_OBJECT
public:
    OPListenModell(Datenbank& daten, const std::vector<tZVListeEintrag>& eintraege,
                   QObject* parent);

    // The items were filled anew; bearbeitbar gives check marks and editable amounts, the sums
    // show only in the order by account.
    void neu(bool bearbeitbar, bool kunde, bool kontosortierung);
    void zeileGeaendert(int zeile);
    void allesGeaendert();
    // The running sums of the accounts were formed anew.
    void summenGeaendert();
    // Reads the receipt numbers of the rows von..bis (clipped to the list) not read yet. On an
    // error the rows show none and the error goes on to the caller's boundary.
    void belegnummernLesen(int von, int bis);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& wert, int role) override;

Q_SIGNALS:
    void HakenGesetzt(int zeile, bool haken);
    void Eingegeben(int zeile, int spalte, const QString& text);

private:
    Datenbank& daten;
    const std::vector<tZVListeEintrag>& eintraege;
    std::vector<std::optional<QString>> belegnummern;
    // Rows the view reached before their numbers were read; read right after drawing.
    mutable int nachzulesenVon = -1;
    mutable int nachzulesenBis = -1;
    bool bearbeitbar = false;
    bool kunde = false;
    bool kontosortierung = false;

    QString text(const tZVListeEintrag& e, int zeile, int spalte) const;
    void nachlesenVormerken(int zeile) const;
    void nachlesen();
    bool warnung(const tZVListeEintrag& e, int spalte) const;
};

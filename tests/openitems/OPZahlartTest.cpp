#include "OPListe.h"
#include "OPUmgebung.h"

namespace {

class OPZahlart : public OPUmgebung {
protected:
    // The invoice numbers a mode lists, with the item's direct-debit mark.
    QStringList posten(ZVModus modus) {
        QStringList l;
        for (const tZVListeEintrag& e : OffenePostenLaden(dm, ModusFilter(ZVModusDaten(modus))))
            l << e.Rechnungsnummer + (e.Bankeinzug ? u'+' : u'-');
        return l;
    }
    void bankeinzug(qint64 id, bool wert) {
        daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=? WHERE ID=?"),
                           {wert, id});
    }
};

// Payment rows, discount rows and deleted rows never decide how an item is paid.
TEST_F(OPZahlart, DieRechnungszeileEntscheidet) {
    // A debit invoice whose bank payment (a settlement row without the mark) was deleted.
    op(90001, "EINZUG", 10000);
    bankeinzug(op(90001, "EINZUG", 0, 10000, "2024-03-05", 0, 0, -1, true), false);
    // A transfer invoice partly paid by a row that carries the mark.
    bankeinzug(op(90001, "UEBERWEISUNG", 10000), false);
    op(90001, "UEBERWEISUNG", 0, 4000, "2024-03-05");
    // A deleted older invoice row with the mark before the valid transfer row.
    op(90001, "NEU", 10000, 0, "2024-03-01", 0, 0, -1, true);
    bankeinzug(op(90001, "NEU", 10000, 0, "2024-03-02"), false);
    // A payment row before the invoice row: the invoice row still decides.
    bankeinzug(op(90001, "SPAETER", 0, 2000, "2024-03-01"), false);
    op(90001, "SPAETER", 10000, 0, "2024-03-02");

    EXPECT_EQ(posten(ZVModus::Lieferantenueberweisungen),
              (QStringList{QStringLiteral("UEBERWEISUNG-"), QStringLiteral("NEU-")}));
    EXPECT_EQ(posten(ZVModus::AusgleichLieferant),
              (QStringList{QStringLiteral("EINZUG+"), QStringLiteral("SPAETER+")}));
    EXPECT_EQ(posten(ZVModus::OPListeLieferanten).size(), 4);
}

} // namespace

#pragma once

#include "Erfassungsmaske.h"

#include <QWidget>
#include <deque>

class QAction;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class TDataModule1;
class TframeArbeitsmonat;
class TframeAufteilung;
class TfrmErfassungen;
class TframeWiederholungen;
class TframeZVDaten;
class TfrmWiederkListe;

// The page on which bookings are typed: the booking line, its error label, the payment and
// split tabs, the text-key list and the balances of the area. The rules live in
// tErfassungsmaske; this frame shows its state and hands keys and moves to it.
class TframeErfassungsmaske : public QWidget {
    Q_OBJECT
public:
    explicit TframeErfassungsmaske(TDataModule1& dm, QWidget* eltern = nullptr);

    void BereichOeffnen(int bereichId);
    // After the options changed: the import pool and the recurring bookings follow them.
    void OptionenAnwenden();
    // The commands of the "Erfassen" ribbon, F2 to F11; F8 only while recurring bookings are on.
    QList<QAction*> Aktionen() const;

    tErfassungsmaske Maske;
    QWidget* BuchungsZeile;
    QLineEdit* Zelle[Spalte::Anzahl] = {};
    // The headers of the booking line; the first reads "Startdatum" for templates.
    QLabel* Kopf[Spalte::Anzahl] = {};
    QLabel* BuchungFehlerLabel;
    // In a closed month, in place of the booking line: why nothing can be typed and what to do.
    QLabel* AbschlussHinweis;
    QLabel* Saldo[3] = {};
    TframeArbeitsmonat* Arbeitsmonat;
    QTabWidget* pcErfassung;
    // "Info": the bookings of the area in the working month and, under the second tab of
    // DockTabSet1, the import pool when the import offers one.
    QWidget* tabInfo;
    QTabBar* DockTabSet1;
    QStackedWidget* InfoSeiten;
    TfrmErfassungen* Erfassungen;
    QWidget* ImportPool = nullptr;
    TframeZVDaten* tabZVDaten;
    TframeAufteilung* tabAufteilung;
    QToolBar* paMenueErfassungsmaske;
    // "Textschlüsselliste ausblenden" / "Textschlüsselliste anzeigen".
    QPushButton* btnTSAnzeigenSwitch;
    // The text-key list and the tax list beside the mask; one of them is in front.
    QStackedWidget* paErfassungZusatz;
    QTableWidget* TSListe;
    QTableWidget* SteuerListe;
    QAction* acErfassungLeeren;
    QAction* acErfassungKlaeren;
    QAction* acErfassungBemerkung;
    QAction* acErfassungAufteilen;
    QAction* acTSAnlegen;
    // The toolbar's create button: the person account of the area's kind ("Lieferant anlegen",
    // "Kunden anlegen", "Lieferant (Kosten) anlegen"), a text key in the other areas.
    QAction* acIndivAnlage;
    QAction* acErfassungSpeichern;
    QAction* acKontoBearbeiten;
    QAction* acTSBearbeiten;
    QAction* acOptionenAufteilungSwitch;
    QAction* acBereichDrucken;
    // F8 "Erfassung wiederholen" and its tab; the pool of due occurrences and the templates in
    // the pseudo area "Wiederk. Erfassungen". Present only while recurring bookings are on.
    QAction* acErfassungWiederholen;
    TframeWiederholungen* Wiederholungen;
    TfrmWiederkListe* WiederkPool;
    TfrmWiederkListe* WiederkVorgaben;

    // Loads a row of the import pool into the line with the text of the check that stopped at
    // it; false when it cannot be loaded (message shown).
    bool ImportZeileLaden(qint64 id, const QString& fehler);

Q_SIGNALS:
    // A row of the import pool was saved as a booking from the line.
    void ImportZeileGespeichert();
    // The row in the line was discarded or the pool tab left: a posting run ends.
    void ImportZeileVerworfen();
    // Another area or month is shown; the pool tab's caption follows.
    void BereichAngezeigt();
    // Another working month or year was chosen; the area list shows that month's state.
    void ArbeitsmonatGewechselt();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    TDataModule1& dm;
    bool anzeigeLaeuft = false;
    // The width of each field of the booking line before its value asks for more; the key
    // field also fits the widest key of the list.
    int grundbreite[Spalte::Anzahl] = {};
    int tsBreite = 0;
    // Every field of the booking line shows its whole value.
    void feldbreitenAnpassen();
    int feldbreite(const QLineEdit* feld, const QString& text) const;
    bool wiederkBereich = false;
    // The occurrences still to post in the running posting from the pool.
    std::deque<qint64> poolLauf;

    QLayout* kopfAufbauen();
    void buchungsZeileAufbauen(QVBoxLayout* layout);
    QWidget* infoAufbauen();
    QWidget* zusatzListenAufbauen();
    void aktionenAnlegen();
    QToolBar* werkzeugleisteAufbauen();
    void anzeigen();
    void tsListeAnzeigen();
    void steuerListeAnzeigen();
    void tsListeUmschalten(bool anzeigen);
    void SaldenAnzeige();
    void gehe(int spalte);
    void speichern();
    void fehlerFeldZeigen();
    bool zeilenTaste(int spalte, QKeyEvent* k);
    // After a change of the working month the list follows.
    void monatGewechselt();
    // In a closed month everything that would change bookings is hidden.
    void monatsabschlussAnpassen();
    void bemerkung();
    void indivAnlage();
    void kontoWaehlen(int spalte);
    // Shows the pool in the pseudo area "Wiederk. Erfassungen", the booking line elsewhere.
    void wiederkAnpassen();
    // The tab row "Erfassungen" / "Import-Pool"; the pool is refused in a closed month.
    void importReiterWaehlen(int index);
    void importReiterZuruecksetzen();
    // The tab row shows the pool only while the data import is on and a real area is open.
    void importReiterAnpassen();
    // Loads the next occurrence of the posting run, or ends the run.
    void naechstesVorkommen();
    // The tab "Wiederk. Erfassungen (Vorgabe)" chosen (true) or left for the pool (false).
    void vorgabeReiter(bool vorgabe);
    void wiederkListenAktualisieren();
};

/*
 * Builds the registration whose handler opens the account dialog for a new number, kind and name,
 * parented to a window held by QPointer.
 */
#include "Kontoanlage.h"

#include "TformKonto.h"

#include <QPointer>

std::unique_ptr<KontoAnlage::Anmeldung> NeuesKontoAnmelden(TDataModule1& dm, QWidget* parent) {
    QPointer<QWidget> fenster(parent);
    return std::make_unique<KontoAnlage::Anmeldung>(
        [&dm, fenster](qint64 konto, int kontoArt, const QString& name) {
            TformKonto dialog(dm, fenster);
            return dialog.NeuesKonto(konto, kontoArt, name);
        });
}

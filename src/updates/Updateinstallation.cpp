/*
 * Turns downloaded package archives into one file swap in the program folder. Each archive is
 * unpacked into its own subfolder of a temporary working folder, planen maps each file row's
 * source mask to target paths through sammeln, and the combined plan, cut down to one entry per
 * target, goes to DateienTauschen. ProgrammverzeichnisPruefen is the separate writability test
 * that runs before any download.
 */
#include "Updateinstallation.h"

#include "Arbeitsordner.h"
#include "Archiv.h"
#include "Dateien.h"
#include "Dateitausch.h"
#include "Updatepfade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

// The files of a folder for a mask, and with unterordner those of its folders below the
// target's folder of the same name. Entries beginning with "." are passed over.
void sammeln(const QDir& ordner, const QString& maske, const QString& ziel, bool unterordner,
             std::vector<tDateitausch>& plan) {
    // Symbolic links are not listed, so neither linked files nor linked folders enter the plan.
    const QDir::Filters art = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    // The mask filters folders too: only subfolders whose names match it are descended into, and
    // below them every entry is taken with "*".
    for (const QFileInfo& e : ordner.entryInfoList({maske}, art, QDir::Name)) {
        if (e.fileName().startsWith(u'.'))
            continue;
        if (e.isFile())
            plan.push_back({e.filePath(), ziel + u'/' + e.fileName()});
        else if (unterordner)
            sammeln(QDir(e.filePath()), QStringLiteral("*"), ziel + u'/' + e.fileName(), true,
                    plan);
    }
}

QString planen(const tUpdatePaket& p, const QString& entpackt, const QString& prog,
               std::vector<tDateitausch>& plan) {
    for (const tUpdateDatei& d : p.Dateien) {
        const auto ziel = UpdateZielordner(d.Ziel, prog);
        // Rows are checked again here, so this function refuses bad rows even without the check
        // made before download.
        if (!ziel || !UpdateQuelleZulaessig(d.Quelle))
            return QStringLiteral("Das Paket \"%1\" nennt ein unzulässiges Ziel (\"%2\" nach "
                                  "\"%3\"). Es wird nichts installiert.")
                .arg(p.UpdatePaketName, d.Quelle, d.Ziel);
        QString quelle = d.Quelle;
        // Backslashes become slashes so that QFileInfo splits the source into folder and mask on
        // every platform.
        quelle.replace(u'\\', u'/');
        const QFileInfo q(entpackt + u'/' + quelle);
        // A source naming a missing file or folder adds nothing to the plan and gives no error.
        sammeln(q.dir(), q.fileName(), *ziel, d.MitUnterVerzeichnissen, plan);
    }
    // No file may be planned onto the swap's own journal in the program folder; both sides are
    // compared after cleanPath.
    const QString journal = QDir::cleanPath(prog + u'/' + TauschJournalName());
    for (const tDateitausch& t : plan)
        if (QDir::cleanPath(t.Ziel) == journal)
            return QStringLiteral("Das Paket \"%1\" nennt ein unzulässiges Ziel. Es wird nichts "
                                  "installiert.")
                .arg(p.UpdatePaketName);
    return {};
}

} // namespace

QString ProgrammverzeichnisPruefen(const QString& programmverzeichnis, const QString& version) {
    // Writability is tested by creating a hidden temporary file in the program folder, which
    // QTemporaryFile removes again when probe goes out of scope.
    QTemporaryFile probe(MitTrenner(programmverzeichnis) + QStringLiteral(".kivo-probe-XXXXXX"));
    if (probe.open())
        return {};
    return QStringLiteral(
               "In das Programmverzeichnis \"%1\" darf dieser Benutzer nicht schreiben; die "
               "Programmversion %2 wird deshalb nicht installiert.\rBitte lassen Sie das Update "
               "von Ihrem Systemverwalter installieren (zum Beispiel mit \"kivo-admin update "
               "DATENVERZEICHNIS --installieren\" als Benutzer mit Schreibrecht auf das "
               "Programmverzeichnis) oder über die Paketverwaltung Ihres Systems.")
        .arg(QDir::toNativeSeparators(programmverzeichnis), version);
}

QString UpdatePaketeInstallieren(const std::vector<tGeladenesPaket>& pakete,
                                 const QString& programmverzeichnis) {
    // QTemporaryDir removes the working folder with everything unpacked into it when the function
    // returns, on every path.
    QTemporaryDir arbeit(Arbeitsordner() + QStringLiteral("/update-XXXXXX"));
    if (!arbeit.isValid())
        return QStringLiteral("Es konnte kein Arbeitsordner für das Update angelegt werden.");
    std::vector<tDateitausch> plan;
    for (const tGeladenesPaket& g : pakete) {
        // Named by PaketID, so files of packages with different IDs are kept apart.
        const QString entpackt = arbeit.filePath(QString::number(g.Paket.PaketID));
        const tArchivErgebnis e = ArchivEntpacken(g.Datei, entpackt);
        // The first package that fails to unpack or to plan ends the install before any file is
        // swapped.
        if (!e.ok())
            return QStringLiteral("Fehler beim Entpacken des Updates!\r%1").arg(e.Text);
        const QString grund = planen(g.Paket, entpackt, programmverzeichnis, plan);
        if (!grund.isEmpty())
            return grund;
    }
    // A file named twice takes the later content; swapped twice it would lose the old one.
    std::vector<tDateitausch> einmal;
    QSet<QString> gesehen;
    // Walking from the end keeps each target's last entry, and inserting at the front restores
    // plan order: A→x, B→y, C→x become B→y, C→x.
    for (auto t = plan.rbegin(); t != plan.rend(); ++t)
        if (!gesehen.contains(QDir::cleanPath(t->Ziel))) {
            gesehen.insert(QDir::cleanPath(t->Ziel));
            einmal.insert(einmal.begin(), *t);
        }
    return DateienTauschen(programmverzeichnis, einmal);
}

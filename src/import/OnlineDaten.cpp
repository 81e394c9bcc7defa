/*
 * Fetches the firm's "*.import" packages from the business's server folder and offers the files
 * they contain for import. OnlineDatenHolen makes sure the server folder exists, lists it,
 * prepares the local import folder and clears leftovers of crashed fetches. For each package it
 * then calls paketHolen, which downloads, unpacks and moves the files, and only after that deletes
 * the package on the server. ImportdateienLaden lists the result for the user, leaving out
 * packages and names that begin with a point.
 */
#include "OnlineDaten.h"

#include "Dateien.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Only the last suffix counts, in any case: "daten.IMPORT" and "x.tar.import" are packages.
bool istPaket(const QString& name) {
    return QFileInfo(name).suffix().compare(QStringLiteral("import"), Qt::CaseInsensitive) == 0;
}

// Moves the unpacked files into the import folder, each in one step over a file of its name.
QString einordnen(const QString& entpackt, const QString& importverzeichnis) {
    // Hidden files and subfolders are included. Each file keeps its relative path, so
    // "<entpackt>/a/b.txt" goes to "<import>/a/b.txt".
    QDirIterator it(entpackt, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir quelle(entpackt);
    while (it.hasNext()) {
        const QString datei = it.next();
        const QString ziel = QDir(importverzeichnis).filePath(quelle.relativeFilePath(datei));
        if (!VerzeichnisErstellen(QFileInfo(ziel).absolutePath()))
            return QStringLiteral("Der Ordner \"%1\" konnte nicht angelegt werden.")
                .arg(QDir::toNativeSeparators(QFileInfo(ziel).absolutePath()));
        // This returns at the first file that cannot be moved, and the files after it are not
        // tried.
        if (const QString fehler = DateiErsetzen(datei, ziel); !fehler.isEmpty())
            return QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden: %2")
                .arg(QDir::toNativeSeparators(ziel), fehler);
    }
    return {};
}

// What a fetch cut off by a crash left behind; its package is still on the server.
void resteEntfernen(const QString& importverzeichnis) {
    // The pattern names match the temporary folders that paketHolen creates. A crash leaves them
    // behind, since the temporary directories are then never destroyed.
    const QDir dir(importverzeichnis);
    for (const QString& rest :
         dir.entryList({QStringLiteral(".abruf-*"), QStringLiteral(".entpackt-*")},
                       QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(dir.filePath(rest)).removeRecursively();
}

// One package: the reason it failed, empty when it is stored locally.
QString paketHolen(const tFtpZugang& zugang, const QString& ordner, const QString& name,
                   const QString& importverzeichnis, const tEntpackGrenzen& grenzen) {
    // Both beside the import folder, on its disk, so the files move in one step each; removed
    // with everything in them whatever happens.
    QTemporaryDir laden(QDir(importverzeichnis).filePath(QStringLiteral(".abruf-XXXXXX")));
    QTemporaryDir entpackt(QDir(importverzeichnis).filePath(QStringLiteral(".entpackt-XXXXXX")));
    if (!laden.isValid() || !entpackt.isValid())
        return QStringLiteral("Im Ordner \"%1\" kann nicht geschrieben werden.")
            .arg(QDir::toNativeSeparators(importverzeichnis));
    // The download goes into the first temporary folder. Every return below leaves both folders to
    // QTemporaryDir, which removes them when it goes out of scope.
    const tNetzErgebnis r = FtpHerunterladen(zugang, ordner, name, laden.path());
    if (!r)
        return r.fehler;
    // The limits are passed to the archive layer unchanged. Its own failure text is appended after
    // a "\r" line break.
    const tArchivErgebnis a = ArchivEntpacken(r.datei, entpackt.path(), {}, {}, grenzen);
    if (!a.ok())
        return QStringLiteral("Es ist ein Fehler beim Entpacken der Datei \"%1\" aufgetreten!\r%2")
            .arg(name, a.Text);
    return einordnen(entpackt.path(), importverzeichnis);
}

} // namespace

QString OnlineAbrufordner(const QString& abrufordner, const QString& mnr) {
    // Example: "pub" or "pub/" with business "123" both give "pub/123/import".
    QString ordner = abrufordner.trimmed();
    if (!ordner.endsWith(u'/'))
        ordner += u'/';
    return ordner + mnr + QStringLiteral("/import");
}

bool OnlineNameZulaessig(const QString& name) {
    // The leading point rules out ".", ".." and hidden names. The colon rules out drive prefixes,
    // and the slashes rule out paths on either platform.
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\') ||
        name.contains(u':'))
        return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

tAbrufErgebnis OnlineDatenHolen(const tFtpZugang& zugang, const QString& ordner,
                                const QString& importverzeichnis, const tEntpackGrenzen& grenzen) {
    tAbrufErgebnis e;
    // Creating the folder is the first call to the server, so its failure means the server is not
    // reached and Verbunden stays false.
    if (const tNetzErgebnis angelegt = FtpOrdnerAnlegen(zugang, ordner); !angelegt) {
        e.Meldungen << angelegt.fehler;
        return e;
    }
    e.Verbunden = true;
    const tNetzErgebnis liste = FtpListe(zugang, ordner);
    if (!liste) {
        e.Meldungen << QStringLiteral("Fehler beim Abruf der Dateien!\r") + liste.fehler;
        return e;
    }
    // Every listed name is counted here. The count is shown in the user's summary as the "of"
    // number, together with the failures.
    e.Gelistet = int(liste.namen.size());
    if (!VerzeichnisErstellen(importverzeichnis)) {
        e.Meldungen << QStringLiteral("Der Ordner \"%1\" konnte nicht angelegt werden.")
                           .arg(QDir::toNativeSeparators(importverzeichnis));
        return e;
    }
    resteEntfernen(importverzeichnis);
    for (const QString& name : liste.namen) {
        if (!istPaket(name))
            continue;
        QString fehler;
        // A name that is not allowed counts as failed and is never downloaded, so it stays on the
        // server.
        if (!OnlineNameZulaessig(name))
            fehler = QStringLiteral("Der Name \"%1\" ist als Dateiname nicht zulässig.").arg(name);
        else
            fehler = paketHolen(zugang, ordner, name, importverzeichnis, grenzen);
        if (!fehler.isEmpty()) {
            ++e.Fehlgeschlagen;
            e.Meldungen << fehler;
            continue;
        }
        // A package whose deletion on the server fails still counts as fetched and adds only a
        // message, not a failure.
        ++e.Abgeholt;
        // Stored here: only now may it go on the server. If it stays, the next fetch brings
        // the same files again.
        if (const tNetzErgebnis weg = FtpLoeschen(zugang, ordner, name); !weg)
            e.Meldungen << QStringLiteral("Die Datei \"%1\" wurde abgeholt, aber auf dem Server "
                                          "nicht gelöscht: %2")
                               .arg(name, weg.fehler);
    }
    return e;
}

QString OnlineAbrufText(const tAbrufErgebnis& e) {
    QString text;
    // Example: 1 failure of 3 listed names gives "1 von 3 Dateien konnten nicht abgeholt werden!".
    // The messages follow, separated by blank lines. When nothing failed, the text starts with the
    // first message.
    if (e.Fehlgeschlagen > 0)
        text = QStringLiteral("%1 von %2 Dateien konnten nicht abgeholt werden!")
                   .arg(e.Fehlgeschlagen)
                   .arg(e.Gelistet);
    for (const QString& m : e.Meldungen)
        text += (text.isEmpty() ? QString() : QStringLiteral("\r\r")) + m;
    return text;
}

std::vector<tImportdatei> ImportdateienLaden(const QString& importverzeichnis) {
    std::vector<tImportdatei> dateien;
    // Only files are listed, so the temporary ".abruf-" and ".entpackt-" folders never appear.
    // They are sorted by name, ignoring case.
    const QFileInfoList eintraege =
        QDir(importverzeichnis)
            .entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : eintraege)
        if (!f.fileName().startsWith(u'.') && !istPaket(f.fileName()))
            dateien.push_back({f.fileName(), f.lastModified(), f.size(), f.absoluteFilePath()});
    return dateien;
}

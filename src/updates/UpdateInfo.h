#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class Datenbank;

// The firm's update information file: an SQLite file with the tables updVersion,
// updBetaMandanten, updPakete (with the SHA-256 of each package as hex in Sha256) and
// updDateien. It is read only after its signature was found good.

struct tUpdateVersion {
    qint64 VersionsID = 0;
    qint64 MinVersionsID = 0;
    bool BetaVersion = false;
    QString Versionsnummer{};
    QString Beschreibung{};
};

struct tUpdateDatei {
    qint64 DateiID = 0;
    // A file or file mask inside the unpacked package.
    QString Quelle{};
    // The target folder, "<PROGRAMMVERZEICHNIS>" standing for the program's folder.
    QString Ziel{};
    QDateTime DateiDatum{};
    bool MitUnterVerzeichnissen = true;
    bool ImmerAktualisieren = true;
};

struct tUpdatePaket {
    qint64 PaketID = 0;
    QString UpdatePaketName{};
    QString Sha256{};
    std::vector<tUpdateDatei> Dateien{};
};

std::vector<tUpdateVersion> UpdateVersionenLesen(Datenbank& info);
bool UpdateBetaMandant(Datenbank& info, const QString& mnr);
// The packages of the version in their order, each with its files in theirs.
std::vector<tUpdatePaket> UpdatePaketeLesen(Datenbank& info, qint64 versionsId);

// The newest version the installed build may move to: newer than the build, requiring at most
// the build, and of the business's kind (beta businesses get beta versions only, the others
// none).
std::optional<tUpdateVersion> UpdateVersionWaehlen(const std::vector<tUpdateVersion>& versionen,
                                                   qint64 build, bool beta);

// The question before the download.
QString UpdateFrage(const tUpdateVersion& v, bool beta);

// Opens the downloaded information file when the signature (the content of the file beside
// it) is the firm's over its exact bytes: a private copy in the process's temporary folder is
// opened, so nothing can change it between check and use. Empty when opened, else the reason
// for the user.
QString UpdateInfoOeffnen(const QString& datei, const QByteArray& signatur,
                          const QString& schluessel, Datenbank& info);

#pragma once

#include <QString>
#include <QTemporaryFile>
#include <functional>

struct zip;
struct zip_source;

// A member deflated ahead of writing the archive, on every core: the file is cut into blocks
// deflated side by side (each primed with the tail of the block before), each ending on a byte
// boundary, so that together they form one raw deflate stream. libzip then only encrypts and
// writes it.
struct tVorverdichtet {
    QTemporaryFile Strom;
    quint32 Crc = 0;
    qint64 Groesse = 0;
    qint64 Verdichtet = 0;
    qint64 Geaendert = 0;
    // Encrypted with WinZip's AES-256: the stream holds salt, data and authentication code.
    bool Verschluesselt = false;
};

enum class VorverdichtungsFehler { Keiner, Lesen, Schreiben, LaufwerkVoll, Abgebrochen };

// Deflates the file at the level, and with a password encrypts it as well; fortschritt(bytes
// read) is called between rounds on this thread and stops the work when it returns false.
VorverdichtungsFehler Vorverdichten(const QString& datei, int stufe, const QByteArray& passwort,
                                    tVorverdichtet& ergebnis,
                                    const std::function<bool(qint64)>& fortschritt);

// A libzip source that hands the deflated stream over as already compressed (and encrypted),
// with the sizes and checksum of the original. The tVorverdichtet must outlive the archive's close.
zip_source* VorverdichteteQuelle(zip* za, tVorverdichtet& v);

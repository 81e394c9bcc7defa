/*
 * Packs one file ahead of time into a single raw deflate stream, WinZip-AES encrypted when a
 * password is given, in a file of the working folder, and lets libzip store those bytes as an
 * already packed member. Vorverdichten reads 1 MiB blocks, packs each round of blocks on several
 * threads, then encrypts and writes them in order and joins their CRCs into tVorverdichtet.
 * VorverdichteteQuelle serves that file with a stat taken from the packing, so tVorverdichtet and
 * its file must outlive the libzip source.
 */
#include "Vorverdichtung.h"

#include "Arbeitsordner.h"
#include "WinZipAes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <optional>
#include <thread>
#include <vector>
#include <zip.h>
#include <zlib.h>

namespace {

constexpr qint64 Blockgroesse = 1 << 20;
// Deflate refers back at most 32 KiB, so priming a block with more of its predecessor would gain
// nothing.
constexpr int Woerterbuch = 32 * 1024;

// ok is set only when verdichten finished the piece completely; crc covers this block's raw bytes
// alone.
struct Block {
    QByteArray roh;
    QByteArray verdichtet;
    quint32 crc = 0;
    bool ok = false;
};

// One block as a piece of a raw deflate stream: primed with the 32 KiB before it, ended with a
// sync flush, or with the stream's end for the last block. ISA-L's level 1 packs a business file
// of 600 MB into 3 % more than zlib's fastest level, in a fifth of its time.
void verdichten(Block& b, const char* vorher, int vorherLaenge, bool letzter, int stufe) {
    // ISA-L needs a level buffer for levels above 0; this one lives only for this call, one per
    // block.
    std::vector<uint8_t> stufenpuffer(ISAL_DEF_LVL3_DEFAULT);
    isal_zstream z;
    isal_deflate_init(&z);
    z.level = uint32_t(std::clamp(stufe, 0, ISAL_DEF_MAX_LEVEL));
    z.level_buf = stufenpuffer.data();
    z.level_buf_size = uint32_t(stufenpuffer.size());
    // Priming with the predecessor's tail lets matches reach across the block border; a failed
    // dictionary leaves b.ok false, which the caller reports as Schreiben.
    if (vorherLaenge > 0 &&
        isal_deflate_set_dict(&z, reinterpret_cast<uint8_t*>(const_cast<char*>(vorher)),
                              uint32_t(vorherLaenge)) != COMP_OK)
        return;
    // Stored blocks at worst, and the flush.
    b.verdichtet.resize(b.roh.size() + b.roh.size() / 8 + 1024);
    z.next_in = reinterpret_cast<uint8_t*>(b.roh.data());
    z.avail_in = uint32_t(b.roh.size());
    z.next_out = reinterpret_cast<uint8_t*>(b.verdichtet.data());
    z.avail_out = uint32_t(b.verdichtet.size());
    z.end_of_stream = letzter ? 1 : 0;
    // A sync flush ends on a byte border without ending the stream, so the pieces written one
    // after another form one valid stream.
    z.flush = letzter ? NO_FLUSH : SYNC_FLUSH;
    const int r = isal_deflate(&z);
    // A sync flush is complete only if output space remained; for 1 MiB of input the buffer holds
    // 1048576 + 131072 + 1024 = 1180672 bytes. The last block must reach ZSTATE_END, or the stream
    // lacks its final block.
    b.ok = r == COMP_OK && z.avail_in == 0 &&
           (letzter ? z.internal_state.state == ZSTATE_END : z.avail_out > 0);
    b.verdichtet.resize(qsizetype(z.total_out));
    b.crc = crc32_gzip_refl(0, reinterpret_cast<const uint8_t*>(b.roh.constData()),
                            uint64_t(b.roh.size()));
}

// v is not owned; datei is reopened on each OPEN; fehler keeps the last error for
// ZIP_SOURCE_ERROR.
struct Quelle {
    tVorverdichtet* v;
    QFile datei;
    zip_error_t fehler;
};

zip_int64_t quellfunktion(void* zustand, void* daten, zip_uint64_t laenge, zip_source_cmd_t cmd) {
    auto* q = static_cast<Quelle*>(zustand);
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    case ZIP_SOURCE_OPEN:
        // Opened by name because Vorverdichten closed its own handle.
        q->datei.setFileName(q->v->Strom.fileName());
        if (!q->datei.open(QIODevice::ReadOnly)) {
            zip_error_set(&q->fehler, ZIP_ER_READ, EIO);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 n = q->datei.read(static_cast<char*>(daten), qint64(laenge));
        if (n < 0) {
            zip_error_set(&q->fehler, ZIP_ER_READ, EIO);
            return -1;
        }
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        q->datei.close();
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, daten, laenge, &q->fehler);
        if (!st)
            return -1;
        zip_stat_init(st);
        // This stat makes libzip take the bytes as they are: method, compressed size, CRC and
        // AES-256 come from the packing, not from reading.
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                    ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
        st->size = zip_uint64_t(q->v->Groesse);
        st->comp_size = zip_uint64_t(q->v->Verdichtet);
        st->crc = q->v->Crc;
        st->comp_method = ZIP_CM_DEFLATE;
        st->encryption_method = q->v->Verschluesselt ? ZIP_EM_AES_256 : ZIP_EM_NONE;
        st->mtime = time_t(q->v->Geaendert);
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&q->fehler, daten, laenge);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&q->fehler);
        // From VorverdichteteQuelle on, libzip owns q; this is where it is freed.
        delete q;
        return 0;
    default:
        zip_error_set(&q->fehler, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

// On any error return, ergebnis is partly filled and its file stays open; only Keiner means fields
// and file are complete.
VorverdichtungsFehler Vorverdichten(const QString& datei, int stufe, const QByteArray& passwort,
                                    tVorverdichtet& ergebnis,
                                    const std::function<bool(qint64)>& fortschritt) {
    QFile quelle(datei);
    if (!quelle.open(QIODevice::ReadOnly))
        return VorverdichtungsFehler::Lesen;
    const QString arbeit = Arbeitsordner();
    if (arbeit.isEmpty())
        return VorverdichtungsFehler::Schreiben;
    ergebnis.Strom.setFileTemplate(QDir(arbeit).filePath(QStringLiteral("packen-XXXXXX")));
    if (!ergebnis.Strom.open())
        return VorverdichtungsFehler::Schreiben;
    // Every written byte, AES header and check code included, counts into Verdichtet, which
    // becomes the compressed size. errno is cleared first so only a fresh ENOSPC means a full
    // drive.
    const auto schreiben = [&](const QByteArray& stueck) {
        errno = 0;
        if (ergebnis.Strom.write(stueck) != stueck.size())
            return errno == ENOSPC ? VorverdichtungsFehler::LaufwerkVoll
                                   : VorverdichtungsFehler::Schreiben;
        ergebnis.Verdichtet += stueck.size();
        return VorverdichtungsFehler::Keiner;
    };
    std::optional<WinZipAes> aes;
    // An empty password writes plain deflate; otherwise the AES header precedes all data.
    if (!passwort.isEmpty()) {
        QByteArray kopf;
        aes = WinZipAes::zumVerschluesseln(passwort, kopf);
        if (!aes)
            return VorverdichtungsFehler::Schreiben;
        if (const VorverdichtungsFehler f = schreiben(kopf); f != VorverdichtungsFehler::Keiner)
            return f;
        ergebnis.Verschluesselt = true;
    }
    const qint64 gesamt = quelle.size();
    // A few blocks per core and round keep every core busy while memory stays small.
    const int kerne = int(std::max(1u, std::min(std::thread::hardware_concurrency(), 8u)));
    const int jeRunde = kerne * 4;
    QByteArray vorher;
    qint64 gelesen = 0;
    quint32 crc = quint32(crc32(0L, nullptr, 0));
    bool ende = false;
    while (!ende) {
        std::vector<Block> bloecke;
        for (int i = 0; i < jeRunde && !ende; ++i) {
            Block b;
            b.roh = quelle.read(Blockgroesse);
            if (quelle.error() != QFileDevice::NoError)
                return VorverdichtungsFehler::Lesen;
            gelesen += b.roh.size();
            // A file that grew meanwhile ends at the size it had when packing began.
            ende = gelesen >= gesamt || b.roh.isEmpty();
            bloecke.push_back(std::move(b));
        }
        // Each core takes every kerne-th block of the round; the last block ends the stream.
        const auto blockVerdichten = [&](size_t i) {
            // The dictionary is the raw tail of the predecessor, known before any packing, so a
            // round's blocks pack independently; block 0 takes the previous round's last block,
            // and the file's first block gets none.
            const QByteArray& davor = i == 0 ? vorher : bloecke[i - 1].roh;
            const int laenge = int(std::min<qsizetype>(davor.size(), Woerterbuch));
            // Only the final round's last block ends the stream. An empty file gives one empty
            // last block: an ended empty stream with CRC 0.
            const bool letzter = ende && i + 1 == bloecke.size();
            verdichten(bloecke[i], davor.constData() + davor.size() - laenge, laenge, letzter,
                       stufe);
        };
        std::vector<std::thread> arbeiter;
        for (int k = 1; k < kerne; ++k)
            arbeiter.emplace_back([&, k] {
                for (size_t i = size_t(k); i < bloecke.size(); i += size_t(kerne))
                    blockVerdichten(i);
            });
        for (size_t i = 0; i < bloecke.size(); i += size_t(kerne))
            blockVerdichten(i);
        for (std::thread& t : arbeiter)
            t.join();
        // Encrypting and writing stay in block order on this thread, as the AES stream and the
        // file must follow the deflate stream.
        for (Block& b : bloecke) {
            if (!b.ok)
                return VorverdichtungsFehler::Schreiben;
            if (aes)
                aes->verschluesseln(b.verdichtet.data(), b.verdichtet.size());
            if (const VorverdichtungsFehler f = schreiben(b.verdichtet);
                f != VorverdichtungsFehler::Keiner)
                return f;
            // Blocks A then B: crc32_combine(crc(A), crc(B), size of B) gives the CRC of A
            // followed by B.
            crc = quint32(crc32_combine(crc, b.crc, b.roh.size()));
        }
        // Copied so the next round's first block keeps its dictionary after bloecke is gone.
        vorher = bloecke.back().roh;
        // Progress counts raw bytes read; false from the callback stops with Abgebrochen.
        if (fortschritt && !fortschritt(gelesen))
            return VorverdichtungsFehler::Abgebrochen;
    }
    if (aes)
        if (const VorverdichtungsFehler f = schreiben(aes->pruefcode());
            f != VorverdichtungsFehler::Keiner)
            return f;
    if (!ergebnis.Strom.flush())
        return VorverdichtungsFehler::Schreiben;
    // Closed so the source can reopen the file by name.
    ergebnis.Strom.close();
    ergebnis.Crc = crc;
    ergebnis.Groesse = gelesen;
    ergebnis.Geaendert = QFileInfo(datei).lastModified().toSecsSinceEpoch();
    return VorverdichtungsFehler::Keiner;
}

zip_source* VorverdichteteQuelle(zip* za, tVorverdichtet& v) {
    // On success libzip owns q and frees it through ZIP_SOURCE_FREE; on failure it is freed here
    // and nullptr is returned.
    auto* q = new Quelle{&v, {}, {}};
    zip_error_init(&q->fehler);
    zip_source_t* quelle = zip_source_function(za, quellfunktion, q);
    if (!quelle) {
        zip_error_fini(&q->fehler);
        delete q;
    }
    return quelle;
}

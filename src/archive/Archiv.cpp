/*
 * Builds and unpacks the program's ZIP archives with libzip, with every member AES-256 encrypted.
 * Writing first deflates and encrypts each file through Vorverdichten at ISA-L level 1. It hands
 * the results to libzip as finished sources, so libzip only records the method, and streams the
 * archive through a custom source into any QIODevice. ArchivErstellen puts a QSaveFile behind
 * that, so a failed run leaves no partial archive. Reading checks every member's name, type,
 * declared sizes and count against tEntpackGrenzen before writing anything. It then decrypts
 * WinZip AES in Rohstrom and inflates with ISA-L in Inflater, checking CRC and declared size.
 * Progress and cancellation go through Benutzer().
 */
#include "Archiv.h"

#include "Dateien.h"
#include "Rueckfragen.h"
#include "Vorverdichtung.h"
#include "WinZipAes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <zip.h>

namespace {

// libzip's message, decoded in the local 8-bit encoding.
QString engineText(zip_error_t* fehler) {
    return QString::fromLocal8Bit(zip_error_strerror(fehler));
}

tArchivErgebnis fehlschlag(ArchivFehler art, const QString& text) {
    return {art, text};
}

// libzip writes through this source into a Qt device, so the archive lands wherever the caller
// writes (a save file, a failing test device) and a full disk is seen where it happens.
struct Schreibziel {
    // Not owned; the caller keeps the device alive until zip_close returns.
    QIODevice* geraet;
    // The last failure, kept so ZIP_SOURCE_ERROR can hand it back to libzip.
    zip_error_t fehler;
    // Set when a short write came from a full disk; ArchivSchreiben reads it after zip_close to
    // tell LaufwerkVoll apart from other write errors.
    bool laufwerkVoll = false;
};

// Either ENOSPC in errno or Qt's ResourceError on a file device counts as a full disk. The write
// case clears errno first, so an older value does not count.
bool laufwerkVoll(QIODevice& geraet) {
    if (errno == ENOSPC)
        return true;
    auto* datei = qobject_cast<QFileDevice*>(&geraet);
    return datei && datei->error() == QFileDevice::ResourceError;
}

zip_int64_t schreibquelle(void* zustand, void* daten, zip_uint64_t laenge, zip_source_cmd_t cmd) {
    auto* z = static_cast<Schreibziel*>(zustand);
    switch (cmd) {
    // Only the writable set is advertised, so libzip never tries to read an existing archive from
    // this target.
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_STAT:
        // A new archive: nothing to read from the target.
        zip_error_set(&z->fehler, ZIP_ER_READ, ENOENT);
        return -1;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&z->fehler, daten, laenge);
    // Nothing to allocate, commit or undo here; the device itself is committed or cancelled by the
    // caller, as ArchivErstellen does with its QSaveFile.
    case ZIP_SOURCE_FREE:
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_COMMIT_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
        return 0;
    case ZIP_SOURCE_WRITE: {
        errno = 0;
        const qint64 n = z->geraet->write(static_cast<const char*>(daten), qint64(laenge));
        // A short write fails the archive, and the device's state picks the errno given to libzip.
        if (n != qint64(laenge)) {
            z->laufwerkVoll = laufwerkVoll(*z->geraet);
            zip_error_set(&z->fehler, ZIP_ER_WRITE, z->laufwerkVoll ? ENOSPC : EIO);
            return -1;
        }
        return n;
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        // The macro checks that laenge fits the argument struct and sets the error otherwise.
        auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, daten, laenge, &z->fehler);
        if (!args)
            return -1;
        // Offsets are taken from the start, the current position or the device's size; SEEK_END
        // with offset -22 on a 1000-byte device seeks to 978.
        qint64 basis = 0;
        if (args->whence == SEEK_CUR)
            basis = z->geraet->pos();
        else if (args->whence == SEEK_END)
            basis = z->geraet->size();
        if (!z->geraet->seek(basis + args->offset)) {
            zip_error_set(&z->fehler, ZIP_ER_SEEK, EIO);
            return -1;
        }
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return z->geraet->pos();
    default:
        // Every other command, reading included, is refused as unsupported.
        zip_error_set(&z->fehler, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Deflating takes most of the time; libzip's encrypting and writing the rest of the bar.
constexpr int Verdichtungsanteil = 80;

// The failures of packing a member, for the user; datei names the member's file.
tArchivErgebnis packFehler(VorverdichtungsFehler f, const QString& datei) {
    const QString name = QDir::toNativeSeparators(datei);
    // Each VorverdichtungsFehler maps to one ArchivFehler; any other value is reported as a write
    // failure naming the file.
    switch (f) {
    case VorverdichtungsFehler::Lesen:
        return fehlschlag(ArchivFehler::Lesen,
                          QStringLiteral("Die Datei %1 kann nicht gelesen werden").arg(name));
    case VorverdichtungsFehler::Abgebrochen:
        return fehlschlag(ArchivFehler::Abgebrochen,
                          QStringLiteral("Das Packen wurde abgebrochen"));
    case VorverdichtungsFehler::LaufwerkVoll:
        return fehlschlag(ArchivFehler::LaufwerkVoll, QStringLiteral("Das Laufwerk ist voll"));
    default:
        return fehlschlag(ArchivFehler::Schreiben,
                          QStringLiteral("Die Datei %1 kann nicht gepackt werden").arg(name));
    }
}

// Progress of writing: libzip reports the share done; the member shown is the one that share of
// the total size falls into.
struct Packfortschritt {
    // The caller's progress text, shown above the member name with '\r' between them.
    QString text;
    // Running totals: each pair holds the size of all members up to and including one member, and
    // that member's name, in archive order.
    std::vector<std::pair<qint64, QString>> grenzen;
    qint64 gesamt = 0;
    // Last percent shown, so repeated callbacks at the same percent do not redraw.
    int zuletzt = -1;
};

void packfortschrittMelden(zip_t*, double anteil, void* zustand) {
    auto* f = static_cast<Packfortschritt*>(zustand);
    // libzip's share covers the last 20 percent of the bar: anteil 0.5 gives 80 + int(0.5 * 20) =
    // 90.
    const int prozent = Verdichtungsanteil + int(anteil * (100 - Verdichtungsanteil));
    if (prozent == f->zuletzt)
        return;
    f->zuletzt = prozent;
    // With members of 100 and 300 bytes (bounds 100 and 400) and anteil 0.5, bytes is 200. The
    // loop passes 100 and stops at 400, naming the second member. At the full total, the last
    // member stays named.
    const qint64 bytes = qint64(anteil * double(f->gesamt));
    QString name;
    for (const auto& [grenze, mitglied] : f->grenzen) {
        name = mitglied;
        if (bytes < grenze)
            break;
    }
    Benutzer().fortschritt(prozent, 100, f->text.isEmpty() ? name : f->text + u'\r' + name);
}

// A nonzero return makes libzip stop, and zip_close fails with ZIP_ER_CANCELLED, which
// ArchivSchreiben reports as cancelled.
int abbruchPruefen(zip_t*, void*) {
    return Benutzer().abgebrochen() ? 1 : 0;
}

struct ZipSchliessen {
    // zip_discard closes without writing; after a successful zip_close the pointer is released, so
    // this deleter does not run again.
    void operator()(zip_t* za) const { zip_discard(za); }
};
using ZipArchiv = std::unique_ptr<zip_t, ZipSchliessen>;

// Archives and extracted files hold business data: never readable by other users of the machine.
void nurFuerBerechtigte(const QString& datei) {
    // Mode 0660: owner and group read and write, others get nothing.
    QFile::setPermissions(datei, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadGroup | QFileDevice::WriteGroup);
}

QString normiert(const QString& name) {
    // Backslashes become slashes, so names from Windows-made archives are checked and joined like
    // any other.
    return QString(name).replace(u'\\', u'/');
}

bool istVerknuepfung(zip_t* za, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attribute = 0;
    if (zip_file_get_external_attributes(za, index, 0, &system, &attribute) != 0)
        return false;
    // A Unix symlink keeps S_IFLNK in the file-type bits of the upper 16 bits of the external
    // attributes. Entries from other systems, or with unreadable attributes, never count as links.
    return system == ZIP_OPSYS_UNIX && ((attribute >> 16) & S_IFMT) == S_IFLNK;
}

// Password errors and unreadable files get their own kinds; every other libzip code is taken as
// damage.
ArchivFehler leseFehlerArt(int code) {
    switch (code) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return ArchivFehler::Passwort;
    case ZIP_ER_READ:
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT:
        return ArchivFehler::Lesen;
    default:
        return ArchivFehler::Beschaedigt;
    }
}

QString leseFehlerText(ArchivFehler art) {
    switch (art) {
    case ArchivFehler::Passwort:
        return QStringLiteral("Das Archiv lässt sich mit dem Passwort nicht öffnen");
    case ArchivFehler::Lesen:
        return QStringLiteral("Das Archiv kann nicht gelesen werden");
    default:
        return QStringLiteral("Das Archiv ist beschädigt");
    }
}

struct Geoeffnet {
    ZipArchiv za;
    tArchivErgebnis ergebnis;
};

Geoeffnet oeffnen(const QString& datei) {
    int code = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency while opening, so a damaged
    // directory fails here and not halfway through extracting.
    zip_t* za = zip_open(QFile::encodeName(datei).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za) {
        zip_error_t fehler;
        zip_error_init_with_code(&fehler, code);
        const ArchivFehler art = leseFehlerArt(code);
        Geoeffnet g{nullptr, fehlschlag(art, leseFehlerText(art) + QStringLiteral(": ") +
                                                 engineText(&fehler))};
        zip_error_fini(&fehler);
        return g;
    }
    // The default password serves the members libzip decrypts itself; Rohstrom derives the AES-256
    // keys from the same ArchivPasswort.
    zip_set_default_password(za, ArchivPasswort().toUtf8().constData());
    return {ZipArchiv(za), {}};
}

tArchivErgebnis zipFehler(zip_error_t* fehler) {
    const ArchivFehler art = leseFehlerArt(zip_error_code_zip(fehler));
    return fehlschlag(art, leseFehlerText(art) + QStringLiteral(": ") + engineText(fehler));
}

tArchivErgebnis zuGross(const QString& name) {
    return fehlschlag(ArchivFehler::ZuGross,
                      QStringLiteral("Das Archiv ist beschädigt: der Eintrag %1 wäre entpackt zu "
                                     "groß")
                          .arg(name));
}

// Packed and unpacked size as the archive declares them; the reading below holds the member to
// the unpacked one.
bool innerhalbDerGrenzen(const zip_stat_t& st, const tEntpackGrenzen& g) {
    // Declared sizes come from the archive and can be anything; a value beyond qint64's range
    // turns negative and is refused.
    const qint64 groesse = qint64(st.size);
    const qint64 gepackt = qint64(st.comp_size);
    if (groesse < 0 || gepackt < 0 || groesse > g.MitgliedHoechstens)
        return false;
    // Members up to VerhaeltnisAb pass whatever their ratio. Take a ratio limit of 100: a larger
    // member declaring 10,000,000 bytes unpacked needs at least 100,000 packed.
    return groesse <= g.VerhaeltnisAb || groesse <= g.VerhaeltnisHoechstens * gepackt;
}

// A deflated member's stream, inflated here by ISA-L in a fraction of zlib's time; libzip only
// decrypts and authenticates it. The checksum is checked here as well, unless the member is
// AES-encrypted with none stored (WinZip's AE-2, where the authentication code stands for it).
class Inflater {
public:
    // Output goes through one 1 MiB buffer, reused for every piece.
    Inflater(quint32 crc, bool crcPruefen) : erwartet(crc), pruefen(crcPruefen) {
        isal_inflate_init(&zustand);
        ausgabe.resize(1 << 20);
    }
    // Inflates the input; schreiben gets each piece of output. False on a damaged stream.
    bool weiter(const char* daten, qint64 laenge,
                const std::function<bool(const char*, qint64)>& schreiben) {
        // What follows the end of the stream is not the member's.
        if (zustand.block_state == ISAL_BLOCK_FINISH)
            return true;
        zustand.next_in = reinterpret_cast<uint8_t*>(const_cast<char*>(daten));
        zustand.avail_in = uint32_t(laenge);
        // The loop goes on while input remains or the output buffer came back full, since a full
        // buffer can mean more output is pending with no input left.
        do {
            const uint32_t davor = zustand.avail_in;
            zustand.next_out = reinterpret_cast<uint8_t*>(ausgabe.data());
            zustand.avail_out = uint32_t(ausgabe.size());
            if (isal_inflate(&zustand) < 0)
                return false;
            const qint64 n = qint64(ausgabe.size()) - zustand.avail_out;
            // The CRC is updated over every output piece, so it covers the whole member once the
            // stream ends.
            crc =
                crc32_gzip_refl(crc, reinterpret_cast<const uint8_t*>(ausgabe.data()), uint64_t(n));
            if (n > 0 && !schreiben(ausgabe.data(), n))
                return false;
            if (zustand.block_state == ISAL_BLOCK_FINISH)
                return true;
            // No step forward: it needs more input, or the stream is damaged.
            if (n == 0 && zustand.avail_in == davor)
                return davor == 0;
        } while (zustand.avail_in > 0 || zustand.avail_out == 0);
        return true;
    }
    // Complete only once the final block is read; the CRC counts only when checking was requested
    // at construction.
    bool vollstaendig() const {
        return zustand.block_state == ISAL_BLOCK_FINISH && (!pruefen || crc == erwartet);
    }

private:
    inflate_state zustand;
    QByteArray ausgabe;
    quint32 crc = 0;
    quint32 erwartet;
    bool pruefen;
};

// A member's stored bytes as they come to inflating. WinZip's AES-256 is decrypted and
// authenticated here, from the encrypted stream libzip hands over; any other scheme by libzip.
class Rohstrom {
public:
    Rohstrom() = default;
    Rohstrom(const Rohstrom&) = delete;
    Rohstrom& operator=(const Rohstrom&) = delete;
    ~Rohstrom() {
        if (datei)
            zip_fclose(datei);
    }

    bool oeffnen(zip_t* za, const zip_stat_t& st, bool komprimiert, tArchivErgebnis& ergebnis) {
        // The AES header plus the trailing authentication code; a member shorter than both is left
        // to libzip.
        const qint64 rahmen = WinZipAes::KopfLaenge + WinZipAes::PruefcodeLaenge;
        // Only deflated AES-256 members with a known packed size are decrypted here; stored
        // members and other schemes go through libzip.
        const bool eigenesAes = komprimiert && st.encryption_method == ZIP_EM_AES_256 &&
                                (st.valid & ZIP_STAT_COMP_SIZE) && qint64(st.comp_size) >= rahmen;
        // ZIP_FL_ENCRYPTED yields the raw ciphertext, ZIP_FL_COMPRESSED the decrypted but still
        // deflated bytes, and 0 the finished content.
        datei = zip_fopen_index(za, st.index,
                                eigenesAes    ? ZIP_FL_ENCRYPTED
                                : komprimiert ? ZIP_FL_COMPRESSED
                                              : 0);
        if (!datei) {
            ergebnis = zipFehler(zip_get_error(za));
            return false;
        }
        if (!eigenesAes)
            return true;
        // WinZipAes derives the keys from this header and the password, and returns nothing on a
        // wrong password.
        QByteArray kopf(WinZipAes::KopfLaenge, Qt::Uninitialized);
        if (!ganzLesen(kopf, ergebnis))
            return false;
        aes = WinZipAes::zumEntschluesseln(ArchivPasswort().toUtf8(), kopf);
        if (!aes) {
            ergebnis = fehlschlag(ArchivFehler::Passwort, leseFehlerText(ArchivFehler::Passwort));
            return false;
        }
        // The ciphertext between header and code: comp_size minus both of their lengths.
        rest = qint64(st.comp_size) - rahmen;
        return true;
    }

    // Bytes read into the buffer, 0 at the end, -1 after an error.
    qint64 lesen(char* puffer, qint64 hoechstens, tArchivErgebnis& ergebnis) {
        if (!aes) {
            const zip_int64_t n = zip_fread(datei, puffer, zip_uint64_t(hoechstens));
            if (n < 0)
                ergebnis = zipFehler(zip_file_get_error(datei));
            return n;
        }
        // After the last ciphertext byte, the authentication code is read; only when it matches is
        // the end reported, otherwise the member fails as damaged.
        if (rest == 0) {
            QByteArray code(WinZipAes::PruefcodeLaenge, Qt::Uninitialized);
            if (!ganzLesen(code, ergebnis))
                return -1;
            if (!aes->pruefcodeStimmt(code)) {
                ergebnis = beschaedigt();
                return -1;
            }
            return 0;
        }
        // Reads never go past the ciphertext, so the code bytes are never decrypted as data.
        const zip_int64_t n = zip_fread(datei, puffer, zip_uint64_t(std::min(hoechstens, rest)));
        // An end of data before rest reaches 0 means the member is truncated.
        if (n <= 0) {
            ergebnis = n < 0 ? zipFehler(zip_file_get_error(datei)) : beschaedigt();
            return -1;
        }
        rest -= n;
        aes->entschluesseln(puffer, n);
        return n;
    }

private:
    static tArchivErgebnis beschaedigt() {
        return fehlschlag(ArchivFehler::Beschaedigt, leseFehlerText(ArchivFehler::Beschaedigt));
    }
    // zip_fread can return fewer bytes than asked, so this loops until the buffer is full; an
    // early end counts as damage.
    bool ganzLesen(QByteArray& ziel, tArchivErgebnis& ergebnis) {
        qint64 da = 0;
        while (da < ziel.size()) {
            const zip_int64_t n =
                zip_fread(datei, ziel.data() + da, zip_uint64_t(ziel.size() - da));
            if (n <= 0) {
                ergebnis = n < 0 ? zipFehler(zip_file_get_error(datei)) : beschaedigt();
                return false;
            }
            da += n;
        }
        return true;
    }

    zip_file_t* datei = nullptr;
    std::optional<WinZipAes> aes;
    qint64 rest = 0;
};

bool mitgliedSchreiben(zip_t* za, const zip_stat_t& st, const QString& ziel, qint64& gelesen,
                       qint64 gesamt, const QString& text, tArchivErgebnis& ergebnis) {
    // Deflated members are inflated here; for any other method, libzip returns the finished
    // content.
    const bool selbstInflaten = st.comp_method == ZIP_CM_DEFLATE;
    Rohstrom strom;
    if (!strom.oeffnen(za, st, selbstInflaten, ergebnis))
        return false;
    // An encrypted member with CRC 0, under any scheme except traditional PKWARE, is taken as AES
    // without a stored checksum, so the CRC check is off.
    const bool aesOhneCrc = st.crc == 0 && st.encryption_method != ZIP_EM_NONE &&
                            st.encryption_method != ZIP_EM_TRAD_PKWARE;
    std::optional<Inflater> inflater;
    if (selbstInflaten)
        inflater.emplace(st.crc, (st.valid & ZIP_STAT_CRC) && !aesOhneCrc);
    // Counts down from the declared size. Falling below zero stops the write as too big, and a
    // deflated member must reach exactly 0.
    qint64 erwartet = qint64(st.size);
    const bool geschrieben = DateiSchreiben(ziel, [&](QIODevice& aus) {
        const auto schreiben = [&](const char* daten, qint64 n) {
            erwartet -= n;
            if (erwartet < 0) {
                ergebnis = zuGross(QFileInfo(ziel).fileName());
                return false;
            }
            if (aus.write(daten, n) != n) {
                ergebnis = fehlschlag(laufwerkVoll(aus) ? ArchivFehler::LaufwerkVoll
                                                        : ArchivFehler::Schreiben,
                                      QStringLiteral("Die Datei %1 kann nicht geschrieben werden")
                                          .arg(QDir::toNativeSeparators(ziel)));
                return false;
            }
            // gelesen runs across all members, so the percent covers the whole extraction: with
            // gesamt 400 and gelesen 100, it shows 25.
            gelesen += n;
            if (gesamt > 0)
                Benutzer().fortschritt(int(gelesen * 100 / gesamt), 100, text);
            return true;
        };
        QByteArray puffer(1 << 20, Qt::Uninitialized);
        for (;;) {
            // Cancellation is checked before each read of up to 1 MiB.
            if (Benutzer().abgebrochen()) {
                ergebnis = fehlschlag(ArchivFehler::Abgebrochen,
                                      QStringLiteral("Das Entpacken wurde abgebrochen"));
                return false;
            }
            const qint64 n = strom.lesen(puffer.data(), puffer.size(), ergebnis);
            if (n < 0)
                return false;
            if (n == 0)
                break;
            if (!inflater) {
                if (!schreiben(puffer.constData(), n))
                    return false;
            } else if (!inflater->weiter(puffer.constData(), n, schreiben)) {
                // A reason the write callback already set, such as too big or a full disk, is
                // kept; only a bare inflate failure becomes "damaged".
                if (ergebnis.ok())
                    ergebnis = fehlschlag(ArchivFehler::Beschaedigt,
                                          QStringLiteral("Das Archiv ist beschädigt"));
                return false;
            }
        }
        // A deflated member must have ended its stream, matched its CRC where checked, and written
        // exactly the declared size; stored members rely on libzip.
        if (inflater && (!inflater->vollstaendig() || erwartet != 0)) {
            ergebnis =
                fehlschlag(ArchivFehler::Beschaedigt, QStringLiteral("Das Archiv ist beschädigt"));
            return false;
        }
        return true;
    });
    // Permissions are set only once the file is written in full.
    if (geschrieben)
        nurFuerBerechtigte(ziel);
    // When DateiSchreiben fails without the callback giving a reason, a write failure naming the
    // file is reported.
    if (!geschrieben && ergebnis.ok())
        ergebnis = fehlschlag(ArchivFehler::Schreiben,
                              QStringLiteral("Die Datei %1 kann nicht geschrieben werden")
                                  .arg(QDir::toNativeSeparators(ziel)));
    return geschrieben;
}

} // namespace

// ISA-L's level 1 of 0 to 3: zlib's level 9 would take about 45 s on a business file of 600 MB
// for an archive 16 % smaller. The archive stores the method, deflate, not the level: readers and
// older archives do not depend on it.
constexpr int Kompressionsstufe = 1;

QString ArchivPasswort() {
    return QStringLiteral("quarzel8152");
}

tArchivErgebnis ArchivSchreiben(QIODevice& ziel, const std::vector<tArchivEintrag>& eintraege,
                                const QString& kommentar, const QString& fortschrittText,
                                const QString& passwort) {
    // An empty password, or a libzip without AES-256 support, stops the write before anything
    // reaches the device.
    if (passwort.isEmpty() || !zip_encryption_method_supported(ZIP_EM_AES_256, 1))
        return fehlschlag(ArchivFehler::Schreiben,
                          QStringLiteral("Das Archiv kann nicht mit AES-256 verschlüsselt werden"));
    Schreibziel schreibziel{&ziel, {}};
    zip_error_init(&schreibziel.fehler);
    zip_error_t fehler;
    zip_error_init(&fehler);
    // If zip_open_from_source fails, the source is still this function's to free; once opened, the
    // archive owns it.
    zip_source_t* quelle = zip_source_function_create(schreibquelle, &schreibziel, &fehler);
    zip_t* roh =
        quelle ? zip_open_from_source(quelle, ZIP_CREATE | ZIP_TRUNCATE, &fehler) : nullptr;
    if (!roh) {
        if (quelle)
            zip_source_free(quelle);
        const tArchivErgebnis e = fehlschlag(
            ArchivFehler::Schreiben,
            QStringLiteral("Das Archiv kann nicht angelegt werden: ") + engineText(&fehler));
        zip_error_fini(&fehler);
        return e;
    }
    zip_error_fini(&fehler);
    // Declared before the archive: its sources read these streams until it is closed.
    std::vector<std::unique_ptr<tVorverdichtet>> verdichtet;
    ZipArchiv za(roh);
    const QByteArray schluessel = passwort.toUtf8();
    Packfortschritt fortschritt{fortschrittText, {}, 0, -1};
    std::vector<const tArchivEintrag*> vorhanden;
    // The first pass sums the sizes for progress. A missing optional file is skipped; a missing
    // required one stops before anything is packed.
    for (const tArchivEintrag& e : eintraege) {
        const qint64 groesse = DateiGroesse(e.Datei);
        if (groesse < 0 && e.DarfFehlen)
            continue;
        if (groesse < 0)
            return packFehler(VorverdichtungsFehler::Lesen, e.Datei);
        vorhanden.push_back(&e);
        fortschritt.gesamt += groesse;
        // Bounds are cumulative: files of 100 and 300 bytes give 100 and 400.
        fortschritt.grenzen.emplace_back(fortschritt.gesamt, QFileInfo(e.Name).fileName());
    }
    qint64 davor = 0;
    for (const tArchivEintrag* eintrag : vorhanden) {
        const tArchivEintrag& e = *eintrag;
        auto v = std::make_unique<tVorverdichtet>();
        const QString name = QFileInfo(e.Name).fileName();
        // Vorverdichten deflates and encrypts the whole file up front. Its callback maps bytes
        // into the first 80 percent and returns false to cancel: gesamt 400, davor 100 and gelesen
        // 100 show 40.
        const VorverdichtungsFehler f =
            Vorverdichten(e.Datei, Kompressionsstufe, schluessel, *v, [&](qint64 gelesen) {
                if (fortschritt.gesamt > 0)
                    Benutzer().fortschritt(
                        int((davor + gelesen) * Verdichtungsanteil / fortschritt.gesamt), 100,
                        fortschrittText.isEmpty() ? name : fortschrittText + u'\r' + name);
                return !Benutzer().abgebrochen();
            });
        // An optional file that vanished between the two passes is skipped.
        if (f == VorverdichtungsFehler::Lesen && e.DarfFehlen && !QFileInfo::exists(e.Datei))
            continue;
        if (f != VorverdichtungsFehler::Keiner)
            return packFehler(f, e.Datei);
        davor += v->Groesse;
        zip_source_t* datei = VorverdichteteQuelle(za.get(), *v);
        // With ZIP_FL_OVERWRITE, a repeated name replaces the earlier entry instead of failing.
        const zip_int64_t index = datei ? zip_file_add(za.get(), e.Name.toUtf8().constData(), datei,
                                                       ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                                        : -1;
        // Until zip_file_add succeeds, the source is this function's to free.
        if (index < 0) {
            if (datei)
                zip_source_free(datei);
            return packFehler(VorverdichtungsFehler::Schreiben, e.Datei);
        }
        // Encrypted already: libzip only records the method.
        if (zip_file_set_encryption(za.get(), zip_uint64_t(index), ZIP_EM_AES_256, nullptr) != 0)
            return fehlschlag(ArchivFehler::Schreiben,
                              QStringLiteral("Das Archiv kann nicht mit AES-256 verschlüsselt "
                                             "werden: ") +
                                  engineText(zip_get_error(za.get())));
        // Kept until zip_close, which reads these streams.
        verdichtet.push_back(std::move(v));
    }
    const QByteArray bemerkung = kommentar.toUtf8();
    // An empty comment leaves the archive without one.
    if (!bemerkung.isEmpty())
        zip_set_archive_comment(za.get(), bemerkung.constData(), zip_uint16_t(bemerkung.size()));
    // libzip reports at every 1 percent of its own work.
    zip_register_progress_callback_with_state(za.get(), 0.01, packfortschrittMelden, nullptr,
                                              &fortschritt);
    zip_register_cancel_callback_with_state(za.get(), abbruchPruefen, nullptr, nullptr);
    // All writing happens inside zip_close; on success the archive is already freed, so release
    // keeps ZipArchiv from discarding it again.
    if (zip_close(za.get()) == 0) {
        za.release();
        return {};
    }
    // After a failed close the archive is still open; the reason is read from it, and ZipArchiv
    // discards it on return.
    zip_error_t* grund = zip_get_error(za.get());
    if (zip_error_code_zip(grund) == ZIP_ER_CANCELLED)
        return packFehler(VorverdichtungsFehler::Abgebrochen, {});
    // The flag from the write callback comes before libzip's generic write error.
    if (schreibziel.laufwerkVoll)
        return packFehler(VorverdichtungsFehler::LaufwerkVoll, {});
    const ArchivFehler art = zip_error_code_zip(grund) == ZIP_ER_WRITE  ? ArchivFehler::Schreiben
                             : zip_error_code_zip(grund) == ZIP_ER_READ ? ArchivFehler::Lesen
                                                                        : ArchivFehler::Schreiben;
    return fehlschlag(art, QStringLiteral("Das Archiv kann nicht geschrieben werden: ") +
                               engineText(grund));
}

tArchivErgebnis ArchivErstellen(const QString& datei, const std::vector<tArchivEintrag>& eintraege,
                                const QString& kommentar, const QString& fortschrittText,
                                const QString& passwort) {
    if (!VerzeichnisErstellen(QFileInfo(datei).absolutePath()))
        return fehlschlag(ArchivFehler::Schreiben,
                          QStringLiteral("Das Verzeichnis von %1 kann nicht angelegt werden")
                              .arg(QDir::toNativeSeparators(datei)));
    // QSaveFile writes beside the target and replaces it only on commit; cancelWriting drops that
    // write on failure.
    QSaveFile ziel(datei);
    if (!ziel.open(QIODevice::WriteOnly))
        return fehlschlag(
            ArchivFehler::Schreiben,
            QStringLiteral("%1 kann nicht angelegt werden: ").arg(QDir::toNativeSeparators(datei)) +
                ziel.errorString());
    const tArchivErgebnis ergebnis =
        ArchivSchreiben(ziel, eintraege, kommentar, fortschrittText, passwort);
    if (!ergebnis.ok()) {
        ziel.cancelWriting();
        return ergebnis;
    }
    // A full disk found at commit is reported as LaufwerkVoll.
    if (!ziel.commit())
        return fehlschlag(ziel.error() == QFileDevice::ResourceError ? ArchivFehler::LaufwerkVoll
                                                                     : ArchivFehler::Schreiben,
                          QStringLiteral("Das Archiv kann nicht geschrieben werden: ") +
                              ziel.errorString());
    nurFuerBerechtigte(datei);
    return {};
}

tArchivInhalt ArchivInhaltLesen(const QString& datei) {
    tArchivInhalt inhalt;
    Geoeffnet g = oeffnen(datei);
    if (!g.za) {
        inhalt.Ergebnis = g.ergebnis;
        return inhalt;
    }
    // Names are listed unchecked, normalized to slashes; a failed open leaves Namen empty and
    // Ergebnis set.
    const zip_int64_t anzahl = zip_get_num_entries(g.za.get(), 0);
    for (zip_int64_t i = 0; i < anzahl; ++i)
        inhalt.Namen << normiert(QString::fromUtf8(zip_get_name(g.za.get(), zip_uint64_t(i), 0)));
    int laenge = 0;
    const char* kommentar = zip_get_archive_comment(g.za.get(), &laenge, 0);
    if (kommentar)
        inhalt.Kommentar = QString::fromUtf8(kommentar, laenge);
    return inhalt;
}

bool ArchivMitgliedSicher(const QString& name) {
    const QString n = normiert(name);
    static const QRegularExpression laufwerk(QStringLiteral("^[A-Za-z]:"));
    // Refuses empty names, absolute paths and drive letters, as in "C:x".
    if (n.isEmpty() || n.startsWith(u'/') || laufwerk.match(n).hasMatch())
        return false;
    const QStringList teile = n.split(u'/');
    // A ".." component is refused, as in "a/../b"; ".." inside a name, as in "a..b", is allowed.
    return !teile.contains(QStringLiteral(".."));
}

tArchivErgebnis ArchivEntpacken(const QString& datei, const QString& verzeichnis,
                                const std::function<bool(const QString&)>& auswahl,
                                const QString& fortschrittText, const tEntpackGrenzen& grenzen) {
    Geoeffnet g = oeffnen(datei);
    if (!g.za)
        return g.ergebnis;
    zip_t* za = g.za.get();
    const zip_int64_t anzahl = zip_get_num_entries(za, 0);
    struct Mitglied {
        zip_stat_t st;
        QString name;
    };
    std::vector<Mitglied> mitglieder;
    qint64 gesamt = 0;
    // The whole archive is checked before anything is written: one unaccepted name or link
    // anywhere fails it, even one auswahl would skip.
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        const QString name = normiert(QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0)));
        if (!ArchivMitgliedSicher(name) || istVerknuepfung(za, zip_uint64_t(i)))
            return fehlschlag(ArchivFehler::UngueltigerName,
                              QStringLiteral("Das Archiv enthält einen unzulässigen Eintrag: ") +
                                  name);
        // Directory entries and unselected names are skipped and count toward no limit.
        if (name.endsWith(u'/') || (auswahl && !auswahl(name)))
            continue;
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0)
            return zipFehler(zip_get_error(za));
        // Both sizes must be declared; a member without them is refused as too big.
        if ((st.valid & (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE)) !=
                (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE) ||
            !innerhalbDerGrenzen(st, grenzen))
            return zuGross(name);
        // The sum of declared sizes of selected members, checked against GesamtHoechstens and used
        // for progress.
        gesamt += qint64(st.size);
        if (gesamt > grenzen.GesamtHoechstens)
            return fehlschlag(ArchivFehler::ZuGross,
                              QStringLiteral("Das Archiv ist beschädigt: sein Inhalt wäre "
                                             "entpackt zu groß"));
        mitglieder.push_back({st, name});
        if (qint64(mitglieder.size()) > grenzen.AnzahlHoechstens)
            return fehlschlag(ArchivFehler::ZuGross,
                              QStringLiteral("Das Archiv ist beschädigt: es enthält mehr als %1 "
                                             "Dateien")
                                  .arg(grenzen.AnzahlHoechstens));
    }
    // The member names, already checked above, are appended to the cleaned target directory.
    const QString basis = MitTrenner(QDir::cleanPath(verzeichnis));
    qint64 gelesen = 0;
    tArchivErgebnis ergebnis;
    // Members are written in archive order; the first failure stops and returns, and earlier
    // members stay written.
    for (const Mitglied& m : mitglieder)
        if (!mitgliedSchreiben(za, m.st, basis + m.name, gelesen, gesamt, fortschrittText,
                               ergebnis))
            return ergebnis;
    return ergebnis;
}

/*
 * Implements WinZip AES-256 for one member with OpenSSL. A factory derives three things from the
 * password and salt with PBKDF2: an AES-256 key for an ECB context, a key for an HMAC-SHA1
 * context, and a two-byte check value. Encrypting turns counter blocks into a keystream, XORs it
 * onto the data and then feeds the result to the HMAC. Decrypting feeds the HMAC first and then
 * XORs, so the HMAC always covers the encrypted bytes. The keystream is made 64 KiB at a time and
 * its unused part carries over to the next call, so the data may be split anywhere as long as the
 * calls follow the stream's order.
 */
#include "WinZipAes.h"

#include <algorithm>
#include <cstring>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

// The 16 salt bytes and the 2 check bytes together make the 18 bytes of KopfLaenge.
constexpr int Salzlaenge = 16;
constexpr int Schluessellaenge = 32;
constexpr int Runden = 1000;
// Counter blocks encrypted in one call.
constexpr int Stromblock = 64 * 1024;

// Deleters that let unique_ptr free the OpenSSL contexts.
struct CipherFrei {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct MacFrei {
    void operator()(EVP_MAC_CTX* c) const { EVP_MAC_CTX_free(c); }
};

} // namespace

// zaehler holds the last counter used. verbraucht counts the bytes of strom already spent; it
// starts at Stromblock, so the first call fills the stream.
struct WinZipAes::Zustand {
    std::unique_ptr<EVP_CIPHER_CTX, CipherFrei> aes;
    std::unique_ptr<EVP_MAC_CTX, MacFrei> mac;
    quint64 zaehler = 0;
    unsigned char zaehlerbloecke[Stromblock];
    unsigned char strom[Stromblock];
    int verbraucht = Stromblock;
};

namespace {

std::unique_ptr<WinZipAes::Zustand>
zustandAnlegen(const QByteArray& passwort, const unsigned char* salz, unsigned char* pruefwert) {
    // 66 bytes: the AES key, then the HMAC key, then the two-byte password check.
    unsigned char schluessel[2 * Schluessellaenge + 2];
    if (PKCS5_PBKDF2_HMAC_SHA1(passwort.constData(), int(passwort.size()), salz, Salzlaenge, Runden,
                               int(sizeof schluessel), schluessel) != 1)
        return nullptr;
    auto z = std::make_unique<WinZipAes::Zustand>();
    z->aes.reset(EVP_CIPHER_CTX_new());
    EVP_MAC* hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    if (hmac)
        z->mac.reset(EVP_MAC_CTX_new(hmac));
    // The new context holds its own reference to the fetched HMAC, so the fetched one can be
    // released here even on success.
    EVP_MAC_free(hmac);
    // Not const, because OSSL_PARAM_construct_utf8_string takes a char*. A length of 0 lets
    // OpenSSL take the string's own length.
    char sha1[] = "SHA1";
    const OSSL_PARAM parameter[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, sha1, 0), OSSL_PARAM_END};
    // ECB without padding is used only to encrypt whole 16-byte counter blocks, so the output is
    // exactly as long as the input.
    const bool ok =
        z->aes && z->mac &&
        EVP_EncryptInit_ex(z->aes.get(), EVP_aes_256_ecb(), nullptr, schluessel, nullptr) == 1 &&
        EVP_CIPHER_CTX_set_padding(z->aes.get(), 0) == 1 &&
        EVP_MAC_init(z->mac.get(), schluessel + Schluessellaenge, Schluessellaenge, parameter) == 1;
    // The key material is wiped before the function returns on every path, whether it succeeded or
    // failed.
    std::memcpy(pruefwert, schluessel + 2 * Schluessellaenge, 2);
    OPENSSL_cleanse(schluessel, sizeof schluessel);
    return ok ? std::move(z) : nullptr;
}

} // namespace

WinZipAes::WinZipAes(std::unique_ptr<Zustand> z) : z(std::move(z)) {}
WinZipAes::WinZipAes(WinZipAes&&) noexcept = default;
WinZipAes& WinZipAes::operator=(WinZipAes&&) noexcept = default;
WinZipAes::~WinZipAes() = default;

std::optional<WinZipAes> WinZipAes::zumVerschluesseln(const QByteArray& passwort,
                                                      QByteArray& kopf) {
    // The header is the random salt followed by the check value that zustandAnlegen writes.
    kopf.resize(KopfLaenge);
    auto* k = reinterpret_cast<unsigned char*>(kopf.data());
    if (RAND_bytes(k, Salzlaenge) != 1)
        return std::nullopt;
    std::unique_ptr<Zustand> z = zustandAnlegen(passwort, k, k + Salzlaenge);
    if (!z)
        return std::nullopt;
    return WinZipAes(std::move(z));
}

std::optional<WinZipAes> WinZipAes::zumEntschluesseln(const QByteArray& passwort,
                                                      const QByteArray& kopf) {
    if (kopf.size() != KopfLaenge)
        return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(kopf.constData());
    unsigned char pruefwert[2];
    std::unique_ptr<Zustand> z = zustandAnlegen(passwort, k, pruefwert);
    // Only two check bytes are compared, so a wrong password can get past this point;
    // pruefcodeStimmt settles it at the end.
    if (!z || std::memcmp(pruefwert, k + Salzlaenge, 2) != 0)
        return std::nullopt;
    return WinZipAes(std::move(z));
}

void WinZipAes::schluesselstrom(char* daten, qint64 laenge) {
    qint64 i = 0;
    while (i < laenge) {
        if (z->verbraucht == Stromblock) {
            // The counter as a 16-byte little-endian number; 64 bits of it never run out.
            std::memset(z->zaehlerbloecke, 0, sizeof z->zaehlerbloecke);
            for (int b = 0; b < Stromblock / 16; ++b) {
                // The counter is incremented before use, so the first block is 1. The second
                // refill continues at 4097.
                quint64 n = ++z->zaehler;
                for (int j = 0; j < 8; ++j, n >>= 8)
                    z->zaehlerbloecke[b * 16 + j] = static_cast<unsigned char>(n);
            }
            int laengeAus = 0;
            EVP_EncryptUpdate(z->aes.get(), z->strom, &laengeAus, z->zaehlerbloecke, Stromblock);
            z->verbraucht = 0;
        }
        // For example, 100000 bytes on a fresh stream are handled as 65536 bytes, a refill, and
        // then 34464 bytes; the remaining 31072 bytes of the stream serve the next call.
        const qint64 stueck = std::min<qint64>(laenge - i, Stromblock - z->verbraucht);
        const unsigned char* strom = z->strom + z->verbraucht;
        for (qint64 j = 0; j < stueck; ++j)
            daten[i + j] = char(daten[i + j] ^ char(strom[j]));
        z->verbraucht += int(stueck);
        i += stueck;
    }
}

void WinZipAes::verschluesseln(char* daten, qint64 laenge) {
    schluesselstrom(daten, laenge);
    EVP_MAC_update(z->mac.get(), reinterpret_cast<const unsigned char*>(daten), size_t(laenge));
}

void WinZipAes::entschluesseln(char* daten, qint64 laenge) {
    EVP_MAC_update(z->mac.get(), reinterpret_cast<const unsigned char*>(daten), size_t(laenge));
    schluesselstrom(daten, laenge);
}

QByteArray WinZipAes::pruefcode() {
    unsigned char mac[EVP_MAX_MD_SIZE];
    size_t laenge = 0;
    // Finalizing closes the HMAC. Only the first 10 of its 20 bytes are returned.
    EVP_MAC_final(z->mac.get(), mac, &laenge, sizeof mac);
    return QByteArray(reinterpret_cast<const char*>(mac), PruefcodeLaenge);
}

bool WinZipAes::pruefcodeStimmt(const QByteArray& gespeichert) {
    // The code is finalized before the size check, so the state ends the same way whatever was
    // passed.
    const QByteArray eigener = pruefcode();
    return gespeichert.size() == PruefcodeLaenge &&
           CRYPTO_memcmp(eigener.constData(), gespeichert.constData(), PruefcodeLaenge) == 0;
}

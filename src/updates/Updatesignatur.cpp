/*
 * Wraps libsodium for update signatures: Ed25519 key pairs, detached signing and verification, and
 * a streamed SHA-256 of a file. Keys and signatures enter and leave as base64 text and are decoded
 * to raw bytes only here.
 */
#include "Updatesignatur.h"

#include <QFile>
#include <sodium.h>

namespace {

// Strict decoding of trimmed text: any malformed base64 gives an empty array, which the callers'
// length checks then reject.
QByteArray base64(const QByteArray& text) {
    const auto ergebnis = QByteArray::fromBase64Encoding(
        text.trimmed(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    return ergebnis ? *ergebnis : QByteArray();
}

// sodium_init returns 0 on the first call and 1 on later ones, so calling it before every
// operation is allowed; only a negative result is failure.
bool sodiumBereit() {
    return sodium_init() >= 0;
}

} // namespace

tUpdateSchluesselpaar UpdateSchluesselErzeugen() {
    if (!sodiumBereit())
        return {};
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    tUpdateSchluesselpaar paar{QByteArray(reinterpret_cast<const char*>(pk), sizeof pk).toBase64(),
                               QByteArray(reinterpret_cast<const char*>(sk), sizeof sk).toBase64()};
    // The raw secret key is wiped from the stack once its base64 copy is in paar.
    sodium_memzero(sk, sizeof sk);
    return paar;
}

QByteArray UpdateSignieren(const QByteArray& daten, const QByteArray& geheimBase64) {
    const QByteArray sk = base64(geheimBase64);
    // A secret key of any other decoded length, including undecodable text, yields an empty
    // signature.
    if (!sodiumBereit() || sk.size() != crypto_sign_SECRETKEYBYTES)
        return {};
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(daten.constData()),
                         quint64(daten.size()),
                         reinterpret_cast<const unsigned char*>(sk.constData()));
    return QByteArray(reinterpret_cast<const char*>(sig), sizeof sig).toBase64();
}

bool UpdateSignaturGueltig(const QByteArray& daten, const QByteArray& signaturBase64,
                           const QString& oeffentlichBase64) {
    const QByteArray sig = base64(signaturBase64);
    const QByteArray pk = base64(oeffentlichBase64.toLatin1());
    // The length checks come first because libsodium reads fixed-size buffers for the signature
    // and the key.
    if (!sodiumBereit() || sig.size() != crypto_sign_BYTES ||
        pk.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.constData()),
                                       reinterpret_cast<const unsigned char*>(daten.constData()),
                                       quint64(daten.size()),
                                       reinterpret_cast<const unsigned char*>(pk.constData())) == 0;
}

QString Sha256Datei(const QString& datei) {
    QFile f(datei);
    if (!sodiumBereit() || !f.open(QIODevice::ReadOnly))
        return {};
    crypto_hash_sha256_state zustand;
    crypto_hash_sha256_init(&zustand);
    while (!f.atEnd()) {
        // Reads in blocks of 1 MiB, so large packages are never held in memory whole.
        const QByteArray block = f.read(1 << 20);
        // An empty block together with a device error means the read failed; the result is then
        // empty rather than the hash of a partial file.
        if (block.isEmpty() && f.error() != QFileDevice::NoError)
            return {};
        crypto_hash_sha256_update(&zustand,
                                  reinterpret_cast<const unsigned char*>(block.constData()),
                                  quint64(block.size()));
    }
    unsigned char h[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&zustand, h);
    // 32 bytes become 64 lower-case hex characters.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(h), sizeof h).toHex());
}

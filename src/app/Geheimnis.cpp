/*
 * Encrypts and decrypts option secrets with libsodium's secretbox and a key file of the
 * installation. The stored form is the marker prefix followed by Base64 of the nonce, then the
 * ciphertext with its MAC. Encrypting may create the key, while decrypting only reads it, so
 * without a key file every marked value decrypts to empty.
 */
#include "Geheimnis.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <optional>
#include <sodium.h>

namespace {

// Marks encrypted values; text without it is returned as plain text.
const QString Kennung = QStringLiteral("sodium:");

// The installation's key: read, or made once. Two workstations starting together cannot both
// make one: only the first creation succeeds and the other reads its key.
std::optional<QByteArray> schluessel(const QString& datenverzeichnis, bool anlegen) {
    // sodium_init must succeed before keys or random bytes are generated.
    if (sodium_init() < 0)
        return std::nullopt;
    const QString pfad = QDir(datenverzeichnis).filePath(QStringLiteral("geheimnis.schluessel"));
    QFile datei(pfad);
    // NewOnly fails if another process created the file meanwhile, and that process then falls
    // through to reading the existing key.
    if (anlegen && !datei.exists() && datei.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        datei.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QByteArray neu(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
        crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(neu.data()));
        const bool ok = datei.write(neu) == neu.size() && datei.flush();
        datei.close();
        // A partial key file would always fail the size check below, so it is removed.
        if (!ok) {
            QFile::remove(pfad);
            return std::nullopt;
        }
        return neu;
    }
    if (!datei.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray gelesen = datei.readAll();
    // A file of any other length is not used as a key.
    if (gelesen.size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    return gelesen;
}

const unsigned char* u(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}

} // namespace

QString GeheimnisVerschluesseln(const QString& datenverzeichnis, const QString& klartext) {
    if (klartext.isEmpty())
        return {};
    const std::optional<QByteArray> k = schluessel(datenverzeichnis, true);
    if (!k)
        return {};
    const QByteArray text = klartext.toUtf8();
    QByteArray nonce(crypto_secretbox_NONCEBYTES, Qt::Uninitialized);
    // A fresh random nonce is made for each call and stored before the box, so decryption can find
    // it.
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    QByteArray box(text.size() + crypto_secretbox_MACBYTES, Qt::Uninitialized);
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(box.data()), u(text),
                          quint64(text.size()), u(nonce), u(*k));
    return Kennung + QString::fromLatin1((nonce + box).toBase64());
}

QString GeheimnisEntschluesseln(const QString& datenverzeichnis, const QString& gespeichert) {
    if (!gespeichert.startsWith(Kennung))
        return gespeichert;
    const std::optional<QByteArray> k = schluessel(datenverzeichnis, false);
    const QByteArray roh = QByteArray::fromBase64(gespeichert.mid(Kennung.size()).toLatin1());
    // With libsodium's 24-byte nonce and 16-byte MAC, a 5-byte secret is stored as 45 bytes, so
    // laenge is 5; a negative laenge means the value is too short.
    const qsizetype laenge = roh.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
    if (!k || laenge < 0)
        return {};
    QByteArray text(laenge, Qt::Uninitialized);
    // open_easy checks the MAC; a wrong key or altered data returns nonzero and yields an empty
    // text.
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(text.data()), u(roh) + crypto_secretbox_NONCEBYTES,
            quint64(roh.size() - crypto_secretbox_NONCEBYTES), u(roh), u(*k)) != 0)
        return {};
    return QString::fromUtf8(text);
}

#pragma once

#include <QByteArray>
#include <QString>

// The firm signs its update information file with Ed25519; the program trusts only the public
// key of the installation's configuration. The signature lies beside the file as base64 text,
// the keys are base64 text as well, so they travel through ini files and mails unharmed.

struct tUpdateSchluesselpaar {
    QByteArray Oeffentlich;
    QByteArray Geheim;
};

// A new key pair, both halves base64.
tUpdateSchluesselpaar UpdateSchluesselErzeugen();

// The detached signature of the bytes as base64; empty when the secret key is no key.
QByteArray UpdateSignieren(const QByteArray& daten, const QByteArray& geheimBase64);

// Whether the signature (base64, surrounding blanks ignored) is the firm's over exactly these
// bytes. A key or signature of the wrong length is no match.
bool UpdateSignaturGueltig(const QByteArray& daten, const QByteArray& signaturBase64,
                           const QString& oeffentlichBase64);

// SHA-256 of the file's content as lower-case hex; empty when it cannot be read.
QString Sha256Datei(const QString& datei);

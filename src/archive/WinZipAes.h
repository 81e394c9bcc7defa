#pragma once

#include <QByteArray>
#include <memory>
#include <optional>

// WinZip's AES-256 of one member, as 7-Zip and WinZip read it: before the data the salt and the
// password check, after it the first 10 bytes of the HMAC-SHA1 of the encrypted data; the data
// in AES-256 counter mode with a little-endian counter from 1, keys derived by PBKDF2-HMAC-SHA1
// (1000 rounds). Here with the processor's AES instructions through OpenSSL: libzip's own
// encryption goes block by block in software and took longer than deflating.
class WinZipAes {
public:
    static constexpr int KopfLaenge = 18;
    static constexpr int PruefcodeLaenge = 10;

    // For a new member: a random salt; kopf receives what precedes the data.
    static std::optional<WinZipAes> zumVerschluesseln(const QByteArray& passwort, QByteArray& kopf);
    // For a stored member, from the bytes before its data; nullopt when the password does not
    // fit.
    static std::optional<WinZipAes> zumEntschluesseln(const QByteArray& passwort,
                                                      const QByteArray& kopf);

    WinZipAes(WinZipAes&&) noexcept;
    WinZipAes& operator=(WinZipAes&&) noexcept;
    ~WinZipAes();

    // In place, in the order of the stream.
    void verschluesseln(char* daten, qint64 laenge);
    void entschluesseln(char* daten, qint64 laenge);
    // The authentication code of everything encrypted or decrypted so far; once.
    QByteArray pruefcode();
    // Whether the stored code is that of everything decrypted, compared in constant time; once.
    bool pruefcodeStimmt(const QByteArray& gespeichert);

    // Keys, counter and authentication, behind the OpenSSL contexts.
    struct Zustand;

private:
    explicit WinZipAes(std::unique_ptr<Zustand> z);
    void schluesselstrom(char* daten, qint64 laenge);
    std::unique_ptr<Zustand> z;
};

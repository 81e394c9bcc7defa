#pragma once

#include "Netz.h"

#include <QByteArray>
#include <curl/curl.h>
#include <vector>

// One libcurl handle for the steps of one operation, which reuse its connection. Owns the lists
// handed to libcurl, keeps the server's reply lines and turns libcurl's codes into German texts.
class CurlVorgang {
public:
    CurlVorgang(const tZeitgrenzen& zeit, const QString& zertifikate,
                const tFortschritt& fortschritt);
    ~CurlVorgang();
    CurlVorgang(const CurlVorgang&) = delete;
    CurlVorgang& operator=(const CurlVorgang&) = delete;

    // Clears the options of the previous step and sets the common ones again; the connection
    // stays open.
    void neuerSchritt();
    CURL* operator*() const { return h; }
    curl_slist* liste(const QStringList& eintraege);

    CURLcode ausfuehren();
    // The server's reply lines of the last step (FTP and SMTP talk), without line ends.
    const QList<QByteArray>& antworten() const { return zeilen; }
    // The failure of the last step, in the words of what was tried; server names the server.
    tNetzErgebnis fehler(CURLcode code, const QString& server, const QString& objekt = {}) const;

private:
    CURL* h = nullptr;
    tZeitgrenzen zeit;
    QByteArray zertifikate;
    QString fortschrittText;
    int letzterProzent = -1;
    char puffer[CURL_ERROR_SIZE] = {};
    std::vector<curl_slist*> listen;
    QList<QByteArray> zeilen;

    static size_t zeileAufnehmen(char* daten, size_t groesse, size_t anzahl, void* selbst);
    static int fortschrittMelden(void* selbst, curl_off_t gesamtRunter, curl_off_t runter,
                                 curl_off_t gesamtHoch, curl_off_t hoch);
};

// The address with user and password removed, for messages.
QString ServerName(const QString& url);

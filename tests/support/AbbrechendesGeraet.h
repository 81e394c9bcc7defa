#pragma once

#include <QIODevice>
#include <algorithm>

// A device that takes the first `grenze` bytes and then fails, as a full disk does. Bytes it
// takes go on to `weiter` when given.
class AbbrechendesGeraet : public QIODevice {
public:
    explicit AbbrechendesGeraet(qint64 grenze, QIODevice* weiter = nullptr)
        : grenze(grenze), weiter(weiter) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    qint64 angenommen() const { return anzahl; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* daten, qint64 laenge) override {
        const qint64 n = std::min(laenge, grenze - anzahl);
        if (n < laenge)
            setErrorString(QStringLiteral("Auf dem Datenträger ist kein Platz mehr."));
        if (n <= 0)
            return -1;
        if (weiter && weiter->write(daten, n) != n)
            return -1;
        anzahl += n;
        return n;
    }

private:
    qint64 grenze;
    QIODevice* weiter;
    qint64 anzahl = 0;
};

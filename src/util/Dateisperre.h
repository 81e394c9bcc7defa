#pragma once

#include <QString>

// An advisory lock on a file that several programs, also on other workstations sharing the
// folder, respect: many may hold it shared, one exclusively. Never waits. The lock ends with the
// object or the process, so a crashed program leaves none behind.
class Dateisperre {
public:
    Dateisperre() = default;
    ~Dateisperre();
    Dateisperre(const Dateisperre&) = delete;
    Dateisperre& operator=(const Dateisperre&) = delete;

    // Takes the lock, creating the file. A lock already held on the same file is converted;
    // when the conversion fails the previous kind stays held.
    bool sperren(const QString& datei, bool exklusiv);
    void freigeben() noexcept;
    bool gehalten() const { return offen; }
    bool exklusiv() const { return alleine; }
    const QString& datei() const { return name; }

private:
    QString name;
    bool offen = false;
    bool alleine = false;
#ifdef Q_OS_WIN
    void* handle = nullptr;
#else
    int fd = -1;
#endif
};

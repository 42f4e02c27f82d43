#pragma once

#include <QString>

namespace mobrivex::test {

// The faults a disk and the other programs on the machine give a database.
enum class Fault {
    IoError,    // the n-th write, sync, truncate, delete or lock fails once with an I/O error
    DiskFull,   // the n-th write fails and so does every write after it
    Locked,     // the n-th lock is refused and so is every lock after it: another program has it
    Unreadable, // the n-th read fails with an I/O error and so does every read after it
};

QString faultName(Fault fault);

// A file system for the database engine that fails on demand, in the way of
// the engine's own fault-injection tests: it wraps the default one and, while
// it lives, is the default, so every database opened meanwhile goes through it.
// Disarmed it passes everything on unchanged. One at a time.
class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Counts the operations of the fault's kind from now on and fails the n-th (n >= 1).
    void arm(Fault fault, int n);
    void disarm();
    // Whether the armed fault was given since arm().
    bool fired() const;
};

// A disk with that much room left for any one file this process writes,
// while it lives: a write past it is cut short, the next one refused (the
// system's limit on a file's size, which the program takes for a full disk;
// its signal is ignored meanwhile). Files of the database engine too.
class DiskRoom {
public:
    explicit DiskRoom(qint64 bytes);
    ~DiskRoom();
    DiskRoom(const DiskRoom&) = delete;
    DiskRoom& operator=(const DiskRoom&) = delete;
    void set(qint64 bytes);
};

} // namespace mobrivex::test

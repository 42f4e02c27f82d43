#pragma once

#include "faulty_disk.h"
#include "platform/core/database.h"
#include "qt_print.h"
#include "shell/backup/data/transfer_context.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

namespace mobrivex::test {

// Answers a run's questions from a script and writes down what it was told:
// "warn: ...", "inform: ...", "ask: ...", the final failure as "fail: ...".
class ScriptedDialogue : public TransferDialogue {
public:
    void warn(const Failure& failure) override;
    void inform(const QString& text) override;
    bool askYesNo(const QString& text) override;
    void showProgress(const QString& label) override;
    void setProgress(int percent) override;
    void hideProgress() override;

    QStringList messages;
    QList<bool> answers;                          // for askYesNo; Yes when it runs out
    std::function<void(const QString&)> onInform; // a person acting on the message
    QList<int> percents;
    bool progressShown = false;
};

// What a kill does to a run: it stops between two steps on the disk.
struct Interrupted {};

// Files and disks with faults on call: the n-th copy, move, removal or link
// (1-based) fails, and paths below `diskFolder` are a disk that takes `diskBytes`:
// a removable one unless said otherwise. Every step on the disk is counted,
// and the run is interrupted before step `interruptAt`. The disk fills up
// during the `fillDiskAtWrite`-th file written (a copy or a whole write):
// that file is cut short half-way by the system, and every write after it
// fails, as on a full disk.
class FaultySystem : public TransferSystem {
public:
    Medium mediumOf(const QString& path) const override;
    Result<FileFacts> copyFile(const QString& from, const QString& to, const CopyProgress& progress,
                               std::optional<qint64> mostBytes) override;
    bool moveFile(const QString& from, const QString& to) override;
    bool removeFile(const QString& path) override;
    bool linkFile(const QString& from, const QString& to) override;
    Result<> writeFile(const QString& path, const QByteArray& bytes) override;
    bool makeFolder(const QString& path) override;
    bool removeFolder(const QString& path) override;
    bool oneFileSystem(const QString& a, const QString& b) const override;

    std::function<void()> onCopy; // before each copy: what else happens meanwhile
    int failCopyAt = 0;
    int failMoveAt = 0;
    int failMovesFrom = 0; // this move and every later one fail
    int failRemoveAt = 0;
    int failLinkAt = 0;
    int copies = 0;
    int moves = 0;
    int removes = 0;
    int links = 0;
    int interruptAt = 0;
    int steps = 0;
    int fillDiskAtWrite = 0;
    int writes = 0;
    // Whether the disk filled up, and empties it again.
    bool diskFilled() const { return room_.has_value(); }
    void emptyDisk() { room_.reset(); }
    QString diskFolder; // with trailing separator; "" for none
    qint64 diskBytes = 0;
    bool diskRemovable = true;
    bool diskIn = true;
    bool dataOnItsOwnDisk = false; // the data folder is a file system of its own

private:
    void step();
    // Before the n-th write: the room left for the file of that many bytes.
    void beforeWrite(qint64 bytes);

    std::optional<DiskRoom> room_;
};

// A program's folders of its own: root/bin/ the program, root/db/ the data
// folder with the shipped database and a help file beside it, and the
// database open on it as the program keeps it. Given a folder elsewhere,
// root/db/ is a link to the data folder made in it.
class ProgramFolders {
public:
    explicit ProgramFolders(const QString& dataElsewhere = QString());
    QString root() const { return dir_.path() + QLatin1Char('/'); }
    TransferFolders folders() const;
    Database& db() { return *db_; }
    // Every file of the data folder with its bytes.
    QMap<QString, QByteArray> dataFiles() const;
    // The restore's folders and state file beside the data folder.
    QStringList tmpFolders() const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;
};

// The files of a folder with their bytes.
QMap<QString, QByteArray> filesOf(const QString& folder);
// The files of a backup set as a restore takes them (from the pending folder
// where the set there is whole), without its log and sum; empty when the set
// is not whole: a file missing, or not as the sum recorded it.
QMap<QString, QByteArray> wholeSetFiles(const QString& folder);
// Makes a set's sum anew from its files, as a hostile set would carry one.
void resum(const QString& folder);
// The tables of the database in a folder, row by row (read-only).
QStringList tablesIn(const QString& folder);
void writeFile(const QString& path, const QByteArray& bytes);

// No backup password, kept with a digest of one round: cheap to check for
// runs that check it many times.
bool storeCheapNoPassword(Database& db);

// Adds a vehicle row, so that two states of a database differ.
void addVehicle(Database& db, const QString& name);
QStringList vehicleNames(Database& db);

} // namespace mobrivex::test

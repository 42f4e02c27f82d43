#pragma once

#include "platform/core/database.h"
#include "shell/data/backup_transfer.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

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

// Files and disks with faults on call: the n-th copy, move or removal
// (1-based) fails, and paths below `diskFolder` are a disk that takes `diskBytes`:
// a removable one unless said otherwise.
class FaultySystem : public TransferSystem {
public:
    Medium mediumOf(const QString& path) const override;
    bool copyFile(const QString& from, const QString& to, const CopyProgress& progress) override;
    bool moveFile(const QString& from, const QString& to) override;
    bool removeFile(const QString& path) override;

    std::function<void()> onCopy; // before each copy: what else happens meanwhile
    int failCopyAt = 0;
    int failMoveAt = 0;
    int failRemoveAt = 0;
    int copies = 0;
    int moves = 0;
    int removes = 0;
    QString diskFolder; // with trailing separator; "" for none
    qint64 diskBytes = 0;
    bool diskRemovable = true;
    bool diskIn = true;
};

// A program's folders of its own: root/bin/ the program, root/db/ the data
// folder with the shipped database and a help file beside it, and the
// database open on it as the program keeps it.
class ProgramFolders {
public:
    ProgramFolders();
    QString root() const { return dir_.path() + QLatin1Char('/'); }
    TransferFolders folders() const;
    Database& db() { return *db_; }
    // Every file of the data folder with its bytes.
    QMap<QString, QByteArray> dataFiles() const;
    QStringList tmpFolders() const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;
};

// The files of a folder with their bytes.
QMap<QString, QByteArray> filesOf(const QString& folder);
void writeFile(const QString& path, const QByteArray& bytes);

// Adds a vehicle row, so that two states of a database differ.
void addVehicle(Database& db, const QString& name);
QStringList vehicleNames(Database& db);

} // namespace mobrivex::test

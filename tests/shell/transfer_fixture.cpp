#include "transfer_fixture.h"

#include "platform/core/query.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mobrivex::test {

void ScriptedDialogue::warn(const Failure& failure) {
    messages << QStringLiteral("warn: ") + failure.text;
}

void ScriptedDialogue::inform(const QString& text) {
    messages << QStringLiteral("inform: ") + text;
    if (onInform)
        onInform(text);
}

bool ScriptedDialogue::askYesNo(const QString& text) {
    messages << QStringLiteral("ask: ") + text;
    return answers.isEmpty() ? true : answers.takeFirst();
}

void ScriptedDialogue::showProgress(const QString& label) {
    progressShown = true;
    messages << QStringLiteral("progress: ") + label;
}

void ScriptedDialogue::setProgress(int percent) {
    percents << percent;
}

void ScriptedDialogue::hideProgress() {
    progressShown = false;
}

Medium FaultySystem::mediumOf(const QString& path) const {
    if (diskFolder.isEmpty() || !WithTrailingSeparator(path).startsWith(diskFolder))
        return TransferSystem::mediumOf(path);
    Medium medium;
    medium.removable = diskRemovable;
    medium.mounted = diskIn;
    medium.root = diskFolder;
    qint64 used = 0;
    for (const BackupFile& file : FolderFiles(diskFolder))
        used += file.size;
    medium.freeBytes = diskIn ? diskBytes - used : -1;
    return medium;
}

void FaultySystem::step() {
    if (++steps == interruptAt)
        throw Interrupted{};
}

bool FaultySystem::copyFile(const QString& from, const QString& to, const CopyProgress& progress) {
    step();
    if (onCopy)
        onCopy();
    if (++copies == failCopyAt)
        return false;
    return TransferSystem::copyFile(from, to, progress);
}

bool FaultySystem::moveFile(const QString& from, const QString& to) {
    step();
    ++moves;
    if (moves == failMoveAt || (failMovesFrom > 0 && moves >= failMovesFrom))
        return false;
    return TransferSystem::moveFile(from, to);
}

bool FaultySystem::removeFile(const QString& path) {
    step();
    if (++removes == failRemoveAt)
        return false;
    return TransferSystem::removeFile(path);
}

bool FaultySystem::linkFile(const QString& from, const QString& to) {
    step();
    if (++links == failLinkAt)
        return false;
    return TransferSystem::linkFile(from, to);
}

bool FaultySystem::writeFile(const QString& path, const QByteArray& bytes) {
    step();
    return TransferSystem::writeFile(path, bytes);
}

bool FaultySystem::makeFolder(const QString& path) {
    step();
    return TransferSystem::makeFolder(path);
}

bool FaultySystem::removeFolder(const QString& path) {
    step();
    return TransferSystem::removeFolder(path);
}

bool FaultySystem::oneFileSystem(const QString& a, const QString& b) const {
    return !dataOnItsOwnDisk && TransferSystem::oneFileSystem(a, b);
}

ProgramFolders::ProgramFolders() {
    QDir(dir_.path()).mkpath(QStringLiteral("bin"));
    const QString data = root() + QStringLiteral("db");
    Database::createFromScripts(data,
                                {QDir(sourceDbFolder()).filePath(QStringLiteral("schema.sql")),
                                 QDir(sourceDbFolder()).filePath(QStringLiteral("rows.sql"))});
    writeFile(data + QStringLiteral("/help.rtf"), QByteArray("{\\rtf1 How to use Mobrivex}"));
    db_ = std::make_unique<Database>(data);
}

TransferFolders ProgramFolders::folders() const {
    return {root() + QStringLiteral("bin/"), root(), root() + QStringLiteral("db/")};
}

QMap<QString, QByteArray> ProgramFolders::dataFiles() const {
    return filesOf(folders().dataDir);
}

QStringList ProgramFolders::tmpFolders() const {
    return QDir(root()).entryList({QStringLiteral("TmpDB*")},
                                  QDir::Dirs | QDir::Files | QDir::Hidden);
}

QMap<QString, QByteArray> filesOf(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            files.insert(info.fileName(), file.readAll());
    }
    return files;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void addVehicle(Database& db, const QString& name) {
    LiveQuery q(db, QStringLiteral("vehicle"));
    q.append();
    q.field(QStringLiteral("VehName")).setString(name);
    q.post();
}

QStringList vehicleNames(Database& db) {
    Query q(db, QStringLiteral("SELECT VehName FROM vehicle ORDER BY VRecKey"));
    q.open();
    QStringList names;
    for (; !q.eof(); q.next())
        names << q.field(QStringLiteral("VehName")).asString();
    return names;
}

} // namespace mobrivex::test

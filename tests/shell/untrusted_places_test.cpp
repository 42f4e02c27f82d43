// What others could have put where a backup, a restore or a start works: a
// symbolic link in place of a work folder or file, a pipe or a device in a
// backup set, a state file cut short or of junk. Nothing is followed, waited
// on or taken for what it is not, and the data folder stays whole.
#include "fault_sweep.h"
#include "platform/core/database.h"
#include "platform/ui/message_dialogs.h"
#include "shell/backup/data/backup_run.h"
#include "shell/backup/data/pending_set.h"
#include "shell/backup/data/restore_run.h"
#include "shell/backup/data/restore_swap.h"
#include "shell/backup/data/set_lists.h"
#include "shell/ui/main_window.h"
#include "test_support.h"
#include "transfer_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

const QString Unchanged = QStringLiteral(" Your current database has not been changed.");

// A program's folders with a backup made, the data folder changed since, and
// a folder of documents of the user's beside them.
class UntrustedPlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(storeCheapNoPassword(program.db()));
        addVehicle(program.db(), QStringLiteral("Backed-up car"));
        ASSERT_TRUE(backUp(source()).ok());
        set = filesOf(source());
        backedUp = set;
        backedUp.remove(BackupLogName);
        backedUp.remove(BackupSumName);
        addVehicle(program.db(), QStringLiteral("Later car"));
        current = program.dataFiles();
        QDir().mkpath(documents());
        writeFile(documents() + QStringLiteral("letter.txt"), "Dear insurer,");
        writeFile(documents() + QStringLiteral("receipts.csv"), "2024-05-01;tyres;320.00");
        documentFiles = filesOf(documents());
        dialogue.messages.clear();
    }
    Result<> backUp(const QString& target) {
        TransferContext context{program.db(), program.folders(), system, dialogue};
        return RunBackup(context, {target, BackupPasswordChoice::Current, {}, {}});
    }
    Result<> restore(const QString& from) {
        TransferContext context{program.db(), program.folders(), system, dialogue};
        return RunRestore(context, {from, {}, {}});
    }
    QString source() const { return program.root() + QStringLiteral("backup/"); }
    QString documents() const { return program.root() + QStringLiteral("Documents/"); }
    QString data() const { return program.folders().dataDir; }

    ProgramFolders program;
    ScriptedDialogue dialogue;
    TransferSystem system;
    QMap<QString, QByteArray> set; // the backup's files, its log and sum among them
    QMap<QString, QByteArray> backedUp;
    QMap<QString, QByteArray> current;
    QMap<QString, QByteArray> documentFiles;
};

QString withoutSeparator(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
}

// The names of the files whose bytes differ, or that only one side has: a
// readable failure.
QStringList differing(const QMap<QString, QByteArray>& found,
                      const QMap<QString, QByteArray>& expected) {
    QStringList names;
    for (auto [name, bytes] : found.asKeyValueRange()) {
        if (!expected.contains(name) || expected.value(name) != bytes)
            names << name;
    }
    for (const QString& name : expected.keys()) {
        if (!found.contains(name))
            names << name;
    }
    return names;
}

// What stands at a path, its last link not followed.
bool isLink(const QString& path) {
    return QFileInfo(withoutSeparator(path)).isSymLink();
}

// Removes what stands at the path: a link as a link, a folder with its files.
void clearAway(const QString& path) {
    const QFileInfo entry(withoutSeparator(path));
    if (entry.isDir() && !entry.isSymLink())
        QDir(entry.filePath()).removeRecursively();
    else
        QFile::remove(entry.filePath());
}

} // namespace

// A link in place of each work folder or file of a backup, a restore or a
// start, to the data folder or to a folder of documents (a state file's link
// to a file in it): the run does its work beside the link, which is gone
// after, and every document and the database are as they were.
TEST_F(UntrustedPlacesTest, ALinkInPlaceOfAWorkFolderOrFileIsNeverFollowed) {
    enum class Run { Backup, Restore, Start };
    const QString root = program.root();
    const QByteArray asideState = RestoreStateText(
        {QStringLiteral("aside"), QStringLiteral("TmpDB0"), {Database::fileName()}});
    const struct {
        const char* what;
        Run run;
        QString place;    // where the link is put
        bool toFile;      // the link names a file of the folder, not the folder
        QByteArray state; // a state file the start finds, if any
    } places[] = {
        {".Backup.new in the target",
         Run::Backup,
         source() + QStringLiteral(".Backup.new"),
         false,
         {}},
        {"TmpDB-staging at a restore",
         Run::Restore,
         root + QStringLiteral("TmpDB-staging"),
         false,
         {}},
        {"TmpDB0 at a restore", Run::Restore, root + QStringLiteral("TmpDB0"), false, {}},
        {"TmpDB.state at a restore", Run::Restore, root + QStringLiteral("TmpDB.state"), true, {}},
        {"TmpDB-staging at a start", Run::Start, root + QStringLiteral("TmpDB-staging"), false, {}},
        {"TmpDB0 at a start whose state names it", Run::Start, root + QStringLiteral("TmpDB0"),
         false, asideState},
        {"TmpDB.state at a start", Run::Start, root + QStringLiteral("TmpDB.state"), true, {}},
    };
    const struct {
        const char* what;
        QString folder;
        QString file; // the file a link to a file names
    } targets[] = {
        {"the data folder", data(), QStringLiteral("help.rtf")},
        {"a folder of documents", documents(), QStringLiteral("letter.txt")},
    };
    for (const auto& p : places) {
        for (const auto& t : targets) {
            const std::string what = std::string(p.what) + " linked to " + t.what;
            // Each case on the folders as they were, whatever the one before did.
            for (const QString& name : program.tmpFolders())
                clearAway(root + name);
            clearAway(p.place);
            QDir().mkpath(documents());
            for (auto [name, bytes] : documentFiles.asKeyValueRange())
                writeFile(documents() + name, bytes);
            program.db().close();
            for (auto [name, bytes] : current.asKeyValueRange())
                writeFile(data() + name, bytes);
            program.db().reopen();
            QDir(source()).removeRecursively();
            QDir().mkpath(source());
            for (auto [name, bytes] : set.asKeyValueRange())
                writeFile(source() + name, bytes);
            if (!p.state.isEmpty())
                writeFile(root + RestoreStateName, p.state);
            ASSERT_TRUE(
                QFile::link(p.toFile ? t.folder + t.file : withoutSeparator(t.folder), p.place))
                << what;
            if (p.run == Run::Backup) {
                const Result<> done = backUp(source());
                EXPECT_TRUE(done.ok()) << what << ": " << done.failure().text.toStdString();
                if (done.ok()) {
                    EXPECT_EQ(tablesIn(source()), dumpTables(program.db())) << what;
                }
            } else if (p.run == Run::Restore) {
                const Result<> done = restore(source());
                EXPECT_TRUE(done.ok()) << what << ": " << done.failure().text.toStdString();
            } else {
                program.db().close();
                const std::optional<Notice> told = RecoverInterruptedRestore(system, data());
                // A staging folder a link stands in for is no restore's.
                EXPECT_EQ(told.has_value(), p.toFile || !p.state.isEmpty()) << what;
                if (told) {
                    EXPECT_EQ(told->kind, Notice::Kind::Information) << what;
                }
                program.db().reopen();
            }
            EXPECT_EQ(differing(program.dataFiles(), p.run == Run::Restore ? backedUp : current),
                      QStringList())
                << what;
            EXPECT_EQ(differing(filesOf(documents()), documentFiles), QStringList()) << what;
            EXPECT_FALSE(isLink(p.place)) << what << ": the link is gone";
            EXPECT_EQ(program.tmpFolders(), QStringList()) << what;
        }
    }
}

// A file of a set, its log or its sum that is a named pipe, a link to
// /dev/zero, a device or a folder is refused by name at once, before the
// data folder is touched. The open cannot wait for a writer and the copy
// cannot run on: both would hang the run (the ctest timeout stands behind).
TEST_F(UntrustedPlacesTest, ASetFileThatIsNoRegularFileIsRefusedByName) {
    const auto pipe = [](const QString& path) { return ::mkfifo(QFile::encodeName(path), 0600); };
    const auto toZero = [](const QString& path) {
        return QFile::link(QStringLiteral("/dev/zero"), path) ? 0 : -1;
    };
    // A device node of our own where the system lets us make one (root in
    // CI), else a link to one: the open file is the device either way.
    const auto device = [](const QString& path) {
        if (::mknod(QFile::encodeName(path), S_IFCHR | 0600, makedev(1, 5)) == 0)
            return 0;
        return QFile::link(QStringLiteral("/dev/zero"), path) ? 0 : -1;
    };
    const auto folder = [](const QString& path) { return QDir().mkdir(path) ? 0 : -1; };
    const struct {
        const char* what;
        std::function<int(const QString&)> make;
        QString kind;           // as the message names it
        QString linkedListKind; // the log or the sum's, which are never followed
    } kinds[] = {
        {"a named pipe", pipe, QStringLiteral("a named pipe"), QStringLiteral("a named pipe")},
        {"a link to /dev/zero", toZero, QStringLiteral("a device"),
         QStringLiteral("a symbolic link")},
        {"a device", device, QStringLiteral("a device"), QString()},
        {"a folder", folder, QStringLiteral("a folder"), QStringLiteral("a folder")},
    };
    const QString src = source();
    const auto refusedFile = [&](const QString& name, const QString& kind) {
        return QStringLiteral("The file %1 in %2 is %3, not a regular file, so it is not read.")
            .arg(name, src, kind);
    };
    const struct {
        QString name;
        std::function<QString(const QString& kind)> failure;
    } files[] = {
        {QStringLiteral("help.rtf"),
         [&](const QString& kind) {
             return QStringLiteral("Failed to restore database! ") +
                    refusedFile(QStringLiteral("help.rtf"), kind);
         }},
        {Database::fileName(),
         [&](const QString& kind) {
             return QStringLiteral("Failed to restore database. ") +
                    refusedFile(Database::fileName(), kind) + Unchanged;
         }},
        {BackupLogName,
         [&](const QString& kind) {
             return QStringLiteral("Failed to restore database. ") +
                    refusedFile(BackupLogName, kind);
         }},
        {BackupSumName,
         [&](const QString& kind) {
             return QStringLiteral("Failed to restore database. ") +
                    refusedFile(BackupSumName, kind);
         }},
    };
    for (const auto& k : kinds) {
        for (const auto& f : files) {
            const std::string what = f.name.toStdString() + " as " + k.what;
            QDir(src).removeRecursively();
            QDir().mkpath(src);
            for (auto [name, bytes] : set.asKeyValueRange()) {
                if (name != f.name)
                    writeFile(src + name, bytes);
            }
            ASSERT_EQ(k.make(src + f.name), 0) << what;
            const bool list = f.name == BackupLogName || f.name == BackupSumName;
            // A device node that could not be made is a link: the log and the
            // sum refuse it as a link.
            const QString kind = list && QFileInfo(src + f.name).isSymLink()
                                     ? QStringLiteral("a symbolic link")
                                     : k.kind;
            dialogue.messages.clear();
            const Result<> done = restore(src);
            ASSERT_FALSE(done.ok()) << what;
            EXPECT_EQ(done.failure().text.toStdString(), f.failure(kind).toStdString()) << what;
            EXPECT_EQ(differing(program.dataFiles(), current), QStringList()) << what;
            EXPECT_EQ(program.tmpFolders(), QStringList()) << what;
            ASSERT_TRUE(program.db().isOpen()) << what;
            EXPECT_EQ(vehicleNames(program.db()).size(), 2) << what;
        }
    }
}

// A file larger than its sum recorded is not copied past that size: a
// file grown to a terabyte (sparse, so it takes no room) is refused as not
// the backup's at once, and the disk never fills.
TEST_F(UntrustedPlacesTest, ACopyStopsAtTheSizeTheSumRecorded) {
    const QString help = source() + QStringLiteral("help.rtf");
    const qint64 recorded = set.value(QStringLiteral("help.rtf")).size();
    if (!QFile::resize(help, qint64(1) << 40))
        GTEST_SKIP() << "the file system takes no file of a terabyte";
    const Result<> done = restore(source());
    QFile::resize(help, recorded);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.failure().text.toStdString(),
              (QStringLiteral("Failed to restore database. The file help.rtf of the backup in ") +
               source() +
               QStringLiteral(" is not the one the backup was made with, so the backup cannot "
                              "be restored.") +
               Unchanged)
                  .toStdString());
    EXPECT_EQ(done.failure().detail.toStdString(),
              QStringLiteral("It holds more than %1 bytes.").arg(recorded).toStdString());
    EXPECT_EQ(differing(program.dataFiles(), current), QStringList());
    EXPECT_EQ(program.tmpFolders(), QStringList());
}

// A state file that no restore wrote whole: empty (what a full disk left),
// one word, a state without its newline or cut short in its list, junk, more
// than a state can hold, a pipe. With the database as it was before a
// restore waiting in TmpDB0 beside a whole one in the data folder, every
// start ends with the one notice, removes the file and leaves both
// databases; a second start says nothing.
TEST_F(UntrustedPlacesTest, AStateFileOfAnyTextEndsTheStartWithTheNotice) {
    const QString root = program.root();
    const QString state = root + RestoreStateName;
    const QString tmp = root + QStringLiteral("TmpDB0/");
    const QByteArray whole = RestoreStateText(
        {QStringLiteral("aside"), QStringLiteral("TmpDB0"), {Database::fileName()}});
    const struct {
        const char* what;
        QByteArray text;
        bool pipe = false;
    } states[] = {
        {"empty", ""},
        {"one word", "x"},
        {"a state without its newline", "aside TmpDB0"},
        {"a state cut after its first line", whole.left(whole.indexOf('\n') + 1)},
        {"a state cut in its last line", whole.chopped(1)},
        {"a count that is not its list's", "aside TmpDB0 2\nmobrivex.db\n"},
        {"junk", QByteArray("\x00\xff\n\n\xfe aside TmpDB0 1\n", 21)},
        {"more than a state can hold", QByteArray(MostBackupListBytes + 1, '\n')},
        {"a named pipe", {}, true},
    };
    const QString notice =
        QStringLiteral("The file ") + state +
        QStringLiteral(", which a restore of the database writes to know how far it got, is not "
                       "as a restore writes it, so it is removed. Your database in ") +
        data() + QStringLiteral(" is used as it is. The folder TmpDB0 in ") + root +
        QStringLiteral(" may hold your database as it was before a restore, or other files of "
                       "yours: please look there before you delete them.");
    QDir().mkpath(tmp);
    writeFile(tmp + Database::fileName(), backedUp.value(Database::fileName()));
    const QMap<QString, QByteArray> kept = filesOf(tmp);
    for (const auto& s : states) {
        if (s.pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(state), 0600), 0);
        else
            writeFile(state, s.text);
        MessageRecorder messages;
        {
            TFormAutoMain main(program.db());
            EXPECT_TRUE(main.started()) << s.what;
            main.close();
        }
        EXPECT_EQ(messages.texts().value(0).toStdString(), notice.toStdString()) << s.what;
        EXPECT_EQ(messages.messages().value(0).kind, MsgKind::Information) << s.what;
        EXPECT_FALSE(QFileInfo::exists(state) || QFileInfo(state).isSymLink()) << s.what;
        EXPECT_EQ(differing(filesOf(tmp), kept), QStringList()) << s.what;
        EXPECT_EQ(differing(program.dataFiles(), current), QStringList()) << s.what;
        EXPECT_EQ(vehicleNames(program.db()).size(), 2) << s.what;
        messages.clear();
        {
            TFormAutoMain again(program.db());
            again.close();
        }
        EXPECT_EQ(messages.texts(), QStringList()) << s.what << ": told once";
    }
    // With the data folder's files all waiting in TmpDB0, they are put back
    // whatever the state file says, and the file goes.
    QDir(tmp).removeRecursively();
    for (const auto& s : states) {
        if (s.pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(state), 0600), 0);
        else
            writeFile(state, s.text);
        program.db().close();
        QDir().mkpath(tmp);
        for (const QString& name : current.keys())
            ASSERT_TRUE(QFile::rename(data() + name, tmp + name)) << s.what;
        const std::optional<Notice> told = RecoverInterruptedRestore(system, data());
        ASSERT_TRUE(told.has_value()) << s.what;
        EXPECT_EQ(told->text.toStdString(),
                  QStringLiteral("A restore of the database was interrupted and left your "
                                 "database in %1. It is back in %2.")
                      .arg(tmp, data())
                      .toStdString())
            << s.what;
        EXPECT_FALSE(QFileInfo::exists(tmp)) << s.what;
        EXPECT_FALSE(QFileInfo::exists(state)) << s.what;
        EXPECT_EQ(differing(program.dataFiles(), current), QStringList()) << s.what;
        program.db().reopen();
    }
}

#include "event_waits.h"
#include "faulty_disk.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/scope_guard.h"
#include "shell/data/background_database_check.h"
#include "shell/data/data_folder_check.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace mobrivex;

namespace {

// A data folder made from the shipped schema and starting rows.
class DataFolderCheck : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ReadOther |
                                              QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        const QDir source(test::sourceDbFolder());
        Database::createFromScripts(folder, {source.filePath(QStringLiteral("schema.sql")),
                                             source.filePath(QStringLiteral("rows.sql"))});
    }

    // Every file of the folder with its bytes: what "nothing is written" compares.
    QMap<QString, QByteArray> contents() const {
        QMap<QString, QByteArray> files;
        const QDir d(folder);
        for (const QString& name : d.entryList(QDir::Files | QDir::Hidden)) {
            QFile file(d.filePath(name));
            file.open(QIODevice::ReadOnly);
            files.insert(name, file.readAll());
        }
        return files;
    }

    QString databaseFile() const { return Database::filePathIn(folder); }

    void overwrite(qint64 at, const QByteArray& bytes) const {
        QFile file(databaseFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(at);
        file.write(bytes);
    }

    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("db"));
};

// Holds the database's write lock from another connection, as another
// program would, until it goes.
class OtherProgram {
public:
    OtherProgram(const QString& folder, const QString& begin) : db_(folder) {
        db_.executeScript(begin);
    }
    ~OtherProgram() { db_.executeScript(QStringLiteral("ROLLBACK")); }

private:
    Database db_;
};

// Runs the work as an ordinary user: a test run by root may write anywhere.
template <typename Work> auto asOrdinaryUser(Work work) {
    if (geteuid() != 0)
        return work();
    constexpr uid_t nobody = 65534;
    EXPECT_EQ(setresgid(nobody, nobody, 0), 0);
    EXPECT_EQ(setresuid(nobody, nobody, 0), 0);
    ScopeExit back([] {
        EXPECT_EQ(setresuid(0, 0, 0), 0);
        EXPECT_EQ(setresgid(0, 0, 0), 0);
    });
    return work();
}

} // namespace

TEST_F(DataFolderCheck, ASoundFolderIsNoProblemOfEitherCheckAndNothingIsWritten) {
    const auto before = contents();
    EXPECT_EQ(CheckDataFolder(folder).problem, DataFolderProblem::None);
    EXPECT_EQ(CheckDatabaseThoroughly(folder).problem, DataFolderProblem::None);
    EXPECT_EQ(contents(), before);
    QFile::remove(databaseFile());
    EXPECT_EQ(CheckDatabaseThoroughly(folder).problem, DataFolderProblem::None)
        << "a missing database is told of before the window";
}

TEST_F(DataFolderCheck, AMissingOrUnreadableDatabaseHasOneMessageNamingTheFolderAndTheFile) {
    const struct {
        const char* what;
        std::function<void()> make;
        DataFolderProblem problem;
        QString text;
    } cases[] = {
        {"no data folder", [&] { QDir(folder).removeRecursively(); },
         DataFolderProblem::MissingFolder,
         QStringLiteral("The data folder %1 does not exist, so there is no database mobrivex.db "
                        "to open. Please use \"Restore\" menu item to restore your records from "
                        "your latest backup.")
             .arg(folder)},
        {"no database", [&] { QFile::remove(databaseFile()); }, DataFolderProblem::MissingDatabase,
         QStringLiteral("The database mobrivex.db is missing from the data folder %1. Please use "
                        "\"Restore\" menu item to restore your records from your latest backup.")
             .arg(folder)},
        {"a database this user cannot read",
         [&] { QFile::setPermissions(databaseFile(), QFile::WriteOwner); },
         DataFolderProblem::Unreadable,
         QStringLiteral("The database mobrivex.db in the data folder %1 cannot be read. Please "
                        "allow your user account to read and write that file, then start "
                        "Mobrivex again.")
             .arg(folder)},
    };
    for (const auto& c : cases) {
        c.make();
        const DataFolderState state = asOrdinaryUser([this] { return CheckDataFolder(folder); });
        EXPECT_EQ(state.problem, c.problem) << c.what;
        EXPECT_EQ(state.text, c.text) << c.what;
        QDir(folder).removeRecursively();
        SetUp();
    }
}

TEST_F(DataFolderCheck, AFolderOrDatabaseThatCannotBeWrittenIsToldOfByName) {
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions browsable =
        readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const struct {
        const char* what;
        QFile::Permissions folder;
        QFile::Permissions file;
    } cases[] = {
        {"folder", browsable, readOnly | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther},
        {"database", browsable | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther,
         readOnly},
    };
    for (const auto& c : cases) {
        QFile::setPermissions(folder, c.folder);
        QFile::setPermissions(databaseFile(), c.file);
        const auto before = contents();
        const DataFolderState state = asOrdinaryUser([this] { return CheckDataFolder(folder); });
        EXPECT_EQ(state.problem, DataFolderProblem::NotWritable) << c.what;
        EXPECT_EQ(state.text,
                  QStringLiteral("The data folder %1 or the database mobrivex.db in it cannot be "
                                 "written to, so no change to your records can be saved. Please "
                                 "allow your user account to write to that folder and that file, "
                                 "then start Mobrivex again.")
                      .arg(folder))
            << c.what;
        EXPECT_EQ(contents(), before) << c.what;
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DataFolderCheck, ADatabaseHeldByAnotherProgramIsInUse) {
    const auto before = contents();
    for (const QString& begin :
         {QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("BEGIN EXCLUSIVE")}) {
        OtherProgram other(folder, begin);
        const DataFolderState state = CheckDataFolder(folder, 50);
        EXPECT_EQ(state.problem, DataFolderProblem::InUse) << begin.toStdString();
        EXPECT_EQ(state.text, QStringLiteral("The database in %1 is in use by another program. "
                                             "Please close the other program, then start "
                                             "Mobrivex again.")
                                  .arg(folder));
        EXPECT_EQ(CheckDatabaseThoroughly(folder, 50).problem, DataFolderProblem::None)
            << "once the program runs, the work that needs the database tells of it";
    }
    EXPECT_EQ(contents(), before);
}

// The cheap check before the window sees a broken header or schema; the
// thorough one after it sees broken pages as well; neither writes anything.
TEST_F(DataFolderCheck, ADamagedDatabaseIsDamagedToTheCheckThatCanSeeIt) {
    qint64 tablePage = 0;
    {
        Database db(folder);
        tablePage = test::TablePageOffset(db, QStringLiteral("vehmtmpl"));
    }
    const QByteArray sound = contents().value(Database::fileName());
    const struct {
        const char* what;
        std::function<void()> damage;
        bool seenBeforeTheWindow;
        bool seenAfterIt;
    } cases[] = {
        {"a table's page overwritten", [&] { overwrite(tablePage, QByteArray(64, '\x5a')); }, false,
         true},
        {"the schema overwritten", [&] { overwrite(100, QByteArray(64, '\x5a')); }, true, true},
        {"cut short", [&] { QFile::resize(databaseFile(), sound.size() / 2); }, true, true},
        // The engine reads the missing byte as a zero; only the header tells.
        {"cut short within its last page", [&] { QFile::resize(databaseFile(), sound.size() - 1); },
         true, false},
        {"no database at all", [&] { overwrite(0, QByteArray(4096, '\x17')); }, true, true},
    };
    const QString damagedText =
        QStringLiteral("The database in %1 is damaged. Please use \"Restore\" menu item to "
                       "restore your records from your latest backup.")
            .arg(folder);
    for (const auto& c : cases) {
        QFile::remove(databaseFile());
        QFile file(databaseFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sound);
        file.close();
        c.damage();
        const auto before = contents();
        const DataFolderState cheap = CheckDataFolder(folder);
        EXPECT_EQ(cheap.problem,
                  c.seenBeforeTheWindow ? DataFolderProblem::Damaged : DataFolderProblem::None)
            << c.what;
        EXPECT_EQ(cheap.text, c.seenBeforeTheWindow ? damagedText : QString()) << c.what;
        const DataFolderState thorough = CheckDatabaseThoroughly(folder);
        EXPECT_EQ(thorough.problem,
                  c.seenAfterIt ? DataFolderProblem::Damaged : DataFolderProblem::None)
            << c.what;
        EXPECT_EQ(thorough.text, c.seenAfterIt ? damagedText : QString()) << c.what;
        EXPECT_EQ(contents(), before) << c.what;
    }
}

// A database that cannot be read is told of as one that cannot be read, by
// the check before the window and the one after it, never as damaged: the
// advice to restore would replace a database that may be whole.
TEST_F(DataFolderCheck, ADatabaseThatCannotBeReadIsNeverCalledDamaged) {
    const QString diskError =
        QStringLiteral("The database mobrivex.db in the data folder %1 cannot be read: the disk "
                       "that holds it gave a read or write error. Please have the disk checked, "
                       "then start Mobrivex again.")
            .arg(folder);
    {
        test::FaultyDisk disk;
        disk.arm(test::Fault::Unreadable, 1);
        for (const DataFolderState& state :
             {CheckDataFolder(folder), CheckDatabaseThoroughly(folder)}) {
            EXPECT_EQ(state.problem, DataFolderProblem::Unreadable);
            EXPECT_EQ(state.text, diskError);
        }
    }
    // This user may not read the file (any more, for the check after the window).
    QFile::setPermissions(databaseFile(), QFile::WriteOwner);
    const DataFolderState thorough =
        asOrdinaryUser([this] { return CheckDatabaseThoroughly(folder); });
    EXPECT_EQ(thorough.problem, DataFolderProblem::Unreadable);
    EXPECT_TRUE(thorough.text.contains(QStringLiteral(" cannot be read.")))
        << thorough.text.toStdString();
}

// A journal that a kill left with a blank header, which the engine ignores,
// is removed by the start's check; the database is as it was.
TEST_F(DataFolderCheck, AJournalTheEngineIgnoresIsRemoved) {
    const QString journal = databaseFile() + QStringLiteral("-journal");
    QFile file(journal);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\0'));
    file.close();
    const QByteArray database = contents().value(Database::fileName());
    EXPECT_EQ(CheckDataFolder(folder).problem, DataFolderProblem::None);
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(contents(), (QMap<QString, QByteArray>{{Database::fileName(), database}}));
    // While another program writes, its journal is its own.
    {
        OtherProgram other(folder, QStringLiteral("BEGIN IMMEDIATE; DELETE FROM GENERIC"));
        EXPECT_EQ(RemoveStaleJournal(folder, 20).failure().kind, FailureKind::InUse);
        EXPECT_TRUE(QFile::exists(journal));
    }
}

// What a check saw stands only when the file it read is still the file in
// the folder, with the records it read: a write that commits while it reads
// and a restore that renames another database over it both leave it without
// a verdict, never with "damaged".
TEST_F(DataFolderCheck, ACheckWhoseFileChangedWhileItReadGivesNoVerdict) {
    const QString sound = dir.filePath(QStringLiteral("sound.db"));
    ASSERT_TRUE(QFile::copy(databaseFile(), sound));
    {
        Database db(folder);
        const qint64 tablePage = test::TablePageOffset(db, QStringLiteral("vehmtmpl"));
        db.close();
        overwrite(tablePage, QByteArray(64, '\x5a'));
    }
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        bool verdict;
    } cases[] = {
        {"nothing", [] {}, true},
        {"a write committed",
         [&] {
             Database writer(folder);
             writer.executeScript(
                 QStringLiteral("UPDATE GENERIC SET IntProperty = IntProperty + 1"));
         },
         false},
        {"the file replaced",
         [&] {
             EXPECT_EQ(::rename(QFile::encodeName(sound).constData(),
                                QFile::encodeName(databaseFile()).constData()),
                       0);
         },
         false},
    };
    for (const auto& c : cases) {
        bool reading = false;
        const std::optional<DataFolderState> state =
            CheckDatabaseThoroughlyOnce(folder, 50, [&](sqlite3* connection) {
                if (connection && !reading)
                    c.meanwhile();
                reading = connection != nullptr;
            });
        ASSERT_EQ(state.has_value(), c.verdict) << c.what;
        if (state) {
            EXPECT_EQ(state->problem, DataFolderProblem::Damaged) << c.what;
        }
    }
}

TEST_F(DataFolderCheck, TheCheckOffTheWindowsThreadTellsItsVerdictOnce) {
    qint64 tablePage = 0;
    {
        Database db(folder);
        tablePage = test::TablePageOffset(db, QStringLiteral("vehmtmpl"));
    }
    for (const DataFolderProblem expected : {DataFolderProblem::None, DataFolderProblem::Damaged}) {
        if (expected == DataFolderProblem::Damaged)
            overwrite(tablePage, QByteArray(64, '\x5a'));
        BackgroundDatabaseCheck check(folder, std::chrono::milliseconds(10));
        QSignalSpy told(&check, &BackgroundDatabaseCheck::checked);
        check.giveWay(); // a write before it starts: it waits for the pause, then reads
        check.start();
        test::waitForSignal(told);
        QCoreApplication::processEvents();
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told.at(0).at(0).value<DataFolderState>().problem, expected);
    }
}

// The writes of a running program go through while the check reads the whole
// file; the check starts over after them and tells one verdict, of the file
// as it stands.
TEST_F(DataFolderCheck, WritesWhileTheCheckReadsGoThroughAndOneVerdictIsTold) {
    {
        Database db(folder);
        Transaction fill(db);
        for (int i = 0; i < 4000; ++i)
            db.executeScript(
                QStringLiteral("INSERT INTO vehmhist (VRecKey, RDesc) VALUES (1, '%1')")
                    .arg(QString(200, QLatin1Char('a' + i % 26))));
        fill.commit();
    }
    Database writer(folder);
    // Writes as fast as they come, so that they meet the check's reading.
    writer.executeScript(QStringLiteral("PRAGMA synchronous = OFF"));
    BackgroundDatabaseCheck check(folder, std::chrono::milliseconds(20));
    QSignalSpy told(&check, &BackgroundDatabaseCheck::checked);
    int met = 0;
    writer.setWhenBusy([&] {
        ++met;
        check.giveWay();
    });
    check.start();
    // Until a write has met the check's reading, or the check is done all the same.
    while (met < 1 && told.isEmpty()) {
        writer.executeScript(QStringLiteral("UPDATE GENERIC SET IntProperty = IntProperty + 1"));
        QCoreApplication::processEvents();
    }
    writer.setWhenBusy({});
    test::waitForSignal(told);
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.at(0).at(0).value<DataFolderState>().problem, DataFolderProblem::None);
}

TEST_F(DataFolderCheck, AStoppedCheckEndsAtOnceAndTellsNothing) {
    bool told = false;
    {
        BackgroundDatabaseCheck check(folder, std::chrono::hours(1));
        QObject::connect(&check, &BackgroundDatabaseCheck::checked, [&told] { told = true; });
        check.giveWay(); // it waits an hour for writes to pause
        check.start();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(told);
}

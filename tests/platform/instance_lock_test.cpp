// The single-instance lock: the first copy holds it and listens in a folder
// of the user's own; a later copy's one fixed message asks it forward, and
// nothing else does. Nothing another user leaves in its place stops a start,
// and nothing a peer does on the socket ends the listening.
#include "event_waits.h"
#include "platform/core/instance_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace mobrivex;

namespace {

// Writes the bytes as another program of the user's might, and leaves.
void sendRaw(const QString& path, const QByteArray& bytes) {
    QLocalSocket socket;
    socket.connectToServer(path);
    ASSERT_TRUE(socket.waitForConnected(-1));
    socket.write(bytes);
    ASSERT_TRUE(socket.waitForBytesWritten(-1));
    socket.disconnectFromServer();
}

QFileDevice::Permissions othersAccess(const QString& path) {
    return QFileInfo(path).permissions() &
           (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// Places in a scratch folder of the test's own; files named in foreign are
// taken for another user's.
struct ScratchPlaces {
    QTemporaryDir scratch;
    QStringList foreign;

    QString path(const QString& name) const { return QDir(scratch.path()).filePath(name); }
    InstancePlaces places(int requestTimeoutMs = 2000) {
        QDir().mkpath(path(QStringLiteral("runtime")));
        QFile::setPermissions(path(QStringLiteral("runtime")), QFileDevice::ReadOwner |
                                                                   QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner);
        InstancePlaces p = InstancePlaces::standard();
        p.runtimeFolder = path(QStringLiteral("runtime"));
        p.ownFolder = path(QStringLiteral("cache/mobrivex/instance"));
        const InstancePlaces real = InstancePlaces::standard();
        p.ownedByUser = [this, real](const QString& file) {
            return !foreign.contains(file) && real.ownedByUser(file);
        };
        p.requestTimeoutMs = requestTimeoutMs;
        return p;
    }
};

const QString Name = QStringLiteral("TSingleInstance in application lock test");

// A later copy asks the first forward, and the first hears it.
void expectHeard(InstanceLock& first, const InstancePlaces& places) {
    QSignalSpy asked(&first, &InstanceLock::activationRequested);
    InstanceLock later(Name, places);
    EXPECT_FALSE(later.obtained());
    EXPECT_TRUE(later.activateHolder());
    test::waitForSignal(asked);
}

} // namespace

TEST(InstanceLock, OnlyALaterCopysFixedMessageAsksTheFirstForward) {
    InstanceLock first(Name);
    ASSERT_TRUE(first.obtained());
    const QFileInfo socket(first.serverPath());
    EXPECT_EQ(socket.absolutePath(),
              QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    EXPECT_EQ(othersAccess(first.serverPath()), QFileDevice::Permissions());

    QSignalSpy asked(&first, &InstanceLock::activationRequested);
    for (const QByteArray& other : {QByteArray("hello\n"), QByteArray("ACTIVATE\n"),
                                    QByteArray("activate\nactivate\n"), QByteArray(4096, 'a')})
        sendRaw(first.serverPath(), other);

    InstanceLock second(Name);
    EXPECT_FALSE(second.obtained());
    EXPECT_TRUE(second.activateHolder());
    test::waitForSignal(asked);
    EXPECT_EQ(asked.count(), 1);
}

// Once the first copy has ended, the next one holds the lock and listens.
TEST(InstanceLock, TheNextCopyTakesTheLockOnceTheFirstHasEnded) {
    const QString name = QStringLiteral("TSingleInstance in application lock handed on");
    { InstanceLock first(name); }
    InstanceLock next(name);
    EXPECT_TRUE(next.obtained());
    QSignalSpy asked(&next, &InstanceLock::activationRequested);
    InstanceLock later(name);
    EXPECT_TRUE(later.activateHolder());
    test::waitForSignal(asked);
}

TEST(InstanceLock, WithoutARuntimeFolderOfTheUsersOwnAFolderOfItsOwnIsMade) {
    struct Case {
        const char* name;
        std::function<void(ScratchPlaces&, const QString& runtime)> spoil;
    };
    const QList<Case> cases = {
        {"none given",
         [](ScratchPlaces&, const QString& runtime) { QDir(runtime).removeRecursively(); }},
        {"one others may write to",
         [](ScratchPlaces&, const QString& runtime) {
             QFile::setPermissions(runtime, QFileDevice::Permissions(0x7777));
         }},
        {"another user's", [](ScratchPlaces& s, const QString& runtime) { s.foreign << runtime; }},
        {"a link to a folder of the user's",
         [](ScratchPlaces& s, const QString& runtime) {
             QDir(runtime).removeRecursively();
             QDir().mkpath(s.path(QStringLiteral("elsewhere")));
             QFile::link(s.path(QStringLiteral("elsewhere")), runtime);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchPlaces scratch;
        InstancePlaces places = scratch.places();
        c.spoil(scratch, places.runtimeFolder);
        InstanceLock first(Name, places);
        ASSERT_TRUE(first.obtained());
        EXPECT_EQ(QFileInfo(first.serverPath()).absolutePath(), places.ownFolder);
        EXPECT_EQ(QFileInfo(places.ownFolder).permissions() & 0x0077, QFileDevice::Permissions());
        EXPECT_EQ(othersAccess(places.ownFolder), QFileDevice::Permissions());
        expectHeard(first, places);
    }
}

TEST(InstanceLock, WhatAnotherUserLeavesInTheLocksPlaceDoesNotStopTheStart) {
    const QString lock = InstanceLock::keyFor(Name) + QStringLiteral(".lock");
    const QString socket = InstanceLock::keyFor(Name) + QStringLiteral(".socket");
    struct Case {
        const char* name;
        // Leaves the files in the runtime folder and gives what must outlive the start.
        std::function<std::shared_ptr<void>(ScratchPlaces&, const QString& folder)> leave;
    };
    const QList<Case> cases = {
        {"an empty lock file",
         [&](ScratchPlaces& s, const QString& folder) -> std::shared_ptr<void> {
             QFile file(QDir(folder).filePath(lock));
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             s.foreign << file.fileName();
             return {};
         }},
        {"a lock held by a live process",
         [&](ScratchPlaces& s, const QString& folder) -> std::shared_ptr<void> {
             auto held = std::make_shared<QLockFile>(QDir(folder).filePath(lock));
             EXPECT_TRUE(held->tryLock(0));
             s.foreign << QDir(folder).filePath(lock);
             return held;
         }},
        {"a link in the lock's place",
         [&](ScratchPlaces& s, const QString& folder) -> std::shared_ptr<void> {
             QFile target(s.path(QStringLiteral("target")));
             EXPECT_TRUE(target.open(QIODevice::WriteOnly));
             target.write("kept");
             target.close();
             QFile::link(target.fileName(), QDir(folder).filePath(lock));
             return {};
         }},
        {"a file in the socket's place",
         [&](ScratchPlaces& s, const QString& folder) -> std::shared_ptr<void> {
             QFile file(QDir(folder).filePath(socket));
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             s.foreign << file.fileName();
             return {};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchPlaces scratch;
        const InstancePlaces places = scratch.places();
        const std::shared_ptr<void> kept = c.leave(scratch, places.runtimeFolder);
        InstanceLock first(Name, places);
        EXPECT_TRUE(first.obtained());
        scratch.foreign.clear(); // what the first copy put in their place is the user's
        expectHeard(first, places);
        QFile target(scratch.path(QStringLiteral("target")));
        if (target.exists()) {
            ASSERT_TRUE(target.open(QIODevice::ReadOnly));
            EXPECT_EQ(target.readAll(), QByteArray("kept")) << "a link's target is not touched";
        }
    }
}

TEST(InstanceLock, APartialMessageIsDroppedOnceItsTimeIsUp) {
    ScratchPlaces scratch;
    const InstancePlaces places = scratch.places(100);
    InstanceLock first(Name, places);
    ASSERT_TRUE(first.obtained());
    QSignalSpy asked(&first, &InstanceLock::activationRequested);
    QLocalSocket slow;
    QSignalSpy dropped(&slow, &QLocalSocket::disconnected);
    slow.connectToServer(first.serverPath());
    ASSERT_TRUE(slow.waitForConnected(-1));
    slow.write("activ");
    ASSERT_TRUE(slow.waitForBytesWritten(-1));
    test::waitForSignal(dropped); // once its time is up
    EXPECT_EQ(asked.count(), 0);
    expectHeard(first, places);
}

TEST(InstanceLock, IdleConnectionsAreHeldAFewAtATimeAndTheServerListensOn) {
    ScratchPlaces scratch;
    const InstancePlaces places = scratch.places(60000);
    InstanceLock first(Name, places);
    ASSERT_TRUE(first.obtained());
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(first.serverPath());
        ASSERT_TRUE(idle.back()->waitForConnected(-1)) << i;
        // The server, in this process, takes it off the queue.
        QCoreApplication::processEvents();
    }
    auto stillOpen = [&idle] {
        return std::count_if(idle.begin(), idle.end(), [](const auto& s) {
            return s->state() == QLocalSocket::ConnectedState;
        });
    };
    test::waitUntil([&] {
        for (const auto& s : idle)
            s->waitForReadyRead(0); // notices a close by the server
        return stillOpen() <= InstanceLock::MaxOpenRequests;
    });
    expectHeard(first, places);
}

TEST(InstanceLock, AnAcceptThatFailsForWantOfDescriptorsDoesNotEndTheListening) {
    ScratchPlaces scratch;
    const InstancePlaces places = scratch.places();
    InstanceLock first(Name, places);
    ASSERT_TRUE(first.obtained());
    QSignalSpy asked(&first, &InstanceLock::activationRequested);

    rlimit kept{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &kept), 0);
    const int highest = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(highest, 0);
    ::close(highest);
    rlimit low = kept;
    low.rlim_cur = static_cast<rlim_t>(highest) + 16;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> filler;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
        filler.push_back(fd);
    ::close(filler.back()); // room for the client's socket alone
    filler.pop_back();
    QLocalSocket client;
    client.connectToServer(first.serverPath());
    const bool connected = client.waitForConnected(-1);
    client.write(InstanceLock::activateMessage());
    client.flush();
    QCoreApplication::processEvents(); // the server's accept meets the full table
    for (int fd : filler)
        ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &kept), 0);

    ASSERT_TRUE(connected);
    test::waitForSignal(asked); // the queued request is heard once descriptors are free
    EXPECT_TRUE(QFileInfo::exists(first.serverPath()));
    expectHeard(first, places);
}

// Where no folder of the user's can be had, the lock lives beside the folder
// it guards: a second copy on that folder, by whatever path, does not run;
// one on another folder does; what is no file in the lock's place goes, and
// another user's lock there is obeyed.
TEST(InstanceLock, WithoutAFolderOfTheUsersTheLockLivesBesideTheFolderItGuards) {
    struct Case {
        const char* name;
        // Spoils the user's own folder; the runtime folder is never given.
        std::function<void(ScratchPlaces&, InstancePlaces&)> spoil;
    };
    const QList<Case> cases = {
        {"none given", [](ScratchPlaces&, InstancePlaces& p) { p.ownFolder.clear(); }},
        {"one that cannot be made",
         [](ScratchPlaces& s, InstancePlaces& p) {
             QFile file(s.path(QStringLiteral("cache")));
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             p.ownFolder = s.path(QStringLiteral("cache/mobrivex"));
         }},
        {"another user's",
         [](ScratchPlaces& s, InstancePlaces& p) {
             QDir().mkpath(p.ownFolder);
             s.foreign << p.ownFolder;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchPlaces scratch;
        InstancePlaces places = scratch.places();
        places.runtimeFolder.clear();
        c.spoil(scratch, places);
        QDir().mkpath(scratch.path(QStringLiteral("root/db")));
        places.guardedFolder = scratch.path(QStringLiteral("root/db/"));

        auto first = std::make_unique<InstanceLock>(Name, places);
        ASSERT_EQ(first->outcome(), InstanceLock::Outcome::Held);
        EXPECT_EQ(first->lockPath(), scratch.path(QStringLiteral("root/db.lock")));
        EXPECT_TRUE(QFileInfo(first->lockPath()).isFile());
        EXPECT_TRUE(first->serverPath().isEmpty()) << "no socket in a shared place";

        QFile::link(scratch.path(QStringLiteral("root")), scratch.path(QStringLiteral("linked")));
        for (const QString& path :
             {places.guardedFolder, scratch.path(QStringLiteral("linked/db"))}) {
            InstancePlaces again = places;
            again.guardedFolder = path;
            InstanceLock second(Name, again);
            EXPECT_EQ(second.outcome(), InstanceLock::Outcome::HeldByAnother) << path.toStdString();
            EXPECT_FALSE(second.activateHolder());
        }
        InstancePlaces elsewhere = places;
        elsewhere.guardedFolder = scratch.path(QStringLiteral("other/db"));
        QDir().mkpath(elsewhere.guardedFolder);
        EXPECT_TRUE(InstanceLock(Name, elsewhere).obtained());

        first.reset();
        EXPECT_FALSE(QFileInfo::exists(scratch.path(QStringLiteral("root/db.lock"))));
        EXPECT_TRUE(InstanceLock(Name, places).obtained()) << "the next copy takes it";
    }
}

// Copies of sessions whose runtime folders differ (a desktop and a login
// without one) lock in folders of their own, and meet beside the data folder.
TEST(InstanceLock, CopiesOfSessionsWithOtherFoldersMeetBesideTheDataFolder) {
    ScratchPlaces scratch;
    InstancePlaces desktop = scratch.places();
    QDir().mkpath(scratch.path(QStringLiteral("root/db")));
    desktop.guardedFolder = scratch.path(QStringLiteral("root/db"));
    InstancePlaces login = desktop;
    login.runtimeFolder.clear();

    auto first = std::make_unique<InstanceLock>(Name, desktop);
    ASSERT_EQ(first->outcome(), InstanceLock::Outcome::Held);
    EXPECT_FALSE(first->serverPath().isEmpty()) << "the socket stays in the runtime folder";
    EXPECT_TRUE(QFileInfo(scratch.path(QStringLiteral("root/db.lock"))).isFile());
    {
        InstanceLock second(Name, login);
        EXPECT_EQ(second.outcome(), InstanceLock::Outcome::HeldByAnother);
    }
    InstancePlaces otherFolder = login;
    otherFolder.guardedFolder = scratch.path(QStringLiteral("other/db"));
    QDir().mkpath(otherFolder.guardedFolder);
    EXPECT_TRUE(InstanceLock(Name, otherFolder).obtained());

    first.reset();
    EXPECT_TRUE(InstanceLock(Name, login).obtained()) << "the next copy takes it";

    // Where no lock can be made beside the data folder (a folder in its
    // place), the copy's own folder still guards it.
    QDir().mkpath(scratch.path(QStringLiteral("root/db.lock")));
    EXPECT_TRUE(InstanceLock(Name, desktop).obtained());
}

// Beside the data folder, where others may write: a link or a pipe in the
// lock's place goes (a pipe would hold the start), a folder makes the place
// unusable rather than a lock that never ends, another user's lock holds.
TEST(InstanceLock, InTheSharedPlaceWhatIsNoFileGoesAndAnotherUsersLockHolds) {
    ScratchPlaces scratch;
    InstancePlaces places = scratch.places();
    places.runtimeFolder.clear();
    places.ownFolder.clear();
    QDir().mkpath(scratch.path(QStringLiteral("root/db")));
    places.guardedFolder = scratch.path(QStringLiteral("root/db"));
    const QString lock = scratch.path(QStringLiteral("root/db.lock"));
    QFile target(scratch.path(QStringLiteral("target")));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("kept");
    target.close();

    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>()> leave;
        InstanceLock::Outcome outcome;
    };
    const QList<Case> cases = {
        {"a link",
         [&]() -> std::shared_ptr<void> {
             QFile::link(target.fileName(), lock);
             return {};
         },
         InstanceLock::Outcome::Held},
        {"a named pipe, which would hold the start",
         [&]() -> std::shared_ptr<void> {
             EXPECT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
             return {};
         },
         InstanceLock::Outcome::Held},
        {"a folder, which cannot be removed and is no lock",
         [&]() -> std::shared_ptr<void> {
             EXPECT_TRUE(QDir().mkpath(lock + QStringLiteral("/inside")));
             return std::shared_ptr<void>(nullptr,
                                          [lock](void*) { QDir(lock).removeRecursively(); });
         },
         InstanceLock::Outcome::NoPlace},
        {"another user's lock of a live copy",
         [&]() -> std::shared_ptr<void> {
             auto held = std::make_shared<QLockFile>(lock);
             EXPECT_TRUE(held->tryLock(0));
             scratch.foreign << lock;
             return held;
         },
         InstanceLock::Outcome::HeldByAnother},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<void> kept = c.leave();
        {
            InstanceLock copy(Name, places);
            EXPECT_EQ(copy.outcome(), c.outcome);
        }
        scratch.foreign.clear();
        ASSERT_TRUE(target.open(QIODevice::ReadOnly));
        EXPECT_EQ(target.readAll(), QByteArray("kept")) << "a link's target is not touched";
        target.close();
    }
}

// No place for the lock at all: the copy is told so and holds nothing,
// rather than running unguarded.
TEST(InstanceLock, WithNoPlaceForTheLockNoCopyRuns) {
    ScratchPlaces scratch;
    InstancePlaces places = scratch.places();
    places.runtimeFolder.clear();
    places.ownFolder.clear();
    {
        const InstanceLock nowhere(Name, places);
        EXPECT_EQ(nowhere.outcome(), InstanceLock::Outcome::NoPlace);
        EXPECT_TRUE(nowhere.lockPath().isEmpty());
    }
    // The guarded folder's place cannot take a file.
    QFile file(scratch.path(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    places.guardedFolder = scratch.path(QStringLiteral("plain/db/"));
    const InstanceLock unwritable(Name, places);
    EXPECT_EQ(unwritable.outcome(), InstanceLock::Outcome::NoPlace);
    EXPECT_EQ(unwritable.lockPath(), scratch.path(QStringLiteral("plain/db.lock")));
    EXPECT_FALSE(unwritable.obtained());
}

// The single-instance lock: the first copy holds it and listens in the
// user's runtime folder; a later copy's one fixed message asks it forward,
// and nothing else does.
#include "platform/core/instance_lock.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Writes the bytes as another program of the user's might, and leaves.
void sendRaw(const QString& path, const QByteArray& bytes) {
    QLocalSocket socket;
    socket.connectToServer(path);
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(bytes);
    ASSERT_TRUE(socket.waitForBytesWritten(5000));
    socket.disconnectFromServer();
}

} // namespace

TEST(InstanceLock, OnlyALaterCopysFixedMessageAsksTheFirstForward) {
    const QString name = QStringLiteral("TSingleInstance in application lock test");
    InstanceLock first(name);
    ASSERT_TRUE(first.obtained());
    const QFileInfo socket(first.serverPath());
    EXPECT_EQ(socket.absolutePath(),
              QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    EXPECT_EQ(socket.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                      QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    QSignalSpy asked(&first, &InstanceLock::activationRequested);
    for (const QByteArray& other : {QByteArray("hello\n"), QByteArray("ACTIVATE\n"),
                                    QByteArray("activate\nactivate\n"), QByteArray(4096, 'a')})
        sendRaw(first.serverPath(), other);

    InstanceLock second(name);
    EXPECT_FALSE(second.obtained());
    EXPECT_TRUE(second.activateHolder());
    ASSERT_TRUE(asked.wait());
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
    EXPECT_TRUE(asked.wait());
}

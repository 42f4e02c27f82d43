#include "platform/core/instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

namespace mobrivex {

namespace {

// Waits of the copy that asks, which ends at once anyway.
constexpr int AskTimeoutMs = 1000;

// The user's runtime folder is the user's own (mode 0700); the temporary
// folder stands in only where there is none.
QString lockFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace

QString InstanceLock::keyFor(const QString& name) {
    const QByteArray hash =
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("mobrivex-") + QString::fromLatin1(hash);
}

QByteArray InstanceLock::activateMessage() {
    return QByteArrayLiteral("activate\n");
}

InstanceLock::InstanceLock(const QString& name, QObject* parent)
    : QObject(parent), key_(keyFor(name)),
      lock_(std::make_unique<QLockFile>(
          QDir(lockFolder()).filePath(key_ + QStringLiteral(".lock")))) {
    lock_->setStaleLockTime(0);
    obtained_ = lock_->tryLock(0);
    if (obtained_)
        listen();
}

InstanceLock::~InstanceLock() {
    if (server_)
        server_->close();
    if (obtained_)
        lock_->unlock();
}

QString InstanceLock::serverPath() const {
    return QDir(lockFolder()).filePath(key_ + QStringLiteral(".socket"));
}

void InstanceLock::listen() {
    server_ = std::make_unique<QLocalServer>();
    // Only the user's own processes may connect, even where the folder is shared.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that ended without closing it; we hold the lock.
    QLocalServer::removeServer(serverPath());
    if (!server_->listen(serverPath()))
        return;
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this,
                    [this, socket] { readRequest(socket); });
            readRequest(socket);
        }
    });
}

// The request is the one fixed message; a longer or other one closes the
// connection unheard.
void InstanceLock::readRequest(QLocalSocket* socket) {
    const QByteArray expected = activateMessage();
    if (socket->bytesAvailable() < expected.size())
        return;
    const QByteArray got = socket->read(expected.size() + 1);
    socket->disconnectFromServer();
    if (got == expected)
        emit activationRequested();
}

bool InstanceLock::activateHolder() const {
    // The socket must be the user's own file: no one else's program is told anything.
    const QFileInfo socketFile(serverPath());
    if (!socketFile.exists() || socketFile.ownerId() != ::getuid())
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverPath());
    if (!socket.waitForConnected(AskTimeoutMs))
        return false;
    socket.write(activateMessage());
    const bool sent = socket.waitForBytesWritten(AskTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

} // namespace mobrivex

#include "platform/core/instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace mobrivex {

namespace {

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

InstanceLock::InstanceLock(const QString& name, QObject* parent)
    : QObject(parent), key_(keyFor(name)),
      lock_(std::make_unique<QLockFile>(
          QDir(lockFolder()).filePath(key_ + QStringLiteral(".lock")))) {
    lock_->setStaleLockTime(0);
    obtained_ = lock_->tryLock(0);
    if (!obtained_)
        return;
    server_ = std::make_unique<QLocalServer>();
    QLocalServer::removeServer(key_);
    if (server_->listen(key_)) {
        connect(server_.get(), &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = server_->nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                emit activationRequested();
            }
        });
    }
}

InstanceLock::~InstanceLock() {
    if (server_)
        server_->close();
    if (obtained_)
        lock_->unlock();
}

bool InstanceLock::activateHolder() const {
    QLocalSocket socket;
    socket.connectToServer(key_);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write("activate\n");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

} // namespace mobrivex

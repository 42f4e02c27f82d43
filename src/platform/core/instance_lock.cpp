#include "platform/core/instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace mobrivex {

namespace {

// Waits of the copy that asks, which ends at once anyway.
constexpr int AskTimeoutMs = 1000;
// After an accept that failed for want of descriptors or memory: the pending
// connection stays queued and is taken once the pause is over.
constexpr int AcceptRetryMs = 100;

// The file itself, not what a link points to.
std::optional<struct stat> fileFacts(const QString& path) {
    struct stat facts {};
    if (::lstat(QFile::encodeName(path).constData(), &facts) != 0)
        return std::nullopt;
    return facts;
}

bool ownedByThisUser(const QString& path) {
    const std::optional<struct stat> facts = fileFacts(path);
    return facts && facts->st_uid == ::getuid();
}

// A real folder of the user's that no one else may write to.
bool isPrivateFolder(const QString& path, const InstancePlaces& places) {
    if (path.isEmpty())
        return false;
    const std::optional<struct stat> facts = fileFacts(path);
    return facts && S_ISDIR(facts->st_mode) && (facts->st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
           places.ownedByUser(path);
}

// The peer runs as this user.
bool peerIsThisUser(int descriptor) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

} // namespace

InstancePlaces InstancePlaces::standard(const QString& guardedFolder) {
    // A short path: a socket's whole path must fit in about a hundred bytes.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return {qEnvironmentVariable("XDG_RUNTIME_DIR"),
            cache.isEmpty() ? QString() : QDir(cache).filePath(QStringLiteral("mobrivex")),
            guardedFolder, ownedByThisUser, 2000};
}

QString InstanceLock::keyFor(const QString& name) {
    const QByteArray hash =
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("mobrivex-") + QString::fromLatin1(hash);
}

QByteArray InstanceLock::activateMessage() {
    return QByteArrayLiteral("activate\n");
}

InstanceLock::InstanceLock(const QString& name, QObject* parent)
    : InstanceLock(name, InstancePlaces::standard(), parent) {}

InstanceLock::InstanceLock(const QString& name, InstancePlaces places, QObject* parent)
    : QObject(parent), key_(keyFor(name)), places_(std::move(places)) {
    if (!places_.ownedByUser)
        places_.ownedByUser = ownedByThisUser;
    const auto inFolder = [this](const QString& folder) {
        return Place{QDir(folder).filePath(key_ + QStringLiteral(".lock")),
                     QDir(folder).filePath(key_ + QStringLiteral(".socket"))};
    };
    const auto inOwnFolder = [&] {
        const QString own = ownFolder();
        return !own.isEmpty() && take(inFolder(own));
    };
    const bool placed = (isPrivateFolder(places_.runtimeFolder, places_) &&
                         take(inFolder(places_.runtimeFolder))) ||
                        inOwnFolder() ||
                        (!places_.guardedFolder.isEmpty() && take(besideGuardedFolder()));
    if (!placed) {
        outcome_ = Outcome::NoPlace;
        return;
    }
    if (outcome_ != Outcome::Held || socketPath_.isEmpty())
        return;
    // A copy of another session (another runtime folder, or none) locks in a
    // folder of its own: it still meets this one beside the data folder.
    if (!keepOffGuardedFolder()) {
        lock_->unlock();
        outcome_ = Outcome::HeldByAnother;
        return;
    }
    listen();
}

InstanceLock::~InstanceLock() {
    for (QLocalSocket* socket : std::exchange(open_, {})) {
        socket->disconnect(this);
        socket->abort();
    }
    if (listener_ >= 0) {
        delete notifier_;
        ::close(listener_);
        QFile::remove(serverPath());
    }
    if (outcome_ == Outcome::Held)
        lock_->unlock();
    if (folderLock_)
        folderLock_->unlock();
}

// The user's own folder, made 0700 when missing; empty when it cannot be one.
QString InstanceLock::ownFolder() const {
    const QString own = places_.ownFolder;
    if (own.isEmpty())
        return {};
    if (!fileFacts(own))
        QDir().mkpath(own);
    const std::optional<struct stat> facts = fileFacts(own);
    if (facts && S_ISDIR(facts->st_mode) && places_.ownedByUser(own))
        ::chmod(QFile::encodeName(own).constData(), S_IRWXU);
    return isPrivateFolder(own, places_) ? own : QString();
}

// Beside the guarded folder, as the folder is reached by whatever path.
InstanceLock::Place InstanceLock::besideGuardedFolder() const {
    const QFileInfo given(places_.guardedFolder);
    const QString canonical = given.canonicalFilePath();
    const QFileInfo folder(canonical.isEmpty() ? QDir::cleanPath(given.absoluteFilePath())
                                               : canonical);
    return {QDir(folder.path()).filePath(folder.fileName() + QStringLiteral(".lock")), {}};
}

bool InstanceLock::take(const Place& place) {
    lockPath_ = place.lockPath;
    removeForeign(place.lockPath, place.socketPath.isEmpty());
    // What cannot be removed (a folder) would read as a copy that never ends.
    if (const std::optional<struct stat> left = fileFacts(place.lockPath);
        left && !S_ISREG(left->st_mode))
        return false;
    auto lock = std::make_unique<QLockFile>(place.lockPath);
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        outcome_ = Outcome::Held;
    } else if (lock->error() == QLockFile::LockFailedError) {
        outcome_ = Outcome::HeldByAnother;
    } else {
        return false;
    }
    lock_ = std::move(lock);
    socketPath_ = place.socketPath;
    return true;
}

// False only when another copy holds the lock beside the guarded folder; a
// lock that cannot be made there leaves this copy to its own folder's lock.
bool InstanceLock::keepOffGuardedFolder() {
    if (places_.guardedFolder.isEmpty())
        return true;
    const Place place = besideGuardedFolder();
    removeForeign(place.lockPath, true);
    if (const std::optional<struct stat> left = fileFacts(place.lockPath);
        left && !S_ISREG(left->st_mode))
        return true;
    auto lock = std::make_unique<QLockFile>(place.lockPath);
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        folderLock_ = std::move(lock);
        return true;
    }
    return lock->error() != QLockFile::LockFailedError;
}

// In a folder of the user's own, another user's file, or a link, in the
// lock's place is not obeyed: it goes. In a shared place another user's lock
// is a copy on the same folder; only what is no file (a link, a pipe) goes.
void InstanceLock::removeForeign(const QString& path, bool shared) {
    const std::optional<struct stat> facts = fileFacts(path);
    if (facts && (!S_ISREG(facts->st_mode) || (!shared && !places_.ownedByUser(path))))
        ::unlink(QFile::encodeName(path).constData());
}

void InstanceLock::listen() {
    const QByteArray path = QFile::encodeName(serverPath());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return;
    std::memcpy(address.sun_path, path.constData(), path.size());
    // Whatever is in the socket's place is a leftover: this copy holds the lock.
    ::unlink(path.constData());
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0)
        return;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(listener_, 16) != 0) {
        ::close(listener_);
        listener_ = -1;
        return;
    }
    notifier_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &InstanceLock::acceptPending);
}

// Unlike QLocalServer, which closes itself and deletes its socket when an
// accept fails, this keeps listening whatever the accept answers.
void InstanceLock::acceptPending() {
    for (;;) {
        const int descriptor = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor >= 0) {
            if (peerIsThisUser(descriptor))
                admit(descriptor);
            else
                ::close(descriptor);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            notifier_->setEnabled(false);
            QTimer::singleShot(AcceptRetryMs, this, [this] { notifier_->setEnabled(true); });
        }
        return;
    }
}

void InstanceLock::admit(int descriptor) {
    if (open_.size() >= MaxOpenRequests)
        drop(open_.first());
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        delete socket;
        return;
    }
    open_.append(socket);
    // No more than the message is read, whatever the peer writes.
    socket->setReadBufferSize(activateMessage().size() + 1);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
    QTimer::singleShot(places_.requestTimeoutMs, socket, [this, socket] { drop(socket); });
    readRequest(socket);
}

// The request is the one fixed message; a longer or other one closes the
// connection unheard.
void InstanceLock::readRequest(QLocalSocket* socket) {
    const QByteArray expected = activateMessage();
    if (socket->bytesAvailable() < expected.size())
        return;
    const QByteArray got = socket->read(expected.size() + 1);
    drop(socket);
    if (got == expected)
        emit activationRequested();
}

void InstanceLock::drop(QLocalSocket* socket) {
    if (!open_.removeOne(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

bool InstanceLock::activateHolder() const {
    // The socket must be the user's own: no one else's program is told anything.
    const QString& path = socketPath_;
    const std::optional<struct stat> facts = path.isEmpty() ? std::nullopt : fileFacts(path);
    if (!facts || !S_ISSOCK(facts->st_mode) || !places_.ownedByUser(path))
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(AskTimeoutMs))
        return false;
    socket.write(activateMessage());
    const bool sent = socket.waitForBytesWritten(AskTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

} // namespace mobrivex

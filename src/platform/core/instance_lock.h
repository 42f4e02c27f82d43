#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLockFile;
class QLocalSocket;
class QSocketNotifier;

namespace mobrivex {

// Where the lock and its socket may go, and how a file's owner is told.
struct InstancePlaces {
    // The user's runtime folder ($XDG_RUNTIME_DIR); taken only when it is a
    // real folder of the user's that no one else may write to.
    QString runtimeFolder;
    // Otherwise this folder of the user's own, made 0700 when missing.
    QString ownFolder;
    // The folder the lock keeps a second copy off (the data folder). Where
    // neither folder above can be had, the lock lives beside it, named after
    // it, without a socket.
    QString guardedFolder;
    // Whether the file (not what a link points to) belongs to this user.
    std::function<bool(const QString& path)> ownedByUser;
    // How long a connection may take to send its one message.
    int requestTimeoutMs = 2000;

    // The runtime folder, else ~/.cache/mobrivex (the user's cache location),
    // else beside the guarded folder.
    static InstancePlaces standard(const QString& guardedFolder = QString());
};

// One running copy per name: a lock file in a folder of the user's own, and a
// local socket beside it on which a later copy asks the first to come
// forward. Anything in that folder that is not the user's (another user's
// lock, a link) is removed, never obeyed. The socket takes only the user's
// own connections, a few at a time, each for the one short message within a
// time limit; anything else is dropped, and nothing a peer does ends the
// listening. Where no folder of the user's can be had, the lock beside the
// guarded folder keeps every other copy off it, the user's and anyone's; a
// link or anything but a file in its place is removed. A copy that locks in a
// folder of its own takes the lock beside the guarded folder too, where it
// can be made, so that copies of sessions with other folders meet there.
// With no place at all the copy does not run unguarded: the caller is told so.
class InstanceLock : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Held,          // this copy runs
        HeldByAnother, // another copy runs
        NoPlace        // no lock can be made anywhere
    };

    explicit InstanceLock(const QString& name, QObject* parent = nullptr);
    InstanceLock(const QString& name, InstancePlaces places, QObject* parent = nullptr);
    ~InstanceLock() override;

    Outcome outcome() const { return outcome_; }
    bool obtained() const { return outcome_ == Outcome::Held; }
    // The lock's file; with no place, the last one tried (empty when none was).
    QString lockPath() const { return lockPath_; }
    // Asks the copy that holds the lock to bring its window forward; false
    // when no copy listens.
    bool activateHolder() const;
    // The socket's full path; empty without a folder of the user's.
    QString serverPath() const { return socketPath_; }

    static QString keyFor(const QString& name);
    // What a later copy sends.
    static QByteArray activateMessage();
    // The most connections heard at once; a newer one drops the oldest.
    static constexpr int MaxOpenRequests = 4;

signals:
    void activationRequested();

private:
    // Where a lock may go: its file, and the socket beside it (only in a
    // folder of the user's own).
    struct Place {
        QString lockPath;
        QString socketPath;
    };
    QString ownFolder() const;
    Place besideGuardedFolder() const;
    // False when the lock cannot be made there (the next place is tried).
    bool take(const Place& place);
    bool keepOffGuardedFolder();
    void removeForeign(const QString& path, bool shared);
    void listen();
    void acceptPending();
    void admit(int descriptor);
    void readRequest(QLocalSocket* socket);
    void drop(QLocalSocket* socket);

    QString key_;
    InstancePlaces places_;
    QString lockPath_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLockFile> folderLock_; // beside the guarded folder, with a lock of its own
    Outcome outcome_ = Outcome::NoPlace;
    int listener_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QList<QLocalSocket*> open_; // oldest first
};

} // namespace mobrivex

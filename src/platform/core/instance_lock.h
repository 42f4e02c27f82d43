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
    // Whether the file (not what a link points to) belongs to this user.
    std::function<bool(const QString& path)> ownedByUser;
    // How long a connection may take to send its one message.
    int requestTimeoutMs = 2000;

    // The runtime folder, else ~/.cache/mobrivex (the user's cache location).
    static InstancePlaces standard();
};

// One running copy per name: a lock file in a folder of the user's own, and a
// local socket beside it on which a later copy asks the first to come
// forward. Anything in that folder that is not the user's (another user's
// lock, a link) is removed, never obeyed. The socket takes only the user's
// own connections, a few at a time, each for the one short message within a
// time limit; anything else is dropped, and nothing a peer does ends the
// listening.
class InstanceLock : public QObject {
    Q_OBJECT
public:
    explicit InstanceLock(const QString& name, QObject* parent = nullptr);
    InstanceLock(const QString& name, InstancePlaces places, QObject* parent = nullptr);
    ~InstanceLock() override;

    // True also where no folder of the user's can be had: the program then
    // runs unguarded rather than not at all.
    bool obtained() const { return obtained_; }
    // Asks the copy that holds the lock to bring its window forward; false
    // when no copy listens.
    bool activateHolder() const;
    // The socket's full path; empty without a folder.
    QString serverPath() const;

    static QString keyFor(const QString& name);
    // What a later copy sends.
    static QByteArray activateMessage();
    // The most connections heard at once; a newer one drops the oldest.
    static constexpr int MaxOpenRequests = 4;

signals:
    void activationRequested();

private:
    QString chooseFolder();
    void removeForeign(const QString& path);
    void listen();
    void acceptPending();
    void admit(int descriptor);
    void readRequest(QLocalSocket* socket);
    void drop(QLocalSocket* socket);

    QString key_;
    InstancePlaces places_;
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
    bool obtained_ = false;
    int listener_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QList<QLocalSocket*> open_; // oldest first
};

} // namespace mobrivex

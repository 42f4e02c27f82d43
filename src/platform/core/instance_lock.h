#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLockFile;
class QLocalServer;
class QLocalSocket;

namespace mobrivex {

// One running copy per name: a lock file in the user's runtime folder, and a
// local socket beside it on which a later copy asks the first to come
// forward. The socket takes only the user's own connections and only the one
// short message; anything else is dropped.
class InstanceLock : public QObject {
    Q_OBJECT
public:
    explicit InstanceLock(const QString& name, QObject* parent = nullptr);
    ~InstanceLock() override;

    bool obtained() const { return obtained_; }
    // Asks the copy that holds the lock to bring its window forward; false
    // when no copy listens.
    bool activateHolder() const;
    // The socket's full path.
    QString serverPath() const;

    static QString keyFor(const QString& name);
    // What a later copy sends.
    static QByteArray activateMessage();

signals:
    void activationRequested();

private:
    void listen();
    void readRequest(QLocalSocket* socket);

    QString key_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    bool obtained_ = false;
};

} // namespace mobrivex

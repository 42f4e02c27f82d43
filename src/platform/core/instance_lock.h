#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLockFile;
class QLocalServer;

namespace mobrivex {

// One running copy per name: a lock file in the runtime folder, and a local
// server on which a second copy asks the first to come forward.
class InstanceLock : public QObject {
    Q_OBJECT
public:
    explicit InstanceLock(const QString& name, QObject* parent = nullptr);
    ~InstanceLock() override;

    bool obtained() const { return obtained_; }
    // Asks the copy that holds the lock to bring its window forward.
    bool activateHolder() const;

    static QString keyFor(const QString& name);

signals:
    void activationRequested();

private:
    QString key_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    bool obtained_ = false;
};

} // namespace mobrivex

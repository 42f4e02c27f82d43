#pragma once

#include <QObject>
#include <QString>

namespace mobrivex {

class InstanceLock;

// "TSingleInstance in application " + the application title (at most 255 characters).
QString BuildMutexName();

// Refuses a second running copy of the program: the first copy holds a named
// lock; a later copy tells the user, brings the first copy forward and ends.
// Where the lock has no folder of the user's, it lives beside the data
// folder; where it has no place at all, the program does not run unguarded.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(const QString& dataDir, QObject* parent = nullptr);
    ~TSingleInstance() override;

    QString StopMsg;
    bool BringForward = true;

    bool holdsLock() const;
    // After loading: false when another copy runs (it has been told and asked
    // to come forward) or when no lock can be made (the user has been told
    // why); the caller then ends the program.
    bool Loaded();

signals:
    // The running copy is asked to come forward by a later one.
    void activationRequested();

private:
    void ActivatePreviousInstance();
    void tellNoPlaceForTheLock();
    QString dataDir_;
    InstanceLock* lock_;
};

} // namespace mobrivex

#pragma once

#include <QObject>
#include <QString>

namespace mobrivex {

class InstanceLock;

// "TSingleInstance in application " + the application title (at most 255 characters).
QString BuildMutexName();

// Refuses a second running copy of the program: the first copy holds a named
// lock; a later copy tells the user, brings the first copy forward and ends.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(QObject* parent = nullptr);
    ~TSingleInstance() override;

    QString StopMsg;
    bool BringForward = true;

    bool holdsLock() const;
    // After loading: false when another copy runs (it has been told and asked
    // to come forward); the caller then ends the program.
    bool Loaded();

signals:
    // The running copy is asked to come forward by a later one.
    void activationRequested();

private:
    void ActivatePreviousInstance();
    InstanceLock* lock_;
};

} // namespace mobrivex

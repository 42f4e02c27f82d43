/*
 * Keeps two copies of the program off one data folder with an InstanceLock named from the display
 * name and placed by the data folder. Loaded turns the lock's outcome into a go or a stop, and a
 * stop warns the user. Activation requests from a later copy are re-emitted as this object's own
 * signal.
 */
#include "shell/ui/single_instance.h"

#include "platform/core/instance_lock.h"
#include "platform/ui/message_dialogs.h"

#include <QDir>
#include <QGuiApplication>

namespace mobrivex {

QString BuildMutexName() {
    // The display name is cut to 255 characters, keeping the lock name's length bounded.
    return QStringLiteral("TSingleInstance in application ") +
           QGuiApplication::applicationDisplayName().left(255);
}

TSingleInstance::TSingleInstance(const QString& dataDir, QObject* parent)
    : QObject(parent), StopMsg(QStringLiteral("Application is already running.")),
      dataDir_(dataDir),
      lock_(new InstanceLock(BuildMutexName(), InstancePlaces::standard(dataDir), this)) {
    connect(lock_, &InstanceLock::activationRequested, this, &TSingleInstance::activationRequested);
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::holdsLock() const {
    return lock_->obtained();
}

bool TSingleInstance::Loaded() {
    switch (lock_->outcome()) {
    case InstanceLock::Outcome::Held:
        return true;
    case InstanceLock::Outcome::HeldByAnother:
        ActivatePreviousInstance();
        return false;
    case InstanceLock::Outcome::NoPlace:
        tellNoPlaceForTheLock();
        return false;
    }
    // Reached only for an outcome outside the three cases, which counts as not loaded.
    return false;
}

void TSingleInstance::ActivatePreviousInstance() {
    if (!StopMsg.isEmpty())
        showMessage(MsgKind::Warning, StopMsg, MsgButtons::Ok,
                    QGuiApplication::applicationDisplayName());
    // The warning is skipped when StopMsg is empty, and the holder is asked to come forward only
    // when BringForward is set.
    if (BringForward)
        lock_->activateHolder();
}

// Two copies on one data folder can swap the database under each other (a
// restore in one): without a lock no copy runs.
void TSingleInstance::tellNoPlaceForTheLock() {
    // Both paths in the message use the platform's separators.
    const QString dataDir = QDir::toNativeSeparators(dataDir_);
    showMessage(
        MsgKind::Error,
        QStringLiteral("The program cannot make sure that it is the only copy using the data "
                       "folder %1, so it does not start: it cannot write the file %2 that keeps "
                       "other copies off, and it has no runtime folder of your own "
                       "(XDG_RUNTIME_DIR) or cache folder of your own to keep it in. Please make "
                       "the folder that holds %1 writable for you, then start the program again.")
            .arg(dataDir, QDir::toNativeSeparators(lock_->lockPath())),
        MsgButtons::Ok, QGuiApplication::applicationDisplayName());
}

} // namespace mobrivex

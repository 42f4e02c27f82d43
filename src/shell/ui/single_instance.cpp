#include "shell/ui/single_instance.h"

#include "platform/core/instance_lock.h"
#include "platform/ui/message_dialogs.h"

#include <QGuiApplication>

namespace mobrivex {

QString BuildMutexName() {
    return QStringLiteral("TSingleInstance in application ") +
           QGuiApplication::applicationDisplayName().left(255);
}

TSingleInstance::TSingleInstance(QObject* parent)
    : QObject(parent), StopMsg(QStringLiteral("Application is already running.")),
      lock_(new InstanceLock(BuildMutexName(), this)) {
    connect(lock_, &InstanceLock::activationRequested, this, &TSingleInstance::activationRequested);
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::holdsLock() const {
    return lock_->obtained();
}

bool TSingleInstance::Loaded() {
    if (holdsLock())
        return true;
    ActivatePreviousInstance();
    return false;
}

void TSingleInstance::ActivatePreviousInstance() {
    if (!StopMsg.isEmpty())
        showMessage(MsgKind::Warning, StopMsg, MsgButtons::Ok,
                    QGuiApplication::applicationDisplayName());
    if (BringForward)
        lock_->activateHolder();
}

} // namespace mobrivex

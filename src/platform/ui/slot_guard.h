#pragma once

#include "platform/ui/message_dialogs.h"

#include <QObject>
#include <QString>
#include <exception>
#include <type_traits>
#include <utility>

namespace mobrivex {

// No exception leaves a Qt event handler: the handler's body runs here and a
// failure is shown as an error message once the handler has returned (a box
// opened inside a key or paint handler would re-enter it). Answers whether
// the body ran to its end.
template <typename Fn> bool guardSlot(QObject* context, Fn&& body) {
    try {
        std::forward<Fn>(body)();
        return true;
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        QMetaObject::invokeMethod(
            context, [text] { showMessage(MsgKind::Error, text); }, Qt::QueuedConnection);
        return false;
    }
}

// The same for a handler that is a member function of the context:
// guardSlot(this, &Form::ButtonOKClick).
template <typename Object, typename Base>
requires std::is_base_of_v<QObject, Object> && std::is_base_of_v<Base, Object>
bool guardSlot(Object* context, void (Base::*handler)()) {
    return guardSlot(context, [context, handler] { (context->*handler)(); });
}

} // namespace mobrivex

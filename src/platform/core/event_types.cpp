#include "platform/core/event_types.h"

namespace mobrivex::EventTypes {

namespace {
QEvent::Type registered() {
    return static_cast<QEvent::Type>(QEvent::registerEventType());
}
} // namespace

QEvent::Type PageRequest() {
    static const QEvent::Type type = registered();
    return type;
}

QEvent::Type HidePicker() {
    static const QEvent::Type type = registered();
    return type;
}

QEvent::Type PrinterNotice() {
    static const QEvent::Type type = registered();
    return type;
}

} // namespace mobrivex::EventTypes

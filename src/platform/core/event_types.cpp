/*
 * Each function asks Qt for a new event type once, in a function-local static on first call, and
 * returns that same value ever after.
 */
#include "platform/core/event_types.h"

namespace mobrivex::EventTypes {

namespace {
QEvent::Type registered() {
    return static_cast<QEvent::Type>(QEvent::registerEventType());
}
} // namespace

QEvent::Type pageRequest() {
    static const QEvent::Type type = registered();
    return type;
}

QEvent::Type hidePicker() {
    static const QEvent::Type type = registered();
    return type;
}

QEvent::Type printerNotice() {
    static const QEvent::Type type = registered();
    return type;
}

} // namespace mobrivex::EventTypes

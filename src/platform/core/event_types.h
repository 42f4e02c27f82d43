#pragma once

#include <QEvent>

// The program's own event types, each registered with Qt once, on first use,
// so none can collide with another library's.
namespace mobrivex::EventTypes {

QEvent::Type pageRequest();   // a page asked of the main window
QEvent::Type hidePicker();    // the date picker asks to be hidden
QEvent::Type printerNotice(); // a report printer's state, page or progress

} // namespace mobrivex::EventTypes

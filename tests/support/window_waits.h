#pragma once

#include "event_waits.h"

class QWidget;

namespace mobrivex::test {

// Until the window is on the screen, or is the active window, however long
// that takes (event_waits.h).
void waitForExposed(QWidget* window);
void waitForActive(QWidget* window);

} // namespace mobrivex::test

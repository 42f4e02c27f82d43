#pragma once

#include <functional>

class QWidget;

namespace mobrivex {

// Runs work once, from the event loop, just after the shown window's first
// expose has been handled: its first frame is on the screen. Nothing runs
// once the window is gone.
void afterFirstFrame(QWidget* window, std::function<void()> work);

// Start-up benchmarks set MOBRIVEX_EXIT_AT_FIRST_FRAME so that a program ends
// at once after the window's first frame, without tearing anything down: the
// run then times exactly the way from exec to the window on the screen.
void exitAtFirstFrameWhenAsked(QWidget* window);

} // namespace mobrivex

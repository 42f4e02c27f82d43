#pragma once

// The hour-glass for the life of the object, over every window of the
// program; nothing when there is no GUI application (tests of data code).
namespace mobrivex {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown_;
};

} // namespace mobrivex

#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace mobrivex::test {

// A window (a dialog, a page) made for a test that goes through a table of them.
using OpenWindow = std::function<std::unique_ptr<QWidget>()>;

// Opens a Window made from these arguments, which must outlive the opening.
template <typename Window, typename... Args> OpenWindow opening(Args&... args) {
    return [&args...] { return std::unique_ptr<QWidget>(new Window(args...)); };
}

// Opens each window in turn, shows it, runs the check once it is on the
// screen (a failure names the window's class) and closes it.
void checkEachShown(const std::vector<OpenWindow>& windows,
                    const std::function<void(QWidget& window)>& check);

} // namespace mobrivex::test

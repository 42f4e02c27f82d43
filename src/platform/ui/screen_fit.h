#pragma once

namespace mobrivex {

// Every window opens within the available area of its screen, frame and all,
// whatever the screen's size and scale: a window larger than the area is made
// smaller, and one whose form cannot be made that small scrolls, its row of
// buttons kept below the scrolled part so that OK and Cancel stay in reach. A
// window is also made as wide as its title needs, where the screen has room,
// since the window manager cuts a title that does not fit. Installed once, on
// the application; every window shown afterwards is fitted as it is shown.
void installScreenFit();

} // namespace mobrivex

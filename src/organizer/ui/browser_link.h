#pragma once

#include <QString>

namespace mobrivex {

// Opens links in the user's web browser through the desktop; only web
// addresses (http, https, ftp) are handed over, and never through a shell.
class TExtBrowser {
public:
    // True when the desktop took the address.
    bool OpenURL(const QString& address);
};

} // namespace mobrivex

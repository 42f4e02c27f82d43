/*
 * Opens an address through QDesktopServices only when BrowsableAddress turns it into a non-empty
 * URL; otherwise it returns false without calling the desktop.
 */
#include "organizer/ui/browser_link.h"

#include "organizer/data/internet_resources.h"

#include <QDesktopServices>

namespace mobrivex {

bool TExtBrowser::OpenURL(const QString& address) {
    const QUrl url = BrowsableAddress(address);
    return !url.isEmpty() && QDesktopServices::openUrl(url);
}

} // namespace mobrivex

/*
 * Maps page ids to the creator functions that start-up registers, and builds a page for a
 * navigation request by looking up its page id.
 */
#include "shell/ui/page_form.h"

#include "shell/data/navigation_history.h"

#include <QHash>

namespace mobrivex {

namespace {
QHash<int, PageCreator>& creators() {
    static QHash<int, PageCreator> all;
    return all;
}
} // namespace

void RegisterPage(int pageId, PageCreator creator) {
    creators().insert(pageId, std::move(creator));
}

void UnregisterPage(int pageId) {
    creators().remove(pageId);
}

QWidget* CreateRegisteredPage(TFormAutoMain& owner, const TNavigateHistory& request) {
    const auto it = creators().constFind(request.page);
    // An unregistered id yields null rather than an error; the creator receives the whole request.
    return it == creators().constEnd() ? nullptr : (*it)(owner, request);
}

} // namespace mobrivex

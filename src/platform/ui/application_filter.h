#pragma once

#include <QCoreApplication>
#include <QPointer>

namespace mobrivex {

// Installs one Filter (a QObject made with a parent) as an event filter of
// the whole application, once: called again it does nothing, until the
// application that owns the filter has gone (a test program makes several).
template <typename Filter> void installApplicationFilter() {
    static QPointer<Filter> installed;
    if (!installed) {
        installed = new Filter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(installed);
    }
}

} // namespace mobrivex

#include "platform/ui/tab_switch_keys.h"

#include "platform/ui/application_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>

namespace mobrivex {

namespace {

bool isTabSwitch(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
           (key.modifiers() & Qt::ControlModifier) && !(key.modifiers() & Qt::AltModifier);
}

// The tab widget the focus is in; else the first one shown in its window.
QTabWidget* tabsAround(QWidget* focus) {
    for (QWidget* up = focus; up && !up->isWindow(); up = up->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(up))
            return tabs;
    }
    for (QTabWidget* tabs : focus->window()->findChildren<QTabWidget*>()) {
        if (tabs->window() == focus->window() && tabs->isVisible())
            return tabs;
    }
    return nullptr;
}

// Handed to the tab widget's own handling of the keys, which moves over
// disabled tabs and wraps round.
class TabSwitchKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isTabSwitch(*key))
            return false;
        QTabWidget* tabs = tabsAround(static_cast<QWidget*>(watched));
        if (!tabs || tabs == watched)
            return false;
        QKeyEvent press(QEvent::KeyPress, key->key(), key->modifiers());
        QCoreApplication::sendEvent(tabs, &press);
        return true;
    }
};

} // namespace

void installTabSwitchKeys() {
    installApplicationFilter<TabSwitchKeys>();
}

} // namespace mobrivex

#pragma once

// The order Tab takes through a dialog, and whether it reads the form as a
// page is read: top to bottom, and left to right along a line.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace mobrivex::test {

// The controls Tab visits from the first one on, once round; controls
// without a name (a combo box's own edit) and those hidden or disabled are
// passed over.
inline QList<QWidget*> tabChain(QWidget* first) {
    QList<QWidget*> chain;
    QWidget* widget = first;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(widget->window()) &&
            widget->isEnabled() && !widget->objectName().isEmpty() && !widget->focusProxy())
            chain << widget;
        widget = widget->nextInFocusChain();
    } while (widget && widget != first && chain.size() < 100);
    return chain;
}

inline QStringList namesOf(const QList<QWidget*>& widgets) {
    QStringList names;
    for (const QWidget* widget : widgets)
        names << widget->objectName();
    return names;
}

// The first control that does not come after the one before it as the form
// is read: further down, or on the same line (tops a few pixels apart)
// further right. Empty when Tab reads the form in order.
inline QString outOfReadingOrder(const QList<QWidget*>& chain) {
    for (int i = 1; i < chain.size(); ++i) {
        const QPoint before = chain.at(i - 1)->mapTo(chain.at(i - 1)->window(), QPoint());
        const QPoint here = chain.at(i)->mapTo(chain.at(i)->window(), QPoint());
        const bool sameLine = qAbs(here.y() - before.y()) <= 4;
        if (sameLine ? here.x() <= before.x() : here.y() < before.y())
            return chain.at(i)->objectName() + QStringLiteral(" after ") +
                   chain.at(i - 1)->objectName();
    }
    return QString();
}

} // namespace mobrivex::test

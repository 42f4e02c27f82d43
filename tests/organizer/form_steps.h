#pragma once

#include "modal_driver.h"

#include <QComboBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace mobrivex::test {

// Chooses an item of a drop-down list as the user does.
inline void choose(QWidget& parent, const char* combo, const QString& text) {
    auto* box = child<QComboBox>(parent, combo);
    box->setCurrentIndex(box->findText(text));
    emit box->activated(box->currentIndex());
}

// The names of the controls Tab visits from the first one on, as many as
// asked for (controls without a name are passed over).
inline QStringList tabOrder(QWidget* first, int count) {
    QStringList names;
    QWidget* widget = first;
    while (widget && names.size() < count) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(widget->window()) &&
            widget->isEnabled() && !widget->objectName().isEmpty())
            names << widget->objectName();
        widget = widget->nextInFocusChain();
        if (widget == first)
            break;
    }
    return names;
}

} // namespace mobrivex::test

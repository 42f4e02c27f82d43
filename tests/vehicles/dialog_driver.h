#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace mobrivex::test {

// Finds a control of the dialog by its name; fails the test when there is none.
template <typename T> T* child(QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Shows the window and makes it active, so keys reach the focused control.
void showActive(QWidget& window);

// Types the text into a control as a user does: focus it, select what it
// holds, type, leave it with Tab.
void typeInto(QWidget* control, const QString& text);

// Runs act on the modal dialog of type T once it shows, while the caller's
// click opens it; the dialog is then expected to be closed by act.
template <typename T> void whenModal(std::function<void(T&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(*dialog);
    });
    poll->start();
}

// A few rounds of posted events: refocusing, queued messages.
void settle();

// Whether the window's focus chain runs through every one of its controls
// and back to the window, with no loop that leaves some out.
bool focusChainIsWhole(QWidget& window);

// The named controls the focus visits from `first` on, pressing Tab `steps` times.
QStringList tabOrder(QWidget* first, int steps);

} // namespace mobrivex::test

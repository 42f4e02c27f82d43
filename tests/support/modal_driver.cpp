#include "modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace mobrivex::test {

ModalDriver::ModalDriver() : timer_(new QTimer) {
    timer_->setInterval(5);
    QObject::connect(timer_, &QTimer::timeout, [this] { poll(); });
    timer_->start();
}

ModalDriver::~ModalDriver() {
    delete timer_;
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialog step(s) never ran";
}

ModalDriver& ModalDriver::then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

void ModalDriver::poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog == current_ || !dialog->isVisible())
        return;
    if (steps_.empty()) {
        // A dialog nobody expected: it fails the test and is closed, so the test goes on.
        ADD_FAILURE() << "unexpected dialog " << dialog->metaObject()->className();
        dialog->reject();
        return;
    }
    current_ = dialog;
    const Step step = steps_.front();
    steps_.erase(steps_.begin());
    seen_ << QString::fromLatin1(dialog->metaObject()->className());
    step(*dialog);
    // A dialog left open by its step is closed, so the test never hangs.
    if (dialog == QApplication::activeModalWidget() && dialog->isVisible()) {
        ADD_FAILURE() << "a step left " << dialog->metaObject()->className() << " open";
        dialog->reject();
    }
    current_ = nullptr;
}

void clickButton(QWidget& parent, const QString& name) {
    auto* button = parent.findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    ASSERT_TRUE(button->isVisible()) << name.toStdString();
    // With the mouse, so the focus moves to the button and the field left checks itself.
    QTest::mouseClick(button, Qt::LeftButton);
}

void typeInto(QWidget& parent, const QString& name, const QString& text) {
    auto* widget = parent.findChild<QWidget*>(name);
    ASSERT_NE(widget, nullptr) << name.toStdString();
    // As a user tabs into it: its window active, the field entered by the keyboard.
    QWidget* window = widget->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    widget->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(widget, text);
}

} // namespace mobrivex::test

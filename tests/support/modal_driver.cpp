#include "modal_driver.h"

#include "window_waits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>

namespace mobrivex::test {

namespace {

std::string describe(const QDialog& dialog) {
    return dialog.metaObject()->className() + std::string(" ") + dialog.objectName().toStdString();
}

} // namespace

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
    return then(QString(), Ready(), std::move(step));
}

ModalDriver& ModalDriver::then(const QString& objectName, Step step) {
    return then(objectName, Ready(), std::move(step));
}

ModalDriver& ModalDriver::then(const QString& objectName, Ready ready, Step step) {
    steps_.push_back({objectName, std::move(ready), std::move(step)});
    return *this;
}

void ModalDriver::poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog == current_ || !dialog->isVisible())
        return;
    // A dialog nobody expected fails the test and is closed, so the test goes on.
    if (steps_.empty()) {
        ADD_FAILURE() << "unexpected dialog " << describe(*dialog);
        dialog->reject();
        return;
    }
    const Expected& next = steps_.front();
    if (!next.objectName.isEmpty() && dialog->objectName() != next.objectName) {
        ADD_FAILURE() << "unexpected dialog " << describe(*dialog) << " where "
                      << next.objectName.toStdString() << " was expected";
        dialog->reject();
        return;
    }
    // Not ready yet: asked again at the next poll, however long that takes.
    if (next.ready && !next.ready(*dialog))
        return;
    run(*dialog);
}

void ModalDriver::run(QDialog& dialog) {
    current_ = &dialog;
    const Step step = steps_.front().step;
    steps_.erase(steps_.begin());
    seen_ << QString::fromLatin1(dialog.metaObject()->className());
    step(dialog);
    // A dialog left open by its step is closed, so the test never hangs.
    if (&dialog == QApplication::activeModalWidget() && dialog.isVisible()) {
        ADD_FAILURE() << "a step left " << describe(dialog) << " open";
        dialog.reject();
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
    // The window system may call a dialog's window active (its parent is) before the widget
    // layer does; until it does, setFocus only records a focus child and keys go astray.
    if (!window->isActiveWindow()) {
        window->activateWindow();
        test::waitForActive(window);
    }
    widget->setFocus(Qt::TabFocusReason);
    // A disabled field takes no focus and no keys, as for a user.
    if (widget->isEnabled()) {
        test::waitUntil([widget] { return widget->hasFocus(); });
    }
    QTest::keyClicks(widget, text);
}

QStringList defaultsAfterTabbingTo(QDialog& dialog, const QString& name) {
    auto* widget = dialog.findChild<QWidget*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    if (!widget)
        return {};
    dialog.activateWindow();
    test::waitForActive(&dialog);
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        if (button->isVisible() && button->isEnabled() && (button->focusPolicy() & Qt::TabFocus))
            button->setFocus(Qt::TabFocusReason);
    widget->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(widget->hasFocus()) << name.toStdString();
    QStringList defaults;
    for (QPushButton* button : buttons)
        if (button->isDefault())
            defaults << button->objectName();
    return defaults;
}

void expectDefaultsAfterTabbing(const std::vector<DefaultButtonCase>& cases) {
    for (const DefaultButtonCase& c : cases) {
        const std::unique_ptr<QDialog> dialog = c.open();
        SCOPED_TRACE(dialog->metaObject()->className());
        dialog->show();
        test::waitForExposed(dialog.get());
        EXPECT_EQ(defaultsAfterTabbingTo(*dialog, c.field), QStringList{c.defaultButton});
    }
}

} // namespace mobrivex::test

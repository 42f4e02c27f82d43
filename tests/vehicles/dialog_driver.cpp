#include "dialog_driver.h"

#include "entryfields/widgets/entry_field.h"

namespace mobrivex::test {

void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void typeInto(QWidget* control, const QString& text) {
    ASSERT_NE(control, nullptr);
    QWidget* target = control;
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        target = combo->lineEdit();
    target->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        edit->selectAll();
    } else {
        QTest::keyClick(target, Qt::Key_Home);
        QTest::keyClick(target, Qt::Key_End, Qt::ShiftModifier);
    }
    QTest::keyClicks(target, text);
    QTest::keyClick(target, Qt::Key_Tab);
    settle();
}

void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace mobrivex::test

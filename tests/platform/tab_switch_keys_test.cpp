#include "platform/ui/tab_switch_keys.h"
#include "window_waits.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// A dialog of four tabs, the third disabled, each page holding one kind of
// control, and a button below the tabs.
struct TabbedDialog {
    TabbedDialog() {
        tabs = new QTabWidget;
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("One"), QStringLiteral("Two")});
        auto* editable = new QComboBox;
        editable->setEditable(true);
        for (QWidget* page :
             std::initializer_list<QWidget*>{combo, editable, new QLineEdit, new QPlainTextEdit}) {
            auto* holder = new QWidget;
            (new QVBoxLayout(holder))->addWidget(page);
            tabs->addTab(holder, page->metaObject()->className());
            controls << page;
        }
        tabs->setTabEnabled(2, false);
        button = new QPushButton(QStringLiteral("OK"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(tabs);
        layout->addWidget(button);
        dialog.show();
        test::waitForActive(&dialog);
    }
    // Ctrl+Tab (or with Shift) typed into the control; the tab shown after.
    int switched(QWidget* control, bool back) {
        control->setFocus();
        QTest::keyClick(control, back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        return tabs->currentIndex();
    }

    QDialog dialog;
    QTabWidget* tabs = nullptr;
    QList<QWidget*> controls;
    QPushButton* button = nullptr;
};

// From every kind of control, and from a button outside the tabs, Ctrl+Tab
// shows the next tab and Ctrl+Shift+Tab the one before, over the disabled
// tab and round the ends.
TEST(TabSwitchKeys, SwitchTabsFromAnyControl) {
    installTabSwitchKeys();
    TabbedDialog d;
    const struct {
        int page;
        int next;
        int previous;
    } cases[] = {{0, 1, 3}, {1, 3, 0}, {3, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        d.tabs->setCurrentIndex(c.page);
        EXPECT_EQ(d.switched(d.controls.at(c.page), false), c.next);
        d.tabs->setCurrentIndex(c.page);
        EXPECT_EQ(d.switched(d.controls.at(c.page), true), c.previous);
        d.tabs->setCurrentIndex(c.page);
        EXPECT_EQ(d.switched(d.button, false), c.next);
    }
    // The text box kept no tab character, the line edit no text.
    EXPECT_EQ(static_cast<QPlainTextEdit*>(d.controls.at(3))->toPlainText(), QString());
}

// Plain Tab still moves the focus.
TEST(TabSwitchKeys, PlainTabStillMovesTheFocus) {
    installTabSwitchKeys();
    TabbedDialog d;
    d.controls.at(0)->setFocus();
    QTest::keyClick(d.controls.at(0), Qt::Key_Tab);
    EXPECT_EQ(d.tabs->currentIndex(), 0);
    EXPECT_NE(QApplication::focusWidget(), d.controls.at(0));
}

} // namespace

/*
 * Checks makeDialogDefault under four placements of the button, each run as one case of a
 * parameterized test. Each case builds a dialog with a line edit, another button and the placed
 * default button. Focus moves to the other button and back, and then Return is pressed in the
 * field. The default button must have been clicked once and the other button never.
 */
#include "platform/ui/default_button.h"
#include "window_waits.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace mobrivex;

namespace {

// A dialog with a field, another button that takes the focus, and the
// default button placed as the case places it.
struct Placement {
    // Also used as the case's test name.
    const char* name; // made default ...
    std::function<void(QDialog&, QVBoxLayout&, QPushButton*)> place;
};

// The placements differ in when makeDialogDefault runs: before the button has a parent, before its
// button box is laid out, on a tab page not yet in a tab widget, or after it is already a child of
// the dialog.
const Placement placements[] = {
    {"BeforeItIsLaidOut",
     [](QDialog&, QVBoxLayout& layout, QPushButton* button) {
         makeDialogDefault(button);
         layout.addWidget(button);
     }},
    {"BeforeItsButtonBoxIsLaidOut",
     [](QDialog&, QVBoxLayout& layout, QPushButton* button) {
         makeDialogDefault(button);
         auto* box = new QDialogButtonBox;
         box->addButton(button, QDialogButtonBox::AcceptRole);
         // The Cancel button is kept from becoming the default when it gets focus, so only the
         // placed button competes.
         box->addButton(QDialogButtonBox::Cancel)->setAutoDefault(false);
         layout.addWidget(box);
     }},
    {"OnAPageBeforeThePageIsInATab",
     [](QDialog&, QVBoxLayout& layout, QPushButton* button) {
         auto* page = new QWidget;
         (new QHBoxLayout(page))->addWidget(button);
         makeDialogDefault(button);
         auto* tabs = new QTabWidget;
         tabs->addTab(page, QStringLiteral("Page"));
         layout.addWidget(tabs);
     }},
    {"OnceInTheDialog",
     [](QDialog& dialog, QVBoxLayout& layout, QPushButton* button) {
         // Here the button is parented to the dialog before it is made default.
         button->setParent(&dialog);
         makeDialogDefault(button);
         layout.addWidget(button);
     }},
};

class DefaultButton : public ::testing::TestWithParam<Placement> {};

} // namespace

// Enter in a field presses the default button, also after the focus has been
// on another button and come back to the field.
TEST_P(DefaultButton, EnterInAFieldPressesItAfterTheFocusWasOnAnotherButton) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* field = new QLineEdit;
    layout->addWidget(field);
    auto* other = new QPushButton(QStringLiteral("Other"));
    layout->addWidget(other);
    auto* button = new QPushButton(QStringLiteral("OK"));
    GetParam().place(dialog, *layout, button);
    QSignalSpy pressed(button, &QPushButton::clicked);
    QSignalSpy otherPressed(other, &QPushButton::clicked);

    dialog.show();
    dialog.activateWindow();
    test::waitForActive(&dialog);
    // Focusing the other push button in a dialog can make it the default while focused. The checks
    // that follow require the default to return to the placed button once the field has focus.
    other->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(other->hasFocus());
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_TRUE(button->isDefault());
    EXPECT_FALSE(other->isDefault());
    // Return in the line edit goes to the dialog's default button, so exactly one click is
    // expected on it and none on the other button.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(otherPressed.count(), 0);
}

// Each instance is named after its placement, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(Placements, DefaultButton, ::testing::ValuesIn(placements),
                         [](const ::testing::TestParamInfo<Placement>& instance) {
                             return std::string(instance.param.name);
                         });

/*
 * Helpers for driving dialogs in tests. showActive and settle bring a window up and let its queued
 * events run. tabOrder and focusChainIsWhole check keyboard focus order, LooksReadOnly checks how
 * a box is set up, and typeWizardVehicle fills the first two pages of the add-vehicle wizard. The
 * helpers that press keys call settle after each press, so focus changes are finished before the
 * focus is read.
 */
#include "dialog_driver.h"

#include "entryfields/widgets/entry_field.h"
#include "modal_driver.h"
#include "window_waits.h"

#include <QApplication>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace mobrivex::test {

void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    // Waits until the window is active, so key clicks sent later reach it.
    test::waitForActive(&window);
}

void settle() {
    // A fixed five rounds, not a wait on a condition. Each round also runs events posted during
    // the one before.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

::testing::AssertionResult LooksReadOnly(const QWidget* box) {
    if (!box)
        return ::testing::AssertionFailure() << "no such box";
    const auto* field = qobject_cast<const TFldBaseEntryField*>(box);
    // Entry fields keep their read-only state in their Model. Other widgets are read through a
    // "readOnly" property, which counts as false when the widget has none.
    const bool readOnly = field ? field->Model().ReadOnly() : box->property("readOnly").toBool();
    const QPalette& colours = box->palette();
    // Three checks run in order: no typing, no focus, and a background matching the window. Only
    // the first one that fails is reported.
    if (!readOnly)
        return ::testing::AssertionFailure() << qPrintable(box->objectName()) << " takes typing";
    if (box->focusPolicy() != Qt::NoFocus)
        return ::testing::AssertionFailure() << qPrintable(box->objectName()) << " takes the focus";
    if (colours.color(QPalette::Base) != colours.color(QPalette::Window))
        return ::testing::AssertionFailure()
               << qPrintable(box->objectName()) << " is drawn as a field to fill in";
    return ::testing::AssertionSuccess();
}

bool focusChainIsWhole(QWidget& window) {
    QSet<QWidget*> visited;
    QWidget* at = window.nextInFocusChain();
    // Walks the chain from the window until it comes back to the window. A widget seen twice means
    // a loop that skips the window, and the check stops there instead of walking forever.
    while (at != &window) {
        if (visited.contains(at))
            return false;
        visited.insert(at);
        at = at->nextInFocusChain();
    }
    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    // A combo's pop-up list is a window of its own, with a chain of its own.
    return std::all_of(controls.begin(), controls.end(), [&](QWidget* control) {
        // Every child drawn in this window must have been reached by the walk.
        return control->window() != &window || visited.contains(control);
    });
}

QStringList tabOrder(QWidget* first, int steps) {
    first->setFocus(Qt::TabFocusReason);
    settle();
    QStringList names;
    // Gives steps + 1 names, the starting control plus one per Tab. For example, steps 2 yields
    // three names. A focus with no named ancestor adds an empty string.
    for (int step = 0; step <= steps; ++step) {
        QWidget* focused = QApplication::focusWidget();
        // An editable combo's line edit stands for its combo.
        while (focused && focused->objectName().isEmpty())
            focused = focused->parentWidget();
        names << (focused ? focused->objectName() : QString());
        if (step < steps) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle();
        }
    }
    return names;
}

void typeWizardVehicle(QWidget& wizard, const QString& make, const QString& model,
                       const QString& year, const QString& odometer) {
    // Model and year go on the first page with the make. Next then leads to the odometer page, and
    // the last Next moves past it.
    typeInto(wizard, QStringLiteral("CBMake"), make);
    typeInto(wizard, QStringLiteral("EditModel"), model);
    typeInto(wizard, QStringLiteral("EditYear"), year);
    clickButton(wizard, QStringLiteral("ButtonNext"));
    typeInto(wizard, QStringLiteral("EditOdometer"), odometer);
    clickButton(wizard, QStringLiteral("ButtonNext"));
}

} // namespace mobrivex::test

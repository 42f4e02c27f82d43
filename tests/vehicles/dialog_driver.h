#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace mobrivex::test {

// Shows the window and makes it active, so keys reach the focused control.
void showActive(QWidget& window);

// A few rounds of posted events: refocusing, queued messages.
void settle();

// Whether the window's focus chain runs through every one of its controls
// and back to the window, with no loop that leaves some out.
bool focusChainIsWhole(QWidget& window);

// The named controls the focus visits from `first` on, pressing Tab `steps` times.
QStringList tabOrder(QWidget* first, int steps);

// Types the vehicle into the add-vehicle wizard's first two pages and goes
// on to its type page.
void typeWizardVehicle(QWidget& wizard, const QString& make, const QString& model,
                       const QString& year, const QString& odometer);

// Whether the box reads as one the user cannot type into: read-only, out of
// the tab chain and drawn in the window's colour, not as a field to fill in.
::testing::AssertionResult LooksReadOnly(const QWidget* box);

} // namespace mobrivex::test

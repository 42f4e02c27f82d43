#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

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

} // namespace mobrivex::test

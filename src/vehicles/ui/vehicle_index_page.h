#pragma once

#include "shell/ui/page_form.h"
#include "vehicles/ui/vehicle_commands.h"

#include <QList>
#include <array>
#include <functional>
#include <utility>

class QLabel;

namespace mobrivex {

class Database;
class TClickLabel;

// Page 122: one vehicle with its odometer and the links to its maintenance,
// information, fuel purchases, loan or lease and business use. The vehicle is
// the current vehicle while the page is shown. A vehicle removed since the page
// was asked for (the history keeps its key) is shown as removed, with nothing
// to click.
class TFormMaintIndex : public TPageForm {
    Q_OBJECT
public:
    TFormMaintIndex(Database& db, int vehicleKey, QWidget* parent = nullptr);

    // The odometer advanced by the estimate, then the reminders of the vehicle.
    void RunVehicleChecks();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildOdometerFrame();
    QWidget* buildLinks();
    // A link to a command's dialog; action runs instead of the plain command.
    TClickLabel* addLink(const QString& name, const QPixmap& image, const QString& caption,
                         VehicleCommand command, std::function<void()> action = {});
    // Shows the vehicle; false when it is no longer recorded.
    bool ShowVehicle();
    VehicleCommandOutcome runCommand(VehicleCommand command);

    void OdometerClick();
    void LabelInformationClick();
    // The fuel purchases of the page's vehicle, made the current vehicle first.
    void LabelFuelClick();

    Database& db_;
    const int vehicleKey_;
    bool shownOnce_ = false;
    QLabel* LabelTitle = nullptr;
    std::array<QLabel*, 6> digits_{};
    // The odometer and the links: enabled while the vehicle is recorded.
    QList<QWidget*> clickables_;
};

} // namespace mobrivex

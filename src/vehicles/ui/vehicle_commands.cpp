#include "vehicles/ui/vehicle_commands.h"

#include <QHash>

namespace mobrivex {

namespace {
QHash<int, VehicleCommandHandler>& handlers() {
    static QHash<int, VehicleCommandHandler> all;
    return all;
}
} // namespace

void RegisterVehicleCommand(VehicleCommand command, VehicleCommandHandler handler) {
    if (handler)
        handlers().insert(static_cast<int>(command), std::move(handler));
    else
        handlers().remove(static_cast<int>(command));
}

void UnregisterVehicleCommand(VehicleCommand command) {
    handlers().remove(static_cast<int>(command));
}

bool VehicleCommandAvailable(VehicleCommand command) {
    return handlers().contains(static_cast<int>(command));
}

VehicleCommandOutcome RunVehicleCommand(VehicleCommand command,
                                        const VehicleCommandContext& context) {
    const auto it = handlers().constFind(static_cast<int>(command));
    if (it == handlers().constEnd())
        return {};
    // A copy: the handler may re-register commands while its dialog is open.
    const VehicleCommandHandler handler = *it;
    return handler(context);
}

} // namespace mobrivex

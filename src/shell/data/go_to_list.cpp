#include "shell/data/go_to_list.h"

#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/data/vehicle_caption.h"

namespace mobrivex {

Result<QList<GoToVehicle>> ListGoToVehicles(Database& db) {
    return guardDatabase(db, QStringLiteral("read automobile database"), [&] {
        Query q(db, QStringLiteral("SELECT * FROM vehicle ORDER BY VRecKey"));
        q.open();
        QList<GoToVehicle> vehicles;
        for (; !q.eof(); q.next())
            vehicles.append({q.field(QStringLiteral("VRecKey")).asInt(),
                             VehicleCaptionText(q.field(QStringLiteral("VehName")).asString(),
                                                q.field(QStringLiteral("Make")).asString(),
                                                q.field(QStringLiteral("Model")).asString())});
        return vehicles;
    });
}

} // namespace mobrivex

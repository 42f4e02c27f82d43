/*
 * Looks up one maintenance template row's description by its MID, turning an empty result or a
 * database error into an empty string.
 */
#include "vehdata.h"

#include "platform/database.h"
#include "platform/query.h"
#include "shell/globals.h"

namespace mobrivex {

QString TemplateDescription(int mid) {
    try {
        Query query(dataDatabase(), QStringLiteral("SELECT MDesc FROM vehmtmpl WHERE MID = :MID"));
        query.setInteger(QStringLiteral("MID"), mid);
        query.open();
        return query.isEmpty() ? QString() : query.field(QStringLiteral("MDesc")).asString();
    } catch (const EDatabaseError&) {
        return QString();
    }
}

} // namespace mobrivex

/*
 * Lists the address book businesses (BizAddr) of the service-provider category and adds a new one
 * by name when no business of that name is there yet.
 */
#include "vehicles/data/service_providers.h"

#include "platform/core/query.h"
#include "shell/data/shared_stores.h"

namespace mobrivex {

Result<QList<ServiceProvider>> ListServiceProviders(Database& db) {
    try {
        Query rows(db, QStringLiteral("SELECT BizId, BusinessName FROM BizAddr"
                                      " WHERE CategoryNo = :CategoryNo"
                                      " ORDER BY BusinessName COLLATE NOCASE, BizId"));
        rows.setInteger(QStringLiteral("CategoryNo"), ServiceProviderCategory);
        rows.open();
        QList<ServiceProvider> providers;
        for (; !rows.eof(); rows.next())
            providers << ServiceProvider{rows.field(QStringLiteral("BizId")).asInt(),
                                         rows.field(QStringLiteral("BusinessName")).asString()};
        return providers;
    } catch (const EDatabaseError& error) {
        // Any database error while listing gives a failure with the database's message; no partial
        // list is handed back.
        return Failure{QStringLiteral("Fail to get name list."), error.message()};
    }
}

Result<> FindOrAddServiceProvider(Database& db, const QString& name) {
    if (name.isEmpty())
        return {};
    const Result<int> found = FindBizId(db, name, ServiceProviderCategory);
    // A lookup failure is passed on; a BizId of 1 or more means the name is already recorded and
    // nothing is written.
    if (!found || found.value() >= 1)
        return found ? Result<>() : Result<>(found.failure());
    BusinessRecord business;
    business.BusinessName = name;
    business.CategoryNo = ServiceProviderCategory;
    // Only the name and category are set; every other field keeps BusinessRecord's defaults.
    const Result<int> added = AppendBizAddr(db, business);
    return added ? Result<>() : Result<>(added.failure());
}

} // namespace mobrivex

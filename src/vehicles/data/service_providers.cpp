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
        return Failure{QStringLiteral("Fail to get name list."), error.message()};
    }
}

void FindOrAddServiceProvider(Database& db, const QString& name) {
    if (name.isEmpty())
        return;
    Query found(db, QStringLiteral("SELECT BizId FROM BizAddr WHERE BusinessName = :Name"
                                   " AND CategoryNo = :CategoryNo LIMIT 1"));
    found.setString(QStringLiteral("Name"), name);
    found.setInteger(QStringLiteral("CategoryNo"), ServiceProviderCategory);
    found.open();
    if (!found.eof())
        return;
    BusinessRecord business;
    business.BusinessName = name;
    business.CategoryNo = ServiceProviderCategory;
    AppendBizAddr(business);
}

} // namespace mobrivex

#pragma once

#include "platform/core/result.h"

#include <QList>
#include <QString>

namespace mobrivex {

class Database;

// The service providers the log dialogs offer: the address book's
// businesses of the vehicle category.
inline constexpr int ServiceProviderCategory = 0;

struct ServiceProvider {
    int bizId = 0;
    QString name;
};
// In name order.
Result<QList<ServiceProvider>> ListServiceProviders(Database& db);

// Makes sure a business of that name exists in the vehicle category: the
// first one found, or a new row with the name only. An empty name writes
// nothing.
Result<> FindOrAddServiceProvider(Database& db, const QString& name);

} // namespace mobrivex

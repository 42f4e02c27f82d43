#pragma once

#include "qt_print.h"
#include "test_support.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace mobrivex::test {

// A scratch database with the shipped starting rows and small helpers to
// add the organizer's records.
class OrganizerData {
public:
    OrganizerData();
    Database& db() { return folder_.database(); }
    TempDataFolder& folder() { return folder_; }

    int addBusiness(const QString& name, int category = -1, const QVariantMap& more = {});
    int addTodo(const QDate& due, const QString& description, int category = -1, bool done = false);
    int addPerson(const QString& last, const QString& first, int category = 0,
                  const QVariantMap& more = {});

private:
    TempDataFolder folder_;
};

// The category names of the shipped choice list 11.
QHash<int, QString> shippedCategoryNames();

} // namespace mobrivex::test

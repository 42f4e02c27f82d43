#include "shell/data/program_state.h"

#include "platform/core/database.h"

#include <memory>

namespace mobrivex {

namespace {
std::unique_ptr<Database> dataDb;
}

Globals& globals() {
    static Globals g;
    return g;
}

void setDistanceUnit(const QString& measurementCode) {
    globals().distanceUnit = measurementCode;
    globals().distanceUnitPlural = measurementCode == QLatin1String("1")
                                       ? QStringLiteral("Miles")
                                       : QStringLiteral("Kilometers");
}

Database& dataDatabase() {
    if (!dataDb)
        dataDb = std::make_unique<Database>(globals().dataDir);
    else if (!dataDb->isOpen())
        dataDb->reopen();
    return *dataDb;
}

void closeDataDatabase() {
    dataDb.reset();
}

void setDataDir(const QString& folder) {
    closeDataDatabase();
    globals().dataDir = folder;
}

QString databaseFailureText(const QString& action) {
    return QStringLiteral("Attempt to ") + action +
           QStringLiteral(" failed.  Likely cause of problem:  Files corruption in ") +
           globals().dataDir + QStringLiteral(".");
}

} // namespace mobrivex

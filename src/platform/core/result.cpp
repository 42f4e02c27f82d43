#include "platform/core/result.h"

namespace mobrivex {

namespace {

QString failureText(const QString& action, const QString& cause) {
    return QStringLiteral("Attempt to ") + action +
           QStringLiteral(" failed.  Likely cause of problem:  ") + cause + QStringLiteral(".");
}

} // namespace

QString databaseFailureText(const QString& action, const QString& folder) {
    return failureText(action, QStringLiteral("Files corruption in ") + folder);
}

QString databaseFailureText(const QString& action, const QString& folder,
                            const EDatabaseError& error) {
    if (error.inUse())
        return failureText(action, QStringLiteral("The database in ") + folder +
                                       QStringLiteral(" is in use by another program"));
    if (error.diskFull())
        return failureText(action, QStringLiteral("The disk that holds ") + folder +
                                       QStringLiteral(" is full"));
    if (error.readOnly())
        return failureText(action, QStringLiteral("The data folder ") + folder +
                                       QStringLiteral(" cannot be written to"));
    return databaseFailureText(action, folder);
}

Failure databaseFailure(const Database& db, const QString& action, const EDatabaseError& error) {
    return Failure{databaseFailureText(action, db.folder(), error), error.message()};
}

} // namespace mobrivex

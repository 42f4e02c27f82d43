#include "platform/core/result.h"

namespace mobrivex {

QString databaseFailureText(const QString& action, const QString& folder) {
    return QStringLiteral("Attempt to ") + action +
           QStringLiteral(" failed.  Likely cause of problem:  Files corruption in ") + folder +
           QStringLiteral(".");
}

Failure databaseFailure(const Database& db, const QString& action, const EDatabaseError& error) {
    return Failure{databaseFailureText(action, db.folder()), error.message()};
}

} // namespace mobrivex

#include "platform/core/result.h"

namespace mobrivex {

QString databaseFailureText(const QString& action, const QString& folder) {
    return QStringLiteral("Attempt to ") + action +
           QStringLiteral(" failed.  Likely cause of problem:  Files corruption in ") + folder +
           QStringLiteral(".");
}

} // namespace mobrivex

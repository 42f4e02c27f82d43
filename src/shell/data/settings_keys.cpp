/*
 * Reads and writes a form's start page and the program's last-used date through FormSettings. The
 * date is kept as ISO text under an empty form name.
 */
#include "shell/data/settings_keys.h"

#include "platform/core/clock.h"
#include "platform/core/settings_store.h"

namespace mobrivex {

namespace {
const QString StartPageKey = QStringLiteral("ModID");
const QString DateLastUsedKey = QStringLiteral("DateLastUsed");
} // namespace

int ReadStartPage(const QString& formName, int fallback) {
    return FormSettings(formName).readInteger(StartPageKey, fallback);
}

bool WriteStartPage(const QString& formName, int page) {
    FormSettings settings(formName);
    // The sync runs only when the write succeeded, and both must succeed for true.
    return settings.writeInteger(StartPageKey, page) && settings.sync();
}

bool WriteDateLastUsed() {
    FormSettings settings(QString{});
    return settings.writeString(DateLastUsedKey, Clock::today().toString(Qt::ISODate)) &&
           settings.sync();
}

QDate ReadDateLastUsed() {
    // Missing or unreadable text gives an invalid QDate.
    return QDate::fromString(FormSettings(QString{}).readString(DateLastUsedKey), Qt::ISODate);
}

} // namespace mobrivex

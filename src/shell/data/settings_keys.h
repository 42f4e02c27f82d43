#pragma once

#include <QDate>
#include <QString>

namespace mobrivex {

// The shell's own settings: the start page of a form ("ModID") and the date
// of last use under the version key. Reads fall back to their default.
int ReadStartPage(const QString& formName, int fallback);
bool WriteStartPage(const QString& formName, int page);
bool WriteDateLastUsed();
QDate ReadDateLastUsed();

} // namespace mobrivex

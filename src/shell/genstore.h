#pragma once

#include <QString>

namespace mobrivex {

// The database version (GENERIC property 5) of a folder's database: the data
// folder, or a backup folder opened read-only. "" when it cannot be read.
QString ReadGenericString(const QString& folder);

} // namespace mobrivex

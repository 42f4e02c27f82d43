/*
 * Lets GoogleTest print QString, QChar and FldCommand values readably in failure messages, through
 * PrintTo overloads it finds by argument lookup.
 */
#pragma once

#include "entryfields/core/command_tables.h"

#include <QChar>
#include <QString>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(QChar c, std::ostream* os) {
    *os << "U+" << std::hex << int(c.unicode()) << std::dec;
}

namespace mobrivex {

inline void PrintTo(FldCommand command, std::ostream* os) {
    const QString name = CommandName(command);
    *os << (name.isEmpty() ? "command" : name.toStdString()) << " (" << commandCode(command) << ')';
}

} // namespace mobrivex

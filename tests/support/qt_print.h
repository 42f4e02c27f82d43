#pragma once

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

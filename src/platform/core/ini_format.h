#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>

namespace mobrivex {

// One value of an INI file: the text the program reads, and the bytes that
// stand for it after the "=".
struct IniValue {
    QString text;
    QByteArray encoded;
    bool operator==(const IniValue&) const = default;
};

// The values of an INI file by their whole key ("group/.../key").
using IniValues = QMap<QString, IniValue>;

// The values of a file in Qt's INI format, read line by line, each line on
// its own: a line that is not UTF-8, holds a control character, or is not a
// section, a comment or a "key=value" line is skipped, and so are the values
// under a section line that cannot be read, since their group is not known,
// and keys with an empty part, which no key finds.
// Every other line gives its value as Qt's INI reader gives it as a text.
// A list of texts ("a, b") reads as its items joined by ", ", where Qt's
// reader gives no text at all.
IniValues readIniText(QByteArrayView bytes);

// The whole file in Qt's INI format: each first part of a key a section.
QByteArray iniText(const IniValues& values);

// A text as a value of the file, encoded so that both this reader and Qt's
// give it back as it is, whatever characters it holds.
IniValue iniValue(const QString& text);

} // namespace mobrivex

#pragma once

#include <QString>
#include <QStringList>

namespace mobrivex {

class Database;

// What the to-do list mail dialog remembers between uses.
struct TMailSettings {
    QString to;
    QString cc;
    QString subject;
    QString login; // the sender's address
    QString host;  // the outgoing mail server
    bool operator==(const TMailSettings&) const = default;
};

// The dialog's own settings; a missing value reads as empty.
TMailSettings ReadMailSettings();
void WriteMailSettings(const TMailSettings& settings);

// The message text: one line per to-do item, done ones included, in order of
// due date (items without one first): the due date, a blank and the
// description summed up in one line. An empty list gives the one line "The
// to-do list is empty."; when the items cannot be read, the lines read so far
// are followed by "to-do list not available", so the message can still go.
QStringList ToDoMailLines(Database& db);

} // namespace mobrivex

#include "organizer/data/todo_mail.h"

#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "shell/data/date_helpers.h"
#include "shell/data/todo_store.h"

namespace mobrivex {

namespace {

const QString FormName = QStringLiteral("DlgEMailTodoList");

// The due date, then a blank and the description when it has a line.
QString itemLine(const ToDoRow& item) {
    QString line = shortDateText(item.Due);
    const QStringList description = memoToLines(item.Description);
    // An item with no description lines gives just its date.
    if (!description.isEmpty())
        line += QLatin1Char(' ') + ListToSummary(description);
    return line;
}

} // namespace

TMailSettings ReadMailSettings() {
    const FormSettings settings(FormName);
    return {settings.readString(QStringLiteral("sleTo")),
            settings.readString(QStringLiteral("sleCC")),
            settings.readString(QStringLiteral("sleSubject")),
            settings.readString(QStringLiteral("sleLogin")),
            settings.readString(QStringLiteral("sleHost"))};
}

void WriteMailSettings(const TMailSettings& values) {
    FormSettings settings(FormName);
    settings.writeString(QStringLiteral("sleTo"), values.to);
    settings.writeString(QStringLiteral("sleCC"), values.cc);
    settings.writeString(QStringLiteral("sleSubject"), values.subject);
    settings.writeString(QStringLiteral("sleLogin"), values.login);
    settings.writeString(QStringLiteral("sleHost"), values.host);
}

QStringList ToDoMailLines(Database& db) {
    QStringList lines;
    try {
        // The empty check comes first, so an empty table gives the single notice rather than no
        // lines at all.
        if (ToDoTableEmpty(db))
            return {QStringLiteral("The to-do list is empty.")};
        ToDoSelection every;
        every.withoutDue = true;
        // withoutDue keeps items lacking a due date, and no date bounds are set, so every item is
        // read.
        every.order = ToDoSelection::Order::DueThenScheduled;
        for (const ToDoRow& row : ReadToDoRows(db, every))
            lines << itemLine(row);
    } catch (const EDatabaseError&) {
        lines << QStringLiteral("to-do list not available");
    }
    return lines;
}

} // namespace mobrivex

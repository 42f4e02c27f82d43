#include "organizer/data/todo_mail.h"

#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "shell/data/date_helpers.h"

namespace mobrivex {

namespace {

const QString FormName = QStringLiteral("DlgEMailTodoList");
const QString ToDoTable = QStringLiteral("TODO01");

// The due date, then a blank and the description when it has a line.
QString itemLine(Query& q) {
    QString line = ShortDateText(q.field(QStringLiteral("Due")).asDate());
    const Field description = q.field(QStringLiteral("Description"));
    if (!description.isNull() && !description.asLines().isEmpty())
        line += QLatin1Char(' ') + ListToSummary(description.asLines());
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
        if (db.tableIsEmpty(ToDoTable))
            return {QStringLiteral("The to-do list is empty.")};
        Query q(db, QStringLiteral("SELECT * FROM TODO01 ORDER BY Due ASC, ScheduleDate ASC, "
                                   "Todoid ASC"));
        q.open();
        for (; !q.eof(); q.next())
            lines << itemLine(q);
    } catch (const EDatabaseError&) {
        lines << QStringLiteral("to-do list not available");
    }
    return lines;
}

} // namespace mobrivex

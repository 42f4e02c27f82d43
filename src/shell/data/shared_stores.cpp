#include "shell/data/shared_stores.h"

#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "platform/ui/message_dialogs.h"
#include "shell/data/date_helpers.h"
#include "shell/data/program_state.h"

#include <QDir>
#include <memory>

namespace mobrivex {

namespace {

constexpr int ListToTextLimit = 250;

QString readVersion(Database& db) {
    Query q(db, QStringLiteral(
                    "SELECT * FROM GENERIC WHERE PropertyType = :PropertyType ORDER BY ObjID"));
    q.setInteger(QStringLiteral("PropertyType"), DatabaseVersionProperty);
    q.open();
    return q.eof() ? QString() : q.field(QStringLiteral("StrProperty")).asString();
}

const QString PropertyWhere =
    QStringLiteral("WHERE PropertyType = :PropertyType AND ObjID = :ObjID");

void bindProperty(Query& q, int propertyType, int objId) {
    q.setInteger(QStringLiteral("PropertyType"), propertyType);
    q.setInteger(QStringLiteral("ObjID"), objId);
}

// Edits the property's column when its row exists, else adds the row.
bool writeProperty(Database& db, int propertyType, int objId, const QString& column,
                   const QVariant& value) {
    LiveQuery row(db, QStringLiteral("GENERIC"), PropertyWhere);
    bindProperty(row, propertyType, objId);
    row.open();
    if (row.eof()) {
        row.append();
        row.field(QStringLiteral("PropertyType")).setInteger(propertyType);
        row.field(QStringLiteral("ObjID")).setInteger(objId);
    } else {
        row.edit();
    }
    if (value.typeId() == QMetaType::QString)
        row.field(column).setString(value.toString());
    else
        row.field(column).setInteger(value.toLongLong());
    row.post();
    return true;
}

// Calls visit(column, field) for every text field of a business.
template <typename Record, typename Visit> void forEachBizText(Record& b, Visit visit) {
    visit(QStringLiteral("BusinessName"), b.BusinessName);
    visit(QStringLiteral("Contacts"), b.Contacts);
    visit(QStringLiteral("Addr"), b.Addr);
    visit(QStringLiteral("Addr2"), b.Addr2);
    visit(QStringLiteral("City"), b.City);
    visit(QStringLiteral("State"), b.State);
    visit(QStringLiteral("Zip"), b.Zip);
    visit(QStringLiteral("Country"), b.Country);
    visit(QStringLiteral("Phone1"), b.Phone1);
    visit(QStringLiteral("Phone2"), b.Phone2);
    visit(QStringLiteral("Fax"), b.Fax);
    visit(QStringLiteral("Mobile"), b.Mobile);
    visit(QStringLiteral("Pager"), b.Pager);
    visit(QStringLiteral("Email"), b.Email);
    visit(QStringLiteral("WebURL"), b.WebURL);
}

void readBusiness(Query& q, BusinessRecord& b) {
    forEachBizText(
        b, [&q](const QString& column, QString& value) { value = q.field(column).asString(); });
    b.CategoryNo = q.field(QStringLiteral("CategoryNo")).asInt();
    b.OpHours = q.field(QStringLiteral("OpHours")).asLines();
    b.MapDirection = q.field(QStringLiteral("MapDirection")).asLines();
    b.Note = q.field(QStringLiteral("Note")).asLines();
}

void writeBusiness(LiveQuery& q, const BusinessRecord& b) {
    forEachBizText(
        b, [&q](const QString& column, const QString& value) { q.field(column).setString(value); });
    q.field(QStringLiteral("CategoryNo")).setInteger(b.CategoryNo);
    q.field(QStringLiteral("OpHours")).setLines(b.OpHours);
    q.field(QStringLiteral("MapDirection")).setLines(b.MapDirection);
    q.field(QStringLiteral("Note")).setLines(b.Note);
}

std::unique_ptr<LiveQuery> openBusiness(int bizId) {
    auto q = std::make_unique<LiveQuery>(dataDatabase(), QStringLiteral("BizAddr"),
                                         QStringLiteral("WHERE BizId = :BizId"));
    q->setInteger(QStringLiteral("BizId"), bizId);
    q->open();
    return q;
}

void writeToDoFields(LiveQuery& q, int categoryNo, bool hasDue, const QString& description,
                     const QDate& due) {
    q.field(QStringLiteral("CategoryNo")).setInteger(categoryNo);
    q.field(QStringLiteral("Description")).setLines(memoToLines(description));
    if (hasDue && due.isValid())
        q.field(QStringLiteral("Due")).setDateTime(due.startOfDay());
    else
        q.field(QStringLiteral("Due")).clear();
    q.field(QStringLiteral("ScheduleDate")).clear();
    q.field(QStringLiteral("ModType")).setInteger(ToDoDialogModType);
    q.field(QStringLiteral("Done")).setBoolean(false);
    q.field(QStringLiteral("EditType")).setInteger(1);
    q.field(QStringLiteral("Alarmid")).setInteger(0);
}

// Joins with single blanks, adding no more lines once the text passes the limit.
QString joinForPrinting(const QStringList& lines) {
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i == 0)
            text = lines.first();
        else if (text.size() > ListToTextLimit)
            break;
        else
            text += QLatin1Char(' ') + lines.at(i);
    }
    return text;
}

} // namespace

QString ReadGenericString(Database& db) {
    return readVersion(db);
}

QString ReadGenericString(const QString& folder) {
    try {
        if (QDir(folder) == QDir(globals().dataDir))
            return readVersion(dataDatabase());
        Database other(folder, Database::Access::ReadOnly);
        return readVersion(other);
    } catch (const EDatabaseError&) {
        return QString();
    }
}

bool ReadGenericStringById(int propertyType, int objId, QString& value) {
    return ReadGenericStringById(dataDatabase(), propertyType, objId, value);
}

bool ReadGenericStringById(Database& db, int propertyType, int objId, QString& value) {
    Query q(db, QStringLiteral("SELECT * FROM GENERIC ") + PropertyWhere);
    bindProperty(q, propertyType, objId);
    q.open();
    if (q.eof())
        return false;
    value = q.field(QStringLiteral("StrProperty")).asString();
    return true;
}

bool WriteGenericString(int propertyType, int objId, const QString& value) {
    return WriteGenericString(dataDatabase(), propertyType, objId, value);
}

bool WriteGenericString(Database& db, int propertyType, int objId, const QString& value) {
    return writeProperty(db, propertyType, objId, QStringLiteral("StrProperty"), QVariant(value));
}

bool WriteGenericInteger(int propertyType, int objId, int value) {
    return writeProperty(dataDatabase(), propertyType, objId, QStringLiteral("IntProperty"),
                         QVariant(static_cast<qlonglong>(value)));
}

bool ReadBizAddr(int bizId, BusinessRecord& business) {
    const auto q = openBusiness(bizId);
    if (q->eof())
        return false;
    readBusiness(*q, business);
    return true;
}

int AppendBizAddr(const BusinessRecord& business) {
    LiveQuery q(dataDatabase(), QStringLiteral("BizAddr"), QStringLiteral("WHERE 0"));
    q.append();
    writeBusiness(q, business);
    q.post();
    return q.field(QStringLiteral("BizId")).asInt();
}

bool UpdateBizAddr(int bizId, const BusinessRecord& business) {
    const auto q = openBusiness(bizId);
    if (q->eof())
        return false;
    q->edit();
    writeBusiness(*q, business);
    q->post();
    return true;
}

int FindBizId(const QString& name, int category) {
    QString sql = QStringLiteral("SELECT BizId FROM BizAddr WHERE BusinessName = :BusinessName");
    if (category >= 0)
        sql += QStringLiteral(" AND CategoryNo = :CategoryNo");
    Query q(dataDatabase(), sql + QStringLiteral(" ORDER BY BizId"));
    q.setString(QStringLiteral("BusinessName"), name);
    if (category >= 0)
        q.setInteger(QStringLiteral("CategoryNo"), category);
    q.open();
    return q.eof() ? 0 : q.field(QStringLiteral("BizId")).asInt();
}

bool WriteToDoRecord(int& todoId, int categoryNo, bool hasDue, const QString& description,
                     const QDate& due) {
    try {
        LiveQuery q(dataDatabase(), QStringLiteral("TODO01"),
                    QStringLiteral("WHERE Todoid = :Todoid"));
        q.setInteger(QStringLiteral("Todoid"), todoId);
        q.open();
        // An item whose row was deleted meanwhile is added again rather than lost.
        if (todoId != 0 && !q.eof())
            q.edit();
        else
            q.append();
        writeToDoFields(q, categoryNo, hasDue, description, due);
        q.post();
        todoId = q.field(QStringLiteral("Todoid")).asInt();
        return true;
    } catch (const EDatabaseError&) {
        showMessage(MsgKind::Error,
                    QStringLiteral("Internal error! Cannot update data in tickler database."));
        return false;
    }
}

bool SaveToDo(int& todoId, int categoryNo, const QString& description, const QDate& due) {
    return WriteToDoRecord(todoId, categoryNo, true, description, due);
}

bool ToDoExists(int todoId) {
    try {
        if (TableIsEmpty(QStringLiteral("TODO01")))
            return false;
        Query q(dataDatabase(), QStringLiteral("SELECT Todoid FROM TODO01 WHERE Todoid = :Todoid"));
        q.setInteger(QStringLiteral("Todoid"), todoId);
        q.open();
        return !q.eof();
    } catch (const EDatabaseError&) {
        return false;
    }
}

TextLines ListToText(const QStringList& lines, int width) {
    const QString text = joinForPrinting(lines);
    if (text.size() <= width)
        return {text, QString()};
    // The cut is the last blank at or before position width + 1; with none,
    // the text is cut hard after width characters.
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), width);
    if (blank < 0)
        return {text.left(width), text.mid(width, width)};
    return {text.left(blank), text.mid(blank + 1).left(width)};
}

QString DateEntryErrorText() {
    const QString s =
        LocaleProvider::current().intlValue(QStringLiteral("sDate"), QStringLiteral("/"));
    return QStringLiteral("Date entry error. Legal format is mm") + s + QStringLiteral("dd") + s +
           QStringLiteral("yyyy. For example, June 9, 1996 should be entered as 06") + s +
           QStringLiteral("09") + s + QStringLiteral("1996.");
}

void ShowDateEntryError() {
    showMessage(MsgKind::Warning, DateEntryErrorText());
}

} // namespace mobrivex

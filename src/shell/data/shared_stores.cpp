/*
 * Keeps the data folder's typed properties in table GENERIC and its businesses in table BizAddr,
 * and shapes printed descriptions and the date warning. The Result routines wrap row-level work in
 * guardDatabase under one of the action texts, so a raised EDatabaseError comes back as a failure
 * naming that work; the Row routines, ReadBusinesses and DeleteBizAddr raise instead. Every
 * business read and write walks BusinessColumns, which leaves out the key BizId, so the key is
 * read or bound on its own. ReadBusinesses builds its statement from businessConditions and
 * businessOrder, then binds exactly the placeholders businessConditions wrote.
 */
#include "shell/data/shared_stores.h"

#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "platform/core/text_cuts.h"
#include "shell/data/date_helpers.h"

#include <algorithm>
#include <memory>

namespace mobrivex {

namespace {

// Once the joined text is longer than this many characters, joinForPrinting takes no more lines;
// the line that crosses the limit is still kept whole, so the text can run past it.
constexpr int ListToTextLimit = 250;
// The action texts name the work in a failure that guardDatabase or databaseFailure reports; the
// reads and writes of each table share one pair.
const QString PropertyReadAction = QStringLiteral("read property information");
const QString PropertyWriteAction = QStringLiteral("update property information");
const QString BusinessReadAction = QStringLiteral("read address information");
const QString BusinessWriteAction = QStringLiteral("update address information");

// The version is the StrProperty of the version property's row with the lowest ObjID; with no such
// row the text is empty, so a missing row and an empty stored value look alike.
QString readVersion(Database& db) {
    Query q(db, QStringLiteral(
                    "SELECT * FROM GENERIC WHERE PropertyType = :PropertyType ORDER BY ObjID"));
    q.setInteger(QStringLiteral("PropertyType"), DatabaseVersionProperty);
    q.open();
    return q.eof() ? QString() : q.field(QStringLiteral("StrProperty")).asString();
}

// The SELECT of ReadGenericStringById and the LiveQuery filter of writeProperty both use this, so
// both pick one property's row by the two placeholders that bindProperty fills.
const QString PropertyWhere =
    QStringLiteral("WHERE PropertyType = :PropertyType AND ObjID = :ObjID");

void bindProperty(Query& q, int propertyType, int objId) {
    q.setInteger(QStringLiteral("PropertyType"), propertyType);
    q.setInteger(QStringLiteral("ObjID"), objId);
}

// Edits the property's column when its row exists, else adds the row.
Result<> writeProperty(Database& db, int propertyType, int objId, const QString& column,
                       const QVariant& value) {
    // The lookup, the append or edit and the post all run inside one guard, so a failure at any
    // step is reported as the write action.
    return guardDatabase(db, PropertyWriteAction, [&] {
        LiveQuery row(db, QStringLiteral("GENERIC"), PropertyWhere);
        bindProperty(row, propertyType, objId);
        row.open();
        // A new row gets its two key columns set here; an existing row keeps them, and only the
        // named column changes.
        if (row.eof()) {
            row.append();
            row.field(QStringLiteral("PropertyType")).setInteger(propertyType);
            row.field(QStringLiteral("ObjID")).setInteger(objId);
        } else {
            row.edit();
        }
        // The variant's type picks the setter: a QString goes in as text, anything else as an
        // integer through toLongLong, which is why WriteGenericInteger hands over a qlonglong.
        if (value.typeId() == QMetaType::QString)
            row.field(column).setString(value.toString());
        else
            row.field(column).setInteger(value.toLongLong());
        row.post();
    });
}

// Pairs each BizAddr column with its BusinessRecord member; readColumns, writeColumns and
// ColumnReader walk it in this order, and BusinessColumnNamed searches it. BizId is not listed, so
// no write through the map touches the key.
constexpr Column<BusinessRecord> BusinessColumns[] = {
    {"BusinessName", &BusinessRecord::BusinessName},
    {"CategoryNo", &BusinessRecord::CategoryNo},
    {"Contacts", &BusinessRecord::Contacts},
    {"Addr", &BusinessRecord::Addr},
    {"Addr2", &BusinessRecord::Addr2},
    {"City", &BusinessRecord::City},
    {"State", &BusinessRecord::State},
    {"Zip", &BusinessRecord::Zip},
    {"Country", &BusinessRecord::Country},
    {"Phone1", &BusinessRecord::Phone1},
    {"Phone2", &BusinessRecord::Phone2},
    {"Fax", &BusinessRecord::Fax},
    {"Mobile", &BusinessRecord::Mobile},
    {"Pager", &BusinessRecord::Pager},
    {"Email", &BusinessRecord::Email},
    {"WebURL", &BusinessRecord::WebURL},
    {"OpHours", &BusinessRecord::OpHours},
    {"MapDirection", &BusinessRecord::MapDirection},
    {"Note", &BusinessRecord::Note},
};

// The caller owns the opened query, which stands at eof when no business has that BizId.
std::unique_ptr<LiveQuery> openBusiness(Database& db, int bizId) {
    auto q = std::make_unique<LiveQuery>(db, QStringLiteral("BizAddr"),
                                         QStringLiteral("WHERE BizId = :BizId"));
    q->setInteger(QStringLiteral("BizId"), bizId);
    q->open();
    return q;
}

// " ORDER BY <the first column asked for that the table has> COLLATE NOCASE
// <direction>, BizId": the name is the table's own, so no text from outside
// becomes part of the statement.
QString businessOrder(Database& db, const BusinessSelection& selection) {
    // The key stays the order column when no name in orderBy matches, giving " ORDER BY BizId
    // COLLATE NOCASE ASC, BizId". For orderBy {"Town", "city"} on a table with City, "Town"
    // misses, "city" matches, and the table's own spelling City is quoted and used.
    QString column = QStringLiteral("BizId");
    const QStringList names = db.columnNames(QStringLiteral("BizAddr"));
    for (const QString& wanted : selection.orderBy) {
        const auto found = std::find_if(names.cbegin(), names.cend(), [&](const QString& name) {
            return name.compare(wanted, Qt::CaseInsensitive) == 0;
        });
        if (found != names.cend()) {
            column = quotedIdentifier(*found);
            break;
        }
    }
    return QStringLiteral(" ORDER BY %1 COLLATE NOCASE %2, BizId")
        .arg(column, selection.descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
}

// ReadBusinesses binds each placeholder written here under the same test, so the two must change
// together. A category and two name ranges give " WHERE CategoryNo = :CategoryNo AND (BusinessName
// BETWEEN :Low0 AND :High0 OR BusinessName BETWEEN :Low1 AND :High1)"; an empty selection gives no
// text.
QString businessConditions(const BusinessSelection& selection) {
    QStringList conditions;
    if (selection.bizId)
        conditions << QStringLiteral("BizId = :BizId");
    if (selection.category)
        conditions << QStringLiteral("CategoryNo = :CategoryNo");
    QStringList ranges;
    for (qsizetype i = 0; i < selection.nameRanges.size(); ++i)
        ranges << QStringLiteral("BusinessName BETWEEN :Low%1 AND :High%1").arg(i);
    if (!ranges.isEmpty())
        conditions << QLatin1Char('(') + ranges.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return conditions.isEmpty()
               ? QString()
               : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// Joins with single blanks, adding no more lines once the text passes the limit.
QString joinForPrinting(const QStringList& lines) {
    // The first line is always taken, even past the limit, and the check runs before each later
    // line. With a 240-character first line and a 30-character second, the text reaches 271
    // characters and the third line is dropped.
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

Result<QString> ReadGenericString(Database& db) {
    return guardDatabase(db, PropertyReadAction, [&] { return readVersion(db); });
}

// Opening the database can raise EDatabaseError too, so the open sits inside the try along with
// the read; the other database lives only for this call.
Result<QString> ReadGenericString(const QString& folder) {
    try {
        Database other(folder, Database::Access::ReadOnly);
        return ReadGenericString(other);
    } catch (const EDatabaseError& error) {
        return databaseFailure(folder, PropertyReadAction, error);
    }
}

// An absent row gives nullopt and a row with an empty StrProperty gives an empty string, which
// ReadGenericString cannot tell apart.
Result<std::optional<QString>> ReadGenericStringById(Database& db, int propertyType, int objId) {
    return guardDatabase(db, PropertyReadAction, [&]() -> std::optional<QString> {
        Query q(db, QStringLiteral("SELECT * FROM GENERIC ") + PropertyWhere);
        bindProperty(q, propertyType, objId);
        q.open();
        if (q.eof())
            return std::nullopt;
        return q.field(QStringLiteral("StrProperty")).asString();
    });
}

Result<> WriteGenericString(Database& db, int propertyType, int objId, const QString& value) {
    return writeProperty(db, propertyType, objId, QStringLiteral("StrProperty"), QVariant(value));
}

// Widened to qlonglong so writeProperty's type test sends it to IntProperty as an integer.
Result<> WriteGenericInteger(Database& db, int propertyType, int objId, int value) {
    return writeProperty(db, propertyType, objId, QStringLiteral("IntProperty"),
                         QVariant(static_cast<qlonglong>(value)));
}

std::span<const Column<BusinessRecord>> BusinessColumnMap() {
    return BusinessColumns;
}

// The pointer points into the static map and stays valid; the match ignores case, so
// "businessname" finds BusinessName.
const Column<BusinessRecord>* BusinessColumnNamed(const QString& name) {
    for (const Column<BusinessRecord>& column : BusinessColumns)
        if (name.compare(QLatin1String(column.name), Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

// The lambda's nullopt means there is no such business, which is kept apart from a failure that
// the guard reports.
Result<std::optional<BusinessRecord>> ReadBizAddr(Database& db, int bizId) {
    return guardDatabase(db, BusinessReadAction, [&]() -> std::optional<BusinessRecord> {
        const auto q = openBusiness(db, bizId);
        if (q->eof())
            return std::nullopt;
        BusinessRecord business;
        readColumns(*q, BusinessColumns, business);
        return business;
    });
}

Result<int> AppendBizAddr(Database& db, const BusinessRecord& business) {
    return guardDatabase(db, BusinessWriteAction, [&] { return AppendBizAddrRow(db, business); });
}

Result<bool> UpdateBizAddr(Database& db, int bizId, const BusinessRecord& business) {
    return guardDatabase(db, BusinessWriteAction,
                         [&] { return UpdateBizAddrRow(db, bizId, business); });
}

Result<int> FindBizId(Database& db, const QString& name, int category) {
    return guardDatabase(db, BusinessReadAction, [&] { return FindBizIdRow(db, name, category); });
}

int AppendBizAddrRow(Database& db, const BusinessRecord& business) {
    // The row and the key read back from it stand or fall together: a row
    // whose key the caller never learns must not stay.
    Transaction transaction(db);
    // "WHERE 0" matches no row, so the query holds nothing but the row appended below.
    LiveQuery q(db, QStringLiteral("BizAddr"), QStringLiteral("WHERE 0"));
    q.append();
    writeColumns(q, BusinessColumns, business);
    q.post();
    // The key is read back from the posted row before the commit, so the caller gets the BizId the
    // table assigned.
    const int bizId = q.field(QStringLiteral("BizId")).asInt();
    transaction.commit();
    return bizId;
}

// Every mapped column is overwritten from business, so the whole record is replaced but BizId
// never changes; a missing row gives false and no write.
bool UpdateBizAddrRow(Database& db, int bizId, const BusinessRecord& business) {
    const auto q = openBusiness(db, bizId);
    if (q->eof())
        return false;
    q->edit();
    writeColumns(*q, BusinessColumns, business);
    q->post();
    return true;
}

// A negative category leaves CategoryNo out of both the statement and the bindings. ORDER BY BizId
// makes the lowest key win among equal names: a name held by rows 7 and 3 gives 3.
int FindBizIdRow(Database& db, const QString& name, int category) {
    QString sql = QStringLiteral("SELECT BizId FROM BizAddr WHERE BusinessName = :BusinessName");
    if (category >= 0)
        sql += QStringLiteral(" AND CategoryNo = :CategoryNo");
    Query q(db, sql + QStringLiteral(" ORDER BY BizId"));
    q.setString(QStringLiteral("BusinessName"), name);
    if (category >= 0)
        q.setInteger(QStringLiteral("CategoryNo"), category);
    q.open();
    return q.eof() ? 0 : q.field(QStringLiteral("BizId")).asInt();
}

QList<StoredBusiness> ReadBusinesses(Database& db, const BusinessSelection& selection) {
    // The bindings below match businessConditions one for one: each optional is bound only when
    // set, and each range binds one Low and High pair by its index.
    Query q(db, QStringLiteral("SELECT * FROM BizAddr") + businessConditions(selection) +
                    businessOrder(db, selection));
    if (selection.bizId)
        q.setInteger(QStringLiteral("BizId"), *selection.bizId);
    if (selection.category)
        q.setInteger(QStringLiteral("CategoryNo"), *selection.category);
    for (qsizetype i = 0; i < selection.nameRanges.size(); ++i) {
        q.setString(QStringLiteral("Low%1").arg(i), selection.nameRanges.at(i).first);
        q.setString(QStringLiteral("High%1").arg(i), selection.nameRanges.at(i).second);
    }
    q.open();
    // The reader and the key field are set up once after open, and each step of the loop reads
    // them from the current row.
    const ColumnReader<BusinessRecord> columns(q, BusinessColumns);
    const Field key = q.field(QStringLiteral("BizId"));
    QList<StoredBusiness> businesses;
    for (; !q.eof(); q.next()) {
        StoredBusiness& stored = businesses.emplace_back();
        stored.BizId = key.asInt();
        columns.read(stored.business);
    }
    return businesses;
}

// A BizId with no row makes the DELETE change nothing.
void DeleteBizAddr(Database& db, int bizId) {
    Query q(db, QStringLiteral("DELETE FROM BizAddr WHERE BizId = :BizId"));
    q.setInteger(QStringLiteral("BizId"), bizId);
    q.execute();
}

TextLines ListToText(const QStringList& lines, int width) {
    const QString text = joinForPrinting(lines);
    // Text of at most width characters is returned whole as the first line, with an empty rest.
    if (text.size() <= width)
        return {text, QString()};
    // The cut is the last blank at or before position width + 1; with none,
    // the text is cut hard after width characters.
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), width);
    if (blank < 0) {
        const qsizetype cut = cutPosition(text, width);
        return {text.left(cut), cutText(text.mid(cut), width)};
    }
    // With width 10, "alpha beta gamma" has its blank at index 10, so the first line is "alpha
    // beta" and "gamma" goes to cutText.
    return {text.left(blank), cutText(text.mid(blank + 1), width)};
}

// The shown format passes through localeDatePattern as plain text, while Qt formats the example
// date with MM and dd as two-digit month and day: with the pattern unchanged it reads 06/09/1996.
QString DateEntryErrorText() {
    return QStringLiteral("Date entry error. Legal format is ") +
           localeDatePattern(QStringLiteral("mm/dd/yyyy")) +
           QStringLiteral(". For example, June 9, 1996 should be entered as ") +
           QDate(1996, 6, 9).toString(localeDatePattern(QStringLiteral("MM/dd/yyyy"))) +
           QStringLiteral(".");
}

} // namespace mobrivex

/*
 * Runs SQL through the SQLite C API with named parameters and turns stored columns into typed
 * values. A Query prepares and binds its SQL on each open or execute, copies every result row into
 * rows_ as QVariants, and moves over them with eof and bof flags; a Field reads and writes one
 * column of the current row through its Query. RowStream steps the same SQL without keeping rows,
 * and its StreamField reads values from the engine. LiveQuery selects rowid as a hidden first
 * column, gathers assigned fields as pending values during an edit or append, and post() writes
 * them with INSERT or UPDATE and then rereads that row.
 */
#include "platform/core/query.h"

#include "platform/core/rounding.h"

#include <algorithm>
#include <optional>
#include <sqlite3.h>

namespace mobrivex {

namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");
const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString timeFormat = QStringLiteral("HH:mm:ss");
// A time of day alone is kept as a moment on the day count's day 0.
const QDate timeOnlyDay(1899, 12, 30);

// Maps the engine's storage class of column i to a QVariant: integers as qlonglong, reals as
// double, text decoded as UTF-8 using its byte count, and blobs copied; NULL gives an invalid
// QVariant, which isNullValue treats as null.
QVariant readColumn(sqlite3_stmt* s, int i) {
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                          sqlite3_column_bytes(s, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)),
                                   sqlite3_column_bytes(s, i)));
    default:
        return QVariant();
    }
}

// The binding follows the QVariant's type: invalid or null values bind NULL, bools bind as 0 or 1,
// and any other type binds as UTF-8 text. SQLITE_TRANSIENT makes the engine copy the buffer, which
// is needed because b and t end with this function.
int bindValue(sqlite3_stmt* s, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(s, index);
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int64(s, index, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(s, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(s, index, b.constData(), static_cast<int>(b.size()),
                                 SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text(s, index, t.constData(), static_cast<int>(t.size()),
                                 SQLITE_TRANSIENT);
    }
    }
}

// Used only for columns with no declared type: integers and reals keep their kind, and anything
// else, blobs included, counts as String.
FieldType typeOfValue(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return FieldType::Integer;
    case QMetaType::Double:
        return FieldType::Float;
    default:
        return FieldType::String;
    }
}

} // namespace

QString linesToMemo(const QStringList& lines) {
    return lines.join(QLatin1Char('\n'));
}

// Carriage returns are dropped before splitting, so "a\r\nb" gives "a" and "b"; an empty memo
// gives no lines instead of the single empty line that split would produce.
QStringList memoToLines(const QString& memo) {
    if (memo.isEmpty())
        return {};
    QString text = memo;
    text.remove(QLatin1Char('\r'));
    return text.split(QLatin1Char('\n'));
}

// An invalid value is stored as NULL, not as empty text; the same holds for the date-time and time
// forms below.
QVariant storedDate(const QDate& v) {
    return v.isValid() ? QVariant(v.toString(dateFormat)) : QVariant();
}

QVariant storedDateTime(const QDateTime& v) {
    return v.isValid() ? QVariant(v.toString(dateTimeFormat)) : QVariant();
}

QVariant storedTime(const QTime& v) {
    return v.isValid() ? QVariant(v.toString(timeFormat)) : QVariant();
}

namespace {

// The stored form "yyyy-MM-dd" read straight from the first ten of at least
// ten characters (at(i) gives each), a list's dates by the thousand: parsing
// by the format costs more than reading the row. None when the text is not of
// that form.
template <typename At> std::optional<QDate> straightDate(At at) {
    // digits returns -1 on any non-digit, so a negative year, month or day marks text that is not
    // of the form.
    const auto digits = [&at](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = at(i);
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    // Only indices 0 to 9 are read, which is why callers must supply at least ten characters.
    if (at(4) != u'-' || at(7) != u'-')
        return std::nullopt;
    const int year = digits(0, 4);
    const int month = digits(5, 2);
    const int day = digits(8, 2);
    if (year > 0 && month >= 0 && day >= 0)
        return QDate(year, month, day);
    return std::nullopt;
}

} // namespace

// Text shorter than ten characters gives an invalid date. Otherwise the fast reading is tried
// first, then QDate parses the first ten characters by format, so a date-time text gives its date
// alone.
QDate parseStoredDate(const QString& text) {
    if (text.size() < 10)
        return {};
    if (const auto date = straightDate([&text](int i) { return text.at(i).unicode(); }))
        return *date;
    return QDate::fromString(text.left(10), dateFormat);
}

// Exactly eight characters are read as a time alone on timeOnlyDay. Otherwise the date must parse,
// a valid HH:mm:ss at characters 11 to 18 is added when there are at least 19 characters, and any
// other text after the date gives midnight.
QDateTime parseStoredDateTime(const QString& text) {
    if (text.size() == 8) {
        const QTime t = QTime::fromString(text, timeFormat);
        return t.isValid() ? QDateTime(timeOnlyDay, t) : QDateTime();
    }
    const QDate d = parseStoredDate(text);
    if (!d.isValid())
        return {};
    if (text.size() >= 19) {
        const QTime t = QTime::fromString(text.mid(11, 8), timeFormat);
        if (t.isValid())
            return QDateTime(d, t);
    }
    return QDateTime(d, QTime(0, 0));
}

// ---- Reading a stored value ------------------------------------------------

namespace {

bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// Reals are rounded through roundToInt64. Text is trimmed and tried first as a whole number, then
// as a real to round, so " 42 " gives 42 and "abc" gives 0; other types go through toLongLong.
qint64 integerOf(const QVariant& v) {
    if (isNullValue(v))
        return 0;
    if (v.typeId() == QMetaType::Double)
        return roundToInt64(v.toDouble());
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return n;
        const double d = t.toDouble(&ok);
        return ok ? roundToInt64(d) : 0;
    }
    return v.toLongLong();
}

double floatOf(const QVariant& v) {
    if (isNullValue(v))
        return 0.0;
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    return v.toDouble();
}

// Text is true only as "True" in any letter case or as "1", so "yes" or "2" read false; other
// values are true when toLongLong is nonzero.
bool booleanOf(const QVariant& v) {
    if (isNullValue(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ||
               t == QStringLiteral("1");
    }
    return v.toLongLong() != 0;
}

QString stringOf(const QVariant& v, FieldType type) {
    if (isNullValue(v))
        return {};
    switch (type) {
    case FieldType::Boolean:
        return booleanOf(v) ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Money:
        return Money::fromDouble(floatOf(v)).toPlainString();
    default:
        break;
    }
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

QDate dateOf(const QVariant& v) {
    return isNullValue(v) ? QDate() : parseStoredDate(v.toString());
}

QDateTime dateTimeOf(const QVariant& v) {
    return isNullValue(v) ? QDateTime() : parseStoredDateTime(v.toString());
}

// The time goes through the date-time parser, so both a bare HH:mm:ss and a full date-time give
// their time of day.
QTime timeOf(const QVariant& v) {
    const QDateTime m = dateTimeOf(v);
    return m.isValid() ? m.time() : QTime();
}

QStringList linesOf(const QVariant& v) {
    return isNullValue(v) ? QStringList() : memoToLines(v.toString());
}

} // namespace

// ---- Typed reads -------------------------------------------------------------

template <typename Self> bool StoredReads<Self>::isNull() const {
    // Each typed read takes the value from Self and hands it to the matching reader above.
    // StreamField declares its own isNull, asInteger, asFloat and asDate, which hide these for
    // calls made on a StreamField.
    return isNullValue(self().value());
}

template <typename Self> QString StoredReads<Self>::asString() const {
    return stringOf(self().value(), self().type());
}

template <typename Self> qint64 StoredReads<Self>::asInteger() const {
    return integerOf(self().value());
}

template <typename Self> double StoredReads<Self>::asFloat() const {
    return floatOf(self().value());
}

template <typename Self> bool StoredReads<Self>::asBoolean() const {
    return booleanOf(self().value());
}

template <typename Self> QDate StoredReads<Self>::asDate() const {
    return dateOf(self().value());
}

template <typename Self> QDateTime StoredReads<Self>::asDateTime() const {
    return dateTimeOf(self().value());
}

template <typename Self> QTime StoredReads<Self>::asTime() const {
    return timeOf(self().value());
}

template <typename Self> QStringList StoredReads<Self>::asLines() const {
    return linesOf(self().value());
}

// The member bodies are in this file only, so each Self that uses them needs its explicit
// instantiation here.
template class StoredReads<Field>;
template class StoredReads<StreamField>;

// ---- Field -----------------------------------------------------------------

QString Field::name() const {
    return query_->fieldNames().at(column_);
}

FieldType Field::type() const {
    return query_->fieldType(column_);
}

const QVariant& Field::value() const {
    return query_->cell(column_);
}

// Writes go through the query's virtual assignPending: a plain Query throws, while a LiveQuery in
// edit or insert records the value.
void Field::assign(const QVariant& stored) const {
    query_->assignPending(column_, stored);
}

void Field::setString(const QString& v) const {
    assign(v);
}
void Field::setInteger(qint64 v) const {
    assign(QVariant(static_cast<qlonglong>(v)));
}
void Field::setFloat(double v) const {
    assign(v);
}
// Money is stored as a real that holds whole cents, because the ten-thousandths are first taken to
// cents by roundedToCents.
void Field::setMoney(Money v) const {
    assign(v.roundedToCents().toDouble());
}
// Stored as the integer 0 or 1, which booleanOf reads back.
void Field::setBoolean(bool v) const {
    assign(QVariant(static_cast<qlonglong>(v ? 1 : 0)));
}
void Field::setDate(const QDate& v) const {
    assign(storedDate(v));
}
void Field::setDateTime(const QDateTime& v) const {
    assign(storedDateTime(v));
}
void Field::setTime(const QTime& v) const {
    assign(storedTime(v));
}
void Field::setLines(const QStringList& v) const {
    assign(linesToMemo(v));
}
void Field::clear() const {
    assign(QVariant());
}

// ---- Query -----------------------------------------------------------------

Query::Query(Database& db, const QString& sql) : db_(db), sql_(sql) {}

// The name gets a leading colon when it lacks one, matching the :Name lookup in prepareBound.
// Setting the same name again replaces its value instead of adding a second entry.
void Query::bindParam(const QString& name, const QVariant& stored) {
    const QString key = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    for (auto& p : params_) {
        if (p.first == key) {
            p.second = stored;
            return;
        }
    }
    params_.append({key, stored});
}

void Query::setInteger(const QString& p, qint64 v) {
    bindParam(p, QVariant(static_cast<qlonglong>(v)));
}
void Query::setString(const QString& p, const QString& v) {
    bindParam(p, v);
}
void Query::setFloat(const QString& p, double v) {
    bindParam(p, v);
}
void Query::setMoney(const QString& p, Money v) {
    bindParam(p, v.roundedToCents().toDouble());
}
void Query::setBoolean(const QString& p, bool v) {
    bindParam(p, QVariant(static_cast<qlonglong>(v ? 1 : 0)));
}
void Query::setDate(const QString& p, const QDate& v) {
    bindParam(p, storedDate(v));
}
void Query::setDateTime(const QString& p, const QDateTime& v) {
    bindParam(p, storedDateTime(v));
}
void Query::setTime(const QString& p, const QTime& v) {
    bindParam(p, storedTime(v));
}
void Query::setNull(const QString& p) {
    bindParam(p, QVariant());
}

namespace {

// Every parameter held must appear in the SQL: a name the statement lacks throws, and a failed
// bind goes to db.raise. Parameters in the SQL that were never set stay unbound, which SQLite
// reads as NULL.
sqlite3_stmt* prepareBound(Database& db, const QString& sql,
                           const QList<QPair<QString, QVariant>>& params) {
    sqlite3_stmt* s = db.prepare(sql);
    for (const auto& p : params) {
        const int index = sqlite3_bind_parameter_index(s, p.first.toUtf8().constData());
        if (index == 0)
            throw EDatabaseError(
                QStringLiteral("Parameter %1 not found in \"%2\"").arg(p.first, sql));
        if (bindValue(s, index, p.second) != SQLITE_OK)
            db.raise(QStringLiteral("Cannot bind %1").arg(p.first));
    }
    return s;
}

} // namespace

// With replaceRows, names and types are rebuilt from the statement without the first
// hiddenColumns_ columns; without it, rows are added under the existing names, as reloadRow needs.
// Each stored row keeps every column, hidden ones included.
void Query::runSelect(const QString& sql, const QList<QPair<QString, QVariant>>& params,
                      bool replaceRows) {
    sqlite3_stmt* s = prepareBound(db_, sql, params);
    const int columns = sqlite3_column_count(s);
    if (replaceRows) {
        rows_.clear();
        names_.clear();
        types_.clear();
        for (int i = hiddenColumns_; i < columns; ++i) {
            names_ << QString::fromUtf8(sqlite3_column_name(s, i));
            const char* decl = sqlite3_column_decltype(s, i);
            types_.push_back(decl ? fieldTypeOfDeclared(QString::fromUtf8(decl))
                                  : FieldType::String);
        }
    }
    // The flags are indexed by full column number, so entries for hidden columns stay false.
    std::vector<bool> undeclared(columns, false);
    for (int i = hiddenColumns_; i < columns; ++i)
        undeclared[i] = sqlite3_column_decltype(s, i) == nullptr;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.push_back(readColumn(s, i));
        rows_.push_back(std::move(row));
    }
    // The statement is reset whether stepping ended normally or not, so that it can run again; any
    // error is raised after the reset.
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        db_.raise(QStringLiteral("Cannot run \"%1\"").arg(sql));
    // Expression columns (MAX, COUNT, Sum) have no declared type: take it from the data.
    if (replaceRows) {
        // An undeclared column takes the type of its first non-null value in the loaded rows, so a
        // COUNT column whose first row holds 3 becomes Integer; a column that is null in every row
        // keeps String.
        for (int i = hiddenColumns_; i < columns; ++i) {
            if (!undeclared[i])
                continue;
            for (const auto& row : rows_) {
                if (row[i].isValid() && !row[i].isNull()) {
                    types_[i - hiddenColumns_] = typeOfValue(row[i]);
                    break;
                }
            }
        }
    }
}

// Rereads all rows with the current parameters, replacing any earlier result, and then stands on
// the first row.
void Query::open() {
    runSelect(sql_, params_, true);
    open_ = true;
    first();
}

// Any rows the statement yields are stepped past and dropped; the count comes from db_.changes()
// after the run.
int Query::execute() {
    sqlite3_stmt* s = prepareBound(db_, sql_, params_);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        db_.raise(QStringLiteral("Cannot run \"%1\"").arg(sql_));
    return db_.changes();
}

void Query::close() {
    rows_.clear();
    current_ = -1;
    open_ = false;
    eof_ = bof_ = true;
}

// An empty result leaves current_ at -1 with both eof and bof set; otherwise row 0 is current and
// eof is clear.
void Query::first() {
    current_ = rows_.empty() ? -1 : 0;
    eof_ = rows_.empty();
    bof_ = true;
}

// eof is set even when rows exist, and current_ becomes -1 on an empty result.
void Query::last() {
    current_ = static_cast<int>(rows_.size()) - 1;
    eof_ = true;
    bof_ = rows_.empty();
}

// On the last row, current_ is kept and only eof is set, so while (!eof()) { ...; next(); } visits
// each row once: with two rows it handles 0, then 1, then stops.
void Query::next() {
    if (current_ + 1 < static_cast<int>(rows_.size())) {
        ++current_;
        bof_ = false;
    } else {
        eof_ = true;
    }
}

// At row 0, or with no row, the row is kept and bof is set; moving back clears eof.
void Query::prior() {
    if (current_ > 0) {
        --current_;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

// A row outside 0 to recordCount() - 1 throws; a valid move clears both flags.
void Query::moveTo(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        throw EDatabaseError(QStringLiteral("Row %1 out of range").arg(row));
    current_ = row;
    eof_ = bof_ = false;
}

// Names match regardless of letter case and indices count visible fields only; -1 when absent,
// which hasField relies on.
int Query::fieldIndex(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i) {
        if (names_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Field Query::field(const QString& name) {
    const int i = fieldIndex(name);
    if (i < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return Field(*this, i);
}

// column counts visible fields, so the stored index adds hiddenColumns_. With no current row or a
// column outside the fields, the static empty QVariant is returned, and every read treats it as
// null.
const QVariant& Query::cell(int column) const {
    static const QVariant none;
    if (current_ < 0 || current_ >= static_cast<int>(rows_.size()) || column < 0 ||
        column >= fieldCount())
        return none;
    return rows_[current_][column + hiddenColumns_];
}

// A plain Query has no edit state, so any field write throws; LiveQuery calls this only in Browse
// state.
void Query::assignPending(int, const QVariant&) {
    throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
}

// ---- RowStream -------------------------------------------------------------

QVariant StreamField::value() const {
    // Built from the column as it is now, so it belongs only to the row the stream stands on.
    return readColumn(s_, column_);
}

// The column's value as the engine holds it: one call into the engine in
// place of one per question asked of it. Such a value may be read only while
// no other thread uses the connection, as none does.
sqlite3_value* StreamField::stored() const {
    return sqlite3_column_value(s_, column_);
}

bool StreamField::isNull() const {
    return sqlite3_value_type(stored()) == SQLITE_NULL;
}

// Whole numbers and reals are read as they are stored; other values as a
// Query's field reads them.
qint64 StreamField::asInteger() const {
    sqlite3_value* v = stored();
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v);
    case SQLITE_FLOAT:
        return roundToInt64(sqlite3_value_double(v));
    case SQLITE_NULL:
        return 0;
    default:
        // Text and blobs go through integerOf, so a text " 7 " reads as 7 here, as it would on a
        // Field.
        return integerOf(value());
    }
}

double StreamField::asFloat() const {
    sqlite3_value* v = stored();
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_NULL:
        return 0.0;
    default:
        return floatOf(value());
    }
}

// A stored date is read from the engine's own bytes, with no text made of it.
QDate StreamField::asDate() const {
    // Only a text of at least ten bytes whose first ten are all ASCII is read directly, since only
    // then is each byte one character; anything else falls back to dateOf.
    if (const std::optional<QByteArrayView> text = storedText(); text && text->size() >= 10) {
        const char* bytes = text->data();
        if (std::all_of(bytes, bytes + 10, [](char c) { return uchar(c) < 0x80; }))
            if (const auto date = straightDate([bytes](int i) { return char16_t(bytes[i]); }))
                return *date;
    }
    return dateOf(value());
}

std::optional<QByteArrayView> StreamField::storedText() const {
    sqlite3_value* v = stored();
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return std::nullopt;
    // The text first: asking its size first may convert it.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QByteArrayView(text, sqlite3_value_bytes(v));
}

// Non-text values, and text in columns not typed String or Memo, are read through asString, so a
// money column keeps its two decimals.
QString SharedTexts::read() {
    constexpr qsizetype MostShared = 256;
    const std::optional<QByteArrayView> stored = field_.storedText();
    // Other types read as their type's text, which asString makes.
    if (!stored || (field_.type() != FieldType::String && field_.type() != FieldType::Memo))
        return field_.asString();
    // A row holding the same bytes as the text kept last returns that text without hashing;
    // lastStored_ is null until a text has been kept.
    if (!lastStored_.isNull() && *stored == QByteArrayView(lastStored_))
        return last_;
    // fromRawData wraps the engine's bytes without copying them, and is used only for this lookup.
    const QByteArray bytes = QByteArray::fromRawData(stored->data(), stored->size());
    auto found = texts_.constFind(bytes);
    if (found == texts_.cend()) {
        QString text = QString::fromUtf8(*stored);
        // Once 256 distinct texts are kept, each new one is made on every call and not kept, so
        // the table stops growing.
        if (texts_.size() >= MostShared)
            return text;
        // The key is a copy of the engine's bytes, which change when the stream moves to the next
        // row.
        found = texts_.insert(QByteArray(stored->data(), stored->size()), text);
    }
    lastStored_ = found.key(); // shared with the kept key, not copied
    last_ = found.value();
    return last_;
}

// Prepares and binds its own statement from the query's SQL and parameters, and takes names and
// declared types once, without the hidden columns; undeclared columns are typed String because no
// rows are read ahead to infer them.
RowStream::RowStream(Query& query)
    : db_(query.database()), sql_(query.sql()),
      s_(prepareBound(query.database(), query.sql(), query.params())),
      hiddenColumns_(query.hiddenColumns_) {
    for (int i = hiddenColumns_, n = sqlite3_column_count(s_); i < n; ++i) {
        names_ << QString::fromUtf8(sqlite3_column_name(s_, i));
        const char* decl = sqlite3_column_decltype(s_, i);
        types_.push_back(decl ? fieldTypeOfDeclared(QString::fromUtf8(decl)) : FieldType::String);
    }
}

// Resets the statement so that it can be stepped again from the start.
RowStream::~RowStream() {
    sqlite3_reset(s_);
}

// When stepping ends, the statement is reset before any error is raised; fields read after a false
// result have no row.
bool RowStream::next() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW)
        return true;
    sqlite3_reset(s_);
    if (rc != SQLITE_DONE)
        db_.raise(QStringLiteral("Cannot run \"%1\"").arg(sql_));
    return false;
}

// The StreamField holds the statement and the full column index, so one taken before the loop
// reads each row as next moves; it must not outlive the stream.
StreamField RowStream::field(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i) {
        if (names_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return StreamField(s_, i + hiddenColumns_, types_.at(i));
    }
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

// ---- LiveQuery -------------------------------------------------------------

LiveQuery::LiveQuery(Database& db, const QString& table, const QString& tail)
    : Query(db, QStringLiteral("SELECT rowid, * FROM %1 %2")
                    .arg(quotedIdentifier(table), tail)
                    .trimmed()),
      table_(table) {
    // rowid is column 0 and hidden, so fields start at the table's first column, while cancel,
    // post and reloadRow find the row through rows_[current_][0].
    hiddenColumns_ = 1;
}

// Opens the query when needed and cancels any pending change, then adds a blank row at the end
// whose columns, rowid included, stay invalid until posted.
void LiveQuery::append() {
    if (!isOpen())
        open();
    cancel();
    std::vector<QVariant> blank(static_cast<size_t>(fieldCount() + hiddenColumns_));
    rows_.push_back(std::move(blank));
    current_ = static_cast<int>(rows_.size()) - 1;
    state_ = State::Insert;
}

// Calling edit during an edit or insert does nothing; in Browse it needs a current row.
void LiveQuery::edit() {
    if (state_ != State::Browse)
        return;
    if (current_ < 0)
        throw EDatabaseError(QStringLiteral("Cannot edit: no current row in %1").arg(table_));
    state_ = State::Edit;
}

// In Browse the base call throws, so nothing below runs. A column assigned twice keeps its latest
// value, and rows_ shows each value at once, so reads of the field see it before post.
void LiveQuery::assignPending(int column, const QVariant& stored) {
    if (state_ == State::Browse)
        Query::assignPending(column, stored);
    for (auto& p : pending_) {
        if (p.first == column) {
            p.second = stored;
            rows_[current_][column + hiddenColumns_] = stored;
            return;
        }
    }
    pending_.emplace_back(column, stored);
    rows_[current_][column + hiddenColumns_] = stored;
}

// An insert's blank row is removed and the query moves to its first row; an edited row is read
// back from the table by its rowid, which undoes the values shown.
void LiveQuery::cancel() {
    if (state_ == State::Insert) {
        rows_.erase(rows_.begin() + current_);
        first();
    } else if (state_ == State::Edit) {
        reloadRow(rows_[current_][0].toLongLong(), false);
    }
    pending_.clear();
    state_ = State::Browse;
}

// Pending values are bound as :v0, :v1 and so on, in the order they were first assigned, with
// quoted column names, so no value is pasted into the SQL.
void LiveQuery::post() {
    if (state_ == State::Browse)
        return;
    QStringList columns;
    QList<QPair<QString, QVariant>> values;
    for (const auto& p : pending_) {
        const QString name = fieldNames().at(p.first);
        const QString param = QStringLiteral(":v%1").arg(values.size());
        columns << quotedIdentifier(name);
        values.append({param, p.second});
    }
    QString sql;
    if (state_ == State::Insert) {
        // An append with no assigned field inserts the table's default values.
        if (columns.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedIdentifier(table_));
        } else {
            QStringList params;
            for (const auto& v : values)
                params << v.first;
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quotedIdentifier(table_), columns.join(QStringLiteral(", ")),
                           params.join(QStringLiteral(", ")));
        }
    } else {
        // An edit with nothing assigned ends without writing anything.
        if (columns.isEmpty()) {
            pending_.clear();
            state_ = State::Browse;
            return;
        }
        QStringList sets;
        for (int i = 0; i < columns.size(); ++i)
            sets << columns.at(i) + QStringLiteral(" = ") + values.at(i).first;
        // The row is found by the rowid held in hidden column 0.
        values.append({QStringLiteral(":rowid__"), rows_[current_][0]});
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = :rowid__")
                  .arg(quotedIdentifier(table_), sets.join(QStringLiteral(", ")));
    }
    sqlite3_stmt* s = prepareBound(database(), sql, values);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        database().raise(QStringLiteral("Cannot post to %1").arg(table_));
    // After an insert the blank row is dropped and the new row is read back by its new rowid and
    // appended, so it shows the values and key the table gave it; after an update the row is
    // reread in place.
    if (state_ == State::Insert) {
        lastInsertKey_ = database().lastInsertRowId();
        rows_.erase(rows_.begin() + current_);
        reloadRow(lastInsertKey_, true);
    } else {
        reloadRow(rows_[current_][0].toLongLong(), false);
    }
    pending_.clear();
    state_ = State::Browse;
}

// runSelect adds the row at the end of rows_ without touching names or types. If nothing was
// added, the row no longer exists: after an insert that throws, and after an edit the old values
// stay. Otherwise the fresh row replaces the current one, or becomes current when appended.
void LiveQuery::reloadRow(qint64 rowId, bool appendToRows) {
    const size_t before = rows_.size();
    runSelect(
        QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = :r").arg(quotedIdentifier(table_)),
        {{QStringLiteral(":r"), QVariant(static_cast<qlonglong>(rowId))}}, false);
    if (rows_.size() == before) { // the row is gone
        if (appendToRows)
            throw EDatabaseError(QStringLiteral("Posted row not found in %1").arg(table_));
        return;
    }
    if (appendToRows) {
        current_ = static_cast<int>(rows_.size()) - 1;
    } else {
        rows_[current_] = std::move(rows_.back());
        rows_.pop_back();
    }
    eof_ = false;
}

} // namespace mobrivex

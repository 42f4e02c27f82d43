#pragma once

#include "platform/core/database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace mobrivex {

class Query;

// Column types as the report engine tells them apart.
enum class TRpFieldType { String, Date, DateTime, Time, Integer, Float, Currency, Boolean, Memo };

// The report type of a column of the data layer.
TRpFieldType RpFieldTypeOf(FieldType type);

// One value of the current record with its column type. The value is held
// in its natural form (QString, qint64, double, bool, QDate, QDateTime,
// QTime); an invalid QVariant is NULL.
class TRpField {
public:
    TRpField(TRpFieldType type, QVariant value) : type_(type), value_(std::move(value)) {}

    TRpFieldType Type() const { return type_; }
    bool IsNull() const;
    // What a data field prints without a mask: dates in the short date
    // format, money as currency, booleans "True"/"False"; NULL prints "".
    QString DisplayText() const;
    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    // Dates at midnight; times of day on the day count's day 0.
    QDateTime AsDateTime() const;
    QStringList AsLines() const;

private:
    TRpFieldType type_;
    QVariant value_;
};

// The rows a report walks. Navigation keeps the old dataset rules: Next on
// the last row sets Eof and stays on that row.
class TRpDataSet {
public:
    TRpDataSet() = default;
    virtual ~TRpDataSet() = default;
    TRpDataSet(const TRpDataSet&) = delete;
    TRpDataSet& operator=(const TRpDataSet&) = delete;

    // The component name that qualifies field names ("QueryBDisLog.BussDistance").
    virtual QString Name() const = 0;
    virtual bool Active() const = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual bool Eof() const = 0;
    virtual int RecordCount() const = 0;
    virtual int FieldCount() const = 0;
    virtual QString FieldName(int index) const = 0;
    virtual TRpFieldType FieldType(int index) const = 0;
    virtual QVariant FieldValue(int index) const = 0;

    // The field's number by name, in any case; -1 when there is none.
    int FindField(const QString& name) const;
    TRpField Field(int index) const { return TRpField(FieldType(index), FieldValue(index)); }
};

using TRpDataSetList = QList<TRpDataSet*>;

// A query of the data layer as a report dataset; the query stays the
// caller's, who sets its SQL and parameters and opens it.
class TRpQueryDataSet : public TRpDataSet {
public:
    TRpQueryDataSet(Query& query, const QString& name) : query_(query), name_(name) {}

    QString Name() const override { return name_; }
    bool Active() const override;
    void First() override;
    void Next() override;
    void Prior() override;
    bool Eof() const override;
    int RecordCount() const override;
    int FieldCount() const override;
    QString FieldName(int index) const override;
    TRpFieldType FieldType(int index) const override;
    QVariant FieldValue(int index) const override;

    Query& query() const { return query_; }

private:
    Query& query_;
    QString name_;
};

} // namespace mobrivex

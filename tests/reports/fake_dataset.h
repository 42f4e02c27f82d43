#pragma once

#include "reports/engine/report_dataset.h"

#include <QList>
#include <QVariantList>

namespace mobrivex::test {

// Rows held in memory, with the old navigation rules: Next on the last row
// sets Eof and stays there.
class FakeDataSet : public TRpDataSet {
public:
    struct Column {
        QString name;
        TRpFieldType type;
    };

    FakeDataSet(const QString& name, QList<Column> columns, QList<QVariantList> rows = {});

    void AddRow(const QVariantList& row) { rows_ << row; }
    // Visits every row from the first, as a report run does.
    template <typename Visit> void ForEachRow(Visit visit) {
        for (First(); !Eof(); Next())
            visit();
    }

    QString Name() const override { return name_; }
    bool Active() const override { return true; }
    void First() override;
    void Next() override;
    void Prior() override;
    bool Eof() const override { return eof_; }
    int RecordCount() const override { return static_cast<int>(rows_.size()); }
    int FieldCount() const override { return static_cast<int>(columns_.size()); }
    QString FieldName(int index) const override { return columns_.at(index).name; }
    TRpFieldType FieldType(int index) const override { return columns_.at(index).type; }
    QVariant FieldValue(int index) const override;

private:
    QString name_;
    QList<Column> columns_;
    QList<QVariantList> rows_;
    int current_ = -1;
    bool eof_ = true;
};

} // namespace mobrivex::test

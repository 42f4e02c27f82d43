/*
 * Creates, fills, reads and drops the scratch table that the printed loan schedule reads. Every
 * routine but the drop catches EDatabaseError and returns a Failure built by printFailure, with
 * code 744 for creating and 745 for the others. MakeLoanScheduleTable runs the create and fill
 * steps in one transaction, and OpenLoanScheduleRows returns an open query over the lines in rowid
 * order. The drop swallows every database error.
 */
#include "vehicles/data/loan_schedule_table.h"

#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/query.h"

namespace mobrivex {

namespace {

// Built on the first call; all six columns are text, because they hold lines already formatted.
const QList<FieldDef>& scheduleColumns() {
    static const QList<FieldDef> columns = {
        {QStringLiteral("DueDate"), FieldType::String, 80},
        {QStringLiteral("No"), FieldType::String, 10},
        {QStringLiteral("Amount"), FieldType::String, 50},
        {QStringLiteral("Principal"), FieldType::String, 50},
        {QStringLiteral("Interest"), FieldType::String, 50},
        {QStringLiteral("Balance"), FieldType::String, 80},
    };
    return columns;
}

// The cause is a lack of disk space unless the failure shows another.
Failure printFailure(const Database& db, int code, const EDatabaseError& error) {
    // When causeText is empty, the message falls back to disk space in the database folder.
    const QString cause = causeText(error.kind(), db.folder());
    return Failure{
        QStringLiteral("Cannot print loan info.  Likely cause of problem:  ") +
            (cause.isEmpty() ? QStringLiteral("insufficient disk space in ") + db.folder()
                             : cause) +
            QStringLiteral(".  Error code: ") + QString::number(code) + QStringLiteral("."),
        error.message(), error.kind()};
}

// Maps each column to the formatted text that fills it, using the same names as scheduleColumns.
constexpr Column<ScheduleRowTexts> RowColumns[] = {
    {"DueDate", &ScheduleRowTexts::dueDate},   {"No", &ScheduleRowTexts::number},
    {"Amount", &ScheduleRowTexts::amount},     {"Principal", &ScheduleRowTexts::principal},
    {"Interest", &ScheduleRowTexts::interest}, {"Balance", &ScheduleRowTexts::balance},
};

// One append and post for each line, so each schedule row becomes one table row.
void appendRow(LiveQuery& table, const ScheduleRowTexts& texts) {
    table.append();
    writeColumns(table, RowColumns, texts);
    table.post();
}

} // namespace

Result<> CreateLoanScheduleTable(Database& db) {
    try {
        // Dropping first means a table left over from an earlier printing cannot make createTable
        // fail.
        DeleteLoanScheduleTable(db);
        db.createTable(LoanScheduleTable, scheduleColumns());
        return {};
    } catch (const EDatabaseError& error) {
        return printFailure(db, 744, error);
    }
}

Result<> FillLoanScheduleTable(Database& db, const LoanSchedule& schedule) {
    try {
        Transaction transaction(db);
        // Emptied first, so a second fill does not add to lines already there.
        db.emptyTable(LoanScheduleTable);
        LiveQuery table(db, LoanScheduleTable);
        table.open();
        // Texts are formatted for the table target, one line for each schedule row, in order.
        for (const ScheduleRow& row : schedule.rows)
            appendRow(table, ScheduleTexts(row, ScheduleTarget::Table));
        transaction.commit();
        return {};
    } catch (const EDatabaseError& error) {
        return printFailure(db, 745, error);
    }
}

Result<> MakeLoanScheduleTable(Database& db, const LoanSchedule& schedule) {
    try {
        Transaction transaction(db);
        // A step's own failure, with its own code, is returned unchanged; the outer catch covers
        // errors outside the steps.
        if (auto made = CreateLoanScheduleTable(db); !made)
            return made;
        if (auto filled = FillLoanScheduleTable(db, schedule); !filled)
            return filled;
        transaction.commit();
        return {};
    } catch (const EDatabaseError& error) {
        return printFailure(db, 745, error);
    }
}

Result<std::unique_ptr<Query>> OpenLoanScheduleRows(Database& db) {
    try {
        // With rowid ordering, the lines come back in the order they were appended.
        auto rows = std::make_unique<Query>(
            db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(LoanScheduleTable));
        rows->open();
        return rows;
    } catch (const EDatabaseError& error) {
        return printFailure(db, 745, error);
    }
}

void DeleteLoanScheduleTable(Database& db) noexcept {
    try {
        // Checks that the table exists before dropping it; any error is swallowed because the
        // function is noexcept.
        if (db.tableExists(LoanScheduleTable))
            db.dropTable(LoanScheduleTable);
    } catch (const EDatabaseError&) {
    }
}

} // namespace mobrivex

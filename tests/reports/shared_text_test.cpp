/*
 * Checks that the report dataset's date display and ExpenseDate from the vehicle data give the
 * same text for one record date under two short date formats. Both must give empty text when the
 * date is NULL. The current locale values are kept and restored once both formats have been
 * checked.
 */
#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "reports/engine/report_dataset.h"
#include "test_support.h"
#include "vehicles/data/vehicle_data.h"

#include <gtest/gtest.h>

using namespace mobrivex;

// The expense report's date column and the expense deletion question show a
// record's date the same way, through one helper: the report library and the
// vehicle library link into one program.
TEST(SharedDateText, ReportFieldsAndVehicleQuestionsShowOneDate) {
    test::TempDataFolder folder;
    Database& db = folder.database();
    db.executeScript(QStringLiteral(
        "INSERT INTO vbexrec (ERRecID, VRecKey, ERDate, ERDesc) VALUES (7, 1, '2024-03-05', "
        "'Toll');"
        "INSERT INTO vbexrec (ERRecID, VRecKey, ERDate, ERDesc) VALUES (8, 1, NULL, 'Parking');"));
    const LocaleValues kept = LocaleProvider::current();

    const struct {
        const char* shortDate;
        const char* text;
    } formats[] = {{"dd.MM.yyyy", "05.03.2024"}, {"", "3/5/24"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.shortDate);
        LocaleValues values = kept;
        values.intl[QStringLiteral("sShortDate")] = QString::fromLatin1(f.shortDate);
        LocaleProvider::setOverride(values);

        // ORDER BY ERRecID makes record 7 the first row and record 8, with the NULL date, the
        // second.
        Query q(db, QStringLiteral("SELECT ERDate FROM vbexrec ORDER BY ERRecID"));
        q.open();
        TRpQueryDataSet expenses(q, QStringLiteral("QueryExRec"));
        EXPECT_EQ(expenses.Field(0).DisplayText(), QString::fromLatin1(f.text));
        EXPECT_EQ(ExpenseDate(db, 7).value(), QString::fromLatin1(f.text));
        expenses.Next();
        EXPECT_EQ(expenses.Field(0).DisplayText(), QString());
        EXPECT_EQ(ExpenseDate(db, 8).value(), QString());
    }
    // Restores the locale values kept before the loop, so later tests see the original short date
    // format.
    LocaleProvider::setOverride(kept);
}

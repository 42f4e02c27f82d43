/*
 * Tests the vehicle store by appending a row and reading it back, reading all rows in either
 * order, and editing a row. The stored helper reads one column straight from the vehicle table by
 * SQL, so each check sees the stored form rather than what ReadVehicleRow makes of it. Each test
 * works in its own temporary data folder.
 */
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/data/vehicle_store.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// The column name is put into the SQL text, while the key is bound as a parameter.
QVariant stored(Database& db, int key, const char* column) {
    Query q(
        db,
        QStringLiteral("SELECT %1 FROM vehicle WHERE VRecKey = :Key").arg(QLatin1String(column)));
    q.setInteger(QStringLiteral("Key"), key);
    q.open();
    return q.field(0).value();
}

} // namespace

TEST(VehicleStore, AppendedRowReadsBackPartByPart) {
    test::TempDataFolder data;
    Database& db = data.database();
    const QDate day(2024, 5, 6);
    // The five dates are day to day+4. The last one, 2024-05-10, is checked at DateMDPYUpdtRmndr.
    const int key = AppendVehicleRow(
        db,
        {QStringLiteral("Volvo"), QStringLiteral("240"), 1990, QStringLiteral("VIN1"),
         QStringLiteral("ABC 123"), QString(), QStringLiteral("Wagon"), 123456, 9000,
         QStringList{QStringLiteral("first"), QStringLiteral("second")}},
        {day, day.addDays(1), day.addDays(2), day.addDays(3), day.addDays(4)});
    const std::optional<VehicleRow> row = ReadVehicleRow(db, key);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->VRecKey, key);
    EXPECT_EQ(VehicleCaptionText(row->identification), QStringLiteral("Volvo, 240"));
    EXPECT_EQ(row->identification.VNotes,
              (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(row->readings.DateMDPYUpdtRmndr, day.addDays(4));
    // LiExpDate was given no value, so it reads back as an invalid date.
    EXPECT_FALSE(row->registration.LiExpDate.isValid());
    EXPECT_EQ(stored(db, key, "VNum").toInt(), 1);
    // No row has key+1, so the read gives an empty optional.
    EXPECT_FALSE(ReadVehicleRow(db, key + 1));
}

TEST(VehicleStore, RowsComeInMakeOrKeyOrder) {
    test::TempDataFolder data;
    Database& db = data.database();
    data.runSql(QStringLiteral("INSERT INTO vehicle (VRecKey, Make) VALUES (1, 'volvo'),"
                               " (2, 'Audi'), (3, 'BMW')"));
    const auto keys = [&](VehicleOrder order) {
        QList<int> result;
        for (const VehicleRow& row : ReadVehicleRows(db, order))
            result << row.VRecKey;
        return result;
    };
    // Audi, BMW, volvo gives keys 2, 3, 1, while ByKey keeps the inserted order.
    EXPECT_EQ(keys(VehicleOrder::ByMake), (QList<int>{2, 3, 1}));
    EXPECT_EQ(keys(VehicleOrder::ByKey), (QList<int>{1, 2, 3}));
}

TEST(VehicleStore, AnEditWritesOnlyWhatItChanged) {
    test::TempDataFolder data;
    Database& db = data.database();
    // Columns the edit leaves alone keep their stored form, NULL included.
    data.runSql(QStringLiteral("INSERT INTO vehicle (VRecKey, Make, COR, AlarmID, VID)"
                               " VALUES (7, 'Saab', '1200', NULL, NULL)"));
    // Only Model and DateCORUpdtRmndr change, and the date is stored as text in the form
    // 2024-02-03. COR keeps '1200', and AlarmID and VID stay NULL.
    EXPECT_TRUE(EditVehicleRow(db, 7, [](VehicleRow& row) {
        row.identification.Model = QStringLiteral("900");
        row.readings.DateCORUpdtRmndr = QDate(2024, 2, 3);
    }));
    EXPECT_EQ(stored(db, 7, "Model").toString(), QStringLiteral("900"));
    EXPECT_EQ(stored(db, 7, "DateCORUpdtRmndr").toString(), QStringLiteral("2024-02-03"));
    EXPECT_EQ(stored(db, 7, "COR").toString(), QStringLiteral("1200"));
    EXPECT_TRUE(stored(db, 7, "AlarmID").isNull());
    EXPECT_TRUE(stored(db, 7, "VID").isNull());

    bool called = false;
    // Key 8 has no row, so the edit returns false without calling the callback.
    EXPECT_FALSE(EditVehicleRow(db, 8, [&](VehicleRow&) { called = true; }));
    EXPECT_FALSE(called);
}

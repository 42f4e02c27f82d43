// The vehicle information dialog's data: the identification, its checks, the
// schedule decision and the one save of OK.
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "test_support.h"
#include "vehicles/data/vehicle_information.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Exercises the vehicle information dialog's logic against a temporary data folder and a clock
// fixed at Today. The pure checks, CheckIdentification and ScheduleUpdateAfter, are driven by case
// tables. The save tests use the fixture: addVehicle writes one known vehicle row, and saveOf
// reads its identification back into a VehicleInfoSave. Each test then edits that save, calls
// SaveVehicleInformation once and inspects the returned flags, the vehicle row and the related
// tables. Every seeded date is LongAgo, so an untouched date reads "2023-01-02" and a restamped
// one reads "2024-03-15".
const QDate Today(2024, 3, 15);
const QDate LongAgo(2023, 1, 2);

class VehicleInformation : public ::testing::Test {
protected:
    // Seeds a Ford Focus whose odometer and per-year dates are all LongAgo, with the note "old".
    // It returns the new row's key, which the save tests feed to saveOf and vehicleRow.
    int addVehicle() {
        return folder.insertRow(QStringLiteral("vehicle"),
                                {{QStringLiteral("Make"), QStringLiteral("Ford")},
                                 {QStringLiteral("Model"), QStringLiteral("Focus")},
                                 {QStringLiteral("VYear"), 2019},
                                 {QStringLiteral("Type"), QStringLiteral("Sedan")},
                                 {QStringLiteral("COR"), 12345},
                                 {QStringLiteral("MilesDrivenPerYr"), 12000},
                                 {QStringLiteral("DateCORUpdatedByUser"), LongAgo},
                                 {QStringLiteral("DateMDPYUpdated"), LongAgo},
                                 {QStringLiteral("DateMDPYUpdtRmndr"), LongAgo},
                                 {QStringLiteral("VNotes"), QStringLiteral("old")}});
    }
    QVariantMap vehicleRow(int key) {
        return folder.rowOf(QStringLiteral("vehicle"), QStringLiteral("VRecKey"), key);
    }
    // Starts from what is stored, so any field a test leaves alone is saved unchanged. It
    // dereferences the read result without checking it, so the key must belong to a row that
    // addVehicle created.
    VehicleInfoSave saveOf(int key) {
        VehicleInfoSave save;
        save.vehicleKey = key;
        save.identification = *ReadVehicleIdentification(database(), key).value();
        return save;
    }
    Database& database() { return folder.database(); }

    TempDataFolder folder;
    // The date columns written by a save are compared with this day, formatted "2024-03-15".
    FixedClock clock{Today};
};

} // namespace

// Each case starts from a fully valid entry and changes one thing, so only the expected field can
// fail.
TEST(IdentificationChecks, FirstFailureWithItsField) {
    VehicleIdentification good;
    good.Make = QStringLiteral("Ford");
    good.Model = QStringLiteral("Focus");
    good.VYear = 2019;
    good.COR = 1;
    good.MilesDrivenPerYr = 1;
    struct Case {
        const char* name;
        std::function<void(VehicleIdentification&)> change;
        std::optional<IdentificationInput> input;
        QString message;
    };
    // The year cases show the accepted range is 999 through 9999, since 998 and 10000 fail.
    const Case cases[] = {
        {"good", [](VehicleIdentification&) {}, std::nullopt, {}},
        {"year 999 passes here", [](VehicleIdentification& v) { v.VYear = 999; }, std::nullopt, {}},
        {"year 9999", [](VehicleIdentification& v) { v.VYear = 9999; }, std::nullopt, {}},
        {"no make",
         [](VehicleIdentification& v) {
             // Clearing Model too shows only the first failure is reported, and Make is checked
             // before Model.
             v.Make.clear();
             v.Model.clear();
         },
         IdentificationInput::Make, QStringLiteral("Please enter make of vehicle.")},
        {"no model", [](VehicleIdentification& v) { v.Model.clear(); }, IdentificationInput::Model,
         QStringLiteral("Please enter vehicle model.")},
        {"year 998", [](VehicleIdentification& v) { v.VYear = 998; }, IdentificationInput::Year,
         QStringLiteral("Please enter year as a four-digit number")},
        {"year 10000", [](VehicleIdentification& v) { v.VYear = 10000; }, IdentificationInput::Year,
         QStringLiteral("Please enter year as a four-digit number")},
        {"no reading", [](VehicleIdentification& v) { v.COR = 0; }, IdentificationInput::Odometer,
         QStringLiteral("Odometer reading is not valid.  Please correct it.")},
        {"no distance", [](VehicleIdentification& v) { v.MilesDrivenPerYr = 0; },
         IdentificationInput::MilesPerYear,
         QStringLiteral("Miles driven per year is not valid.  Please correct it.")},
    };
    for (const Case& c : cases) {
        VehicleIdentification entry = good;
        c.change(entry);
        const std::optional<IdentificationProblem> problem = CheckIdentification(entry);
        ASSERT_EQ(problem.has_value(), c.input.has_value()) << c.name;
        if (problem) {
            EXPECT_EQ(problem->field, *c.input) << c.name;
            EXPECT_EQ(problem->message, c.message) << c.name;
        }
    }
}

// The table shows the decision. Equal readings give None. A new odometer reading gives Now whether
// or not the distance changed. A new distance alone gives AskUser. With the schedule flag false,
// even changed readings give None.
TEST(IdentificationChecks, ANewReadingMovesTheScheduleAtOnceANewDistanceAsks) {
    VehicleIdentification opened;
    opened.COR = 100;
    opened.MilesDrivenPerYr = 1000;
    const struct {
        int cor;
        int mdpy;
        bool schedule;
        ScheduleUpdate update;
    } cases[] = {
        {100, 1000, true, ScheduleUpdate::None},  {200, 1000, true, ScheduleUpdate::Now},
        {200, 2000, true, ScheduleUpdate::Now},   {100, 2000, true, ScheduleUpdate::AskUser},
        {200, 2000, false, ScheduleUpdate::None},
    };
    for (const auto& c : cases) {
        VehicleIdentification entry = opened;
        entry.COR = c.cor;
        entry.MilesDrivenPerYr = c.mdpy;
        // The streamed values name the failing row, since the case has no name field.
        EXPECT_EQ(ScheduleUpdateAfter(opened, entry, c.schedule), c.update)
            << c.cor << " " << c.mdpy << " " << c.schedule;
    }
    EXPECT_EQ(ScheduleUpdateQuestion(),
              QStringLiteral("You have updated the distance driven per year. The maintenance "
                             "schedule for this vehicle may be out of date.  Do you want Mobrivex "
                             "to update it? "));
}

// Without the edited flags the odometer and distance dates must stay LongAgo even though the row
// is rewritten.
TEST_F(VehicleInformation, NotesAloneLeaveTheReadingsAndTheirDates) {
    const int key = addVehicle();
    VehicleInfoSave save = saveOf(key);
    // The blank and whitespace-only entries do not reach the stored column; only "new note" is
    // kept.
    save.identification.VNotes = {QString(), QStringLiteral("  "), QStringLiteral("new note")};
    const Result<VehicleInfoSaved> saved = SaveVehicleInformation(database(), save);
    ASSERT_TRUE(saved.ok());
    EXPECT_FALSE(saved.value().identityChanged);
    EXPECT_FALSE(saved.value().typeChanged);
    // With no policy attached, insRecId stays -1.
    EXPECT_EQ(saved.value().insRecId, -1);
    const QVariantMap row = vehicleRow(key);
    EXPECT_EQ(row.value(QStringLiteral("VNotes")).toString(), QStringLiteral("new note"));
    EXPECT_EQ(row.value(QStringLiteral("DateCORUpdatedByUser")).toString(),
              QStringLiteral("2023-01-02"));
    EXPECT_EQ(row.value(QStringLiteral("DateMDPYUpdated")).toString(),
              QStringLiteral("2023-01-02"));
    // No vins rows are created by a notes-only save.
    EXPECT_EQ(folder.countRows(QStringLiteral("vins")), 0);
}

// Setting odometerEdited and milesPerYearEdited restamps all three date columns with the fixed
// clock's day, including the reminder date.
TEST_F(VehicleInformation, EditedReadingsAreDatedTodayAndChangesReported) {
    const int key = addVehicle();
    VehicleInfoSave save = saveOf(key);
    save.identification.VehName = QStringLiteral("Blue");
    save.identification.Type = QStringLiteral("Wagon");
    save.identification.COR = 13000;
    save.identification.MilesDrivenPerYr = 9000;
    save.odometerEdited = true;
    save.milesPerYearEdited = true;
    const Result<VehicleInfoSaved> saved = SaveVehicleInformation(database(), save);
    ASSERT_TRUE(saved.ok());
    // Both flags are set once the name and type differ from what was read.
    EXPECT_TRUE(saved.value().identityChanged);
    EXPECT_TRUE(saved.value().typeChanged);
    const QVariantMap row = vehicleRow(key);
    EXPECT_EQ(row.value(QStringLiteral("COR")).toInt(), 13000);
    EXPECT_EQ(row.value(QStringLiteral("MilesDrivenPerYr")).toInt(), 9000);
    for (const char* column : {"DateCORUpdatedByUser", "DateMDPYUpdated", "DateMDPYUpdtRmndr"})
        EXPECT_EQ(row.value(QLatin1String(column)).toString(), QStringLiteral("2024-03-15"))
            << column;
    EXPECT_EQ(row.value(QStringLiteral("VehName")).toString(), QStringLiteral("Blue"));
}

// The policy travels inside the same save and links this vehicle through the vehicles list.
TEST_F(VehicleInformation, APolicyIsSavedWithTheVehicle) {
    const int key = addVehicle();
    VehicleInfoSave save = saveOf(key);
    PolicySave policy;
    policy.record.PolNum = QStringLiteral("P-1");
    policy.record.Company = QStringLiteral("Acme");
    policy.record.ExpDate = QDate(2024, 9, 1);
    policy.vehicleKey = key;
    policy.vehicles = {{key, true}};
    save.policy = policy;
    const Result<VehicleInfoSaved> saved = SaveVehicleInformation(database(), save);
    ASSERT_TRUE(saved.ok());
    // insRecId is the key of the stored policy; exactly one vpolnum row carries it.
    EXPECT_GT(saved.value().insRecId, 0);
    EXPECT_EQ(folder.countRows(QStringLiteral("vpolnum"), QStringLiteral("InsRecID"),
                               saved.value().insRecId),
              1);
}

// The policy write fails after the identification has been changed, so the Make must come back
// unchanged.
TEST_F(VehicleInformation, AFailedPolicyTakesTheIdentificationBackToo) {
    const int key = addVehicle();
    VehicleInfoSave save = saveOf(key);
    save.identification.Make = QStringLiteral("Audi");
    PolicySave policy;
    policy.record.PolNum = QStringLiteral("P-1");
    policy.record.Company = QStringLiteral("Acme");
    policy.record.ExpDate = QDate(2024, 9, 1);
    policy.vehicles = {{key, true}};
    save.policy = policy;
    // Dropping the table makes the policy write fail inside the save.
    folder.runSql(QStringLiteral("DROP TABLE vpolnum"));
    const Result<VehicleInfoSaved> saved = SaveVehicleInformation(database(), save);
    ASSERT_FALSE(saved.ok());
    // The failure text names the data folder's path as the likely place of the corruption.
    EXPECT_EQ(saved.failure().text,
              QStringLiteral("Attempt to update insurance information failed.  Likely cause of "
                             "problem:  Files corruption in ") +
                  folder.path() + QStringLiteral("."));
    // Make is still "Ford", so the identification update was undone along with the failed policy.
    EXPECT_EQ(vehicleRow(key).value(QStringLiteral("Make")).toString(), QStringLiteral("Ford"));
    EXPECT_EQ(folder.countRows(QStringLiteral("vins")), 0);
}

// Key 999 was never inserted, so the save finds no vehicle row.
TEST_F(VehicleInformation, AVehicleThatIsGoneIsNamedAsTheCause) {
    VehicleInfoSave save;
    save.vehicleKey = 999;
    const Result<VehicleInfoSaved> saved = SaveVehicleInformation(database(), save);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.failure().text, QStringLiteral("Attempt to update vehicle identification "
                                                   "failed.  The vehicle is no longer recorded."));
    // The kind is Missing, which lets callers tell a vanished vehicle apart from other failures.
    EXPECT_EQ(saved.failure().kind, FailureKind::Missing);
}

// Even with identification fields filled in, a missing vehicle is reported as a failed
// identification update.
TEST_F(VehicleInformation, AVehicleThatIsGoneIsAFailedIdentification) {
    VehicleInfoSave save;
    save.vehicleKey = 999;
    save.identification.Make = QStringLiteral("Ford");
    const Result<VehicleInfoSaved> saved = SaveVehicleInformation(database(), save);
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.failure().text.startsWith(
        QStringLiteral("Attempt to update vehicle identification failed.")));
}

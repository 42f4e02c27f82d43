// Every multi-row write of the data layer under every fault of the faulty
// disk: each run leaves the tables exactly as before (and says it failed) or
// exactly as after (and says it succeeded). A write joins the trial with one
// line in SweptWrites below.
#include "fault_sweep.h"
#include "organizer/data/business_address.h"
#include "organizer/data/internet_resources.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "shell/data/calendar_store.h"
#include "shell/data/shared_stores.h"
#include "test_support.h"
#include "vehicles/data/distance_log.h"
#include "vehicles/data/expense_records.h"
#include "vehicles/data/fuel_purchases.h"
#include "vehicles/data/insurance_policies.h"
#include "vehicles/data/loan_lease.h"
#include "vehicles/data/loan_schedule_table.h"
#include "vehicles/data/maintenance_items.h"
#include "vehicles/data/maintenance_records.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/maintenance_schedule.h"
#include "vehicles/data/odometer_updates.h"
#include "vehicles/data/vehicle_data.h"
#include "vehicles/data/vehicle_information.h"
#include "vehicles/data/vehicle_queries.h"
#include "vehicles/data/vehicle_records.h"
#include "vehicles/data/vehicle_registration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The instant the fixed clock reports during each test. The fixture's dates are set around it:
// registration expires 2024-09-30 and the warranty events and alarms fall on 2025-01-01, all after
// it.
const QDateTime Now(QDate(2024, 6, 15), QTime(10, 0));
// These keys match the fixture rows: Car is VRecKey 1 and Van is VRecKey 2. RegistrationEvent and
// WarrantyEvent are CalInfo 1 and 2, referenced by vehicle 1's EventID and by vehmhist MNum 1.
// Policy is InsRecID 1. OilChange and RotateTires are MIDs in vehicle 1's schedule, and BrakePads
// and Battery are vehmhist MNums.
constexpr int Car = 1;
constexpr int RegistrationEvent = 1;
constexpr int WarrantyEvent = 2;
constexpr int Policy = 1;
constexpr int NewCar = 3; // no maintenance schedule yet
constexpr int OilChange = 1;
constexpr int RotateTires = 2;
constexpr int BrakePads = 1;
constexpr int Battery = 2;
constexpr int Van = 2;
constexpr int FerryExpense = 50; // the last expense of the user's type "Ferry"
constexpr int VanTrip = 2;

// Two vehicles with everything a vehicle can hold: schedule rows with their
// to-dos, log rows with warranty events and alarms, a registration event,
// fees, trips, expenses, fuel, a loan, a lease and a shared policy. The
// reminders' texts are out of date, so that every write changes something.
const char* const FixtureRows = R"sql(
INSERT INTO vehicle (VRecKey, Make, Model, VehName, COR, MilesDrivenPerYr, DateCORUpdated,
    DateCORUpdatedByUser, LiExpDate, LiRenewalFreq, LiRenewalFreqUnit, EventID, AlarmID, TodoID)
VALUES (1, 'Volvo', '240', 'Family car', 42000, 12000, '2024-06-01', '2024-05-01', '2024-09-30',
        12, 1, 1, 1, 1),
       (2, 'Ford', 'Transit', 'Work van', 90000, 20000, '2024-06-01', '2024-06-01', NULL,
        0, 0, 0, 0, 0),
       (3, 'Kia', 'Rio', '', 15000, 10000, '2024-06-01', '2024-06-01', NULL, 0, 0, 0, 0, 0);
INSERT INTO vehmsch (VRecKey, MID, FreqMiles, FreqMons, NextMDueMiles, NextMDueDate,
    NMDIsUserEntered, Activated, AlarmID, EventID, TodoID, LastMPerfMiles, LastMPerfDate)
VALUES (1, 1, 3000, 3, 0, NULL, 0, 1, 0, 0, 2, 0, NULL),
       (1, 2, 7500, 6, 0, NULL, 0, 1, 0, 0, 3, 39000, '2024-01-10'),
       (1, 3, 30000, 24, 45000, '2025-01-01', 1, 1, 0, 0, 4, 15000, NULL),
       (1, 4, 15000, 12, 0, NULL, 0, 1, 0, 0, 5, 0, '2023-11-20'),
       (2, 1, 3000, 3, 0, NULL, 0, 1, 0, 0, 6, 0, NULL);
INSERT INTO vehmhist (MNum, VRecKey, RDesc, SProvider, RCost, DateDone, MileDone, WarrMon,
    WarrMile, AlarmID, AlarmDaySetting, EventID, TodoID, MRType)
VALUES (1, 1, 'Brake pads', 'Corner Garage', 180.5, '2024-03-01', 40000, 12, 12000, 2, 10, 2,
        0, 0),
       (2, 1, 'Battery', 'Parts Plus', 95, '2023-10-01', 37000, 24, 30000, 0, 0, 3, 0, 0),
       (3, 2, 'Tyres', 'Tyre Shop', 400, '2024-02-01', 88000, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO vehrfee (VRecKey, DatePaid, TotalFee) VALUES (1, '2023-09-30', 120), (2, '2024-01-15', 300);
INSERT INTO vbdislog (VRecKey, TripDate, BussDistance) VALUES (1, '2024-05-02', 40), (2, '2024-05-03', 90);
INSERT INTO vbexrec (VRecKey, ERDate, ERAmount) VALUES (1, '2024-05-02', 12.5);
INSERT INTO vbextype (ETRecID, ExType, UserEntered) VALUES (100, 'Ferry', 1);
INSERT INTO vbexrec (ERRecID, VRecKey, ERDate, ERType, ERTypeRecID, ERAmount)
VALUES (50, 2, '2024-05-04', 'Ferry', 100, 30);
INSERT INTO vfuelcp (VRecKey, PurchaseDate, OdomReading, FuelAmount, Cost)
VALUES (1, '2024-05-20', 41800, 11.2, 44.8), (1, '2024-06-10', 42100, 10.9, 43.6);
INSERT INTO vfuelcal (VRecKey, EffStartDate) VALUES (1, '2024-01-01');
INSERT INTO vloan (VehRecKey, LoanAmount, InterestRate, TodoID, EventID, AlarmID)
VALUES (1, 8000, 4.5, 0, 0, 0);
INSERT INTO vehlease (VRecKey, LeaseMons) VALUES (2, 36);
INSERT INTO vins (InsRecID, Company, PolNum, ExpDate, Cost, RenewalFreqMons, TodoID)
VALUES (1, 'Safe Ins', 'P-77', '2024-12-31', 600, 12, 7);
INSERT INTO vpolnum (VehRecID, InsRecID, PolNum) VALUES (1, 1, 'P-77'), (2, 1, 'P-77');
INSERT INTO TODO01 (Todoid, CategoryNo, Description, Due, ScheduleDate, ModType, Eventid,
    Alarmid, Done, EditType)
VALUES (1, 0, 'Renew registration', '2024-09-30 00:00:00', '2024-01-01 00:00:00', 120, 0, 0, 0, 0),
       (2, 0, 'Maint. due for Old name: Oil', '2024-07-01 00:00:00', '2024-01-01 00:00:00', 120,
        0, 0, 0, 0),
       (3, 0, 'Maint. due for Old name: Rotate', '2024-07-01 00:00:00', '2024-01-01 00:00:00', 120,
        0, 0, 0, 0),
       (4, 0, 'Maint. due for Old name: Belt', '2025-01-01 00:00:00', '2024-01-01 00:00:00', 120,
        0, 0, 0, 0),
       (5, 0, 'Maint. due for Old name: Filter', '2024-11-20 00:00:00', '2024-01-01 00:00:00', 120,
        0, 0, 0, 0),
       (6, 0, 'Maint. due for Work van: Oil', '2024-08-01 00:00:00', '2024-01-01 00:00:00', 120,
        0, 0, 0, 0),
       (7, 0, 'Safe Ins, P-77 insurance premium due 12/31/2024.', '2024-12-31 00:00:00',
        '2024-01-01 00:00:00', 120, 0, 0, 0, 0);
INSERT INTO CalInfo (InfoID, Description, WhenAllDaySet, WhenStart, WhenEnd, AlarmSet,
    AlarmQuantity, AlarmUnit, RecurringType, RecurringData1, RecurringData2, RecurringData3,
    DurationStart, DurationUntilSet, DurationUntil, "Where", AlarmID)
VALUES (1, 'Registration for Old name expires 09/30.', 0, '2024-09-30 00:00:00',
        '2024-09-30 00:00:00', 1, 14, 2, 3, 12, 30, 0, '2024-09-30 00:00:00', 1,
        '3000-12-31 00:00:00', '', 1),
       (2, 'Service: Brake pads; Warranty expires 1/1/2025; Car: Old name', 0,
        '2025-01-01 00:00:00', '2025-01-01 00:00:00', 1, 10, 2, 0, 0, 0, 0, NULL, 0, NULL, '', 2),
       (3, 'Service: Battery; Warranty expires 1/1/2025; Car: Old name', 0, '2025-01-01 00:00:00',
        '2025-01-01 00:00:00', 0, 0, 0, 0, 0, 0, 0, NULL, 0, NULL, '', 0);
INSERT INTO ALARM (AlarmID, AlarmDate, AlarmTime, EventDate, EventTime, EventType, MessageText,
    DdeString, Status, RecurType, RecurData1, RecurData2, RecurData3, DurationB, DurationE)
VALUES (1, '2024-09-16 00:00:00', '00:00:00', '2024-09-30 00:00:00', '00:00:00', 3, 'old', 'dde;1',
        'N', 3, 12, 30, 0, '2024-09-30 00:00:00', '3000-12-31 00:00:00'),
       (2, '2024-12-22 00:00:00', '00:00:00', '2025-01-01 00:00:00', '00:00:00', 3, 'old', 'dde;2',
        'N', 0, 0, 0, 0, NULL, NULL);
UPDATE Alarmid SET AlarmID = 2;
CREATE TABLE viir AS SELECT * FROM iirtmpl;
INSERT INTO viir (NDesc, URL, IsFolder, Expanded, NAbsIndex, NLevel, NIndex, Note)
VALUES ('Old folder', 'Not Applicable', 1, 1, 1, 1, 0, NULL),
       ('Old site', 'http://old.example.com', 0, 0, 2, 2, 0, 'a note');
)sql";

// The fixture's data folder, made once for the whole program.
const QString& fixtureFolder() {
    // Both statics are set up on the first call, so the fixture is built once and its temporary
    // folder lives until the program exits. Tests must copy it or work from it rather than write
    // into it, since every parameter shares it.
    static QTemporaryDir dir;
    // The SQL above is handed over as text. The returned folder is where both tests start.
    static const QString folder = makeSweepFixture(dir.path(), QString::fromUtf8(FixtureRows));
    return folder;
}

// The text and the parsed value agree, as a dialog would fill them: "9000" and 900000 cents are
// both 9000.00. SaveLoanLease and MakeLoanScheduleTable both use this entry.
LoanEntry loanEntry() {
    LoanEntry e;
    e.amountText = QStringLiteral("9000");
    e.amount = Money::fromCents(900000);
    e.rate = 5.25L;
    e.lengthText = QStringLiteral("3");
    e.unitIndex = 1;
    e.firstPayment = QDate(2024, 7, 1);
    return e;
}

// The monthly payment of 35000 cents is 350.00, for 24 months from the start of 2024.
LeaseEntry leaseEntry() {
    LeaseEntry e;
    e.monthsText = QStringLiteral("24");
    e.start = QDate(2024, 1, 1);
    e.centsText = QStringLiteral("20");
    e.monthly = Money::fromCents(35000);
    e.lessor = QStringLiteral("Lease Co"); // added to the address book with the lease
    return e;
}

// Dated before Now, with double quotes inside one of its texts. None of its texts is "Ferry", the
// fixture's only expense type.
ExpenseEntry newTypeExpense() {
    ExpenseEntry e;
    e.expense = {QDate(2024, 6, 1),
                 QStringLiteral("Harbour"),
                 QStringLiteral("Boat \"fees\""),
                 Money::fromCents(2500),
                 {QStringLiteral("return")}};
    return e;
}

// The event starts on 2024-08-01 at 09:00, after Now, with zero length because it ends when it
// starts. An alarm three days ahead falls on 2024-07-29, also after Now.
CalEvent futureEventWithAlarm() {
    CalEvent e;
    e.Description = QStringLiteral("Inspection");
    e.WhenStart = QDateTime(QDate(2024, 8, 1), QTime(9, 0));
    e.WhenEnd = e.WhenStart;
    e.AlarmSet = true;
    e.AlarmQuantity = 3;
    e.AlarmUnit = 2; // days
    return e;
}

// A vehicle with no row in the fixture, so adding it takes a new key beside the three there.
NewVehicle newVehicle() {
    NewVehicle v;
    v.make = QStringLiteral("Saab");
    v.model = QStringLiteral("900");
    v.year = 1991;
    v.odometer = 210000;
    v.milesPerYear = 9000;
    v.type = QStringLiteral("Coupe");
    v.notes = {QStringLiteral("Kept for Sundays")};
    return v;
}

// A business the fixture does not hold, used both with a new category and appended directly.
BusinessRecord garage() {
    BusinessRecord b;
    b.BusinessName = QStringLiteral("Panel Beaters Ltd");
    b.City = QStringLiteral("Springfield");
    b.Note = {QStringLiteral("Ask for Jo")};
    return b;
}

// Matches vehicle 1's row: key, name, COR 42000 and 12000 per year. The to-do and event texts
// still say "Old name", so rewriting them changes rows.
const MaintenanceVehicle FamilyCar{Car, QStringLiteral("Family car"), 42000, 12000};

// A maintenance or repair done today, with a warranty and a provider new to
// the address book.
LogRecordEntry doneToday(const QString& description) {
    // Dated Now's day, 2024-06-15, at the car's current reading of 42000. The provider is absent
    // from the fixture's rows, and the cost of 9950 cents is 99.50.
    LogRecordEntry entry;
    entry.description = description;
    entry.date = DateEntry::of(Now.date());
    entry.odometer = NumberEntry::of(42000);
    entry.provider = QStringLiteral("New Garage");
    entry.cost = Money::fromCents(9950);
    entry.warrantyMonths = NumberEntry::of(12);
    entry.warrantyDistance = NumberEntry::of(12000);
    entry.note = {QStringLiteral("Checked twice")};
    return entry;
}

// A frequency of 4000 and 4, with a due date of 2024-10-01, after Now. Both flags are set so the
// given values are the user's own.
ItemSettings dueInAutumn() {
    ItemSettings settings;
    settings.frequency = {4000, 4};
    settings.dueDate = QDate(2024, 10, 1);
    settings.frequencyIsUserEntered = true;
    settings.dueDateIsUserEntered = true;
    return settings;
}

// The shared policy saved again: moved to-do, the van unchecked, the
// company and a new agent found in or added to the address book.
PolicySave policyEdited() {
    // Against the fixture, expiry moves from 2024-12-31 to 2025-06-30 and cost from 600 to 650.00.
    // The van, which vpolnum links to the policy now, is unchecked, while the car stays checked.
    PolicySave save;
    save.insRecId = Policy;
    save.vehicleKey = Car;
    save.record.PolNum = QStringLiteral("P-77");
    save.record.Company = QStringLiteral("Safe Ins");
    save.record.Agent = QStringLiteral("Jo Broker");
    save.record.ExpDate = QDate(2025, 6, 30);
    save.record.Cost = Money::fromCents(65000);
    save.record.RenewalFreqMons = 12;
    save.vehicles = {{Car, true}, {2, false}};
    return save;
}

// The car's identification with new readings, the schedule recomputed, and
// a new policy for it.
VehicleInfoSave vehicleInfoEdited() {
    // COR goes from 42000 to 43000 and miles per year from 12000 to 15000, with both marked edited
    // and the schedule recomputed. The name changes from "Family car" to "Family wagon".
    VehicleInfoSave save;
    save.vehicleKey = Car;
    save.identification.Make = QStringLiteral("Volvo");
    save.identification.Model = QStringLiteral("245");
    save.identification.VYear = 1990;
    save.identification.VehName = QStringLiteral("Family wagon");
    save.identification.Type = QStringLiteral("Wagon");
    save.identification.COR = 43000;
    save.identification.MilesDrivenPerYr = 15000;
    save.odometerEdited = true;
    save.milesPerYearEdited = true;
    save.recomputeSchedule = true;
    // The attached policy reuses the edited one, with insRecId -1 and a number and company absent
    // from vins.
    PolicySave policy = policyEdited();
    policy.insRecId = -1;
    policy.record.PolNum = QStringLiteral("N-1");
    policy.record.Company = QStringLiteral("New Mutual");
    save.policy = policy;
    return save;
}

// Wraps any write into a SweptWrite by capturing the callable by value, so it can live in the
// static list below after this call returns. answerOf reduces each write's own result type to the
// one answer the sweep checks. The name becomes the test's name.
template <typename Write> SweptWrite write(const char* name, Write work) {
    return {QString::fromLatin1(name), [work](Database& db) { return answerOf(work(db)); }};
}

// A resources tree of a folder holding a site, as its rows.
const std::vector<TIIRRow> ResourceRows = {
    {QStringLiteral("Cars"), FolderURL, true, true, 1, 1, 0, {}},
    {QStringLiteral("Dealer"),
     QStringLiteral("http://dealer.example.com"),
     false,
     false,
     2,
     2,
     0,
     {QStringLiteral("Opens at 9")}},
};

// The writes on trial, one line each.
const std::vector<SweptWrite>& SweptWrites() {
    // Static storage lets the capture-free lambdas below refer to event and lines directly. Both
    // are built once and shared by AddEvent and UpdateEvent.
    static const CalEvent event = futureEventWithAlarm();
    static const QStringList lines{event.Description};
    // The list's order fixes each test's parameter index, and each name becomes a test name. Names
    // must therefore stay unique and use only letters, digits and underscores, as googletest
    // requires of parameter names.
    static const std::vector<SweptWrite> writes{
        write("DeleteVehicleCascade", [](Database& db) { return DeleteVehicleCascade(db, Car); }),
        write("DeleteInsurancePolicy",
              [](Database& db) { return DeleteInsurancePolicy(db, Policy); }),
        write("RecomputeMaintenanceDue",
              [](Database& db) { return RecomputeMaintenanceDue(db, 12000, 42000, Car, true); }),
        write("RefreshMaintTodos", [](Database& db) { return RefreshMaintTodos(db, Car, true); }),
        write("UpdateWarrantyReminders",
              [](Database& db) { return UpdateWarrantyReminders(db, Car); }),
        write("UpdateRegistrationReminder",
              [](Database& db) { return UpdateRegistrationReminder(db, Car); }),
        write("AddEvent", [](Database& db) { return AddEvent(db, 0, event, lines); }),
        write("UpdateEvent",
              [](Database& db) { return UpdateEvent(db, WarrantyEvent, event, lines); }),
        write("DeleteEvent", [](Database& db) { return DeleteEvent(db, RegistrationEvent); }),
        write(
            "BuildInitialSchedule",
            [](Database& db) {
                // Vehicle 3 has no vehmsch rows, and its VehName is empty, so the caption is built
                // from make and model.
                return BuildInitialSchedule(db, {NewCar, QStringLiteral("Kia, Rio"), 15000, 10000});
            }),
        write("RecordPerformedMaintenance",
              [](Database& db) {
                  // MID 1 has never been done in the fixture, with LastMPerfMiles 0 and no date,
                  // so recording it sets the first performance.
                  return RecordPerformedMaintenance(db, FamilyCar, OilChange,
                                                    doneToday(QStringLiteral("Oil change")));
              }),
        write("DeactivateScheduleItem",
              [](Database& db) { return DeactivateScheduleItem(db, Car, RotateTires, true); }),
        write("DeleteLogEntry", [](Database& db) { return DeleteLogEntry(db, BrakePads); }),
        write("SaveAddedItem",
              [](Database& db) {
                  // Key 0 with a description not in the schedule adds a new item to vehicle 1.
                  return SaveAddedItem(db, FamilyCar, {0, QStringLiteral("Wash underbody")},
                                       dueInAutumn());
              }),
        write("SaveEditedItem",
              [](Database& db) { return SaveEditedItem(db, FamilyCar, OilChange, dueInAutumn()); }),
        write("AddRepairRecord",
              [](Database& db) {
                  // A repair with a warranty, so the write has an event to add next to the log
                  // row.
                  return AddRepairRecord(db, FamilyCar, doneToday(QStringLiteral("Muffler")));
              }),
        write("UpdateRepairRecord",
              [](Database& db) {
                  // MNum 2 in the fixture has a 24-month, 30000-mile warranty and CalInfo event 3.
                  // Zeroing both warranty fields makes the update deal with that event.
                  LogRecordEntry noWarranty = doneToday(QStringLiteral("Battery"));
                  noWarranty.warrantyMonths = NumberEntry::of(0);
                  noWarranty.warrantyDistance = NumberEntry::of(0);
                  return UpdateRepairRecord(db, FamilyCar, Battery, noWarranty);
              }),
        write("SaveLoanLease",
              [](Database& db) { return SaveLoanLease(db, Car, loanEntry(), leaseEntry()); }),
        write("MakeLoanScheduleTable",
              [](Database& db) {
                  // The schedule is computed in memory from the same loan entry. Only the table
                  // build is the swept write.
                  return MakeLoanScheduleTable(db, BuildLoanSchedule(LoanTermsOf(loanEntry())));
              }),
        write("SaveExpense",
              [](Database& db) -> Result<int> {
                  // The types are read from the same database first, as the dialog does. A failed
                  // read is returned as this write's failure, so a fault during the read also
                  // counts as a clean failure. The explicit Result<int> return type lets both
                  // return statements agree.
                  const auto types = ListExpenseTypes(db); // the dialog's list
                  if (!types)
                      return types.failure();
                  return SaveExpense(db, Car, -1, newTypeExpense(), types.value());
              }),
        write("DeleteTrip", [](Database& db) { return DeleteTrip(db, Van, VanTrip); }),
        write("SaveTrip",
              [](Database& db) {
                  // The van's trip starts at 90000, its fixture COR, and ends at 90120, a
                  // difference of 120.
                  return SaveTrip(
                      db, Van, -1,
                      {QDate(2024, 6, 2), QStringLiteral("Depot"), 90000, 90120, 100, 20, 0});
              }),
        write("SaveFuelPurchase",
              [](Database& db) {
                  // Dated 2024-06-14, between the last purchase on 2024-06-10 and Now. The reading
                  // of 42400 is above that purchase's 42100.
                  return SaveFuelPurchase(db, Car, -1,
                                          {QDate(2024, 6, 14), Money::fromCents(4120), 42400, 0.5});
              }),
        write("SaveFuelRanges",
              [](Database& db) {
                  // Both ranges start on 2024-02-01 instead of the fixture's 2024-01-01 and end
                  // today, 2024-06-15.
                  const RangeDateEntry changed{QDate(2024, 2, 1), true, true, QString()};
                  const RangeDateEntry today{Now.date(), true, true, QString()};
                  return SaveFuelRanges(db, Car, {{changed, today}, {changed, today}}, Now.date());
              }),
        write("DeleteExpense", [](Database& db) { return DeleteExpense(db, Van, FerryExpense); }),
        write("SaveVehicleInformation",
              [](Database& db) { return SaveVehicleInformation(db, vehicleInfoEdited()); }),
        write("SavePolicy", [](Database& db) { return SavePolicy(db, policyEdited()); }),
        write("DeletePolicy", [](Database& db) { return DeletePolicy(db, Policy); }),
        write("SaveRegistrationExpiry",
              [](Database& db) {
                  // Vehicle 1 already has EventID 1 and AlarmID 1 for its 2024-09-30 expiry.
                  // Moving the date to 2024-10-15 rewrites those linked rows.
                  return SaveRegistrationExpiry(db, Car, {QDate(2024, 10, 15), 1, 12});
              }),
        write("SaveRegistrationExpiryNewEvent",
              [](Database& db) {
                  // Vehicle 2 has no expiry date and EventID 0 in the fixture, so this call takes
                  // the path where no registration event exists yet.
                  return SaveRegistrationExpiry(db, 2, {QDate(2024, 8, 1), 6, 1});
              }),
        write("RemoveVehicle", [](Database& db) { return RemoveVehicle(db, Car); }),
        write("AddVehicle", [](Database& db) { return AddVehicle(db, newVehicle()); }),
        write("SaveOdometerReading",
              [](Database& db) { return SaveOdometerReading(db, Car, 43210); }),
        write("SaveMilesPerYear", [](Database& db) { return SaveMilesPerYear(db, Car, 15000); }),
        write("SaveBusinessAddrWithANewCategory",
              [](Database& db) {
                  // Business key 0 with a category name absent from the fixture, so the save must
                  // add the category as well.
                  return SaveBusinessAddr(db, 0, garage(), {{}, -1, QStringLiteral("Body shops")});
              }),
        write("AppendBizAddr", [](Database& db) { return AppendBizAddr(db, garage()); }),
        write("FindOrAddBusiness",
              [](Database& db) { return FindOrAddBusiness(db, QStringLiteral("Corner Garage")); }),
        write("SaveTree", [](Database& db) { return SaveTree(db, IIRTable, ResourceRows); }),
        write("SaveTreeFirstTime",
              [](Database& db) { return SaveTree(db, QStringLiteral("viirnew"), ResourceRows); }),
    };
    // Built on first call, which INSTANTIATE_TEST_SUITE_P makes while tests are registered, before
    // any test runs.
    return writes;
}

// The parameter is an index into SweptWrites. Each test gets its own FixedClock built from Now.
class WholeWrites : public ::testing::TestWithParam<size_t> {
protected:
    FixedClock clock{Now};
};

} // namespace

TEST_P(WholeWrites, SucceedOnTheFixtureWithoutFaults) {
    // A write that always failed would pass the sweep without trying anything.
    QTemporaryDir copy;
    // The database file is copied into a fresh folder, so this write never changes the shared
    // fixture that the other parameters and the fault sweep start from. ASSERT stops the test if
    // the copy fails.
    ASSERT_TRUE(
        QFile::copy(Database::filePathIn(fixtureFolder()), Database::filePathIn(copy.path())));
    Database db(copy.path());
    // at() is in range because the parameters run from 0 to the list's size.
    EXPECT_TRUE(SweptWrites().at(GetParam()).run(db).ok());
}

TEST_P(WholeWrites, LeaveTheTablesAsBeforeOrAsAfterUnderEveryFault) {
    // Given the shared fixture folder itself rather than a copy.
    expectWholeUnderFaults(fixtureFolder(), SweptWrites().at(GetParam()));
}

// One instance for each index in [0, size), so every write in the list is tested once under both
// tests.
INSTANTIATE_TEST_SUITE_P(DataLayer, WholeWrites, ::testing::Range<size_t>(0, SweptWrites().size()),
                         [](const ::testing::TestParamInfo<size_t>& instance) {
                             // Each instance is named after its write, so a failure names the
                             // write rather than an index.
                             return SweptWrites().at(instance.param).name.toStdString();
                         });

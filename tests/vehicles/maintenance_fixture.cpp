/*
 * Builds each maintenance test's starting data: the constructor empties the template table, sets
 * the miles unit, adds one vehicle and makes it the current one, and resets both sort-flag stores.
 * The destructor puts the unit and sort flags back. The add helpers write rows through the
 * temporary data folder and return their new keys. addItem chains addTemplate and addScheduleRow
 * so a template and its schedule row share one MID. The read helpers use the same data calls as
 * the dialogs and turn a failed read into a failed expectation plus an empty value, so the test
 * can carry on.
 */
#include "maintenance_fixture.h"

#include "platform/core/query.h"
#include "shell/data/calendar_store.h"
#include "shell/data/program_state.h"

namespace mobrivex::test {

MaintenanceFixture::MaintenanceFixture() {
    // "1" goes with the default miles = true; useKilometres pairs "2" with miles = false.
    setDistanceUnit(QStringLiteral("1"));
    // Leaves only the templates a test adds, so template counts start from zero.
    runSql(QStringLiteral("DELETE FROM vehmtmpl"));
    vehicleKey = insertRow(QStringLiteral("vehicle"),
                           {{QStringLiteral("Make"), QStringLiteral("Ford")},
                            {QStringLiteral("Model"), QStringLiteral("Focus")},
                            {QStringLiteral("VehName"), QStringLiteral("Family Car")},
                            {QStringLiteral("COR"), 25000},
                            {QStringLiteral("MilesDrivenPerYr"), 12000}});
    // Globals outlive each test, so the new vehicle is made the current one here.
    globals().currentVehicleKey = vehicleKey;
    // Reset on both entry and exit so no sort order left by another test leaks in.
    ScheduleSortFlags().reset();
    LogSortFlags().reset();
}

MaintenanceFixture::~MaintenanceFixture() {
    // Puts the miles unit back even after useKilometres, since the setting outlives the fixture.
    setDistanceUnit(QStringLiteral("1"));
    ScheduleSortFlags().reset();
    LogSortFlags().reset();
}

void MaintenanceFixture::useKilometres() {
    miles = false;
    setDistanceUnit(QStringLiteral("2"));
}

int MaintenanceFixture::addTemplate(const QString& description, int everyMiles, int months, int kms,
                                    int kmMonths, bool userEntered) {
    // MType is 0 for a user-entered template and 1 otherwise.
    return insertRow(QStringLiteral("vehmtmpl"), {{QStringLiteral("MDesc"), description},
                                                  {QStringLiteral("UserEntered"), userEntered},
                                                  {QStringLiteral("FreqMiles"), everyMiles},
                                                  {QStringLiteral("FreqMons"), months},
                                                  {QStringLiteral("FreqKms"), kms},
                                                  {QStringLiteral("FreqKMons"), kmMonths},
                                                  {QStringLiteral("MType"), userEntered ? 0 : 1}});
}

void MaintenanceFixture::addScheduleRow(int mid, QVariantMap values) {
    const QVariantMap defaults{{QStringLiteral("VRecKey"), vehicleKey},
                               {QStringLiteral("MID"), mid},
                               {QStringLiteral("Activated"), true},
                               {QStringLiteral("FreqIsUserEntered"), false},
                               {QStringLiteral("NMDIsUserEntered"), false},
                               {QStringLiteral("AlarmID"), 0},
                               {QStringLiteral("EventID"), 0},
                               {QStringLiteral("TodoID"), 0}};
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        if (!values.contains(it.key()))
            values.insert(it.key(), it.value());
    }
    insertRow(QStringLiteral("vehmsch"), values);
}

int MaintenanceFixture::addItem(const QString& description, int everyMiles, int months,
                                QVariantMap values) {
    // Kilometres are the miles times 8/5 with integer division, so 3,000 miles gives 4,800 and
    // 7,500 gives 12,000; the months are reused as kilometre months.
    const int mid = addTemplate(description, everyMiles, months, everyMiles * 8 / 5, months);
    // The schedule row gets the same interval as the template, overriding any FreqMiles or
    // FreqMons in values.
    values.insert(QStringLiteral("FreqMiles"), everyMiles);
    values.insert(QStringLiteral("FreqMons"), months);
    addScheduleRow(mid, values);
    return mid;
}

int MaintenanceFixture::addLogRow(const QString& description, const QDate& done, int mileDone,
                                  QVariantMap values) {
    // The vehicle, description, date and reading always overwrite values; only MRType keeps a
    // caller's choice.
    values.insert(QStringLiteral("VRecKey"), vehicleKey);
    values.insert(QStringLiteral("RDesc"), description);
    values.insert(QStringLiteral("DateDone"), done);
    values.insert(QStringLiteral("MileDone"), mileDone);
    if (!values.contains(QStringLiteral("MRType")))
        values.insert(QStringLiteral("MRType"), 1);
    return insertRow(QStringLiteral("vehmhist"), values);
}

int MaintenanceFixture::addEvent(const QString& text, const QDate& date, bool alarm) {
    CalEvent event;
    event.Description = text;
    event.WhenStart = date.startOfDay();
    event.WhenEnd = event.WhenStart;
    event.AlarmSet = alarm;
    event.AlarmQuantity = alarm ? 2 : 0;
    event.AlarmUnit = alarm ? 2 : 0; // days
    const Result<SavedEvent> saved = AddEvent(db(), 0, event, {text});
    EXPECT_TRUE(saved.ok());
    // A failed save fails the test and returns 0.
    return saved.ok() ? saved.value().InfoID : 0;
}

CalEvent MaintenanceFixture::storedEvent(int eventId) {
    const Result<std::optional<CalEvent>> read = GetEvent(db(), eventId);
    // Fails when the read errors or finds no event, naming the id; a default CalEvent comes back
    // in either case.
    EXPECT_TRUE(read.ok() && read.value()) << eventId;
    return read.ok() ? read.value().value_or(CalEvent()) : CalEvent();
}

QVariantMap MaintenanceFixture::scheduleRowOf(int vehicle, int mid) {
    Query query(db(),
                QStringLiteral("SELECT * FROM vehmsch WHERE VRecKey = :VRecKey AND MID = :MID"));
    query.setInteger(QStringLiteral("VRecKey"), vehicle);
    query.setInteger(QStringLiteral("MID"), mid);
    query.open();
    QVariantMap row;
    // Copies only the first matching row; with no match eof holds from the start and the map stays
    // empty.
    for (int column = 0; !query.eof() && column < query.fieldCount(); ++column)
        row.insert(query.fieldNames().at(column), query.field(column).value());
    return row;
}

MaintenanceVehicle MaintenanceFixture::vehicle() {
    const Result<MaintenanceVehicle> read = ReadMaintenanceVehicle(db(), vehicleKey, miles);
    EXPECT_TRUE(read.ok());
    // A failed read gives a default vehicle after the failed expectation.
    return read ? read.value() : MaintenanceVehicle{};
}

QString isoDate(const QDate& date) {
    return date.toString(Qt::ISODate);
}

} // namespace mobrivex::test

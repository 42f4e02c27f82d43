// The registration's data: the typed expiry, its calendar event, the fees and
// their checks.
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "shell/data/calendar_store.h"
#include "shell/data/shared_stores.h"
#include "test_support.h"
#include "vehicle_rows.h"
#include "vehicles/data/vehicle_registration.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The fixed "now" for these tests. Month/day entries take its year, 2024, and a fee dated after it
// counts as a future payment.
const QDate Today(2024, 3, 15);

// Each test gets a fresh data folder and a clock held at Today. The folder is declared first, so
// it is built before the clock.
class Registration : public ::testing::Test {
protected:
    // Make and Model are inserted after the extra values, so every vehicle here reads "Ford,
    // Focus" even if more names those columns.
    int addVehicle(const QVariantMap& more = {}) { return addFordFocus(folder, more); }
    QVariantMap vehicleRow(int key) { return test::vehicleRow(folder, key); }
    // Follows the vehicle row's EventID to its calendar event. A failed read becomes an absent
    // event, and EXPECT_TRUE only records that, so the test goes on with an empty CalEvent whose
    // later checks fail instead of crashing.
    CalEvent eventOf(int vehicle) {
        const std::optional<CalEvent> event =
            GetEvent(database(), vehicleRow(vehicle).value(QStringLiteral("EventID")).toInt())
                .valueOr(std::nullopt);
        EXPECT_TRUE(event);
        return event.value_or(CalEvent());
    }
    // Writes the vehehrfee row straight into the table, skipping AddRegistrationFee, so the
    // listing checks do not depend on the add path. Returns the new row's key.
    int addFee(int vehicle, const QDate& paid, double total) {
        return folder.insertRow(QStringLiteral("vehrfee"), {{QStringLiteral("VRecKey"), vehicle},
                                                            {QStringLiteral("DatePaid"), paid},
                                                            {QStringLiteral("TotalFee"), total}});
    }
    Database& database() { return folder.database(); }

    TempDataFolder folder;
    FixedClock clock{Today};
};

// The refusal text for month-first locales, which many cases below share.
const QString MonthDayMessage = QStringLiteral(
    "Date entered is incorrect.  Please enter it again in mm/dd format.  For example, July 19 "
    "is 7/19.");

} // namespace

// A bare month/day takes the clock's year even when that day has passed. A two-digit third part
// sets the year, so 25 gives 2025. An entry with no separator or with a trailing separator is
// refused.
TEST(RegistrationExpiryText, FullDatesAndMonthDaysOfThisYear) {
    FixedClock clock(Today);
    const struct {
        const char* text;
        QDate date;
        QString problem;
    } cases[] = {
        {"", {}, QStringLiteral("Please enter vehicle registration expiration date.")},
        {"7/19", QDate(2024, 7, 19), {}},
        {"1/5", QDate(2024, 1, 5), {}}, // already past: still this year
        {"12/31", QDate(2024, 12, 31), {}},
        {"2/29", {}, MonthDayMessage},
        {"2/28", QDate(2024, 2, 28), {}},
        {"4/31", {}, MonthDayMessage},
        {"13/1", {}, MonthDayMessage},
        {"719", {}, MonthDayMessage},
        {"7/19/25", QDate(2025, 7, 19), {}},
        {"2/29/23", {}, MonthDayMessage}, // not Feb 23
        {"7/19/", {}, MonthDayMessage},
    };
    // A good entry has a date and an empty problem; a bad one has a null date and the message.
    // Streaming c.text names the failing case.
    for (const auto& c : cases) {
        const ExpiryTextCheck check = CheckExpiryText(QString::fromLatin1(c.text));
        EXPECT_EQ(check.date, c.date) << c.text;
        EXPECT_EQ(check.problem, c.problem) << c.text;
    }
}

// The message spells month and day as the locale orders them.
TEST(RegistrationExpiryText, MonthAndDayInTheLocalesOrder) {
    FixedClock clock(Today);
    // In German the day comes first with either separator. "7.19" reads as day 7 of month 19 and
    // is refused with the dd.mm message and its example.
    const test::ScopedLocale german(QStringLiteral("de_DE"));
    EXPECT_EQ(CheckExpiryText(QStringLiteral("19.7")).date, QDate(2024, 7, 19));
    EXPECT_EQ(CheckExpiryText(QStringLiteral("19/7")).date, QDate(2024, 7, 19));
    EXPECT_EQ(CheckExpiryText(QStringLiteral("7.19")).problem,
              QStringLiteral("Date entered is incorrect.  Please enter it again in dd.mm format.  "
                             "For example, July 19 is 19.07."));
}

// The label shows no year. The month is abbreviated and the day zero-padded, so July 9 shows "Jul
// 09". No date shows the invitation instead, with a different hint.
TEST(RegistrationExpiryText, TheLabelShowsMonthAndDayOrAnInvitation) {
    EXPECT_EQ(RegistrationExpiryLabel(QDate()).text,
              QStringLiteral("Click Here To Enter Expiration Date"));
    EXPECT_EQ(RegistrationExpiryLabel(QDate()).hint,
              QStringLiteral("Click to enter expiration date"));
    EXPECT_EQ(RegistrationExpiryLabel(QDate(2024, 7, 9)).text, QStringLiteral("Jul 09"));
    EXPECT_EQ(RegistrationExpiryLabel(QDate(2024, 7, 9)).hint, QStringLiteral("Click to update"));
}

// Day and month in the order and words of the locale's dates, as its lists
// and long dates show them; the US keeps its "mmm dd".
TEST(RegistrationExpiryText, TheLabelSpeaksTheLocalesDates) {
    const struct {
        const char* locale;
        const char16_t* label; // 9 July
    } cases[] = {
        {"en_US", u"Jul 09"}, {"de_DE", u"9. Juli"}, {"fr_FR", u"9 juil."},
        {"en_GB", u"9 Jul"},  {"ja_JP", u"7月09日"}, {"es_ES", u"9 de jul"},
    };
    // Each locale is held only for one iteration by its scoped guard, so the next case starts from
    // its own locale.
    for (const auto& c : cases) {
        const test::ScopedLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(RegistrationExpiryLabel(QDate(2024, 7, 9)).text, QString::fromUtf16(c.label))
            << c.locale;
    }
}

// Two years is stored as frequency 2 with unit code 12, and months as unit code 1. The event
// recurs in months: 2 × 12 = 24 in RecurringData1, and day 19 of the month in RecurringData2. The
// new event has no alarm.
TEST_F(Registration, SavingAnExpiryWritesItsRecurringEvent) {
    const int vehicle = addVehicle({{QStringLiteral("TodoID"), 0}});
    ASSERT_TRUE(
        SaveRegistrationExpiry(database(), vehicle, {QDate(2024, 7, 19), 2, RenewalUnitYears})
            .ok());
    QVariantMap row = vehicleRow(vehicle);
    EXPECT_EQ(row.value(QStringLiteral("LiExpDate")).toString(), QStringLiteral("2024-07-19"));
    EXPECT_EQ(row.value(QStringLiteral("LiRenewalFreq")).toInt(), 2);
    EXPECT_EQ(row.value(QStringLiteral("LiRenewalFreqUnit")).toInt(), 12);
    EXPECT_EQ(row.value(QStringLiteral("AlarmID")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("TodoID")).toInt(), 0);
    const int eventId = row.value(QStringLiteral("EventID")).toInt();
    ASSERT_GT(eventId, 0);
    CalEvent event = eventOf(vehicle);
    EXPECT_EQ(event.Description, QStringLiteral("Registration for Ford, Focus expires 7/19."));
    EXPECT_EQ(event.WhenStart.date(), QDate(2024, 7, 19));
    EXPECT_EQ(event.RecurringType, 3);
    EXPECT_EQ(event.RecurringData1, 24);
    EXPECT_EQ(event.RecurringData2, 19);
    EXPECT_FALSE(event.AlarmSet);

    // Saved again: the same event moves.
    ASSERT_TRUE(
        SaveRegistrationExpiry(database(), vehicle, {QDate(2024, 1, 5), 6, RenewalUnitMonths})
            .ok());
    row = vehicleRow(vehicle);
    EXPECT_EQ(row.value(QStringLiteral("EventID")).toInt(), eventId);
    EXPECT_EQ(row.value(QStringLiteral("LiRenewalFreqUnit")).toInt(), 1);
    event = eventOf(vehicle);
    // January 5 is before Today (March 15), so the event starts on its next occurrence,
    // 2025-01-05, and 6 months × unit 1 gives a recurrence of 6.
    EXPECT_EQ(event.WhenStart.date(), QDate(2025, 1, 5)); // passed: a year on
    EXPECT_EQ(event.RecurringData1, 6);
    // A single CalInfo row shows the second save updated the event instead of adding one.
    EXPECT_EQ(folder.countRows(QStringLiteral("CalInfo")), 1);
}

TEST_F(Registration, AnAlarmGoesAndAMissingEventIsAddedAnew) {
    CalEvent withAlarm;
    withAlarm.WhenStart = QDate(2024, 6, 1).startOfDay();
    withAlarm.WhenEnd = withAlarm.WhenStart;
    withAlarm.AlarmSet = true;
    withAlarm.AlarmQuantity = 3;
    withAlarm.AlarmUnit = 2;
    withAlarm.WhenStart = QDate(2024, 6, 1).startOfDay();
    // The InfoID that AddEvent returns is the key a vehicle stores as its EventID.
    const Result<SavedEvent> added = AddEvent(database(), 0, withAlarm, {QStringLiteral("old")});
    ASSERT_TRUE(added.ok());
    const int eventId = added.value().InfoID;
    ASSERT_GT(added.value().event.AlarmID, 0);
    const int alarmed = addVehicle({{QStringLiteral("EventID"), eventId},
                                    {QStringLiteral("AlarmID"), added.value().event.AlarmID}});
    // A fresh folder has no event 9999, so this vehicle points at nothing.
    const int orphaned = addVehicle({{QStringLiteral("EventID"), 9999}});

    ASSERT_TRUE(
        SaveRegistrationExpiry(database(), alarmed, {QDate(2024, 6, 1), 1, RenewalUnitYears}).ok());
    EXPECT_EQ(vehicleRow(alarmed).value(QStringLiteral("EventID")).toInt(), eventId);
    EXPECT_EQ(vehicleRow(alarmed).value(QStringLiteral("AlarmID")).toInt(), 0);
    // The alarm row itself is gone, not just unlinked from the vehicle.
    EXPECT_EQ(folder.countRows(QStringLiteral("ALARM")), 0);

    // A missing event is replaced by a new one under a new key, and frequency 0 is stored as 0.
    ASSERT_TRUE(
        SaveRegistrationExpiry(database(), orphaned, {QDate(2024, 6, 1), 0, RenewalUnitYears})
            .ok());
    const int renewed = vehicleRow(orphaned).value(QStringLiteral("EventID")).toInt();
    EXPECT_GT(renewed, 0);
    EXPECT_NE(renewed, 9999);
    EXPECT_EQ(vehicleRow(orphaned).value(QStringLiteral("LiRenewalFreq")).toInt(), 0);
}

TEST_F(Registration, NoVehicleNothingWritten) {
    // A key with no vehicle still reports success but writes no event, and reading its expiry back
    // yields nothing.
    ASSERT_TRUE(SaveRegistrationExpiry(database(), 999, {QDate(2024, 6, 1), 1, 12}).ok());
    EXPECT_EQ(folder.countRows(QStringLiteral("CalInfo")), 0);
    EXPECT_FALSE(ReadRegistrationExpiry(database(), 999).value());
}

// With CalInfo dropped the event write fails. The save then reports the prefixed failure and
// leaves LiExpDate null, so the vehicle row is never updated alone.
TEST_F(Registration, AFailedEventWriteLeavesTheVehicleAsItWas) {
    const int vehicle = addVehicle();
    folder.runSql(QStringLiteral("DROP TABLE CalInfo"));
    const Result<> saved =
        SaveRegistrationExpiry(database(), vehicle, {QDate(2024, 6, 1), 1, RenewalUnitYears});
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.failure().text.startsWith(
        QStringLiteral("Attempt to update registration expiration date failed.")));
    EXPECT_TRUE(vehicleRow(vehicle).value(QStringLiteral("LiExpDate")).isNull());
}

TEST_F(Registration, FeesAreListedSortedAddedEditedAndDeleted) {
    const int vehicle = addVehicle();
    const int other = addVehicle();
    const int march = addFee(vehicle, QDate(2024, 3, 1), 80.25);
    const int january = addFee(vehicle, QDate(2024, 1, 9), 120.10);
    addFee(other, QDate(2024, 2, 2), 999);

    // Lists this vehicle's fee keys in the given order. The other vehicle's fee never appears.
    auto keys = [&](const FeeOrder& order) {
        const QList<RegistrationFee> fees =
            ListRegistrationFees(database(), vehicle, order).value();
        QList<int> out;
        for (const RegistrationFee& fee : fees)
            out << fee.FRecKey;
        return out;
    };
    // The default order is by date paid, oldest first. {DatePaid, true} reverses it, and
    // {TotalFee, false} puts 80.25 before 120.10.
    EXPECT_EQ(keys({}), (QList<int>{january, march}));
    EXPECT_EQ(keys({FeeColumn::DatePaid, true}), (QList<int>{march, january}));
    EXPECT_EQ(keys({FeeColumn::TotalFee, false}), (QList<int>{march, january}));
    // 80.25 + 120.10 = 200.35, which is 20035 cents; the other vehicle's 999 is not counted.
    EXPECT_EQ(TotalFeePaid(ListRegistrationFees(database(), vehicle, {}).value()),
              Money::fromCents(20035));

    RegistrationFee fee;
    fee.DatePaid = QDate(2024, 3, 10);
    fee.TotalFee = Money::fromCents(30);
    fee.PropTax = Money::fromCents(10);
    fee.LiceFee = Money::fromCents(20);
    // The note's whitespace-only first line is dropped between add and read, leaving one line.
    fee.FNote = {QStringLiteral(" "), QStringLiteral("paid online")};
    const Result<int> added = AddRegistrationFee(database(), vehicle, fee);
    ASSERT_TRUE(added.ok());
    const std::optional<RegistrationFee> read =
        ReadRegistrationFee(database(), added.value()).value();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->DatePaid, QDate(2024, 3, 10));
    EXPECT_EQ(read->TotalFee, Money::fromCents(30));
    EXPECT_EQ(read->PropTax, Money::fromCents(10));
    EXPECT_EQ(read->LiceFee, Money::fromCents(20));
    EXPECT_EQ(read->FNote, QStringList{QStringLiteral("paid online")});

    // The copy keeps the read fee's key, so the update targets the same row.
    RegistrationFee edited = *read;
    edited.TotalFee = Money::fromCents(45);
    edited.LiceFee = Money::fromCents(35);
    ASSERT_TRUE(UpdateRegistrationFee(database(), edited).ok());
    EXPECT_EQ(ReadRegistrationFee(database(), added.value()).value()->TotalFee,
              Money::fromCents(45));

    ASSERT_TRUE(DeleteRegistrationFee(database(), added.value()).ok());
    EXPECT_FALSE(ReadRegistrationFee(database(), added.value()).value());
    // Updating a deleted fee fails with a message that names the data folder's path.
    const Result<> gone = UpdateRegistrationFee(database(), edited);
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.failure().text,
              QStringLiteral("Attempt to edit registration fee record failed.  Likely cause of "
                             "problem:  Files corruption in ") +
                  folder.path() + QStringLiteral("."));
}

// The other portion is the total minus the given portion, for example 10000 − 6000 = 4000 cents. A
// zero or negative given portion, or a rest of zero, yields no portion.
TEST(RegistrationFeePortions, TheOtherPortionIsTheRest) {
    const auto cents = Money::fromCents;
    EXPECT_EQ(OtherFeePortion(cents(10000), cents(6000)), cents(4000));
    EXPECT_EQ(OtherFeePortion(cents(30), cents(10)), cents(20));
    EXPECT_FALSE(OtherFeePortion(cents(10000), cents(10000)));
    EXPECT_FALSE(OtherFeePortion(cents(10000), cents(0)));
    EXPECT_FALSE(OtherFeePortion(cents(0), cents(-5)));
    EXPECT_FALSE(OtherFeePortion(cents(10000), cents(-5)));
}

TEST(RegistrationFeeChecks, InOrderWithTheirQuestions) {
    FixedClock clock(Today);
    const auto cents = Money::fromCents;
    // A complete entry dated Today whose portions add up exactly: 60.00 + 40.00 = 100.00.
    FeeEntry good;
    good.dateEmpty = false;
    good.date = Today;
    good.totalEmpty = false;
    good.total = cents(10000);
    good.propTax = cents(6000);
    good.liceFee = cents(4000);
    const QString propZero =
        QStringLiteral("You did not enter the property tax portion. Are you sure that is Okay?");
    const QString liceZero =
        QStringLiteral("You did not enter the license fee portion. Are you sure that is Okay?");
    const QString tooLittle = QStringLiteral(
        "Sum of property tax and license fee cannot be less than the total amount. Please make "
        "correction.");

    struct Case {
        const char* name;
        std::function<void(FeeEntry&)> change;
        QStringList messages;
    };
    const Case cases[] = {
        {"whole", [](FeeEntry&) {}, {}},
        // 0.10 + 0.20 is not 0.30 in binary; in money it is.
        {"cents inexact in binary",
         [&](FeeEntry& e) {
             // fromDouble rounds to whole cents, so 10 + 20 equals 30 cents exactly and no sum
             // message appears.
             e.total = Money::fromDouble(0.3);
             e.propTax = Money::fromDouble(0.1);
             e.liceFee = Money::fromDouble(0.2);
         },
         {}},
        {"no date",
         [](FeeEntry& e) { e.dateEmpty = true; },
         {QStringLiteral("Please enter date before saving record.")}},
        {"not a date",
         [](FeeEntry& e) {
             // A date that was typed but could not be read gives the shared date-entry error, not
             // the empty-date message.
             e.dateValid = false;
             e.date = QDate();
         },
         {DateEntryErrorText()}},
        {"a future date",
         [](FeeEntry& e) { e.date = Today.addDays(1); },
         {QStringLiteral("Date of payment is a future date.  Is it okay?")}},
        {"no total",
         [](FeeEntry& e) { e.totalEmpty = true; },
         {QStringLiteral("Please enter the total amount before saving record.")}},
        {"a total of 0",
         [&](FeeEntry& e) { e.total = cents(0); },
         {QStringLiteral("Please enter total amount before saving record.")}},
        {"both portions 0",
         [&](FeeEntry& e) {
             // Both portions at zero yield the two questions only. The sum check adds nothing,
             // though 0 + 0 falls short of the total.
             e.propTax = cents(0);
             e.liceFee = cents(0);
         },
         {propZero, liceZero}},
        {"property tax 0, the rest short",
         [&](FeeEntry& e) { e.propTax = cents(0); },
         {propZero, tooLittle}},
        {"a negative property tax",
         [&](FeeEntry& e) { e.propTax = cents(-1); },
         {QStringLiteral("The property tax portion is incorrect.  Please enter again.")}},
        {"property tax above the total",
         [&](FeeEntry& e) { e.propTax = cents(10001); },
         {QStringLiteral(
             "Property tax portion cannot be more than the total fee.  Please enter again.")}},
        {"a negative license fee",
         [&](FeeEntry& e) { e.liceFee = cents(-1); },
         {QStringLiteral("License fee portion is incorrect.  Please enter again.")}},
        {"license fee above the total",
         [&](FeeEntry& e) { e.liceFee = cents(10001); },
         {QStringLiteral(
             "License fee portion cannot be more than the total fee.  Please enter again.")}},
        {"sum too small", [&](FeeEntry& e) { e.liceFee = cents(3000); }, {tooLittle}},
        {"sum too large",
         [&](FeeEntry& e) { e.liceFee = cents(5000); },
         {QStringLiteral("Sum of property tax and license fee cannot exceed the total amount. "
                         "Please make correction.")}},
    };
    for (const Case& c : cases) {
        // Each case starts from a copy of the good entry, so only its own change applies. The
        // messages must come in the listed order.
        FeeEntry entry = good;
        c.change(entry);
        QStringList texts;
        for (const FeeProblem& p : CheckRegistrationFee(entry))
            texts << p.message;
        EXPECT_EQ(texts, c.messages) << c.name;
    }
}

/*
 * Checks a maintenance item's entry, computes its recommended due date from frequency and history,
 * and reads and saves the vehicle's schedule rows together with their to-do entries.
 * CheckItemEntry runs the description, frequency, last-performed and due-date checks in turn and
 * keeps the first problem. Past the description check, it also fills the last-performed and
 * user-entered settings, even when a later check fails. SaveAddedItem and SaveEditedItem each work
 * in one transaction under guardDatabase: they write or reuse a to-do row, then write the schedule
 * row through writeItemRow, and adding first creates a user template when the item has none.
 */
#include "vehicles/data/maintenance_items.h"

#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/rounding.h"
#include "shell/data/date_helpers.h"
#include "shell/data/todo_store.h"
#include "vehicles/data/distance_estimates.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/maintenance_store.h"

#include <algorithm>

namespace mobrivex {

namespace {

// Days since the item was last done: by the date gap, by the distance gap
// at the distance per year, or the larger of the two when both are known.
long double daysSinceLast(const RecommendationInput& in) {
    const QDate today = Clock::today();
    const int current = in.currentOdometer;
    // A last date in the future is ignored, and a negative reading counts as 0.
    QDate date = IsValidDate(in.last.date) && in.last.date <= today ? in.last.date : QDate();
    int reading = std::max(in.last.reading, 0);
    // With neither a date nor a reading, the item's recorded history fills in.
    if (!date.isValid() && reading == 0) {
        date = IsValidDate(in.history.date) ? in.history.date : QDate();
        reading = std::max(in.history.reading, 0);
    }
    if (!date.isValid() && reading == 0) {
        // Never recorded: taken as done at the last whole interval below the reading.
        const int interval =
            in.user.distance > 0 ? in.user.distance : std::max(in.recommended.distance, 0);
        // Example: a reading of 23500 with a 5000 interval is taken as done at 20000, on the date
        // estimated for that reading.
        reading = interval > 0 ? current / interval * interval : current;
        date = interval > 0 ? EstimateDateForReading(reading, current, in.milesPerYear) : today;
    }
    // Clamped so that neither gap can be negative.
    reading = std::min(reading, current);
    if (date.isValid())
        date = std::min(date, today);
    const long double byDate = DaysBetween(date, today);
    // The distance gap is converted to days at milesPerYear/365; 3500 at 12000 a year is about
    // 106.5 days.
    const long double byDistance =
        static_cast<long double>(current - reading) / (in.milesPerYear / 365.0L);
    // A reading of 0 leaves only the date gap, and no date leaves only the distance gap; with both
    // known, the larger is taken, so whichever measure falls due first decides.
    if (reading == 0)
        return byDate;
    if (!date.isValid())
        return byDistance;
    return std::max(byDate, byDistance);
}

// Fills frequency with the user's value where positive, else the recommended one, and a part still
// at 0 or less is a problem. A user who typed only one part is also asked for both, even when the
// recommendation would cover the other.
std::optional<ItemProblem> checkFrequency(const ItemEntry& entry, const QString& distanceUnit,
                                          ItemFrequency& frequency) {
    const ItemProblem missingDistance{
        ItemInput::Distance, QStringLiteral("Please enter the frequency in both months and ") +
                                 distanceUnit.toLower() + QStringLiteral(".")};
    // The same message, pointing at the months field.
    const ItemProblem missingMonths{ItemInput::Months, missingDistance.message};
    const int userDistance = entry.userDistance.valueOrZero();
    const int userMonths = entry.userMonths.valueOrZero();
    frequency.distance = userDistance > 0 ? userDistance : entry.recommended.distance;
    if (frequency.distance <= 0)
        return missingDistance;
    frequency.months = userMonths > 0 ? userMonths : entry.recommended.months;
    if (frequency.months <= 0)
        return missingMonths;
    if (userDistance > 0 && userMonths <= 0)
        return missingMonths;
    if (userMonths > 0 && userDistance <= 0)
        return missingDistance;
    return std::nullopt;
}

// Tests run future date, negative reading, then reading above the current odometer, and the
// current reading is shown in the last message.
std::optional<ItemProblem> checkLastPerformed(const LastPerformed& last, int currentOdometer) {
    if (IsValidDate(last.date) && last.date > Clock::today())
        return ItemProblem{ItemInput::LastDate,
                           QStringLiteral("Last maintenance due date cannot be a future date. "
                                          " Please enter again.")};
    if (last.reading < 0)
        return ItemProblem{ItemInput::LastReading,
                           QStringLiteral("Odometer reading at last maintenance cannot be"
                                          " negative.  Please enter again.")};
    if (last.reading > currentOdometer)
        return ItemProblem{ItemInput::LastReading,
                           QStringLiteral("Odometer reading at last maintenance cannot be greater"
                                          " than the current odometer reading, %1.  Please enter"
                                          " again.")
                               .arg(currentOdometer)};
    return std::nullopt;
}

// The due date typed, or the recommended one for an empty field.
std::optional<ItemProblem> checkDueDate(const ItemEntry& entry, const AskYesNo& ask,
                                        ItemCheck& check) {
    // Past the invalid and empty cases, this writes a typed date into the settings and can ask the
    // user a question.
    ItemSettings& settings = check.settings;
    if (entry.dueDate.state == EntryState::Invalid)
        return ItemProblem{ItemInput::DueDate,
                           QStringLiteral("Next maintenance due date entered is not valid. "
                                          " Please enter again.")};
    // An empty field takes the recommended date and skips both the later-than-recommended question
    // and the past-date test.
    if (entry.dueDate.state == EntryState::Empty) {
        if (!entry.recommendedDate)
            return ItemProblem{ItemInput::DueDate,
                               QStringLiteral("Please enter the next maintenance due date before"
                                              " saving data.")};
        settings.dueDate = *entry.recommendedDate;
        settings.recommendationTaken = true;
        return std::nullopt;
    }
    settings.dueDate = entry.dueDate.date;
    // A typed date equal to the recommendation is not counted as user entered.
    settings.dueDateIsUserEntered =
        !(entry.recommendedDate && *entry.recommendedDate == settings.dueDate);
    // Declining stops with no problem but with check.declined set, so callers must test declined
    // as well as problem.
    if (entry.recommendedDate && settings.dueDate > *entry.recommendedDate &&
        !ask(QStringLiteral("The next maintenance date is later than the recommended date"
                            " (computed based on the maintenance frequency).  Is that okay?"))) {
        check.declined = true;
        return std::nullopt;
    }
    // Today itself passes; only earlier dates fail.
    if (settings.dueDate < Clock::today())
        return ItemProblem{ItemInput::DueDate,
                           QStringLiteral("The next maintenance due date entered is already past."
                                          "  Please enter again.")};
    return std::nullopt;
}

// The frequency counts as user entered only when both parts are positive, the pair differs from
// the recommended one, and there is a recommendation at all.
bool frequencyIsUserEntered(const ItemEntry& entry) {
    const ItemFrequency user{entry.userDistance.valueOrZero(), entry.userMonths.valueOrZero()};
    return user.distance > 0 && user.months > 0 && user != entry.recommended &&
           entry.recommended != ItemFrequency{};
}

// A missing template gives a zero frequency.
ItemFrequency templateFrequency(Database& db, int mid, bool miles) {
    const std::optional<TemplateRecord> item = ReadTemplateRow(db, mid, miles);
    if (!item)
        return {};
    return {item->distance, item->months};
}

// The recorded history, clamped to today and to the current odometer.
LastPerformed historyOf(Database& db, const MaintenanceVehicle& vehicle, int mid) {
    const MaintDone done = ReadMaintDone(db, mid, vehicle.key);
    return ClampLastPerformed({done.date, done.reading}, vehicle.odometer);
}

// The settings of the unit in use, the item in use, no calendar links.
void writeItemRow(Database& db, const MaintenanceVehicle& vehicle, int mid,
                  const ItemSettings& settings, int todoId) {
    // The days from today to the due date drive the projected next reading.
    const long double daysAhead = DaysBetween(Clock::today(), settings.dueDate);
    ScheduleRecord row;
    row.VRecKey = vehicle.key;
    row.MID = mid;
    row.distance = settings.frequency.distance;
    row.months = settings.frequency.months;
    // Example: 73 days ahead at 12000 a year adds 2400 to the odometer.
    row.nextDistance = vehicle.odometer + roundToInt(daysAhead * vehicle.milesPerYear / 365.0L);
    row.nextDate = settings.dueDate;
    row.lastReading = std::max(settings.last.reading, 0);
    row.LastMPerfDate = settings.last.date;
    row.FreqIsUserEntered = settings.frequencyIsUserEntered;
    row.NMDIsUserEntered = settings.dueDateIsUserEntered;
    row.Activated = true;
    row.TodoID = std::max(todoId, 0);
    using S = ScheduleRecord;
    // ScheduleColumns chooses the column set for the unit from vehicle.miles.
    WriteScheduleRow(db, row,
                     ScheduleColumns(vehicle.miles, &S::distance, &S::months, &S::nextDistance,
                                     &S::nextDate, &S::lastReading, &S::LastMPerfDate,
                                     &S::FreqIsUserEntered, &S::NMDIsUserEntered, &S::Activated,
                                     &S::AlarmID, &S::EventID, &S::TodoID));
}

// The vehicle's schedule row of the item with its template's description and
// intervals; none when the item is not in the vehicle's schedule.
std::optional<ScheduleItem> readItemRow(Database& db, const MaintenanceVehicle& vehicle, int mid) {
    // Selects by MID alone and takes the first row found.
    ScheduleItemSelection selection;
    selection.mid = mid;
    const QList<ScheduleItem> rows = ReadScheduleItems(db, vehicle.key, vehicle.miles, selection);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

EditedItem editedItemOf(Database& db, const ScheduleItem& row, const MaintenanceVehicle& vehicle,
                        int mid) {
    const ScheduleRecord& stored = row.row;
    EditedItem item;
    item.description = row.description;
    item.recommended = {row.itemDistance, row.itemMonths};
    // Stored last-performed values are clamped to today and to the current odometer as they are
    // read.
    item.last = ClampLastPerformed({stored.LastMPerfDate, stored.lastReading}, vehicle.odometer);
    item.history = historyOf(db, vehicle, mid);
    // Frequency and due date are filled only where the row flags them as user entered; otherwise
    // they stay unset.
    if (stored.FreqIsUserEntered)
        item.user = ItemFrequency{stored.distance, stored.months};
    if (stored.NMDIsUserEntered)
        item.dueDate = stored.nextDate;
    return item;
}

} // namespace

// An invalid date becomes a null QDate, and a later date becomes today.
LastPerformed ClampLastPerformed(LastPerformed last, int currentOdometer) {
    if (IsValidDate(last.date))
        last.date = std::min(last.date, Clock::today());
    else
        last.date = QDate();
    // The reading is clamped to between 0 and the odometer, with a negative odometer counted as 0.
    last.reading = std::clamp(last.reading, 0, std::max(currentOdometer, 0));
    return last;
}

// True when both user frequency parts are set or anything about the last service is known.
bool RecommendationApplies(const ItemFrequency& user, const LastPerformed& last) {
    return (user.distance > 0 && user.months > 0) || IsValidDate(last.date) || last.reading > 0;
}

QDate RecommendedDueDate(const RecommendationInput& input) {
    const QDate today = Clock::today();
    // Any non-zero user value overrides the recommended one here, unlike checkFrequency, which
    // needs it to be positive.
    const int months = input.user.months != 0 ? input.user.months : input.recommended.months;
    const int distance =
        input.user.distance != 0 ? input.user.distance : input.recommended.distance;
    // The days left are the interval in days minus the days since the item was last done; an
    // overdue item is due today.
    const long double left =
        MaintIntervalDays(input.milesPerYear, months, distance) - daysSinceLast(input);
    return left < 0 ? today : addRoundedDays(today, left);
}

ItemCheck CheckItemEntry(const ItemEntry& entry, int currentOdometer, const QString& distanceUnit,
                         const AskYesNo& ask) {
    ItemCheck check;
    // Only a description that is present but blank fails; an absent description is not checked.
    if (entry.description && entry.description->trimmed().isEmpty()) {
        check.problem = ItemProblem{ItemInput::Description,
                                    QStringLiteral("Please fill in a description before saving"
                                                   " changes.")};
        return check;
    }
    check.problem = checkFrequency(entry, distanceUnit, check.settings.frequency);
    if (!check.problem)
        check.problem = checkLastPerformed(entry.last, currentOdometer);
    if (!check.problem)
        check.problem = checkDueDate(entry, ask, check);
    // These are set whichever check failed, but not after a description failure, which returns
    // above.
    check.settings.last = entry.last;
    check.settings.frequencyIsUserEntered = frequencyIsUserEntered(entry);
    return check;
}

// ---- Adding -----------------------------------------------------------------------

Result<QList<InactiveItem>> ReadInactiveItems(Database& db, int vehicleKey, bool miles) {
    return guardDatabase(db, QStringLiteral("read maintenance list"), [&] {
        ScheduleItemSelection selection;
        // Only items not in use are listed, as the choices for adding.
        selection.inUse = false;
        QList<InactiveItem> items;
        for (const ScheduleItem& item : ReadScheduleItems(db, vehicleKey, miles, selection))
            items << InactiveItem{item.row.MID, item.description};
        return items;
    });
}

Result<ChosenItem> ReadChosenItem(Database& db, const MaintenanceVehicle& vehicle, int mid) {
    return guardDatabase(db, QStringLiteral("read maintenance"), [&] {
        // The template frequency and the history are read under one guard.
        return ChosenItem{templateFrequency(db, mid, vehicle.miles), historyOf(db, vehicle, mid)};
    });
}

Result<> SaveAddedItem(Database& db, const MaintenanceVehicle& vehicle, const ItemChoice& choice,
                       const ItemSettings& settings) {
    // The template and the schedule row are written together or not at all;
    // a template that cannot be added fails in words of its own.
    return guardDatabase(db, QStringLiteral("add maintenance record"), [&]() -> Result<> {
        Transaction transaction(db);
        int mid = choice.mid;
        // A mid of 0 or less means a new item: its user template is added first under its own
        // guard, and a failure there returns before the commit.
        if (mid <= 0) {
            const Result<int> added = guardDatabase(db, QStringLiteral("add maintenance"), [&] {
                return AppendUserTemplateRow(db, choice.description, settings.frequency.distance,
                                             settings.frequency.months, vehicle.miles);
            });
            if (!added)
                return added.failure();
            mid = added.value();
        }
        // The to-do is added before the row, so the row can store its id.
        const int todoId = AppendVehicleTodoRow(
            db, MaintDueTodoText(vehicle.caption, choice.description), settings.dueDate);
        writeItemRow(db, vehicle, mid, settings, todoId);
        transaction.commit();
        return {};
    });
}

// ---- Editing ------------------------------------------------------------------------

Result<std::optional<EditedItem>> ReadEditedItem(Database& db, const MaintenanceVehicle& vehicle,
                                                 int mid) {
    return guardDatabase(db, QStringLiteral("read maintenance"),
                         [&]() -> std::optional<EditedItem> {
                             const std::optional<ScheduleItem> row = readItemRow(db, vehicle, mid);
                             if (!row)
                                 return std::nullopt;
                             return editedItemOf(db, *row, vehicle, mid);
                         });
}

Result<> SaveEditedItem(Database& db, const MaintenanceVehicle& vehicle, int mid,
                        const ItemSettings& settings) {
    return guardDatabase(db, QStringLiteral("edit maintenance"), [&] {
        Transaction transaction(db);
        const std::optional<ScheduleItem> row = readItemRow(db, vehicle, mid);
        // An item no longer in the schedule is left as it is: nothing is written and nothing is
        // committed.
        if (!row)
            return;
        const QString text = MaintDueTodoText(vehicle.caption, row->description);
        // A to-do the user deleted is made again rather than left unlinked.
        const int held = row->row.TodoID;
        // The held to-do is kept only if it still exists and its rewrite succeeds; otherwise a new
        // one is appended and linked.
        const bool rewritten =
            held > 0 && ToDoRowExists(db, held) && RewriteToDoRow(db, held, text, settings.dueDate);
        const int todoId = rewritten ? held : AppendVehicleTodoRow(db, text, settings.dueDate);
        writeItemRow(db, vehicle, mid, settings, todoId);
        transaction.commit();
    });
}

} // namespace mobrivex

/*
 * Reads and writes a vehicle's trips in the vbdislog table and checks a trip as it was entered.
 * TripColumns pairs each column with a Trip member, so tripOf and SaveTrip handle the same seven
 * columns. Listing, loading, deleting and saving run inside guardDatabase, and the writes also run
 * inside a transaction; a deletion returns the vehicle's new business total. The checks at the end
 * stop at the first field to correct and derive the business distance from the other distances.
 */
#include "vehicles/data/distance_log.h"

#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "shell/data/date_helpers.h"
#include "vehicles/data/record_rows.h"

namespace mobrivex {

namespace {

const QString VehicleParam = QStringLiteral("VRecKey");
const QString TripParam = QStringLiteral("DistLogRecID");

// Used by both tripOf and SaveTrip, so one entry here serves reading and writing alike.
constexpr Column<Trip> TripColumns[] = {
    {"TripDate", &Trip::date},
    {"BussPurpose", &Trip::purpose},
    {"OdomReadingBegin", &Trip::begin},
    {"OdomReadingEnd", &Trip::end},
    {"BussDistance", &Trip::business},
    {"CommDistance", &Trip::commuter},
    {"PersonalDistance", &Trip::personal},
};

Trip tripOf(Query& q) {
    Trip t;
    readColumns(q, TripColumns, t);
    return t;
}

qint64 businessTotal(Database& db, int vehicleKey) {
    // COALESCE gives a vehicle with no trips a total of 0 instead of NULL.
    Query q(db, QStringLiteral("SELECT COALESCE(SUM(BussDistance), 0) AS Total FROM vbdislog "
                               "WHERE VRecKey = :VRecKey"));
    q.setInteger(VehicleParam, vehicleKey);
    q.open();
    return q.field(QStringLiteral("Total")).asInteger();
}

// One distance field's checks: a number of 0 or more, at most the distance traveled.
std::optional<TripProblem> checkDistance(TripField field, const QString& name, int value,
                                         bool valid, int traveled) {
    // A negative number and text that did not parse give the same message. For example, a business
    // distance of 60 on a trip of 50 fails the second check.
    if (value < 0 || !valid)
        return TripProblem{field, name + QStringLiteral(" distance is not valid.  Please make "
                                                        "correction.")};
    if (value > traveled)
        return TripProblem{field, name + QStringLiteral(" distance cannot be greater than the "
                                                        "total distance traveled.  Please make "
                                                        "correction.")};
    return std::nullopt;
}

std::optional<TripProblem> checkTripHeader(const TripEntry& e, const QDate& today) {
    const Trip& t = e.trip;
    // Each check returns at the first problem, so only one field is named at a time.
    if (!IsValidDate(t.date))
        return TripProblem{TripField::Date, QStringLiteral("Please enter date of trip.")};
    if (t.date > today)
        return TripProblem{TripField::Date,
                           QStringLiteral("Date of trip cannot be a future date.  Please enter "
                                          "again.")};
    if (t.purpose.trimmed().isEmpty())
        return TripProblem{TripField::Purpose, QStringLiteral("Please enter business purpose.")};
    // The end reading is checked before the beginning, and both must be at least 1.
    if (t.end < 1 || !e.endValid)
        return TripProblem{TripField::End, QStringLiteral("Odometer reading at end of trip is not "
                                                          "valid.  Please enter again.")};
    if (t.begin < 1 || !e.beginValid)
        return TripProblem{TripField::Begin,
                           QStringLiteral("Odometer reading at beginning of trip is not valid.  "
                                          "Please enter again.")};
    // Equal readings pass here; CheckTrip then finds a distance traveled of 0, which only all-zero
    // distances can pass.
    if (t.begin > t.end)
        return TripProblem{TripField::Begin,
                           QStringLiteral("Odometer reading at beginning of trip cannot be larger "
                                          "than odometer reading at end of trip.  Please make "
                                          "correction.")};
    return std::nullopt;
}

} // namespace

ListSortOrder& DistanceLogSort() {
    // The order is static and returned by non-const reference, so a change made through it holds
    // for every later list this run.
    static ListSortOrder order({QStringLiteral("TripDate"), QStringLiteral("BussPurpose"),
                                QStringLiteral("OdomReadingBegin"),
                                QStringLiteral("OdomReadingEnd"), QStringLiteral("BussDistance"),
                                QStringLiteral("CommDistance"), QStringLiteral("PersonalDistance")},
                               {QStringLiteral("BussPurpose")});
    return order;
}

Result<DistanceLog> ListDistanceLog(Database& db, int vehicleKey, const ListSortOrder& order) {
    return guardDatabase(db, QStringLiteral("access distance log"), [&] {
        Query q(db, QStringLiteral("SELECT * FROM vbdislog WHERE VRecKey = :VRecKey ") +
                        order.orderBy(QStringLiteral("DistLogRecID")));
        q.setInteger(VehicleParam, vehicleKey);
        q.open();
        DistanceLog log;
        for (q.first(); !q.eof(); q.next()) {
            log.rows << TripRow{q.field(QStringLiteral("DistLogRecID")).asInt(), tripOf(q)};
            // The business total is summed from the rows as they are read, so it matches the list
            // shown.
            log.totalBusiness += log.rows.last().trip.business;
        }
        return log;
    });
}

QString TripsInPeriodSql(const ListSortOrder& order) {
    return QStringLiteral("SELECT * FROM vbdislog WHERE VRecKey = :VRecKey AND "
                          "TripDate >= :FromDate AND TripDate <= :ToDate ") +
           order.orderBy(QStringLiteral("DistLogRecID"));
}

std::optional<QDate> TripDateRow(Database& db, int tripKey) {
    return firstRowOf(
        db, QStringLiteral("SELECT TripDate FROM vbdislog WHERE DistLogRecID = :DistLogRecID"),
        TripParam, tripKey, std::optional<QDate>(),
        [](Query& q) { return std::optional(q.field(QStringLiteral("TripDate")).asDate()); });
}

Result<QStringList> ListBusinessPurposes(Database& db) {
    return guardDatabase(db, QStringLiteral("access distance log"), [&] {
        // Empty purposes are left out, and the rest are listed once each, sorted without regard to
        // case.
        Query q(db, QStringLiteral("SELECT DISTINCT BussPurpose FROM vbdislog "
                                   "WHERE BussPurpose <> '' ORDER BY BussPurpose COLLATE NOCASE"));
        q.open();
        QStringList purposes;
        for (q.first(); !q.eof(); q.next())
            purposes << q.field(QStringLiteral("BussPurpose")).asString();
        return purposes;
    });
}

Result<qint64> DeleteTrip(Database& db, int vehicleKey, int tripKey) {
    return guardDatabase(db, QStringLiteral("delete distance log record"), [&] {
        Transaction transaction(db);
        // Matching on the vehicle too means another vehicle's trip key deletes nothing, yet the
        // total is still returned.
        Query q(db, QStringLiteral("DELETE FROM vbdislog WHERE VRecKey = :VRecKey AND "
                                   "DistLogRecID = :DistLogRecID"));
        q.setInteger(VehicleParam, vehicleKey);
        q.setInteger(TripParam, tripKey);
        q.execute();
        // Read before the commit: once committed, the deletion is reported as done.
        const qint64 total = businessTotal(db, vehicleKey);
        transaction.commit();
        return total;
    });
}

Result<std::optional<Trip>> LoadTrip(Database& db, int vehicleKey, int tripKey) {
    return guardDatabase(db, QStringLiteral("access distance log"), [&] {
        Query q(db, QStringLiteral("SELECT * FROM vbdislog WHERE VRecKey = :VRecKey AND "
                                   "DistLogRecID = :DistLogRecID"));
        q.setInteger(VehicleParam, vehicleKey);
        q.setInteger(TripParam, tripKey);
        q.open();
        // No matching row, such as another vehicle's trip key, gives an empty optional rather than
        // a failure.
        return q.eof() ? std::optional<Trip>() : std::optional<Trip>(tripOf(q));
    });
}

Result<int> SaveTrip(Database& db, int vehicleKey, int tripKey, const Trip& trip) {
    return guardDatabase(db, QStringLiteral("update distance log"), [&] {
        // The posted row is read back: a failure there undoes the write too.
        Transaction transaction(db);
        // The row is selected by the trip key alone; the vehicle key is written into it below.
        LiveQuery q(db, QStringLiteral("vbdislog"),
                    QStringLiteral("WHERE DistLogRecID = :DistLogRecID"));
        q.setInteger(TripParam, tripKey);
        q.open();
        // A key of 0 or less, or one that finds no row, appends a new trip. The key read after
        // post is the one returned.
        if (tripKey <= 0 || q.eof())
            q.append();
        else
            q.edit();
        Trip stored = trip;
        // The purpose is stored trimmed, in line with the header check that treats a purpose of
        // spaces alone as empty.
        stored.purpose = trip.purpose.trimmed();
        q.field(QStringLiteral("VRecKey")).setInteger(vehicleKey);
        writeColumns(q, TripColumns, stored);
        q.post();
        const int key = q.field(QStringLiteral("DistLogRecID")).asInt();
        transaction.commit();
        return key;
    });
}

int DistanceTraveled(int begin, int end) {
    // A backwards or equal pair gives 0, for example 1,200 to 1,150.
    return end > begin ? end - begin : 0;
}

std::optional<int> BusinessDistanceOf(int traveled, int commuter, int personal) {
    // Worked in 64 bits so the subtraction cannot overflow. Traveled 100 with commuter 30 and
    // personal 20 gives 50, while 100 with 70 and 40 gives nothing.
    const qint64 left = qint64(traveled) - personal - commuter;
    if (traveled <= 0 || left < 0)
        return std::nullopt;
    return static_cast<int>(left);
}

std::optional<QString> CheckTripReadings(int begin, int end) {
    if (end > begin)
        return std::nullopt;
    return QStringLiteral("Odometer reading at the end of the trip must be larger than odometer "
                          "reading at the beginning of the trip.  Please make correction.");
}

std::optional<QString> CheckNonBusinessDistances(int traveled, int commuter, int personal) {
    // A trip with no distance traveled is not checked here. Otherwise commuter plus personal above
    // the distance traveled is refused, and the message states that distance.
    if (traveled <= 0 || qint64(traveled) - personal - commuter >= 0)
        return std::nullopt;
    return QStringLiteral("Commuter distance and personal distance cannot exceed the total "
                          "distance traveled, ") +
           QString::number(traveled) + QStringLiteral(".  Please make correction.");
}

TripCheck CheckTrip(const TripEntry& e, const QDate& today) {
    TripCheck check;
    // Starts from the business distance as typed. It is replaced only when the other distances
    // leave a remainder of 0 or more.
    check.business = e.trip.business;
    if ((check.problem = checkTripHeader(e, today)))
        return check;
    const Trip& t = e.trip;
    // Set only once the date, purpose and readings have passed.
    check.readingsPassed = true;
    check.traveled = DistanceTraveled(t.begin, t.end);
    if ((check.problem = checkDistance(TripField::Business, QStringLiteral("Business"), t.business,
                                       e.businessValid, check.traveled)) ||
        (check.problem = checkDistance(TripField::Commuter, QStringLiteral("Commuter"), t.commuter,
                                       e.commuterValid, check.traveled)) ||
        (check.problem = checkDistance(TripField::Personal, QStringLiteral("Personal"), t.personal,
                                       e.personalValid, check.traveled)))
        return check;
    // The business distance is derived rather than taken as typed: traveled 100 with commuter 30
    // and personal 20 sets it to 50, whatever was entered.
    if (const auto business = BusinessDistanceOf(check.traveled, t.commuter, t.personal))
        check.business = *business;
    // Every other case already has business set to the remainder, so this fails only when commuter
    // plus personal exceed the distance traveled, for example 100 with 70 and 40. The message then
    // points to the personal field.
    if (qint64(check.business) + t.commuter + t.personal != check.traveled)
        check.problem = TripProblem{
            TripField::Personal,
            QStringLiteral("The sum of business distance, communter distance and personal "
                           "distance must be equal to the total distance traveled.  Please make "
                           "correction.")};
    return check;
}

} // namespace mobrivex

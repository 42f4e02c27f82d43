/*
 * Fills a database with a made-up household for tests: vehicles with maintenance schedules, yearly
 * fees, business trips and expenses, loans or leases, insurance policies and their links,
 * maintenance log rows, fuel purchases, to-do items and one business address. GenerateHousehold
 * makes every insert through one Writer inside one transaction that is committed at the end. The
 * Writer holds the seeded random engine, so the same seed, size and date give the same values with
 * the same standard library. The order of the calls matters: adding or moving a draw changes every
 * value drawn after it. HouseholdSize::scaled and denser derive larger sizes from a base one.
 */
#include "household.h"

#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/rounding.h"

#include <QStringList>
#include <random>

namespace mobrivex::test {

namespace {

// Makes are taken in turn by vehicle index rather than at random, so vehicle i always gets Makes[i
// % 10].
const QStringList Makes{
    QStringLiteral("Toyota"), QStringLiteral("Honda"),  QStringLiteral("Ford"),
    QStringLiteral("Subaru"), QStringLiteral("Volvo"),  QStringLiteral("Mazda"),
    QStringLiteral("Saab"),   QStringLiteral("Nissan"), QStringLiteral("Jeep"),
    QStringLiteral("BMW"),
};
const QStringList Models{QStringLiteral("Wagon"), QStringLiteral("Compact"),
                         QStringLiteral("Hatch"), QStringLiteral("Pickup"),
                         QStringLiteral("Tourer")};
const QStringList Types{QStringLiteral("Sedan"),   QStringLiteral("Coupe"),
                        QStringLiteral("Wagon"),   QStringLiteral("Van"),
                        QStringLiteral("Utility"), QStringLiteral("Truck")};
const QStringList Insurers{QStringLiteral("Acme Mutual"), QStringLiteral("Harbor Insurance"),
                           QStringLiteral("Keystone Auto"), QStringLiteral("Northfield Casualty")};
const QStringList Work{QStringLiteral("Change engine oil and filter"),
                       QStringLiteral("Rotate tires"),
                       QStringLiteral("Replace windshield wiper blades"),
                       QStringLiteral("Inspect brake pads, shoes and rotors"),
                       QStringLiteral("Replace muffler"),
                       QStringLiteral("Fix door lock")};
// Schedule rows take template ids from 1 to ShippedTemplates.
constexpr int ShippedTemplates = 22;
constexpr int TemplatesPerSchedule = 8;

// Holds the database, a fixed today and the seeded engine that every random value is drawn from.
class Writer {
public:
    Writer(Database& db, const QDate& today, unsigned seed) : db_(db), today_(today), rng_(seed) {}

    // Both bounds are inclusive: number(2005, 2024) can give either year.
    int number(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng_); }
    // The drawn value is rounded through roundToCents before it is stored.
    double amount(double from, double to) {
        return roundToCents(std::uniform_real_distribution<double>(from, to)(rng_));
    }
    // Goes back 0 to years*365-1 days from today, so 10 years reach up to 3649 days back and never
    // into the future.
    QDate dayWithin(int years) { return today_.addDays(-number(0, years * 365 - 1)); }
    // Each entry of the list is equally likely.
    const QString& pick(const QStringList& list) { return list.at(number(0, list.size() - 1)); }

    // One INSERT of the values in column order; gives the new key.
    int insert(const QString& table, const QStringList& columns, const QVariantList& values) {
        // Columns become named parameters of the same names, so "Make" is bound as ":Make". The
        // table and column names are spliced into the SQL text, so they must be plain names, and
        // values must hold at least as many entries as columns.
        QStringList params;
        for (const QString& c : columns)
            params << QLatin1Char(':') + c;
        Query q(db_,
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, columns.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
        for (qsizetype i = 0; i < columns.size(); ++i)
            bind(q, columns.at(i), values.at(i));
        q.execute();
        // The new row's key, narrowed to int.
        return static_cast<int>(db_.lastInsertRowId());
    }

    const QDate& today() const { return today_; }

private:
    // Chooses the setter by the variant's type. Ints, long longs and any other type fall to
    // setInteger through toLongLong. A null QString is still a QString and goes through setString.
    static void bind(Query& q, const QString& name, const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::QDate:
            q.setDate(name, v.toDate());
            break;
        case QMetaType::QDateTime:
            q.setDateTime(name, v.toDateTime());
            break;
        case QMetaType::Double:
            q.setFloat(name, v.toDouble());
            break;
        case QMetaType::Bool:
            q.setBoolean(name, v.toBool());
            break;
        case QMetaType::QString:
            q.setString(name, v.toString());
            break;
        default:
            q.setInteger(name, v.toLongLong());
        }
    }

    Database& db_;
    QDate today_;
    std::mt19937 rng_;
};

// All of the vehicle's update and reminder dates are today. VehName is set only on every fourth
// vehicle: index 0 gets "Car 1", index 4 gets "Car 5", and the others an empty name.
int addVehicle(Writer& w, int index) {
    const QDate today = w.today();
    return w.insert(QStringLiteral("vehicle"),
                    {QStringLiteral("Make"), QStringLiteral("Model"), QStringLiteral("VNum"),
                     QStringLiteral("VYear"), QStringLiteral("Type"), QStringLiteral("COR"),
                     QStringLiteral("DateCORUpdated"), QStringLiteral("DateCORUpdatedByUser"),
                     QStringLiteral("DateCORUpdtRmndr"), QStringLiteral("MilesDrivenPerYr"),
                     QStringLiteral("DateMDPYUpdated"), QStringLiteral("DateMDPYUpdtRmndr"),
                     QStringLiteral("VehName"), QStringLiteral("LiExpDate"),
                     QStringLiteral("LiRenewalFreq"), QStringLiteral("LiRenewalFreqUnit")},
                    {Makes.at(index % Makes.size()), w.pick(Models), 1, w.number(2005, 2024),
                     w.pick(Types), w.number(5000, 180000), today, today, today,
                     w.number(6000, 20000), today, today,
                     index % 4 == 0 ? QStringLiteral("Car %1").arg(index + 1) : QString(),
                     today.addDays(w.number(10, 360)), 1, 12});
}

// Eight schedule rows per vehicle, their template ids spread by vehicle and step: vehicle 5 at
// step 2 gives 1 + (5 + 6) % 22 = 12. Mile intervals cycle through 5000, 10000, 15000, 20000, and
// month intervals through 6, 12, 18.
void addSchedule(Writer& w, int vehicle) {
    for (int i = 0; i < TemplatesPerSchedule; ++i) {
        const int mid = 1 + (vehicle + i * 3) % ShippedTemplates;
        w.insert(QStringLiteral("vehmsch"),
                 {QStringLiteral("VRecKey"), QStringLiteral("MID"), QStringLiteral("FreqMiles"),
                  QStringLiteral("FreqMons"), QStringLiteral("NextMDueMiles"),
                  QStringLiteral("NextMDueDate"), QStringLiteral("NMDIsUserEntered"),
                  QStringLiteral("Activated"), QStringLiteral("TodoID")},
                 {vehicle, mid, 5000 * (1 + i % 4), 6 * (1 + i % 3), w.number(1000, 200000),
                  w.today().addDays(w.number(1, 400)), false, true, 0});
    }
}

void addLogRow(Writer& w, int vehicle) {
    // Draws 0 to 3, so about three rows in four get MRType 1 and the rest 0.
    const bool maintenance = w.number(0, 3) != 0;
    w.insert(QStringLiteral("vehmhist"),
             {QStringLiteral("VRecKey"), QStringLiteral("RDesc"), QStringLiteral("SProvider"),
              QStringLiteral("RCost"), QStringLiteral("DateDone"), QStringLiteral("MileDone"),
              QStringLiteral("WarrMon"), QStringLiteral("WarrMile"), QStringLiteral("EventID"),
              QStringLiteral("AlarmID"), QStringLiteral("TodoID"), QStringLiteral("MRType")},
             {vehicle, w.pick(Work), QStringLiteral("Main St Garage"), w.amount(20, 900),
              w.dayWithin(10), w.number(1000, 180000), 0, 0, 0, 0, 0, maintenance ? 1 : 0});
}

// Purchase dates fall within the household's years.
void addFuel(Writer& w, int vehicle, int years) {
    w.insert(
        QStringLiteral("vfuelcp"),
        {QStringLiteral("VRecKey"), QStringLiteral("PurchaseDate"), QStringLiteral("OdomReading"),
         QStringLiteral("FuelAmount"), QStringLiteral("Cost")},
        {vehicle, w.dayWithin(years), w.number(1000, 180000), w.amount(5, 20), w.amount(15, 90)});
}

// A trip and a business expense on the day.
void addBusinessUse(Writer& w, int vehicle, const QDate& paid) {
    w.insert(QStringLiteral("vbexrec"),
             {QStringLiteral("VRecKey"), QStringLiteral("ERDate"), QStringLiteral("ERDesc"),
              QStringLiteral("ERType"), QStringLiteral("ERTypeRecID"), QStringLiteral("ERAmount")},
             {vehicle, paid, QStringLiteral("Parking downtown"), QStringLiteral("Parking"), 9,
              w.amount(5, 40)});
    w.insert(QStringLiteral("vbdislog"),
             {QStringLiteral("VRecKey"), QStringLiteral("TripDate"), QStringLiteral("BussPurpose"),
              QStringLiteral("BussDistance"), QStringLiteral("CommDistance"),
              QStringLiteral("PersonalDistance")},
             {vehicle, paid, QStringLiteral("Client visit"), w.number(10, 300), w.number(0, 30),
              w.number(0, 50)});
}

// One fee row per year, paid up to 300 days before the date y years back; TotalFee is the sum of
// the two rounded parts. Each year's first trip falls on the payment day, and the others fall up
// to 60 days before it.
void addYearlyRecords(Writer& w, int vehicle, int years, int tripsPerYear) {
    for (int y = 0; y < years; ++y) {
        const QDate paid = w.today().addYears(-y).addDays(-w.number(0, 300));
        const double tax = w.amount(20, 200);
        const double fee = w.amount(30, 120);
        w.insert(QStringLiteral("vehrfee"),
                 {QStringLiteral("VRecKey"), QStringLiteral("DatePaid"), QStringLiteral("TotalFee"),
                  QStringLiteral("PropTax"), QStringLiteral("LiceFee")},
                 {vehicle, paid, tax + fee, tax, fee});
        for (int t = 0; t < tripsPerYear; ++t)
            addBusinessUse(w, vehicle, t == 0 ? paid : paid.addDays(-w.number(0, 60)));
    }
}

// Vehicle indexes cycle through loan, lease and neither: index 0 has a loan, 1 a lease, 2 nothing,
// and 3 a loan again.
void addLoanOrLease(Writer& w, int vehicle, int index) {
    if (index % 3 == 0) {
        w.insert(QStringLiteral("vloan"),
                 {QStringLiteral("VehRecKey"), QStringLiteral("LoanAmount"),
                  QStringLiteral("InterestRate"), QStringLiteral("LoanLength"),
                  QStringLiteral("LoanLengthUnit"), QStringLiteral("FirstPymntDate"),
                  QStringLiteral("LenderCompany"), QStringLiteral("LenderCompanyAddrID")},
                 {vehicle, w.amount(8000, 30000), w.amount(2, 9), 60, 0, w.dayWithin(4),
                  QStringLiteral("First Credit Union"), -1});
    } else if (index % 3 == 1) {
        w.insert(QStringLiteral("vehlease"),
                 {QStringLiteral("VRecKey"), QStringLiteral("LeaseMons"),
                  QStringLiteral("StartDate"), QStringLiteral("CentsPerMi"),
                  QStringLiteral("StartMi"), QStringLiteral("YearlyMiAllowed"),
                  QStringLiteral("MonthlyLeaseAmount")},
                 {vehicle, 36, w.dayWithin(2), 15, w.number(10, 500), 12000, w.amount(200, 500)});
    }
}

// Policy numbers follow the index, so index 0 gives "P-10000".
int addPolicy(Writer& w, int index) {
    return w.insert(QStringLiteral("vins"),
                    {QStringLiteral("Company"), QStringLiteral("PolNum"), QStringLiteral("ExpDate"),
                     QStringLiteral("Cost"), QStringLiteral("RenewalFreqMons"),
                     QStringLiteral("TodoID"), QStringLiteral("EventID")},
                    {w.pick(Insurers), QStringLiteral("P-%1").arg(10000 + index),
                     w.today().addDays(w.number(1, 360)), w.amount(200, 1400), 6, 0, 0});
}

// Every third item, starting with index 0, is done. Due dates run from 300 days back to 400 days
// ahead, at the start of the day.
void addTodo(Writer& w, int index) {
    w.insert(QStringLiteral("TODO01"),
             {QStringLiteral("CategoryNo"), QStringLiteral("Description"), QStringLiteral("Due"),
              QStringLiteral("ScheduleDate"), QStringLiteral("ModType"), QStringLiteral("Eventid"),
              QStringLiteral("Alarmid"), QStringLiteral("Done"), QStringLiteral("EditType")},
             {0, QStringLiteral("Task %1 of the household: %2").arg(index + 1).arg(w.pick(Work)),
              w.today().addDays(w.number(-300, 400)).startOfDay(), w.today().startOfDay(), 132, 0,
              0, index % 3 == 0, 1});
}

} // namespace

// Multiplies the counts but keeps years and tripsPerYear: scaled(3) of 4 vehicles gives 12
// vehicles, each with the same amount of history.
HouseholdSize HouseholdSize::scaled(int factor) const {
    HouseholdSize s = *this;
    s.vehicles *= factor;
    s.maintenanceRows *= factor;
    s.fuelPurchases *= factor;
    s.todos *= factor;
    s.policies *= factor;
    return s;
}

// Keeps the numbers of vehicles, policies and to-dos and multiplies the rows per vehicle:
// maintenance, fuel and trips per year.
HouseholdSize HouseholdSize::denser(int factor) const {
    HouseholdSize s = *this;
    s.maintenanceRows *= factor;
    s.fuelPurchases *= factor;
    s.tripsPerYear *= factor;
    return s;
}

Household GenerateHousehold(Database& db, const HouseholdSize& size, const QDate& today,
                            unsigned seed) {
    // Every insert runs inside this transaction, and the rows are committed together at the end.
    Transaction transaction(db);
    Writer w(db, today, seed);
    Household household;
    // Each vehicle's own rows are written right after it in a fixed order, so the draws for one
    // vehicle come in one stretch.
    for (int i = 0; i < size.vehicles; ++i) {
        const int vehicle = addVehicle(w, i);
        household.vehicleKeys << vehicle;
        addSchedule(w, vehicle);
        addYearlyRecords(w, vehicle, size.years, size.tripsPerYear);
        addLoanOrLease(w, vehicle, i);
    }
    // The keys are kept for the links below. Vehicles 0 and 1 share the first policy and 2 and 3
    // the second; with three policies, vehicle 6 wraps back to the first.
    for (int i = 0; i < size.policies; ++i)
        household.policyKeys << addPolicy(w, i);
    // Each vehicle is covered by one policy; the first policies are shared.
    for (qsizetype i = 0; i < household.vehicleKeys.size() && !household.policyKeys.isEmpty(); ++i)
        w.insert(QStringLiteral("vpolnum"),
                 {QStringLiteral("VehRecID"), QStringLiteral("InsRecID"), QStringLiteral("PolNum")},
                 {household.vehicleKeys.at(i),
                  household.policyKeys.at(i / 2 % household.policyKeys.size()), QString()});
    // Log rows go round the vehicles in turn, so with 3 vehicles row 4 belongs to the second. With
    // no vehicles the guard adds no rows.
    for (int i = 0; i < size.maintenanceRows && !household.vehicleKeys.isEmpty(); ++i)
        addLogRow(w, household.vehicleKeys.at(i % household.vehicleKeys.size()));
    for (int i = 0; i < size.fuelPurchases && !household.vehicleKeys.isEmpty(); ++i)
        addFuel(w, household.vehicleKeys.at(i % household.vehicleKeys.size()), size.years);
    for (int i = 0; i < size.todos; ++i)
        addTodo(w, i);
    // A single business address, named like the service provider of every log row.
    w.insert(QStringLiteral("BizAddr"),
             {QStringLiteral("BusinessName"), QStringLiteral("CategoryNo"), QStringLiteral("City")},
             {QStringLiteral("Main St Garage"), 0, QStringLiteral("Springfield")});
    transaction.commit();
    return household;
}

} // namespace mobrivex::test

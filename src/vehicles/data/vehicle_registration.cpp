/*
 * Keeps a vehicle's registration: the expiry date and renewal period held on the vehicle row, the
 * recurring calendar event that marks the expiry, and the fee rows in vehrfee, together with the
 * checks the fee dialog runs before saving. Most routines wrap their work in guardDatabase or
 * guardWrite, so database errors come back as failed Results that name the action. Saving an
 * expiry writes the event first, then stores the expiry and the event's ids on the vehicle row,
 * all inside one transaction. readFee and writeFee share one column map, so both agree on which
 * column carries which field. The entry checks read no database and return their problems in the
 * order the dialog shows them.
 */
#include "vehicles/data/vehicle_registration.h"

#include "platform/core/clock.h"
#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "shell/data/date_helpers.h"
#include "shell/data/shared_stores.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/record_rows.h"

#include <algorithm>
#include <array>

namespace mobrivex {

namespace {

const QString VRecKeyParam = QStringLiteral("VRecKey");
const QString FRecKeyParam = QStringLiteral("FRecKey");
// Shared by the expiry read and the save, so failures of either name the same action.
const QString UpdateExpiryAction = QStringLiteral("update registration expiration date");

// The vehicle's event moved to the new expiry, or a new one when it has none
// or its own is gone. The reminder box of the dialog is never shown, so the
// event rings no alarm.
ReminderLinks writeRegistrationEvent(Database& db, const VehicleRow& vehicle,
                                     const RegistrationExpiry& expiry, Notices& notices) {
    // A negative stored event id is treated as none (0). The alarm id is passed on as stored.
    const ReminderLinks stored{vehicle.registrationEvent.AlarmID,
                               std::max(0, vehicle.registrationEvent.EventID)};
    const QString caption = VehicleCaptionText(vehicle.identification);
    // Example: a frequency of 2 with a unit value of 12 gives a period of 24 months.
    const int months = expiry.LiRenewalFreq * expiry.LiRenewalFreqUnit;
    const auto write = [&](const ReminderLinks& links) {
        return WriteRegistrationReminderRows(db, links, months, caption, 0, expiry.LiExpDate,
                                             notices);
    };
    std::optional<ReminderLinks> written = write(stored);
    // A write that fails against an existing event id is retried once with that id cleared, which
    // asks for a new event. When the id is already 0, there is no retry.
    if (!written && stored.EventID > 0)
        written = write({stored.AlarmID, 0});
    if (!written)
        throw EDatabaseError(QStringLiteral("The registration event could not be written."));
    return *written;
}

// Indexed by the FeeColumn value, so it must list the columns in the enum's order. These names are
// the only text that reaches ORDER BY.
constexpr std::array<const char*, 4> FeeColumnNames{"DatePaid", "TotalFee", "PropTax", "LiceFee"};

// FRecKey is not in the map: readFee reads it separately, and writeFee never writes the key.
constexpr Column<RegistrationFee> FeeColumns[] = {
    {"DatePaid", &RegistrationFee::DatePaid}, {"TotalFee", &RegistrationFee::TotalFee},
    {"PropTax", &RegistrationFee::PropTax},   {"LiceFee", &RegistrationFee::LiceFee},
    {"FNote", &RegistrationFee::FNote},
};

RegistrationFee readFee(Query& row) {
    RegistrationFee fee;
    fee.FRecKey = row.field(QStringLiteral("FRecKey")).asInt();
    readColumns(row, FeeColumns, fee);
    return fee;
}

void writeFee(LiveQuery& row, RegistrationFee fee) {
    // The fee is taken by value, so converting the notes with CopyListToMemo leaves the caller's
    // copy as it was.
    fee.FNote = CopyListToMemo(fee.FNote);
    writeColumns(row, FeeColumns, fee);
}

// The checks of one amount portion: 0 is asked about, below 0 and above the
// total refused.
std::optional<FeeProblem> portionProblem(FeeInput input, Money portion, Money total,
                                         const QString& zeroQuestion, const QString& negative,
                                         const QString& tooLarge) {
    // Zero is tested first and marked as a question, so it is asked about rather than refused.
    // Example with a total of 100: 0 asks, -5 is refused as negative, 120 is refused as too large,
    // and 100 passes.
    if (portion.isZero())
        return FeeProblem{input, zeroQuestion, true};
    if (portion < Money())
        return FeeProblem{input, negative};
    if (portion > total)
        return FeeProblem{input, tooLarge};
    return std::nullopt;
}

} // namespace

// ---- Expiry -----------------------------------------------------------------------

Result<std::optional<RegistrationExpiry>> ReadRegistrationExpiry(Database& db, int vehicleKey) {
    return guardDatabase(db, UpdateExpiryAction, [&]() -> std::optional<RegistrationExpiry> {
        const std::optional<VehicleRow> row = ReadVehicleRow(db, vehicleKey);
        return row ? std::optional(row->registration) : std::nullopt;
    });
}

ExpiryLabel RegistrationExpiryLabel(const QDate& expiry) {
    if (!IsValidDate(expiry))
        return {QStringLiteral("Click Here To Enter Expiration Date"),
                QStringLiteral("Click to enter expiration date")};
    return {monthNameDayText(expiry), QStringLiteral("Click to update")};
}

ExpiryTextCheck CheckExpiryText(const QString& text) {
    if (text.isEmpty())
        return {{}, QStringLiteral("Please enter vehicle registration expiration date.")};
    // The full month/day/year form is tried first.
    if (const DateTextCheck full = CheckDateText(text); full.code == DateTextOk)
        return {full.date, {}};
    // A full date that is not real is not read again as month/day: that would
    // take its year for the day.
    int month = 0, day = 0;
    // The month/day form must have exactly one slash. An unreal full date such as 2/30/2023 has
    // two slashes, so it gets the format message.
    if (WithDateSlashes(text).count(QLatin1Char('/')) != 1 ||
        ValidateMonthDayText(text, month, day) != DateTextOk)
        return {{},
                QStringLiteral("Date entered is incorrect.  Please enter it again in ") +
                    localeDatePattern(QStringLiteral("mm/dd")) +
                    QStringLiteral(" format.  For example, July 19 is ") +
                    DateToMonthDayText(QDate(2000, 7, 19)) + QStringLiteral(".")};
    // A day already past this year stays in this year.
    return {QDate(Clock::today().year(), month, day), {}};
}

Result<> SaveRegistrationExpiry(Database& db, int vehicleKey, const RegistrationExpiry& expiry) {
    return guardWrite(db, UpdateExpiryAction, [&](Notices& notices) {
        Transaction transaction(db);
        EditVehicleRow(db, vehicleKey, [&](VehicleRow& row) {
            // The event is written before the row changes, so its ids are known. If the write
            // throws, the row edit is abandoned along with the transaction.
            const ReminderLinks links = writeRegistrationEvent(db, row, expiry, notices);
            row.registration = expiry;
            // A negative alarm id is stored as 0. The event id is stored as the writer returned
            // it.
            row.registrationEvent = {std::max(0, links.AlarmID), links.EventID};
        });
        transaction.commit();
    });
}

// ---- Fees -------------------------------------------------------------------------

Result<QList<RegistrationFee>> ListRegistrationFees(Database& db, int vehicleKey,
                                                    const FeeOrder& order) {
    return guardDatabase(db, QStringLiteral("read registration fee records"), [&] {
        // The direction is limited to ASC or DESC. FRecKey as the second key gives rows that tie
        // on the chosen column a fixed order.
        const QString column =
            QLatin1String(FeeColumnNames.at(static_cast<std::size_t>(order.column)));
        Query rows(db, QStringLiteral("SELECT * FROM vehrfee WHERE VRecKey = :VRecKey"
                                      " ORDER BY %1 %2, FRecKey")
                           .arg(quotedIdentifier(column),
                                order.descending ? QStringLiteral("DESC") : QStringLiteral("ASC")));
        rows.setInteger(VRecKeyParam, vehicleKey);
        rows.open();
        QList<RegistrationFee> fees;
        for (; !rows.eof(); rows.next())
            fees.append(readFee(rows));
        return fees;
    });
}

Money TotalFeePaid(const QList<RegistrationFee>& fees) {
    // An empty list gives Money(), the zero amount that the checks below compare against.
    Money total;
    for (const RegistrationFee& fee : fees)
        total += fee.TotalFee;
    return total;
}

Result<std::optional<RegistrationFee>> ReadRegistrationFee(Database& db, int fRecKey) {
    return guardDatabase(db, QStringLiteral("edit registration fee record"),
                         [&] { return ReadRegistrationFeeRow(db, fRecKey); });
}

std::optional<RegistrationFee> ReadRegistrationFeeRow(Database& db, int fRecKey) {
    // Gives the first matching row, or none when no row has the key.
    return firstRowOf(db, QStringLiteral("SELECT * FROM vehrfee WHERE FRecKey = :FRecKey"),
                      FRecKeyParam, fRecKey, std::optional<RegistrationFee>(),
                      [](Query& row) { return std::optional(readFee(row)); });
}

Result<int> AddRegistrationFee(Database& db, int vehicleKey, const RegistrationFee& fee) {
    return guardDatabase(db, QStringLiteral("add registration fee record"), [&] {
        // "WHERE 0" opens a live result with no rows, so append adds a row without loading any
        // existing ones.
        LiveQuery row(db, QStringLiteral("vehrfee"), QStringLiteral("WHERE 0"));
        row.open();
        row.append();
        row.field(QStringLiteral("VRecKey")).setInteger(vehicleKey);
        writeFee(row, fee);
        row.post();
        // FRecKey is never written, so the value read after post is the key the database assigned.
        return row.field(QStringLiteral("FRecKey")).asInt();
    });
}

Result<> UpdateRegistrationFee(Database& db, const RegistrationFee& fee) {
    const QString action = QStringLiteral("edit registration fee record");
    // false means no row has the key, which keeps a missing fee apart from a database error.
    const Result<bool> written = guardDatabase(db, action, [&] {
        LiveQuery row(db, QStringLiteral("vehrfee"), QStringLiteral("WHERE FRecKey = :FRecKey"));
        row.setInteger(FRecKeyParam, fee.FRecKey);
        row.open();
        if (row.eof())
            return false;
        row.edit();
        writeFee(row, fee);
        row.post();
        return true;
    });
    if (!written)
        return written.failure();
    if (!written.value())
        return Failure{databaseFailureText(action, db.folder()), {}};
    return {};
}

Result<> DeleteRegistrationFee(Database& db, int fRecKey) {
    return guardDatabase(db, QStringLiteral("delete registration fee record"), [&] {
        // Deleting a key that has no row affects nothing and is not reported as a failure.
        Query remove(db, QStringLiteral("DELETE FROM vehrfee WHERE FRecKey = :FRecKey"));
        remove.setInteger(FRecKeyParam, fRecKey);
        remove.execute();
    });
}

std::optional<Money> OtherFeePortion(Money total, Money portion) {
    // Example: a total of 100 with a portion of 30 gives 70. A portion of 0 or of 100 gives none.
    if (total > Money() && portion > Money() && portion < total)
        return total - portion;
    return std::nullopt;
}

InputChecks<FeeInput> CheckRegistrationFee(const FeeEntry& entry) {
    InputChecks<FeeInput> problems;
    // An empty or unreal date stops every later check and is the only problem returned.
    if (entry.dateEmpty)
        return {{FeeInput::Date, QStringLiteral("Please enter date before saving record.")}};
    if (!entry.dateValid || !entry.date.isValid())
        return {{FeeInput::Date, DateEntryErrorText()}};
    // A future date is only a question: it is recorded and checking continues.
    if (entry.date > Clock::today())
        problems.append({FeeInput::Date,
                         QStringLiteral("Date of payment is a future date.  Is it okay?"), true});
    // A missing or non-positive total stops the checks, and the future-date question, if any, is
    // kept before it.
    if (entry.totalEmpty)
        return problems << FeeProblem{
                   FeeInput::Total,
                   QStringLiteral("Please enter the total amount before saving record.")};
    if (entry.total <= Money())
        return problems << FeeProblem{
                   FeeInput::Total,
                   QStringLiteral("Please enter total amount before saving record.")};
    // The property tax is checked before the license fee. A question is recorded and checking goes
    // on; a refusal is recorded and ends the checks.
    for (const std::optional<FeeProblem>& portion :
         {portionProblem(
              FeeInput::PropTax, entry.propTax, entry.total,
              QStringLiteral("You did not enter the property tax portion. Are you sure "
                             "that is Okay?"),
              QStringLiteral("The property tax portion is incorrect.  Please enter again."),
              QStringLiteral("Property tax portion cannot be more than the total fee.  "
                             "Please enter again.")),
          portionProblem(FeeInput::LiceFee, entry.liceFee, entry.total,
                         QStringLiteral("You did not enter the license fee portion. Are you sure "
                                        "that is Okay?"),
                         QStringLiteral("License fee portion is incorrect.  Please enter again."),
                         QStringLiteral("License fee portion cannot be more than the total fee.  "
                                        "Please enter again."))}) {
        if (!portion)
            continue;
        problems.append(*portion);
        if (!portion->question)
            return problems;
    }
    // The sum is compared only when at least one portion is set. Example with a total of 100:
    // property tax 0 and license fee 40 give 40, which is reported as less than the total.
    if (entry.propTax.isZero() && entry.liceFee.isZero())
        return problems;
    const Money sum = entry.propTax + entry.liceFee;
    // Both sum problems are reported against the property tax input.
    if (sum > entry.total)
        problems.append({FeeInput::PropTax,
                         QStringLiteral("Sum of property tax and license fee cannot exceed the "
                                        "total amount. Please make correction.")});
    else if (sum < entry.total)
        problems.append({FeeInput::PropTax,
                         QStringLiteral("Sum of property tax and license fee cannot be less than "
                                        "the total amount. Please make correction.")});
    return problems;
}

} // namespace mobrivex

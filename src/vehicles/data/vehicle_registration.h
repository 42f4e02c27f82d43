#pragma once

#include "platform/core/input_checks.h"
#include "platform/core/money.h"
#include "platform/core/result.h"
#include "shell/data/vehicle_store.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mobrivex {

class Database;

// A vehicle's registration: the expiry date with its renewal period (table
// vehicle, through its store) and the fees paid (vehrfee, whose store this
// is). Every routine works on the database it is given and hands back a
// Result for the form to show, but for the Row one, which raises
// EDatabaseError inside its caller's guard.

// ---- Expiry -----------------------------------------------------------------------

// None when there is no such vehicle.
Result<std::optional<RegistrationExpiry>> ReadRegistrationExpiry(Database& db, int vehicleKey);

// What the expiry label of the vehicle information dialog shows: the expiry
// as "mmm dd" in the locale's order and words ("Jun 05", "5. Juni"), or the
// invitation to enter one.
struct ExpiryLabel {
    QString text;
    QString hint;
};
ExpiryLabel RegistrationExpiryLabel(const QDate& expiry);

// A typed expiry: a full month/day/year date, or month/day in this year.
// Empty text and a text that is neither give their message.
struct ExpiryTextCheck {
    QDate date;
    QString problem;
};
ExpiryTextCheck CheckExpiryText(const QString& text);

// Stores the expiry and its period, and writes the registration's recurring
// calendar event (a new one, or the vehicle's own moved), with no alarm; the
// vehicle keeps the event's ids. All in one transaction. Nothing is written
// for a vehicle that does not exist.
Result<> SaveRegistrationExpiry(Database& db, int vehicleKey, const RegistrationExpiry& expiry);

// ---- Fees -------------------------------------------------------------------------

struct RegistrationFee {
    int FRecKey = 0;
    QDate DatePaid;
    Money TotalFee;
    Money PropTax;
    Money LiceFee;
    QStringList FNote;
};

// The columns the fee list sorts by, in the list's order.
enum class FeeColumn { DatePaid, TotalFee, PropTax, LiceFee };
struct FeeOrder {
    FeeColumn column = FeeColumn::DatePaid;
    bool descending = false;
};
// The vehicle's fees in that order (ties in key order).
Result<QList<RegistrationFee>> ListRegistrationFees(Database& db, int vehicleKey,
                                                    const FeeOrder& order);
Money TotalFeePaid(const QList<RegistrationFee>& fees);

// None when there is no such fee.
Result<std::optional<RegistrationFee>> ReadRegistrationFee(Database& db, int fRecKey);
std::optional<RegistrationFee> ReadRegistrationFeeRow(Database& db, int fRecKey);
// Adds the fee (its key is ignored) and gives the new key.
Result<int> AddRegistrationFee(Database& db, int vehicleKey, const RegistrationFee& fee);
// Rewrites the fee of its key; a fee that is gone is a failure.
Result<> UpdateRegistrationFee(Database& db, const RegistrationFee& fee);
Result<> DeleteRegistrationFee(Database& db, int fRecKey);

// The portion a user leaves out, from the total and the portion typed: set
// only for a total above 0 and a portion above 0 and below the total.
std::optional<Money> OtherFeePortion(Money total, Money portion);

// What the fee dialog holds, as far as its checks look at it.
struct FeeEntry {
    bool dateEmpty = true;
    bool dateValid = true; // the date field's text is a real date (or empty)
    QDate date;
    bool totalEmpty = true;
    Money total;
    Money propTax;
    Money liceFee;
};
enum class FeeInput { Date, Total, PropTax, LiceFee };
using FeeProblem = InputCheck<FeeInput>;
// The checks in order: the questions met and the first problem that stops
// the save; empty when the fee may be saved. A date that is not real is told
// by the shared date entry message.
InputChecks<FeeInput> CheckRegistrationFee(const FeeEntry& entry);

} // namespace mobrivex

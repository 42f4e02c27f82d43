#pragma once

#include "platform/core/input_checks.h"
#include "platform/core/money.h"
#include "platform/core/result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace mobrivex {

class Database;
class LiveQuery;

// An insurance policy (table vins) with the vehicles it covers (vpolnum), as
// the policy editor of the vehicle information dialog and of the insurance
// dialog loads, checks and saves it: the store of both tables. Every routine
// works on the database it is given and hands back a Result for the form to
// show, but for those marked as run inside the caller's guard, which raise
// EDatabaseError.

// ---- Renewal periods ----------------------------------------------------------

// The period list's items ("Monthly", "Semiannually", "Annually") and the
// months each stands for (1, 6, 12).
const QStringList& RenewalFreqNames();
// The item of a month count; -1 for any other count.
int RenewalFreqIndex(int months);
// The months of an item; 0 for no item.
int RenewalFreqMonths(int index);

// ---- Reading ----------------------------------------------------------------------

// The values of a policy row the editor shows and writes.
struct PolicyRecord {
    QString PolNum;
    QString Company;
    int CmpyAddrID = -1; // BizId of the company, -1 none
    QString Agent;
    int AgentAddrID = -1;
    QDate ExpDate; // null: none
    Money Cost;
    int RenewalFreqMons = 0; // 0: leave the stored period as it is
    QStringList Note;
};

// One item of the policy-number list.
struct PolicyNumberItem {
    int InsRecID = 0;
    QString PolNum;
    bool operator==(const PolicyNumberItem&) const = default;
};
// Every policy by its number, in key order.
Result<QList<PolicyNumberItem>> ListPolicyNumbers(Database& db);

// A policy as the editor loads it: the row (none when there is no such
// policy) and the vehicles its link rows name.
struct LoadedPolicy {
    std::optional<PolicyRecord> record;
    QList<int> coveredVehicles;
};
Result<LoadedPolicy> LoadPolicy(Database& db, int insRecId);

// The policy linked to a vehicle (its first link row); -1 when none.
Result<int> PolicyOfVehicle(Database& db, int vehicleKey);

// ---- Rows, inside the caller's guard -------------------------------------------------

// One policy's row, or every policy in key order when insRecId is negative;
// live and open.
std::unique_ptr<LiveQuery> OpenPolicyRows(Database& db, int insRecId);
// The policy of the vehicle's first link row; -1 when none.
int FirstPolicyRow(Database& db, int vehicleKey);
// The number of vehicles linked to the policy.
int PolicyVehicleCountRow(Database& db, int insRecId);

// Deletes the policy row and its premium to-do (one that cannot be removed is
// left behind); the links stay.
void DeletePolicyRow(Database& db, int insRecId);
enum class PolicyLinkKey { ByVehicle, ByPolicy };
// Deletes the vehicle-policy links of a vehicle or of a policy.
void DeletePolicyLinkRows(Database& db, int key, PolicyLinkKey by);

// ---- Checking ---------------------------------------------------------------------

// What the editor holds, as far as the checks look at it.
struct PolicyEntry {
    QString policyNumber; // the text of the visible policy-number control
    QString company;
    QString agent;
    bool expiryEmpty = true;
    bool expiryValid = true; // the date field's text is a real date (or empty)
    QDate expiry;
    Money cost;
    QStringList note;
    int vehiclesChecked = 0;
};

// Whether anything was put into the policy: a policy number, a company, a
// cost, an expiry or a note. A policy not in use is neither checked nor saved.
// policyNumbers are the texts of both policy-number controls.
bool PolicyInUse(const QStringList& policyNumbers, const PolicyEntry& entry);

enum class PolicyInput { PolicyNumber, Company, Expiry, Vehicles };
using PolicyProblem = InputCheck<PolicyInput>;
// The checks in order: the first problem that stops the save, after the
// questions met before it; empty when the policy may be saved.
InputChecks<PolicyInput> CheckPolicy(const PolicyEntry& entry);

// ---- Saving -----------------------------------------------------------------------

// A vehicle of the check list and whether its box is checked.
struct VehicleCover {
    int vehicleKey = 0;
    bool covered = false;
};

struct PolicySave {
    int insRecId = -1;   // the policy to rewrite; 0 or less adds one
    PolicyRecord record; // names trimmed by the saver
    int vehicleKey = 0;  // the vehicle from whose dialog it is saved
    QList<VehicleCover> vehicles;
};

// The text of a policy's premium to-do.
QString PolicyTodoText(const QString& company, const QString& policyNumber, const QDate& expiry);

// Writes the policy row, its premium to-do (due on an expiry of today or
// later), the links of the checked vehicles (each vehicle keeps one link row,
// to the policy last saved for it) and removes this policy's links of the
// unchecked ones; the company and the agent are found in, or added to, the
// address book. All in one transaction. Gives the policy's key.
Result<int> SavePolicy(Database& db, const PolicySave& save);
// The same inside the caller's guard; raises EDatabaseError.
int WritePolicy(Database& db, const PolicySave& save);

inline const QString UpdateInsuranceAction = QStringLiteral("update insurance information");
inline const QString DeleteInsuranceAction = QStringLiteral("delete insurance policy");

// ---- Deleting ---------------------------------------------------------------------

// A policy as the deletion dialog and the pages list it.
struct PolicySummary {
    int InsRecID = 0;
    QString Company;
    QString PolNum;
    QDate ExpDate;
    QString caption() const { return Company + QStringLiteral(", ") + PolNum; }
};
// Every policy, in key order.
Result<QList<PolicySummary>> ListPolicySummaries(Database& db);
// Every policy in key order, or by company (then key); inside the caller's guard.
enum class PolicyOrder { ByKey, ByCompany };
QList<PolicySummary> ReadPolicySummaryRows(Database& db, PolicyOrder order);

// Deletes the policy with its premium to-do and every link to it, all or nothing.
Result<> DeletePolicy(Database& db, int insRecId);

} // namespace mobrivex

/*
 * Stores insurance policies in table vins and their vehicle links in vpolnum, together with each
 * policy's premium to-do. Each routine returning a Result wraps a row-level helper in
 * guardDatabase with the update or delete action text. The row-level helpers run bare for callers
 * already inside a guard. Saving trims the names, resolves the company and agent business keys,
 * writes the vins row with its to-do key, then adds or removes a link for each listed vehicle, all
 * in one transaction. Deleting removes the row and its to-do, then every link to the policy.
 */
#include "vehicles/data/insurance_policies.h"

#include "organizer/data/choice_lists.h"
#include "platform/core/clock.h"
#include "platform/core/column_map.h"
#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "shell/data/date_helpers.h"
#include "shell/data/todo_store.h"
#include "vehicles/data/maintenance_reminders.h"
#include "vehicles/data/record_rows.h"

#include <array>

namespace mobrivex {

namespace {

// Index for index, these match RenewalFreqNames, so reordering one list without the other
// mislabels the stored periods.
constexpr std::array<int, 3> RenewalMonths{1, 6, 12};

const QString InsRecIDColumn = QStringLiteral("InsRecID");
const QString TodoIDColumn = QStringLiteral("TodoID");
const QString KeyParam = QStringLiteral("Key");

// Maps vins column names to PolicyRecord fields for readColumns and writeColumns, so a field added
// to the record also needs its column here.
constexpr Column<PolicyRecord> PolicyColumns[] = {
    {"PolNum", &PolicyRecord::PolNum},
    {"Company", &PolicyRecord::Company},
    {"CmpyAddrID", &PolicyRecord::CmpyAddrID},
    {"Agent", &PolicyRecord::Agent},
    {"AgentAddrID", &PolicyRecord::AgentAddrID},
    {"ExpDate", &PolicyRecord::ExpDate},
    {"Cost", &PolicyRecord::Cost},
    {"RenewalFreqMons", &PolicyRecord::RenewalFreqMons},
    {"Note", &PolicyRecord::Note},
};

PolicyRecord readPolicyRecord(Query& row) {
    PolicyRecord record;
    readColumns(row, PolicyColumns, record);
    return record;
}

// A policy saved with no period chosen keeps the one it has.
void writePolicyRecord(LiveQuery& row, PolicyRecord record, int vehicleKey) {
    // Runs before writeColumns, so the stored period is written back unchanged instead of being
    // overwritten with 0.
    if (record.RenewalFreqMons <= 0)
        record.RenewalFreqMons = row.field(QStringLiteral("RenewalFreqMons")).asInt();
    record.Note = CopyListToMemo(record.Note);
    writeColumns(row, PolicyColumns, record);
    // The covering vehicle is stored as text here, unlike the integer key columns of vpolnum.
    row.field(QStringLiteral("IDVehCovered")).setString(QString::number(vehicleKey));
    row.field(QStringLiteral("EventID")).setInteger(0);
}

// The business of that name in the address book, added when it is missing;
// -1 for no name. A business the editor chose by its key is kept.
int businessKey(Database& db, const QString& name, int chosenKey) {
    // An empty name gives -1 even when a key was chosen, so clearing the agent field also clears
    // its business link.
    if (name.isEmpty())
        return -1;
    return chosenKey > 0 ? chosenKey : FindOrAddBusinessRow(db, name);
}

// The premium to-do of a policy due on an expiry of today or later: the old
// one moved, or a new one when there is none (or it is gone). A passed expiry
// keeps the old link.
int premiumTodo(Database& db, int oldTodo, const PolicyRecord& record) {
    // A new policy arrives with oldTodo -1, so a past expiry stores 0 rather than -1.
    if (record.ExpDate < Clock::today())
        return oldTodo > 0 ? oldTodo : 0;
    const QString text = PolicyTodoText(record.Company, record.PolNum, record.ExpDate);
    // The old to-do is reused only if RewriteToDoRow reports success. Otherwise a fresh one is
    // appended and the old key is dropped from the row.
    if (oldTodo > 0 && RewriteToDoRow(db, oldTodo, text, record.ExpDate))
        return oldTodo;
    return AppendVehicleTodoRow(db, text, record.ExpDate);
}

// The SQL must bind its key as :Key, the name set here.
void deleteByKey(Database& db, const QString& sql, int key) {
    Query query(db, sql);
    query.setInteger(KeyParam, key);
    query.execute();
}

// Each vehicle keeps one link row: its first one is pointed at the policy,
// or one is added.
void addPolicyLink(Database& db, const QString& policyNumber, int insRecId, int vehicleKey) {
    // Takes the vehicle's lowest-rowid link, whatever policy it names, so saving moves a vehicle
    // off any policy it was on before.
    Query first(db, QStringLiteral("SELECT rowid AS LinkRow FROM vpolnum WHERE VehRecID = :VehRecID"
                                   " ORDER BY rowid LIMIT 1"));
    first.setInteger(QStringLiteral("VehRecID"), vehicleKey);
    first.open();
    Query write(db, first.eof() ? QStringLiteral("INSERT INTO vpolnum (VehRecID, PolNum, InsRecID)"
                                                 " VALUES (:VehRecID, :PolNum, :InsRecID)")
                                : QStringLiteral("UPDATE vpolnum SET VehRecID = :VehRecID,"
                                                 " PolNum = :PolNum, InsRecID = :InsRecID"
                                                 " WHERE rowid = :LinkRow"));
    write.setInteger(QStringLiteral("VehRecID"), vehicleKey);
    write.setString(QStringLiteral("PolNum"), policyNumber);
    write.setInteger(QStringLiteral("InsRecID"), insRecId);
    // Only the UPDATE text has a :LinkRow parameter, so it is bound only when a link row was
    // found. The first query must still be open to read it.
    if (!first.eof())
        write.setInteger(QStringLiteral("LinkRow"),
                         first.field(QStringLiteral("LinkRow")).asInteger());
    write.execute();
}

// Whatever number the link was saved with, an unchecked vehicle loses its
// cover by this policy.
void deletePolicyLink(Database& db, int insRecId, int vehicleKey) {
    Query remove(db, QStringLiteral("DELETE FROM vpolnum WHERE VehRecID = :VehRecID"
                                    " AND InsRecID = :InsRecID"));
    remove.setInteger(QStringLiteral("VehRecID"), vehicleKey);
    remove.setInteger(QStringLiteral("InsRecID"), insRecId);
    remove.execute();
}

void saveCoveredVehicles(Database& db, const QString& policyNumber, int insRecId,
                         const QList<VehicleCover>& vehicles) {
    // Vehicles missing from the list keep their links untouched. Only listed ones are linked or
    // unlinked.
    for (const VehicleCover& vehicle : vehicles) {
        if (vehicle.covered)
            addPolicyLink(db, policyNumber, insRecId, vehicle.vehicleKey);
        else
            deletePolicyLink(db, insRecId, vehicle.vehicleKey);
    }
}

// Only the number, company and agent are trimmed; the note is stored as given.
PolicyRecord trimmed(PolicyRecord record) {
    record.PolNum = record.PolNum.trimmed();
    record.Company = record.Company.trimmed();
    record.Agent = record.Agent.trimmed();
    return record;
}

} // namespace

// ---- Renewal periods ----------------------------------------------------------------

const QStringList& RenewalFreqNames() {
    static const QStringList names{QStringLiteral("Monthly"), QStringLiteral("Semiannually"),
                                   QStringLiteral("Annually")};
    return names;
}

// Linear lookup of a month count, e.g. 6 gives 1 and 3 gives -1.
int RenewalFreqIndex(int months) {
    for (int i = 0; i < static_cast<int>(RenewalMonths.size()); ++i) {
        if (RenewalMonths.at(i) == months)
            return i;
    }
    return -1;
}

int RenewalFreqMonths(int index) {
    // E.g. index 2 gives 12 months; -1 or 3 gives 0, which writePolicyRecord treats as keeping the
    // stored period.
    return index >= 0 && index < static_cast<int>(RenewalMonths.size()) ? RenewalMonths.at(index)
                                                                        : 0;
}

// ---- Reading ----------------------------------------------------------------------

Result<QList<PolicyNumberItem>> ListPolicyNumbers(Database& db) {
    return guardDatabase(db, UpdateInsuranceAction, [&] {
        Query rows(db, QStringLiteral("SELECT InsRecID, PolNum FROM vins ORDER BY InsRecID"));
        rows.open();
        QList<PolicyNumberItem> items;
        for (; !rows.eof(); rows.next())
            items.append({rows.field(InsRecIDColumn).asInt(),
                          rows.field(QStringLiteral("PolNum")).asString()});
        return items;
    });
}

Result<LoadedPolicy> LoadPolicy(Database& db, int insRecId) {
    return guardDatabase(db, UpdateInsuranceAction, [&] {
        LoadedPolicy loaded;
        // A key of 0 or less returns no record and no vehicles without touching the database.
        if (insRecId <= 0)
            return loaded;
        // Links are read even when the vins row is missing, so coveredVehicles can be filled while
        // record stays empty.
        Query links(db, QStringLiteral("SELECT VehRecID FROM vpolnum WHERE InsRecID = :InsRecID"
                                       " ORDER BY rowid"));
        links.setInteger(InsRecIDColumn, insRecId);
        links.open();
        for (; !links.eof(); links.next())
            loaded.coveredVehicles.append(links.field(QStringLiteral("VehRecID")).asInt());
        Query row(db, QStringLiteral("SELECT * FROM vins WHERE InsRecID = :InsRecID"));
        row.setInteger(InsRecIDColumn, insRecId);
        row.open();
        if (!row.eof())
            loaded.record = readPolicyRecord(row);
        return loaded;
    });
}

Result<int> PolicyOfVehicle(Database& db, int vehicleKey) {
    return guardDatabase(db, UpdateInsuranceAction, [&] { return FirstPolicyRow(db, vehicleKey); });
}

// ---- Rows, inside the caller's guard -------------------------------------------------

std::unique_ptr<LiveQuery> OpenPolicyRows(Database& db, int insRecId) {
    // Only a negative key lists every row; 0 is looked up as a key like any other.
    auto query =
        std::make_unique<LiveQuery>(db, QStringLiteral("vins"),
                                    insRecId < 0 ? QStringLiteral("ORDER BY InsRecID")
                                                 : QStringLiteral("WHERE InsRecID = :Key"));
    if (insRecId >= 0)
        query->setInteger(KeyParam, insRecId);
    query->open();
    return query;
}

int FirstPolicyRow(Database& db, int vehicleKey) {
    // The -1 passed here is what a vehicle with no link row gets.
    return firstRowOf(
        db, QStringLiteral("SELECT InsRecID FROM vpolnum WHERE VehRecID = :Key ORDER BY rowid"),
        KeyParam, vehicleKey, -1, [](Query& q) { return q.field(InsRecIDColumn).asInt(); });
}

int PolicyVehicleCountRow(Database& db, int insRecId) {
    return firstRowOf(
        db, QStringLiteral("SELECT COUNT(*) AS Vehicles FROM vpolnum WHERE InsRecID = :Key"),
        KeyParam, insRecId, 0,
        [](Query& q) { return q.field(QStringLiteral("Vehicles")).asInt(); });
}

void DeletePolicyRow(Database& db, int insRecId) {
    // This function opens its own transaction, so the row and to-do delete together even when
    // called without DeletePolicy.
    Transaction transaction(db);
    // Read before the row is deleted, since the to-do key is lost with it.
    const int todoId =
        firstRowOf(db, QStringLiteral("SELECT TodoID FROM vins WHERE InsRecID = :Key"), KeyParam,
                   insRecId, 0, [](Query& q) { return q.field(TodoIDColumn).asInt(); });
    deleteByKey(db, QStringLiteral("DELETE FROM vins WHERE InsRecID = :Key"), insRecId);
    // A premium to-do that cannot be removed is left behind, not the policy.
    if (todoId > 0)
        static_cast<void>(DeleteTodoItem(db, todoId));
    transaction.commit();
}

void DeletePolicyLinkRows(Database& db, int key, PolicyLinkKey by) {
    // Any value other than ByPolicy deletes by vehicle.
    deleteByKey(db,
                by == PolicyLinkKey::ByPolicy
                    ? QStringLiteral("DELETE FROM vpolnum WHERE InsRecID = :Key")
                    : QStringLiteral("DELETE FROM vpolnum WHERE VehRecID = :Key"),
                key);
}

// ---- Checking ---------------------------------------------------------------------

bool PolicyInUse(const QStringList& policyNumbers, const PolicyEntry& entry) {
    for (const QString& number : policyNumbers) {
        // Any non-empty number in either control counts, even if the visible one is empty.
        if (!number.isEmpty())
            return true;
    }
    // The agent alone does not put a policy in use, and a cost counts only above zero.
    return !entry.company.isEmpty() || entry.cost > Money() || !entry.expiryEmpty ||
           !entry.note.isEmpty();
}

InputChecks<PolicyInput> CheckPolicy(const PolicyEntry& entry) {
    InputChecks<PolicyInput> problems;
    // Each blocking check returns at once; problems is still empty then, so nothing gathered
    // earlier is lost.
    if (entry.policyNumber.trimmed().isEmpty())
        return {{PolicyInput::PolicyNumber, QStringLiteral("Please enter policy number.")}};
    if (entry.company.trimmed().isEmpty())
        return {{PolicyInput::Company, QStringLiteral("Please enter insurance company name.")}};
    // Unparseable text is reported before emptiness, so a bad date never gets the "please enter"
    // message.
    if (!entry.expiryValid)
        return {{PolicyInput::Expiry,
                 QStringLiteral("Date entered is not a valid date.  Please enter again.")}};
    if (entry.expiryEmpty || !entry.expiry.isValid())
        return {{PolicyInput::Expiry, QStringLiteral("Please enter policy expiration date.")}};
    // The trailing true marks this entry as a question the user may accept. E.g. yesterday's
    // expiry with no vehicle checked gives two entries: this question, then the vehicles problem.
    if (entry.expiry < Clock::today())
        problems.append(
            {PolicyInput::Expiry,
             QStringLiteral("Policy expiration date has already passed.  Is that okay?"), true});
    if (entry.vehiclesChecked < 1)
        problems.append({PolicyInput::Vehicles,
                         QStringLiteral("Please indicate the automobile(s) covered under this "
                                        "policy by checking at least one automobile from the "
                                        "list.")});
    return problems;
}

// ---- Saving -----------------------------------------------------------------------

QString PolicyTodoText(const QString& company, const QString& policyNumber, const QDate& expiry) {
    // E.g. company "Acme" and number "P-1" give "Acme, P-1 insurance premium due " followed by the
    // date text and a full stop.
    return company + QStringLiteral(", ") + policyNumber +
           QStringLiteral(" insurance premium due ") + dateInText(expiry) + QStringLiteral(".");
}

int WritePolicy(Database& db, const PolicySave& save) {
    Transaction transaction(db);
    // Trimming first means the address-book lookup and the saved links both use the trimmed names.
    PolicyRecord record = trimmed(save.record);
    record.CmpyAddrID = businessKey(db, record.Company, record.CmpyAddrID);
    record.AgentAddrID = businessKey(db, record.Agent, record.AgentAddrID);

    LiveQuery row(db, QStringLiteral("vins"), QStringLiteral("WHERE InsRecID = :InsRecID"));
    row.setInteger(InsRecIDColumn, save.insRecId);
    row.open();
    // A positive key with no matching row is appended as a new policy, and its key is then read
    // back from the row.
    const bool editing = save.insRecId > 0 && !row.eof();
    const int oldTodo = editing ? row.field(TodoIDColumn).asInt() : -1;
    if (editing)
        row.edit();
    else
        row.append();
    writePolicyRecord(row, record, save.vehicleKey);
    // Set after writePolicyRecord, since the to-do needs the trimmed company, number and expiry.
    row.field(TodoIDColumn).setInteger(premiumTodo(db, oldTodo, record));
    row.post();
    // Read after post so an appended row reports its newly assigned key.
    const int insRecId = row.field(InsRecIDColumn).asInt();

    saveCoveredVehicles(db, record.PolNum, insRecId, save.vehicles);
    transaction.commit();
    return insRecId;
}

Result<int> SavePolicy(Database& db, const PolicySave& save) {
    return guardDatabase(db, UpdateInsuranceAction, [&] { return WritePolicy(db, save); });
}

// ---- Deleting ---------------------------------------------------------------------

Result<QList<PolicySummary>> ListPolicySummaries(Database& db) {
    // This reading runs under the delete action, so its failures are reported as failures to
    // delete a policy.
    return guardDatabase(db, DeleteInsuranceAction,
                         [&] { return ReadPolicySummaryRows(db, PolicyOrder::ByKey); });
}

QList<PolicySummary> ReadPolicySummaryRows(Database& db, PolicyOrder order) {
    // By company, names sort case-insensitively and ties fall back to the key.
    Query rows(db, QStringLiteral("SELECT InsRecID, Company, PolNum, ExpDate FROM vins ORDER BY ") +
                       (order == PolicyOrder::ByCompany
                            ? QStringLiteral("Company COLLATE NOCASE, InsRecID")
                            : QStringLiteral("InsRecID")));
    rows.open();
    QList<PolicySummary> policies;
    for (; !rows.eof(); rows.next())
        policies.append({rows.field(InsRecIDColumn).asInt(),
                         rows.field(QStringLiteral("Company")).asString(),
                         rows.field(QStringLiteral("PolNum")).asString(),
                         rows.field(QStringLiteral("ExpDate")).asDate()});
    return policies;
}

Result<> DeletePolicy(Database& db, int insRecId) {
    return guardDatabase(db, DeleteInsuranceAction, [&] {
        // Row and to-do go first, then the links, inside one transaction, so a failure in either
        // leaves the policy in place.
        Transaction transaction(db);
        DeletePolicyRow(db, insRecId);
        DeletePolicyLinkRows(db, insRecId, PolicyLinkKey::ByPolicy);
        transaction.commit();
    });
}

} // namespace mobrivex

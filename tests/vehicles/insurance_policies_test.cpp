// The policy editor's data: loading, checks, saving with links and to-do,
// deletion.
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "test_support.h"
#include "vehicles/data/insurance_policies.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The fixture's FixedClock and the check test's clock are built from this day; the "passed" cases
// are one day before it.
const QDate Today(2024, 3, 15);

class InsurancePolicies : public ::testing::Test {
protected:
    // Every vehicle gets the model "M"; the key returned is the new row's.
    int addVehicle(const QString& make) {
        return folder.insertRow(
            QStringLiteral("vehicle"),
            {{QStringLiteral("Make"), make}, {QStringLiteral("Model"), QStringLiteral("M")}});
    }
    // Company defaults to "Acme" only when the caller gives none; PolNum is always set from the
    // argument, over any PolNum in more.
    int addPolicy(const QString& number, const QVariantMap& more = {}) {
        QVariantMap values = more;
        values.insert(QStringLiteral("PolNum"), number);
        if (!values.contains(QStringLiteral("Company")))
            values.insert(QStringLiteral("Company"), QStringLiteral("Acme"));
        return folder.insertRow(QStringLiteral("vins"), values);
    }
    // Writes the link row directly, with the number exactly as given, which may be empty.
    void link(int vehicle, int policy, const QString& number) {
        folder.insertRow(QStringLiteral("vpolnum"), {{QStringLiteral("VehRecID"), vehicle},
                                                     {QStringLiteral("InsRecID"), policy},
                                                     {QStringLiteral("PolNum"), number}});
    }
    // An empty map means no row with that key, which is how the delete tests tell a row is gone.
    QVariantMap policyRow(int key) {
        return folder.rowOf(QStringLiteral("vins"), QStringLiteral("InsRecID"), key);
    }
    QVariantMap todoRow(int key) {
        return folder.rowOf(QStringLiteral("TODO01"), QStringLiteral("Todoid"), key);
    }
    // The link rows as "vehicle:policy:number", in table order.
    QStringList links() {
        // Ordering by rowid lists links in the order they were written, so the tests can compare
        // whole lists.
        Query rows(database(), QStringLiteral("SELECT * FROM vpolnum ORDER BY rowid"));
        rows.open();
        QStringList out;
        for (; !rows.eof(); rows.next())
            out << QStringLiteral("%1:%2:%3")
                       .arg(rows.field(QStringLiteral("VehRecID")).asInt())
                       .arg(rows.field(QStringLiteral("InsRecID")).asInt())
                       .arg(rows.field(QStringLiteral("PolNum")).asString());
        return out;
    }
    Database& database() { return folder.database(); }

    // The company has surrounding spaces so the save's trimming can be seen. The cost is 60050
    // cents, which is 600.50, and the note's first line is empty. insRecId is left unset, so the
    // save writes a new policy.
    PolicySave newPolicy(const QString& number, const QDate& expiry,
                         const QList<VehicleCover>& vehicles) {
        PolicySave save;
        save.record.PolNum = number;
        save.record.Company = QStringLiteral(" Acme Insurance ");
        save.record.Agent = QStringLiteral("Jo Agent");
        save.record.ExpDate = expiry;
        save.record.Cost = Money::fromCents(60050);
        save.record.RenewalFreqMons = 12;
        save.record.Note = {QString(), QStringLiteral("first line")};
        save.vehicles = vehicles;
        return save;
    }

    TempDataFolder folder;
    FixedClock clock{Today};
};

} // namespace

// Monthly, semiannual and annual map to 1, 6 and 12 months at indexes 0 to 2. Any other month
// count, such as 3 or 0, gives index -1, and any index outside 0 to 2 gives 0 months.
TEST(RenewalPeriods, MonthsAndItems) {
    EXPECT_EQ(RenewalFreqNames(),
              (QStringList{QStringLiteral("Monthly"), QStringLiteral("Semiannually"),
                           QStringLiteral("Annually")}));
    const struct {
        int months;
        int index;
    } cases[] = {{1, 0}, {6, 1}, {12, 2}, {3, -1}, {0, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(RenewalFreqIndex(c.months), c.index) << c.months;
        if (c.index >= 0) {
            EXPECT_EQ(RenewalFreqMonths(c.index), c.months);
        }
    }
    EXPECT_EQ(RenewalFreqMonths(-1), 0);
    EXPECT_EQ(RenewalFreqMonths(3), 0);
}

TEST_F(InsurancePolicies, LoadsAPolicyWithTheVehiclesItCovers) {
    const int car = addVehicle(QStringLiteral("Audi"));
    const int van = addVehicle(QStringLiteral("Ford"));
    const int other = addPolicy(QStringLiteral("B-2"));
    // Cost is stored as the double 1234.56 and should load as 123456 cents; the note is stored as
    // one string with a newline.
    const int policy =
        addPolicy(QStringLiteral("A-1"), {{QStringLiteral("Agent"), QStringLiteral("Jo")},
                                          {QStringLiteral("CmpyAddrID"), 4},
                                          {QStringLiteral("AgentAddrID"), 5},
                                          {QStringLiteral("ExpDate"), QDate(2024, 9, 1)},
                                          {QStringLiteral("Cost"), 1234.56},
                                          {QStringLiteral("RenewalFreqMons"), 6},
                                          {QStringLiteral("Note"), QStringLiteral("a\nb")}});
    link(van, policy, QStringLiteral("A-1"));
    link(car, policy, QStringLiteral("A-1"));
    link(car, other, QStringLiteral("B-2"));

    // The numbers come back in the order the policies were added, B-2 before A-1, not sorted by
    // number.
    const Result<QList<PolicyNumberItem>> numbers = ListPolicyNumbers(database());
    ASSERT_TRUE(numbers.ok());
    EXPECT_EQ(numbers.value(), (QList<PolicyNumberItem>{{other, QStringLiteral("B-2")},
                                                        {policy, QStringLiteral("A-1")}}));

    const Result<LoadedPolicy> loaded = LoadPolicy(database(), policy);
    ASSERT_TRUE(loaded.ok());
    // Covered vehicles follow link order: the van was linked first.
    EXPECT_EQ(loaded.value().coveredVehicles, (QList<int>{van, car}));
    ASSERT_TRUE(loaded.value().record);
    const PolicyRecord& r = *loaded.value().record;
    EXPECT_EQ(r.PolNum, QStringLiteral("A-1"));
    EXPECT_EQ(r.Company, QStringLiteral("Acme"));
    EXPECT_EQ(r.Agent, QStringLiteral("Jo"));
    EXPECT_EQ(r.CmpyAddrID, 4);
    EXPECT_EQ(r.AgentAddrID, 5);
    EXPECT_EQ(r.ExpDate, QDate(2024, 9, 1));
    EXPECT_EQ(r.Cost, Money::fromCents(123456));
    EXPECT_EQ(r.RenewalFreqMons, 6);
    // The stored newline splits the note into two lines.
    EXPECT_EQ(r.Note, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    // An unknown key still gives an ok result, only without a record. Key -1 gives no covered
    // vehicles.
    EXPECT_FALSE(LoadPolicy(database(), 999).value().record);
    EXPECT_TRUE(LoadPolicy(database(), -1).value().coveredVehicles.isEmpty());
    // The car is linked to both policies; the expected answer is the one linked first. An unlinked
    // vehicle gives -1.
    EXPECT_EQ(PolicyOfVehicle(database(), car).value(), policy);
    EXPECT_EQ(PolicyOfVehicle(database(), 999).value(), -1);
}

TEST(PolicyChecks, InUseWhenAnythingWasPutIn) {
    const PolicyEntry empty;
    // An empty entry with two empty strings is not in use, but a non-empty second string alone is.
    EXPECT_FALSE(PolicyInUse({QString(), QString()}, empty));
    EXPECT_TRUE(PolicyInUse({QString(), QStringLiteral("7")}, empty));
    PolicyEntry agentOnly;
    // A negative cost does not count either.
    agentOnly.agent = QStringLiteral("Jo"); // the agent alone does not count
    agentOnly.cost = Money::fromCents(-5);
    EXPECT_FALSE(PolicyInUse({}, agentOnly));
    PolicyEntry company;
    company.company = QStringLiteral("Acme");
    EXPECT_TRUE(PolicyInUse({}, company));
    PolicyEntry cost;
    cost.cost = Money::fromCents(1);
    EXPECT_TRUE(PolicyInUse({}, cost));
    PolicyEntry expiry;
    expiry.expiryEmpty = false;
    EXPECT_TRUE(PolicyInUse({}, expiry));
    PolicyEntry note;
    // A note of one empty line counts as something put in.
    note.note = {QString()};
    EXPECT_TRUE(PolicyInUse({}, note));
}

// The good entry expires today, which is not yet passed, and has one vehicle checked.
TEST(PolicyChecks, StopAtTheFirstProblemAfterTheQuestions) {
    FixedClock clock(Today);
    PolicyEntry good;
    good.policyNumber = QStringLiteral("A-1");
    good.company = QStringLiteral("Acme");
    good.expiryEmpty = false;
    good.expiry = Today;
    good.vehiclesChecked = 1;
    const QString pastQuestion =
        QStringLiteral("Policy expiration date has already passed.  Is that okay?");
    const QString noVehicle = QStringLiteral(
        "Please indicate the automobile(s) covered under this policy by checking at least one "
        "automobile from the list.");

    // Each case changes the good entry and lists the messages and fields expected, in order.
    struct Case {
        const char* name;
        std::function<void(PolicyEntry&)> change;
        QStringList messages;
        QList<PolicyInput> inputs;
    };
    const Case cases[] = {
        {"all good, expiring today", [](PolicyEntry&) {}, {}, {}},
        {"number of blanks",
         [](PolicyEntry& e) { e.policyNumber = QStringLiteral("   "); },
         {QStringLiteral("Please enter policy number.")},
         {PolicyInput::PolicyNumber}},
        {"no company",
         [](PolicyEntry& e) { e.company = QStringLiteral(" "); },
         {QStringLiteral("Please enter insurance company name.")},
         {PolicyInput::Company}},
        {"not a date",
         [](PolicyEntry& e) {
             // A date typed wrong and no date at all give different messages, both on the expiry
             // field.
             e.expiryValid = false;
             e.expiry = QDate();
         },
         {QStringLiteral("Date entered is not a valid date.  Please enter again.")},
         {PolicyInput::Expiry}},
        {"no date",
         [](PolicyEntry& e) {
             e.expiryEmpty = true;
             e.expiry = QDate();
         },
         {QStringLiteral("Please enter policy expiration date.")},
         {PolicyInput::Expiry}},
        {"passed",
         [](PolicyEntry& e) { e.expiry = Today.addDays(-1); },
         {pastQuestion},
         {PolicyInput::Expiry}},
        {"passed and no vehicle",
         [](PolicyEntry& e) {
             // A passed expiry is only a question, so checking goes on and the missing vehicle is
             // reported after it.
             e.expiry = Today.addDays(-1);
             e.vehiclesChecked = 0;
         },
         {pastQuestion, noVehicle},
         {PolicyInput::Expiry, PolicyInput::Vehicles}},
        {"no vehicle",
         [](PolicyEntry& e) { e.vehiclesChecked = 0; },
         {noVehicle},
         {PolicyInput::Vehicles}},
    };
    for (const Case& c : cases) {
        PolicyEntry entry = good;
        c.change(entry);
        const QList<PolicyProblem> problems = CheckPolicy(entry);
        QStringList texts;
        QList<PolicyInput> inputs;
        for (const PolicyProblem& p : problems) {
            texts << p.message;
            inputs << p.field;
            // Only the past-expiry message is marked as a question.
            EXPECT_EQ(p.question, p.message == pastQuestion) << c.name;
        }
        EXPECT_EQ(texts, c.messages) << c.name;
        EXPECT_EQ(inputs, c.inputs) << c.name;
    }
}

TEST_F(InsurancePolicies, ANewPolicyIsWrittenWithItsToDoLinksAndBusinesses) {
    const int car = addVehicle(QStringLiteral("Audi"));
    const int van = addVehicle(QStringLiteral("Ford"));
    const int bike = addVehicle(QStringLiteral("Honda"));
    // The number has spaces around it, and the van is given unchecked.
    PolicySave save = newPolicy(QStringLiteral(" P-7 "), QDate(2024, 7, 19),
                                {{car, true}, {van, false}, {bike, true}});
    // The van is recorded as IDVehCovered even though it is unchecked, as the expectation below
    // shows.
    save.vehicleKey = van;
    const Result<int> saved = SavePolicy(database(), save);
    ASSERT_TRUE(saved.ok()) << qPrintable(saved.failure().text);

    const QVariantMap row = policyRow(saved.value());
    EXPECT_EQ(row.value(QStringLiteral("PolNum")).toString(), QStringLiteral("P-7"));
    EXPECT_EQ(row.value(QStringLiteral("Company")).toString(), QStringLiteral("Acme Insurance"));
    EXPECT_EQ(row.value(QStringLiteral("Agent")).toString(), QStringLiteral("Jo Agent"));
    EXPECT_EQ(row.value(QStringLiteral("IDVehCovered")).toString(), QString::number(van));
    // The expiry is stored as ISO text, and the cost as 600.50 from its 60050 cents.
    EXPECT_EQ(row.value(QStringLiteral("ExpDate")).toString(), QStringLiteral("2024-07-19"));
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("Cost")).toDouble(), 600.50);
    EXPECT_EQ(row.value(QStringLiteral("RenewalFreqMons")).toInt(), 12);
    EXPECT_EQ(row.value(QStringLiteral("EventID")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("Note")).toString(), QStringLiteral("first line"));

    // The to-do uses the trimmed company and number and a month/day/year date, and its Due begins
    // with the expiry day.
    const QVariantMap todo = todoRow(row.value(QStringLiteral("TodoID")).toInt());
    EXPECT_EQ(todo.value(QStringLiteral("Description")).toString(),
              QStringLiteral("Acme Insurance, P-7 insurance premium due 7/19/2024."));
    EXPECT_EQ(todo.value(QStringLiteral("Due")).toString().left(10), QStringLiteral("2024-07-19"));
    EXPECT_EQ(todo.value(QStringLiteral("ModType")).toInt(), 120);

    // Only the checked car and bike are linked, in the order given, under the trimmed number.
    EXPECT_EQ(links(), (QStringList{QStringLiteral("%1:%2:P-7").arg(car).arg(saved.value()),
                                    QStringLiteral("%1:%2:P-7").arg(bike).arg(saved.value())}));

    // The company and the agent are in the address book now, and the policy names them.
    const int company = row.value(QStringLiteral("CmpyAddrID")).toInt();
    const int agent = row.value(QStringLiteral("AgentAddrID")).toInt();
    EXPECT_EQ(folder.rowOf(QStringLiteral("BizAddr"), QStringLiteral("BizId"), company)
                  .value(QStringLiteral("BusinessName"))
                  .toString(),
              QStringLiteral("Acme Insurance"));
    // The agent's business row is written with category 0.
    EXPECT_EQ(folder.rowOf(QStringLiteral("BizAddr"), QStringLiteral("BizId"), agent)
                  .value(QStringLiteral("CategoryNo"))
                  .toInt(),
              0);
}

TEST_F(InsurancePolicies, SavingAgainMovesTheSameToDo) {
    const int car = addVehicle(QStringLiteral("Audi"));
    PolicySave save = newPolicy(QStringLiteral("P-7"), QDate(2024, 7, 19), {{car, true}});
    // Saving again with the returned key must update the same policy, not add one.
    save.insRecId = SavePolicy(database(), save).value();
    const int todo = policyRow(save.insRecId).value(QStringLiteral("TodoID")).toInt();

    save.record.ExpDate = QDate(2025, 1, 2);
    save.record.CmpyAddrID = 77; // a business the user chose by its key stays chosen
    ASSERT_EQ(SavePolicy(database(), save).value(), save.insRecId);
    // The policy keeps its to-do key, and the to-do's text follows the new expiry; each table
    // still holds one row.
    EXPECT_EQ(policyRow(save.insRecId).value(QStringLiteral("TodoID")).toInt(), todo);
    EXPECT_EQ(policyRow(save.insRecId).value(QStringLiteral("CmpyAddrID")).toInt(), 77);
    EXPECT_EQ(todoRow(todo).value(QStringLiteral("Description")).toString(),
              QStringLiteral("Acme Insurance, P-7 insurance premium due 1/2/2025."));
    EXPECT_EQ(folder.countRows(QStringLiteral("TODO01")), 1);
    EXPECT_EQ(folder.countRows(QStringLiteral("vins")), 1);
}

TEST_F(InsurancePolicies, APassedExpiryKeepsTheToDoAsItIs) {
    const int car = addVehicle(QStringLiteral("Audi"));
    const int withTodo = addPolicy(QStringLiteral("A"), {{QStringLiteral("TodoID"), 41}});
    const int withNone = addPolicy(QStringLiteral("B"), {{QStringLiteral("TodoID"), -1}});
    for (const int key : {withTodo, withNone}) {
        PolicySave save = newPolicy(QStringLiteral("N"), Today.addDays(-1), {{car, true}});
        save.insRecId = key;
        ASSERT_TRUE(SavePolicy(database(), save).ok());
    }
    // With a passed expiry no to-do is written. A stored key of 41 is left in place, while -1 is
    // saved as 0.
    EXPECT_EQ(policyRow(withTodo).value(QStringLiteral("TodoID")).toInt(), 41);
    EXPECT_EQ(policyRow(withNone).value(QStringLiteral("TodoID")).toInt(), 0);
    EXPECT_EQ(folder.countRows(QStringLiteral("TODO01")), 0);
}

// The policy names to-do 41, but no such to-do exists; the save writes a new one with a new key
// and points the policy at it.
TEST_F(InsurancePolicies, AToDoTheUserDeletedIsWrittenAnew) {
    const int car = addVehicle(QStringLiteral("Audi"));
    const int policy = addPolicy(QStringLiteral("A"), {{QStringLiteral("TodoID"), 41}});
    PolicySave save = newPolicy(QStringLiteral("A"), QDate(2024, 8, 1), {{car, true}});
    save.insRecId = policy;
    ASSERT_TRUE(SavePolicy(database(), save).ok());
    const int todo = policyRow(policy).value(QStringLiteral("TodoID")).toInt();
    EXPECT_GT(todo, 0);
    EXPECT_NE(todo, 41);
    EXPECT_EQ(todoRow(todo).value(QStringLiteral("Description")).toString(),
              QStringLiteral("Acme Insurance, A insurance premium due 8/1/2024."));
}

TEST_F(InsurancePolicies, AStoredPeriodStaysWhenNoneIsChosen) {
    const int car = addVehicle(QStringLiteral("Audi"));
    const int policy = addPolicy(QStringLiteral("A"), {{QStringLiteral("RenewalFreqMons"), 3}});
    PolicySave save = newPolicy(QStringLiteral("A"), QDate(2024, 8, 1), {{car, true}});
    save.insRecId = policy;
    // A period of 0 means none was chosen; the stored 3 months stay.
    save.record.RenewalFreqMons = 0;
    ASSERT_TRUE(SavePolicy(database(), save).ok());
    EXPECT_EQ(policyRow(policy).value(QStringLiteral("RenewalFreqMons")).toInt(), 3);
}

TEST_F(InsurancePolicies, EachVehicleKeepsOneLinkToThePolicyLastSavedForIt) {
    const int car = addVehicle(QStringLiteral("Audi"));
    const int van = addVehicle(QStringLiteral("Ford"));
    const int first = addPolicy(QStringLiteral("A"));
    link(car, first, QStringLiteral("A"));
    // The van's link has an empty number, so the later removal cannot depend on matching the
    // number.
    link(van, first, QString()); // saved from the insurance dialog when the policy was new

    // The car moves to the second policy; the first one loses it.
    PolicySave second =
        newPolicy(QStringLiteral("B"), QDate(2024, 8, 1), {{car, true}, {van, false}});
    // Saving the new policy with the car checked moves the car's link to it with number B; the van
    // is unchecked there, so its link to the first policy stays.
    second.insRecId = SavePolicy(database(), second).value();
    EXPECT_EQ(links(), (QStringList{QStringLiteral("%1:%2:B").arg(car).arg(second.insRecId),
                                    QStringLiteral("%1:%2:").arg(van).arg(first)}));

    // Unchecking the van on the first policy removes its link, whatever
    // number it was saved with.
    PolicySave again =
        newPolicy(QStringLiteral("A"), QDate(2024, 8, 1), {{car, false}, {van, false}});
    again.insRecId = first;
    // Both are unchecked on the first policy. The van's link to it goes, and the car's link to the
    // second policy is untouched.
    ASSERT_TRUE(SavePolicy(database(), again).ok());
    EXPECT_EQ(links(), (QStringList{QStringLiteral("%1:%2:B").arg(car).arg(second.insRecId)}));

    // Unchecked and checked again: still one row for the vehicle.
    for (const bool covered : {false, true, true}) {
        second.vehicles = {{car, covered}, {van, true}};
        ASSERT_TRUE(SavePolicy(database(), second).ok());
    }
    EXPECT_EQ(folder.countRows(QStringLiteral("vpolnum"), QStringLiteral("VehRecID"), car), 1);
    EXPECT_EQ(folder.countRows(QStringLiteral("vpolnum"), QStringLiteral("VehRecID"), van), 1);
    EXPECT_EQ(
        folder.countRows(QStringLiteral("vpolnum"), QStringLiteral("InsRecID"), second.insRecId),
        2);
}

TEST_F(InsurancePolicies, AFailedLinkWriteLeavesEverythingAsItWas) {
    const int car = addVehicle(QStringLiteral("Audi"));
    // Without the link table the save fails at the link step.
    folder.runSql(QStringLiteral("DROP TABLE vpolnum"));
    const Result<int> saved =
        SavePolicy(database(), newPolicy(QStringLiteral("A"), QDate(2024, 8, 1), {{car, true}}));
    ASSERT_FALSE(saved.ok());
    // The failure text names the data folder, and the detail is not empty.
    EXPECT_EQ(saved.failure().text,
              QStringLiteral("Attempt to update insurance information failed.  Likely cause of "
                             "problem:  Files corruption in ") +
                  folder.path() + QStringLiteral("."));
    EXPECT_FALSE(saved.failure().detail.isEmpty());
    // No policy, to-do or business rows remain, so what was written before the link step has been
    // undone.
    EXPECT_EQ(folder.countRows(QStringLiteral("vins")), 0);
    EXPECT_EQ(folder.countRows(QStringLiteral("TODO01")), 0);
    EXPECT_EQ(folder.countRows(QStringLiteral("BizAddr")), 0);
}

TEST_F(InsurancePolicies, DeletingAPolicyTakesItsToDoAndLinks) {
    const int car = addVehicle(QStringLiteral("Audi"));
    const int van = addVehicle(QStringLiteral("Ford"));
    PolicySave save = newPolicy(QStringLiteral("A"), QDate(2024, 8, 1), {{car, true}});
    // Saved through SavePolicy, so it has a to-do and a link. The kept policy is added directly,
    // without either.
    const int doomed = SavePolicy(database(), save).value();
    const int kept =
        addPolicy(QStringLiteral("B"), {{QStringLiteral("ExpDate"), QDate(2025, 2, 3)}});
    link(van, kept, QStringLiteral("B"));

    const Result<QList<PolicySummary>> listed = ListPolicySummaries(database());
    ASSERT_TRUE(listed.ok());
    ASSERT_EQ(listed.value().size(), 2);
    // The summary caption is "company, number", and the second summary is the kept policy.
    EXPECT_EQ(listed.value().at(1).caption(), QStringLiteral("Acme, B"));
    EXPECT_EQ(listed.value().at(1).ExpDate, QDate(2025, 2, 3));

    // Deleting removes the policy row, its to-do and its link, and leaves the kept policy's link.
    ASSERT_TRUE(DeletePolicy(database(), doomed).ok());
    EXPECT_TRUE(policyRow(doomed).isEmpty());
    EXPECT_EQ(folder.countRows(QStringLiteral("TODO01")), 0);
    EXPECT_EQ(links(), (QStringList{QStringLiteral("%1:%2:B").arg(van).arg(kept)}));
}

TEST_F(InsurancePolicies, AFailedDeleteIsReportedAndDeletesNothing) {
    const int policy = addPolicy(QStringLiteral("A"));
    // Without the link table the delete fails.
    folder.runSql(QStringLiteral("DROP TABLE vpolnum"));
    const Result<> deleted = DeletePolicy(database(), policy);
    ASSERT_FALSE(deleted.ok());
    EXPECT_EQ(deleted.failure().text,
              QStringLiteral("Attempt to delete insurance policy failed.  Likely cause of "
                             "problem:  Files corruption in ") +
                  folder.path() + QStringLiteral("."));
    // The policy row is still there after the failed delete.
    EXPECT_FALSE(policyRow(policy).isEmpty());
}

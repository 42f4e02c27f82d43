// The organizer's multi-row writes under every fault of the faulty disk:
// each run leaves the tables exactly as before (and says it failed) or
// exactly as after (and says it succeeded). A write joins the trial with one
// line in SweptWrites below.
#include "fault_sweep.h"
#include "organizer/data/address_book.h"
#include "organizer/data/todo_list.h"
#include "organizer_fixture.h"
#include "platform/core/database.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

const QDate Today(2024, 6, 15);

// To-do items of every kind and a printed list from before, so that the
// next print replaces rows; businesses to delete.
const char* const FixtureRows = R"sql(
INSERT INTO TODO01 (Todoid, CategoryNo, Description, Due, ModType, Eventid, Alarmid, Done, EditType)
VALUES (1, 0, 'Maint. due for Family car: Oil', '2024-06-01 00:00:00', 120, 0, 0, 0, 0),
       (2, 4, 'Buy bread', '2024-06-15 00:00:00', 132, 0, 0, 1, 1),
       (3, -1, 'Renew the registration of the camper and take the papers to the office', '2024-07-01 00:00:00', 132, 0, 0, 0, 1),
       (4, 11, 'Book the ferry', NULL, 132, 0, 0, 0, 1);
INSERT INTO SvRept (Category, Column1, Column2, Column3, Column4, Column5)
VALUES ('1.', '', '1/1/24', 'An old print', '', '');
INSERT INTO BizAddr (BizId, BusinessName, CategoryNo) VALUES (1, 'Corner Garage', 0), (2, 'Bakery', 4);
)sql";

const QString& fixtureFolder() {
    static QTemporaryDir dir;
    static const QString folder = makeSweepFixture(dir.path(), QString::fromUtf8(FixtureRows));
    return folder;
}

template <typename Write> SweptWrite write(const char* name, Write work) {
    return {QString::fromLatin1(name), [work](Database& db) { return answerOf(work(db)); }};
}

const std::vector<SweptWrite>& SweptWrites() {
    static const std::vector<SweptWrite> writes{
        write("FillSvRept",
              [](Database& db) {
                  return FillSvRept(db, RangeAll, -1, Today, shippedCategoryNames());
              }),
        // A typed category is added to the list with the item.
        write("SaveTodoItem",
              [](Database& db) {
                  return SaveTodoItem(db, 0, {{}, -1, QStringLiteral("Boat club")},
                                      QStringLiteral("Paint the hull"), Today);
              }),
        write("SaveFieldSelection",
              [](Database& db) {
                  return SaveFieldSelection(db, {15, 1, 5, 8});
              }),
        write("ToggleTodoDone", [](Database& db) { return ToggleTodoDone(db, 2); }),
        write("DeleteTodo", [](Database& db) { return DeleteTodo(db, 3); }),
        write("DeleteBusiness", [](Database& db) { return DeleteBusiness(db, 2); }),
    };
    return writes;
}

class OrganizerWholeWrites : public ::testing::TestWithParam<size_t> {};

} // namespace

TEST_P(OrganizerWholeWrites, LeaveTheTablesAsBeforeOrAsAfterUnderEveryFault) {
    expectWholeUnderFaults(fixtureFolder(), SweptWrites().at(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Organizer, OrganizerWholeWrites,
                         ::testing::Range<size_t>(0, SweptWrites().size()),
                         [](const ::testing::TestParamInfo<size_t>& instance) {
                             return SweptWrites().at(instance.param).name.toStdString();
                         });

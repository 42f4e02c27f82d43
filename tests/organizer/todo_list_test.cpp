#include "organizer/data/list_cells.h"
#include "organizer/data/todo_list.h"
#include "organizer_fixture.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/locale_provider.h"

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The last day of a 31-day month, so the one-month end lands on 28 February.
const QDate today(2025, 1, 31);

TEST(TodoRanges, EndDatesCountFromToday) {
    // The six ends run from today itself to the far date used for All; one week is 31 January + 7
    // = 7 February and six months is 31 July.
    const QDate ends[] = {QDate(2025, 1, 31), QDate(2025, 2, 7),  QDate(2025, 2, 14),
                          QDate(2025, 2, 28), QDate(2025, 7, 31), QDate(3000, 12, 31)};
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(TimeRangeEndDate(index, today), ends[index]) << index;
    // The display texts are indexed by the same range constants that select the ranges.
    EXPECT_EQ(TimeRangeTexts().at(RangeAll), QStringLiteral("All"));
}

TEST(TodoRanges, TheNarrowestRangeThatListsADueDate) {
    // The expected value is the first range whose inclusive end reaches the due date. 14 February
    // is exactly the two-week end, 1 March is one day past the one-month end, and 1 August is past
    // 31 July. Yesterday and a missing date fit no dated range and fall to All.
    const struct {
        QDate due;
        int range;
    } cases[] = {{today, RangeToday},
                 {QDate(2025, 2, 1), RangeOneWeek},
                 {QDate(2025, 2, 14), RangeTwoWeeks},
                 {QDate(2025, 2, 28), RangeOneMonth},
                 {QDate(2025, 3, 1), RangeSixMonths},
                 {QDate(2025, 8, 1), RangeAll},
                 {QDate(2025, 1, 30), RangeAll},
                 {QDate(), RangeAll}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeRangeShowing(c.due, today), c.range) << c.due.toString().toStdString();
}

TEST(TodoRanges, AllIsTheSameFarDateWhateverTheLocalesDateOrder) {
    // The lambda keeps the German locale, which writes the day before the month, alive only while
    // the end date is computed.
    const QDate end = [] {
        const test::ScopedLocale german(QStringLiteral("de_DE"));
        return TimeRangeEndDate(RangeAll, today);
    }();
    EXPECT_EQ(end, QDate(3000, 12, 31));
}

class TodoListData : public ::testing::Test {
protected:
    // Under All the filters test lists exactly the seven items it adds, so a fresh OrganizerData
    // holds no to-do items.
    OrganizerData data;
    // A copy per test, so a name inserted by one test is seen by no other.
    CategoryNames names = shippedCategoryNames();

    // Keeps only the descriptions, in the order ReadTaskRows returns them, so each comparison also
    // checks the sort.
    QStringList listed(int range, int category) {
        const auto rows = ReadTaskRows(data.db(), range, category, today, names);
        EXPECT_TRUE(rows.ok());
        QStringList descriptions;
        for (const TaskRow& row : rows.value())
            descriptions << row.description;
        return descriptions;
    }
};

TEST_F(TodoListData, RangeAndCategoryFilters) {
    // The third argument is the category number; the print test shows 0 named Automobile, 4 Food
    // and -1 with an empty name.
    data.addTodo(today.addDays(-1), QStringLiteral("yesterday"), 0);
    data.addTodo(today, QStringLiteral("today auto"), 0);
    data.addTodo(today, QStringLiteral("today food"), 4);
    data.addTodo(today.addDays(5), QStringLiteral("in five days"), 0);
    data.addTodo(today.addDays(20), QStringLiteral("in twenty days"), -1);
    data.addTodo(today.addMonths(3), QStringLiteral("in three months"), 4);
    data.addTodo(QDate(), QStringLiteral("no due date"), 0);

    // Category -1 selects every category. The lists also fix the order: the undated item first,
    // then by due date, with same-day items in the order they were added. Five days (5 February)
    // fits one week, twenty days (20 February) one month, and three months (30 April) only six
    // months and wider.
    const struct {
        int range;
        int category;
        QStringList shown;
    } cases[] = {
        {RangeToday, -1, {"today auto", "today food"}},
        {RangeToday, 0, {"today auto"}},
        {RangeOneWeek, -1, {"today auto", "today food", "in five days"}},
        {RangeOneMonth, -1, {"today auto", "today food", "in five days", "in twenty days"}},
        {RangeSixMonths, 4, {"today food", "in three months"}},
        // Past items and items without a due date only under "All".
        {RangeAll,
         -1,
         {"no due date", "yesterday", "today auto", "today food", "in five days", "in twenty days",
          "in three months"}},
        {RangeAll, 0, {"no due date", "yesterday", "today auto", "in five days"}},
        {RangeAll, 7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.range << ", category " << c.category);
        EXPECT_EQ(listed(c.range, c.category), c.shown);
    }
}

// Names come only from the map passed in: 12 is named once inserted, while -1 and 99, absent from
// it, give an empty category rather than a failure.
TEST_F(TodoListData, RowsNameTheirCategoryFromTheChoiceList) {
    names.insert(12, QStringLiteral("Boat club")); // added by the user
    // The fourth argument stores the item as done.
    data.addTodo(today, QStringLiteral("a"), 12, true);
    data.addTodo(today, QStringLiteral("b"), -1);
    data.addTodo(today, QStringLiteral("c"), 99);
    const auto rows = ReadTaskRows(data.db(), RangeToday, -1, today, names);
    ASSERT_TRUE(rows.ok());
    // All three share today's date and come back in the order they were added.
    ASSERT_EQ(rows.value().size(), 3);
    EXPECT_EQ(rows.value().at(0).category, QStringLiteral("Boat club"));
    EXPECT_TRUE(rows.value().at(0).done);
    EXPECT_EQ(DoneText(rows.value().at(0).done), QStringLiteral("yes"));
    EXPECT_EQ(rows.value().at(1).category, QString());
    EXPECT_EQ(rows.value().at(2).category, QString());
    EXPECT_EQ(rows.value().at(1).due, today);
}

TEST_F(TodoListData, LongDescriptionsKeepTheBlankAtTheCut) {
    const QString words = QStringLiteral("word ").repeated(30).trimmed(); // 149 characters
    // A single piece longer than the width of 100 comes back whole, and separate pieces are joined
    // with one blank.
    EXPECT_EQ(ListCellText({words}, 100), words);
    EXPECT_EQ(ListCellText({QStringLiteral("first"), QStringLiteral("second")}, 100),
              QStringLiteral("first second"));
    // The grid's cell: the stored memo in the pieces of its width.
    EXPECT_EQ(TaskDescriptionText(QStringLiteral("first\nsecond")), QStringLiteral("first second"));
    EXPECT_EQ(TaskDescriptionText(words), words);
}

// Each toggle flips the stored done flag, so two restore it; deleting removes only the given id.
TEST_F(TodoListData, TickingAndDeleting) {
    const int id = data.addTodo(today, QStringLiteral("tick me"));
    const int other = data.addTodo(today, QStringLiteral("keep me"));
    ASSERT_TRUE(ToggleTodoDone(data.db(), id).ok());
    // Both items are due today, so row 0 is the first one added, the toggled item.
    EXPECT_TRUE(ReadTaskRows(data.db(), RangeToday, -1, today, names).value().at(0).done);
    ASSERT_TRUE(ToggleTodoDone(data.db(), id).ok());
    EXPECT_FALSE(ReadTaskRows(data.db(), RangeToday, -1, today, names).value().at(0).done);

    ASSERT_TRUE(DeleteTodo(data.db(), id).ok());
    const auto rows = ReadTaskRows(data.db(), RangeToday, -1, today, names).value();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).todoId, other);
}

TEST_F(TodoListData, TheDialogsItem) {
    const int id = data.addTodo(today, QStringLiteral("read me"), 4);
    const auto item = ReadTodoItem(data.db(), id);
    ASSERT_TRUE(item.ok());
    ASSERT_TRUE(item.value().has_value());
    EXPECT_EQ(item.value()->categoryNo, 4);
    EXPECT_EQ(item.value()->description, QStringLiteral("read me"));
    EXPECT_EQ(item.value()->due, today);
    // An unknown id is a successful read with an empty optional, not an error.
    EXPECT_FALSE(ReadTodoItem(data.db(), id + 100).value().has_value());

    // No separator is added: a blank survives only where a piece ends with one, so "run" and
    // "together" fuse.
    EXPECT_EQ(JoinedDescription({QStringLiteral("two "), QStringLiteral("lines")}),
              QStringLiteral("two lines"));
    EXPECT_EQ(JoinedDescription({QStringLiteral("run"), QStringLiteral("together")}),
              QStringLiteral("runtogether"));
    // A missing due date falls back to today; a given one is kept.
    EXPECT_EQ(EffectiveDueDate(QDate(), today), today);
    EXPECT_EQ(EffectiveDueDate(QDate(2030, 1, 1), today), QDate(2030, 1, 1));
}

TEST_F(TodoListData, PrintedRowsForAMixedSet) {
    const QString longText = QStringLiteral(
        "Renew the registration of the camper and take the papers to the office downtown");
    data.addTodo(today.addDays(-3), QStringLiteral("done long ago"), 0, true);
    data.addTodo(today.addDays(-1), QStringLiteral("forgotten"), 4);
    data.addTodo(today, longText, -1);
    data.addTodo(today.addDays(20), QStringLiteral("soon"), 11);
    data.addTodo(today.addMonths(3), QStringLiteral("later"), 0);
    data.addTodo(QDate(), QStringLiteral("whenever"), 0);

    // With one month and every category the print takes 4 of the 6 items. The two past items are
    // in, unlike on screen where only All lists them. 20 February fits, while 30 April and the
    // undated item do not.
    const auto count = FillSvRept(data.db(), RangeOneMonth, -1, today, names);
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(count.value(), 4);
    const auto rows = ReadSvRept(data.db());
    ASSERT_TRUE(rows.ok());
    // Columns are number, state, M/D/YY date, description, its overflow and category. A past done
    // item prints as done, not overdue, and the long description breaks at a blank into the
    // overflow column.
    EXPECT_EQ(rows.value(),
              (QList<SvReptRow>{
                  {"1.", "done", "1/28/25", "done long ago", "", "Automobile"},
                  {"2.", "overdue", "1/30/25", "forgotten", "", "Food"},
                  {"3.", "", "1/31/25", "Renew the registration of the camper and take the",
                   "papers to the office downtown", ""},
                  {"4.", "", "2/20/25", "soon", "", "Travel"},
              }));

    // "All" lists every item, those without a due date too; a new print
    // replaces the rows of the last one.
    ASSERT_TRUE(FillSvRept(data.db(), RangeAll, 0, today, names).ok());
    // Category 0 under All puts the undated item first with an empty date column, and numbering
    // restarts at 1, so nothing of the one-month print is left.
    const auto all = ReadSvRept(data.db()).value();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.at(0), (SvReptRow{"1.", "", "", "whenever", "", "Automobile"}));
    EXPECT_EQ(all.at(1).Column3, QStringLiteral("done long ago"));
    // 31 January plus three months is 30 April.
    EXPECT_EQ(all.at(2), (SvReptRow{"3.", "", "4/30/25", "later", "", "Automobile"}));
}

TEST_F(TodoListData, APastItemIsPrintedAsOverdueFromEveryRange) {
    data.addTodo(today.addDays(-10), QStringLiteral("late"), 0);
    // The loop assumes the range constants are consecutive integers from RangeToday to RangeAll;
    // in every one an item ten days past prints, marked overdue.
    for (int range = RangeToday; range <= RangeAll; ++range) {
        ASSERT_TRUE(FillSvRept(data.db(), range, -1, today, names).ok());
        const auto rows = ReadSvRept(data.db()).value();
        ASSERT_EQ(rows.size(), 1) << range;
        EXPECT_EQ(rows.at(0).Column1, QStringLiteral("overdue")) << range;
    }
}

// Row counts include the heading, so 37 rows hold 36 items. The grid grows by 12 until the items
// no longer fill it: 37 items need 49 rows, and 49 items need 61. It never shrinks, so 61 rows
// with 3 items stay 61.
TEST(TodoGrid, GrowsByTwelveRowsAndNeverShrinks) {
    const struct {
        int rows, items, grown;
    } cases[] = {{37, 0, 37}, {37, 36, 37}, {37, 37, 49}, {37, 48, 49}, {37, 49, 61}, {61, 3, 61}};
    for (const auto& c : cases)
        EXPECT_EQ(TaskGridRowCount(c.rows, c.items), c.grown) << c.rows << " rows, " << c.items;
}

TEST(TodoGrid, ColumnWidthsFollowTheGridsWidth) {
    // At width 800 the narrow columns are 7% and 17.5%, that is 56 and 140. In both cases the
    // description gets what the other three leave, less 24: 800 − 56 − 140 − 140 − 24 = 440, and
    // 650 − 46 − 114 − 114 − 24 = 352.
    EXPECT_EQ(TaskGridColumnWidths(800, 1), (TaskColumnWidths{56, 140, 440, 140}));
    // 0.07 x 650 = 45.5 and 0.175 x 650 = 113.75: halves go to the even pixel.
    EXPECT_EQ(TaskGridColumnWidths(650, 1), (TaskColumnWidths{46, 114, 352, 114}));
}

// Dated ranges caption their inclusive end as M/D/YY; All has a fixed caption with no date.
TEST(TodoReport, RangeCaptions) {
    EXPECT_EQ(ReportRangeCaption(RangeToday, today),
              QStringLiteral("To-Do List due before or on 1/31/25"));
    EXPECT_EQ(ReportRangeCaption(RangeOneMonth, today),
              QStringLiteral("To-Do List due before or on 2/28/25"));
    EXPECT_EQ(ReportRangeCaption(RangeAll, today), QStringLiteral("All items listing"));
}

} // namespace

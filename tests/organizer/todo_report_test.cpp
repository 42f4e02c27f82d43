/*
 * Fills the SvRept table from the to-do items with FillSvRept, then prints it with ShowTodoReport
 * into a PDF that PdfFile reads back as text. The first test checks headings, status words, dates,
 * categories and wrapped text. The second checks that an empty list produces no file.
 */
#include "organizer/data/todo_list.h"
#include "organizer/printouts/todo_report.h"
#include "organizer_fixture.h"
#include "platform/core/clock.h"
#include "printed_pdf.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

TEST(TodoReport, PrintsTheRowsOfSvReptUnderTheRangeHeading) {
    const QDate today(2025, 1, 31);
    // FixedClock pins the date, so overdue status and the range heading do not depend on the real
    // day.
    FixedClock clock(today);
    OrganizerData data;
    // Due two days before today, so the item shows "overdue" with the date 1/29/25. Category 0
    // prints as "Automobile".
    data.addTodo(today.addDays(-2), QStringLiteral("Oil change for the family car"), 0);
    // Marked done, so its status reads "done". Category 3's name is long enough to wrap.
    data.addTodo(today.addDays(3), QStringLiteral("Renew the camper insurance"), 3, true);
    data.addTodo(today.addDays(10),
                 QStringLiteral("Take the pick-up to the garage for the tyre rotation and the "
                                "brake check before the trip"),
                 -1);
    // A one-month range from 1/31/25 gives the heading "due before or on 2/28/25".
    ASSERT_TRUE(FillSvRept(data.db(), RangeOneMonth, -1, today, shippedCategoryNames()).ok());

    // PdfFile is set up before the print, and the test reads pages and the file path from it
    // afterwards.
    PdfFile pdf;
    ASSERT_TRUE(ShowTodoReport(data.db(), ReportRangeCaption(RangeOneMonth, today), false).ok());
    ASSERT_EQ(pdf.pageCount(), 1);
    const QString text = pdf.text(1);
    for (const char* expected :
         {"To-Do List", "To-Do List due before or on 2/28/25", "Status/Notes", "Due Date",
          "Description", "Category", "1.", "overdue", "1/29/25", "Oil change for the family car",
          "Automobile", "2.", "done", "Financial &", "3.",
          "Take the pick-up to the garage for the tyre", "rotation and the brake check before the",
          "Printed on", "Page 1"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                                  << text.toStdString();
    // A category too long for its rule wraps beneath itself, above the rule.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Financial &\\n +business\\n"))))
        << text.toStdString();
}

TEST(TodoReport, NothingIsPrintedForAnEmptyList) {
    OrganizerData data;
    ASSERT_TRUE(FillSvRept(data.db(), RangeAll, -1, QDate(2025, 1, 31), {}).ok());
    PdfFile pdf;
    ASSERT_TRUE(ShowTodoReport(data.db(), QStringLiteral("All items listing"), false).ok());
    // An empty SvRept makes the print write no PDF at all.
    EXPECT_FALSE(QFile::exists(pdf.file()));
}

} // namespace

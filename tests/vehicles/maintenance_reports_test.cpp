// The printed maintenance schedule and log, read back from their PDF files.
#include "maintenance_fixture.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "platform/ui/message_dialogs.h"
#include "report_fixture.h"
#include "vehicles/printouts/maintenance_log_report.h"
#include "vehicles/printouts/maintenance_schedule_report.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The printed lines, blanks runs made one blank, empty lines dropped.
QStringList printedLines(const QString& file) {
    // Collapsing whitespace runs and dropping empty lines lets the tests compare whole rows as
    // single-spaced strings, whatever spacing the PDF text extraction produces between columns.
    QStringList lines;
    for (QString line : PdfText(file).split(QLatin1Char('\n'))) {
        line = line.simplified();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// The lines that start with one of the descriptions, in printed order.
QStringList rowsOf(const QStringList& lines, const QStringList& descriptions) {
    QStringList rows;
    // Rows follow the printed order, not the order of the descriptions; a line that starts with
    // two of the descriptions would be added twice.
    for (const QString& line : lines) {
        for (const QString& description : descriptions) {
            if (line.startsWith(description))
                rows << line;
        }
    }
    return rows;
}

// Fixture for the report tests. It seeds schedule items and log rows for the fixture's vehicle,
// prints a report to a PDF, and returns the printed text as lines for the tests to match.
class MaintenanceReports : public MaintenanceFixture {
protected:
    // Three items in both units; the tires were done once.
    void addSchedule() {
        // The two numbers are the mile interval and months, printed as "3,000 / 3". The FreqKms
        // and FreqKMons values and the NextKMDueDate are what the kilometre report shows instead.
        addItem(QStringLiteral("Oil change"), 3000, 3,
                {{QStringLiteral("NextMDueDate"), QDate(2024, 5, 1)},
                 {QStringLiteral("FreqKms"), 5000},
                 {QStringLiteral("FreqKMons"), 3},
                 {QStringLiteral("NextKMDueDate"), QDate(2024, 6, 1)}});
        addItem(QStringLiteral("Rotate tires"), 7500, 6,
                {{QStringLiteral("NextMDueDate"), QDate(2024, 4, 1)},
                 {QStringLiteral("LastMPerfDate"), QDate(2023, 10, 1)},
                 {QStringLiteral("FreqKms"), 12000},
                 {QStringLiteral("FreqKMons"), 6},
                 {QStringLiteral("NextKMDueDate"), QDate(2024, 9, 1)}});
        addItem(QStringLiteral("Timing belt"), 90000, 84,
                {{QStringLiteral("NextMDueDate"), QDate(2030, 1, 1)},
                 {QStringLiteral("FreqKms"), 150000},
                 {QStringLiteral("FreqKMons"), 84},
                 {QStringLiteral("NextKMDueDate"), QDate(2030, 2, 1)}});
        // Item is inactive, so no expected row in any test names it; because it is still in items,
        // rowsOf would catch it if it were printed.
        addItem(QStringLiteral("Out of use"), 1000, 1, {{QStringLiteral("Activated"), false}});
    }

    // Two maintenances and a repair; the battery's months ran out, its distance did not.
    void addLog() {
        // Warranty of 0 months and 0 distance prints as expired.
        addLogRow(QStringLiteral("Oil change"), QDate(2024, 2, 1), 24000,
                  {{QStringLiteral("RCost"), 42.50},
                   {QStringLiteral("WarrMon"), 0},
                   {QStringLiteral("WarrMile"), 0},
                   {QStringLiteral("SProvider"), "Quick Lube"}});
        // Warranty distance 36000 added to the odometer 20000 gives 56000. That is above every
        // logged odometer, so the printed status is No even though twelve months from 2022-01-05
        // have passed.
        addLogRow(QStringLiteral("Battery"), QDate(2022, 1, 5), 20000,
                  {{QStringLiteral("RCost"), 1234.56},
                   {QStringLiteral("WarrMon"), 12},
                   {QStringLiteral("WarrMile"), 36000},
                   {QStringLiteral("SProvider"), "Battery Barn"}});
        // 22000 plus 2000 is 24000, which the oil change's odometer reaches, so this row prints
        // Yes.
        addLogRow(QStringLiteral("New muffler"), QDate(2023, 6, 9), 22000,
                  {{QStringLiteral("RCost"), 210.10},
                   {QStringLiteral("WarrMon"), 24},
                   {QStringLiteral("WarrMile"), 2000},
                   {QStringLiteral("MRType"), 0},
                   {QStringLiteral("SProvider"), "Muffler Shop"}});
    }

    QStringList printSchedule(bool inMiles, ListOrder order) {
        // The output is created before the form prints, and its file is read only after Print
        // returns.
        PdfOutput output;
        TFormMaintSchedRpt form;
        form.Fill(QStringLiteral("Family Car"), inMiles,
                  std::move(OpenScheduleReportQuery(db(), vehicleKey, order, inMiles).value()));
        // Progress display is turned off before Print.
        form.Report().ShowProgress = false;
        form.Print();
        return printedLines(output.file);
    }

    QStringList printLog(bool inMiles, ListOrder order) {
        PdfOutput output;
        TFormMaintLogRpt form;
        form.Fill(QStringLiteral("Family Car"), inMiles,
                  std::move(OpenLogReportQuery(db(), vehicleKey, LogFilter::All, order).value()));
        form.Report().ShowProgress = false;
        form.Print();
        return printedLines(output.file);
    }

    // Descriptions for matching rows in the printed text; they are never used to order them.
    const QStringList items{"Oil change", "Rotate tires", "Timing belt", "Out of use"};
    const QStringList logItems{"Oil change", "Battery", "New muffler"};
    MessageRecorder messages;
};

} // namespace

TEST_F(MaintenanceReports, ScheduleInMilesInTheListsOrder) {
    addSchedule();
    // The ListOrder pairs are a column and whether it sorts ascending. Column 2 orders by the due
    // date of the printed unit: 2024-04-01, 2024-05-01, 2030-01-01 in miles.
    const QStringList lines = printSchedule(true, {2, true});
    EXPECT_EQ(lines.value(0), QStringLiteral("Maintenance Schedule"));
    EXPECT_EQ(lines.value(1), QStringLiteral("Vehicle: Family Car"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Description Last Performed Due Date Mile/Mon")))
        << lines.join('\n').toStdString();
    // Last Performed is printed only for the tires, the only item with an LastMPerfDate.
    EXPECT_EQ(rowsOf(lines, items),
              (QStringList{"Rotate tires " + shortDateText(QDate(2023, 10, 1)) + " " +
                               shortDateText(QDate(2024, 4, 1)) + " 7,500 / 6",
                           "Oil change " + shortDateText(QDate(2024, 5, 1)) + " 3,000 / 3",
                           "Timing belt " + shortDateText(QDate(2030, 1, 1)) + " 90,000 / 84"}));
    // The footer is expected as the last printed line, holding the print text, the program name
    // and the page number.
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Printed ")));
    EXPECT_TRUE(lines.last().contains(QStringLiteral("by Mobrivex")));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("Page 1")));

    // Sorted as the list was: by description, descending.
    EXPECT_EQ(rowsOf(printSchedule(true, {0, false}), items).value(0),
              "Timing belt " + shortDateText(QDate(2030, 1, 1)) + " 90,000 / 84");
}

TEST_F(MaintenanceReports, ScheduleInKilometres) {
    useKilometres();
    addSchedule();
    // In kilometres the due dates come from NextKMDueDate, so oil change (2024-06-01) now sorts
    // before the tires (2024-09-01).
    const QStringList lines = printSchedule(false, {2, true});
    EXPECT_TRUE(lines.contains(QStringLiteral("Description Last Performed Due Date KM/Mon")));
    EXPECT_EQ(rowsOf(lines, items),
              (QStringList{"Oil change " + shortDateText(QDate(2024, 6, 1)) + " 5,000 / 3",
                           "Rotate tires " + shortDateText(QDate(2023, 10, 1)) + " " +
                               shortDateText(QDate(2024, 9, 1)) + " 12,000 / 6",
                           "Timing belt " + shortDateText(QDate(2030, 2, 1)) + " 150,000 / 84"}));
}

// No rows are added, so the schedule query is empty.
TEST_F(MaintenanceReports, NothingIsPrintedForNoRows) {
    PdfOutput output;
    TFormMaintSchedRpt form;
    form.Fill(QStringLiteral("Family Car"), true,
              std::move(OpenScheduleReportQuery(db(), vehicleKey, {2, true}, miles).value()));
    form.Report().ShowProgress = false;
    form.Print();
    // A missing file counts as empty text, so the test passes whether or not Print creates a file.
    const QString text = QFile::exists(output.file) ? PdfText(output.file) : QString();
    EXPECT_FALSE(text.contains(QLatin1String("Maintenance Schedule"))) << text.toStdString();
}

TEST_F(MaintenanceReports, LogInMilesWithWarrantiesByDistanceAndTheTotal) {
    addLog();
    const QStringList lines = printLog(true, {1, false});
    EXPECT_EQ(lines.value(0), QStringLiteral("Maintenance Log"));
    EXPECT_EQ(lines.value(1), QStringLiteral("Vehicle: Family Car"));
    // The warranty header spans two printed lines, and this line is its upper half.
    EXPECT_TRUE(lines.contains(QStringLiteral("Warr. Warr. Warranty")))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Description Date Mileage Cost (Miles) (Mon.) Expired? Done By")));
    // The printed status reads the distance only: the battery's months ran out,
    // yet 56,000 is ahead of the odometer.
    EXPECT_EQ(rowsOf(lines, logItems),
              (QStringList{"Oil change " + shortDateText(QDate(2024, 2, 1)) +
                               " 24000 $42.50 0 0 Yes Quick Lube",
                           "New muffler " + shortDateText(QDate(2023, 6, 9)) +
                               " 22000 $210.10 2000 24 Yes Muffler Shop",
                           "Battery " + shortDateText(QDate(2022, 1, 5)) +
                               " 20000 $1,234.56 36000 12 No Battery Barn"}));
    // 42.50 + 1234.56 + 210.10 = 1487.16.
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Cost: $1,487.16")))
        << lines.join('\n').toStdString();
}

TEST_F(MaintenanceReports, LogInKilometres) {
    useKilometres();
    addLog();
    // Column 3 is cost: 42.50, 210.10, 1234.56 ascending.
    const QStringList lines = printLog(false, {3, true});
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Description Date Kilometer Cost (KM.) (Mon.) Expired? Done By")))
        << lines.join('\n').toStdString();
    // By cost, ascending.
    QStringList descriptions;
    for (const QString& row : rowsOf(lines, logItems))
        descriptions << row.section(QLatin1Char(' '), 0, 1);
    EXPECT_EQ(descriptions, (QStringList{"Oil change", "New muffler", "Battery 1/5/22"}));
}

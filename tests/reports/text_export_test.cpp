/*
 * Drives the plain-text report export through whole page sequences and checks the bytes it leaves
 * on disk. Each test calls Start with a page size in tenths of a millimetre and a base font, then
 * NewPage, TextOut for each string and EndPage for each page, and finally Finish, in that order;
 * the fixture then reads the whole file back. The expected bytes show each row ending in CR LF,
 * with empty rows and empty pages left out and text off the grid dropped. Errors from the file are
 * expected as EStreamError, with the earlier file left as it was.
 */
#include "faulty_disk.h"
#include "reports/output/export_filter.h"
#include "reports/output/text_export.h"
#include "reports/pages/page_stream.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Tenths of a millimetre for one 10-point row: 254 per inch divided by 72 points per inch, times
// 10. Rows in the tests are placed at whole multiples of it, so row n lands at y = n × 35.28.
constexpr long double LineHeight10 = 254.0L * 10 / 72; // a 10-point row, 35.28

QFont fontOf(double points) {
    QFont font;
    font.setPointSizeF(points);
    return font;
}

class TextExport : public ::testing::Test {
protected:
    // Reads the whole export back. A file that cannot be opened fails the test and yields an empty
    // array, which no expectation matches.
    QByteArray written() {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Places s at y = row × rowHeight. Every call passes the same font and colour, so the expected
    // text depends only on x, the row, the alignment and the string.
    void text(TRpAsciiExportFilter& filter, long double x, int row, const char* s,
              TAlignment alignment = TAlignment::taLeftJustify,
              long double rowHeight = LineHeight10) {
        filter.TextOut(x, row * rowHeight, QFont(), QColor(Qt::white), alignment,
                       QString::fromUtf8(s));
    }

    // Declared before path, which is built from it: members are constructed in declaration order.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("report.TXT"));
};

} // namespace

TEST_F(TextExport, PagesBecomeRowsOfCharacters) {
    TRpAsciiExportFilter filter(path);
    // 2159 × 2794 is Letter paper in tenths of a millimetre, that is 215.9 × 279.4 mm.
    filter.Start(2159, 2794, fontOf(10));
    filter.NewPage();
    text(filter, 0, 0, "Hello");
    // The expected text puts World after nine characters, so a computed column c lands at index c
    // − 1, here 10 − 1.
    text(filter, 200, 0, "World");                          // column round(200 / 35.28 * 1.7) = 10
    // 19.3 − 2 rounds to column 17, which is index 16; that gives the 16 blanks in the expected
    // row.
    text(filter, 400, 1, "42", TAlignment::taRightJustify); // column 19.3, less its length
    text(filter, 50, 3, "ABCDEF", TAlignment::taRightJustify); // left of its length: at the start
    text(filter, 0, 5, "abcdefgh");
    text(filter, 63.5, 5, "XY"); // overwrites from column 3
    text(filter, 0, 6, "centred", TAlignment::taCenter);
    // Row 201 lies past the last grid row and row −3 lies above the first; neither string appears
    // in the expected output.
    text(filter, 0, 201, "beyond the grid");
    text(filter, 0, -3, "above the page");
    filter.EndPage();
    filter.NewPage();
    // On the new page, row 2 is written right after the first page's last row, with no separator
    // and no lines for the empty rows 0 and 1.
    text(filter, 0, 2, "Second");
    filter.EndPage();
    filter.NewPage(); // a page with no text writes nothing
    filter.EndPage();
    filter.Finish();
    // Nothing follows World on row 0, and rows 2 and 4, which hold no text, have no line at all.
    EXPECT_EQ(written(), QByteArray("Hello    World\r\n") + QByteArray(16, ' ') +
                             QByteArray("42\r\n"
                                        "ABCDEF\r\n"
                                        "abXYefgh\r\n"
                                        "centred\r\n"
                                        "Second\r\n"));
}

TEST_F(TextExport, SmallFontsAreClippedToTheGridAndASizeOfNothingTakesTenPoints) {
    {
        // A 1-point font would give 792 rows on Letter paper; the grid has 201.
        TRpAsciiExportFilter filter(path);
        // A 1-point row is 254 / 72 ≈ 3.53 tenths of a millimetre. Row 200 is the last one the
        // 201-row grid holds, so "last" is kept and row 250 is dropped.
        const long double row = 254.0L / 72;
        filter.Start(2159, 2794, fontOf(1));
        filter.NewPage();
        text(filter, 0, 0, "first", TAlignment::taLeftJustify, row);
        text(filter, 0, 200, "last", TAlignment::taLeftJustify, row);
        text(filter, 0, 250, "clipped", TAlignment::taLeftJustify, row);
        filter.EndPage();
        filter.Finish();
        EXPECT_EQ(written(), QByteArray("first\r\nlast\r\n"));
    }
    {
        TRpAsciiExportFilter filter(path);
        // With a size of zero, the grid uses ten-point rows, so the LineHeight10 positions used by
        // text() line up. An x of 200 gives column 10 and nine leading blanks, and the empty row 0
        // writes nothing.
        filter.Start(2159, 2794, fontOf(0.4)); // rounds to 0 points
        filter.NewPage();
        text(filter, 200, 1, "ten-point grid");
        filter.EndPage();
        filter.Finish();
        EXPECT_EQ(written(), QByteArray(9, ' ') + "ten-point grid\r\n");
    }
}

TEST_F(TextExport, FileErrorsReachTheCaller) {
    {
        TRpAsciiExportFilter filter(dir.filePath(QStringLiteral("no/such/folder/report.TXT")));
        // The folder does not exist, so the failure already comes from Start, before any page.
        EXPECT_THROW(filter.Start(2159, 2794, fontOf(10)), EStreamError);
    }
    // A disk that fills leaves the earlier export as it was, not a part of the new one.
    QFile earlier(path);
    // This earlier export's bytes must survive the failed export below.
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier\r\n") == 9);
    earlier.close();
    // full stays alive for the rest of the test, and the row written below is longer than its 4
    // bytes of room.
    test::DiskRoom full(4);
    TRpAsciiExportFilter filter(path);
    filter.Start(2159, 2794, fontOf(10));
    filter.NewPage();
    text(filter, 0, 0, "A row longer than the room the disk has left");
    // The failure may surface from EndPage or from Finish; both calls are inside the try.
    try {
        filter.EndPage();
        filter.Finish();
        ADD_FAILURE() << "a full disk was not told";
    } catch (const EStreamError& e) {
        // The message must name the file being written.
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    EXPECT_EQ(written(), QByteArray("earlier\r\n"));
    // Afterwards the folder holds only report.TXT, so nothing the failed export wrote beside it is
    // left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.TXT")});
}

TEST(ExportFilterLibrary, OffersThePageFileThenTheTextFilter) {
    // The dialog string lists the prepared-report type first, while entry 0 of the library builds
    // the text filter.
    EXPECT_EQ(ExportFilterLibrary().SaveDialogFilter(),
              QStringLiteral("Prepared report (*.RPP)|*.RPP|Text file (*.TXT)|*.TXT"));
    const auto& entry = ExportFilterLibrary().Entries().at(0);
    // FilterClass makes a filter for the file name it is given, and the filter keeps that name.
    const auto filter = entry.FilterClass(QStringLiteral("x.TXT"));
    EXPECT_EQ(filter->FileName(), QStringLiteral("x.TXT"));
    EXPECT_EQ(filter->GetDescription(), QStringLiteral("Text export (ASCII) filter"));

    // The base class can be built directly. It calls itself non-working and has no extension.
    const TRpExportFilter base(QStringLiteral("y"));
    EXPECT_EQ(base.GetDescription(), QStringLiteral("Abstract non-working export filter"));
    EXPECT_EQ(base.GetFilterName(), QStringLiteral("Abstract filter"));
    EXPECT_TRUE(base.GetExtension().isEmpty());
}

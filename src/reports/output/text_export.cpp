/*
 * Exports report pages as plain text. Start opens the whole-file writer and sizes a square
 * character cell from the font. TextOut places each run on a row of the grid, overwriting
 * characters from a computed column. EndPage writes the page's non-empty rows, NewPage clears the
 * grid, and Finish commits the file. Any file error throws EStreamError after dropping the writer,
 * so later EndPage and Finish calls do nothing.
 */
#include "reports/output/text_export.h"

#include "platform/core/file_writing.h"
#include "platform/core/rounding.h"
#include "reports/output/text_metrics.h"
#include "reports/pages/page_stream.h"

#include <QFont>
#include <algorithm>
#include <cmath>

namespace mobrivex {

namespace {

// A character column per point size over the width of a character.
constexpr long double ColumnsPerCharacter = 1.7L;
constexpr long double NativePerPoint = 254.0L / 72;
// No page is this many characters wide; a run starting beyond is dropped.
constexpr long double MaxColumn = 10000;

// The old string routines: deleting outside the text does nothing,
// inserting before its start or past its end puts the text at that end.
void deleteAt(QString& line, int position, int count) {
    // Positions are 1-based, and a count running past the end removes only up to the end.
    if (position < 1 || position > line.size() || count <= 0)
        return;
    line.remove(position - 1, count);
}

void insertAt(QString& line, const QString& text, int position) {
    line.insert(std::clamp(position, 1, static_cast<int>(line.size()) + 1) - 1, text);
}

} // namespace

TRpAsciiExportFilter::TRpAsciiExportFilter(const QString& fileName) : TRpExportFilter(fileName) {}

TRpAsciiExportFilter::~TRpAsciiExportFilter() = default;

QString TRpAsciiExportFilter::GetDescription() const {
    return QStringLiteral("Text export (ASCII) filter");
}

QString TRpAsciiExportFilter::GetExtension() const {
    return QStringLiteral("TXT");
}

QString TRpAsciiExportFilter::GetFilterName() const {
    return QStringLiteral("Text file");
}

void TRpAsciiExportFilter::Start(int, int paperHeight, const QFont& font) {
    file_ = std::make_unique<WholeFileWriter>(FileName());
    if (const Result<> opened = file_->open(); !opened)
        throw EStreamError(
            QStringLiteral("Cannot create %1: %2").arg(FileName(), opened.failure().detail));
    charHeight_ = RpFontPoints(font) * NativePerPoint;
    charWidth_ = charHeight_;
    // A 10-point font gives a cell 35.28 high and as wide; paper 2970 high then holds 84 rows
    // (84.18 rounded), capped at RowCount.
    lineCount_ = static_cast<int>(
        std::clamp<long double>(roundHalfEven(paperHeight / charHeight_), 0, RowCount));
}

void TRpAsciiExportFilter::NewPage() {
    for (QString& line : lines_)
        line.clear();
}

void TRpAsciiExportFilter::TextOut(long double x, long double y, const QFont&, const QColor&,
                                   TAlignment alignment, const QString& text) {
    // Until Start has sized the cell, every run is dropped.
    if (charWidth_ <= 0)
        return;
    // With a 10-point font, x 352.8 is one cell, which becomes column 1.7.
    long double column = x / charWidth_ * ColumnsPerCharacter;
    const long double row = roundHalfEven(y / charHeight_);
    // For right-justified text x marks the right edge, so the start moves left by the text's
    // length.
    if (alignment == TAlignment::taRightJustify)
        column -= text.size();
    // Runs off the grid are dropped.
    if (!(row >= 0 && row < RowCount) || !(std::fabs(column) <= MaxColumn))
        return;
    QString& line = lines_.at(static_cast<size_t>(row));
    const int position = roundToInt(column);
    // Padding to the start position keeps a run that begins past the line's end at its own column.
    if (column > line.size())
        line = line.leftJustified(position, QLatin1Char(' '));
    // The run overwrites as many characters as it has; a position below 1 deletes nothing and the
    // text goes to the start.
    deleteAt(line, position, static_cast<int>(text.size()));
    insertAt(line, text, position);
}

void TRpAsciiExportFilter::EndPage() {
    if (!file_)
        return;
    // Rows at or past lineCount_ stay in the grid but are never written.
    for (int row = 0; row < lineCount_; ++row) {
        const QString& line = lines_.at(static_cast<size_t>(row));
        if (line.isEmpty())
            continue;
        if (const Result<> written = file_->write(line.toUtf8() + "\r\n"); !written) {
            file_.reset(); // no part of the export is left behind
            throw EStreamError(
                QStringLiteral("Cannot write %1: %2").arg(FileName(), written.failure().detail));
        }
    }
}

void TRpAsciiExportFilter::Finish() {
    if (!file_)
        return;
    const Result<> written = file_->commit();
    // Dropping the writer before throwing makes a second Finish return at once.
    file_.reset();
    if (!written)
        throw EStreamError(
            QStringLiteral("Cannot write %1: %2").arg(FileName(), written.failure().detail));
}

} // namespace mobrivex

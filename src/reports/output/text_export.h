#pragma once

#include "reports/output/export_filter.h"

#include <array>
#include <memory>

namespace mobrivex {

class WholeFileWriter;

// Lays the text runs of each page out on a grid of characters and writes
// the page's non-empty rows to a text file (CR LF, no page separator).
class TRpAsciiExportFilter : public TRpExportFilter {
public:
    static constexpr int RowCount = 201;

    explicit TRpAsciiExportFilter(const QString& fileName);
    ~TRpAsciiExportFilter() override;

    QString GetDescription() const override;
    QString GetExtension() const override;
    QString GetFilterName() const override;
    void Start(int paperWidth, int paperHeight, const QFont& font) override;
    void EndPage() override;
    void Finish() override;
    void NewPage() override;
    void TextOut(long double x, long double y, const QFont& font, const QColor& bgColor,
                 TAlignment alignment, const QString& text) override;

    // Rows of the grid as they stand (for checking the layout).
    const QString& Line(int row) const { return lines_.at(static_cast<size_t>(row)); }

private:
    std::array<QString, RowCount> lines_;
    // The file takes its name only once it is written whole.
    std::unique_ptr<WholeFileWriter> file_;
    int lineCount_ = 0;
    long double charWidth_ = 0;
    long double charHeight_ = 0;
};

} // namespace mobrivex

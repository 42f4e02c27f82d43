#pragma once

#include "reports/engine/band_types.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QColor;
class QFont;

namespace mobrivex {

// A target that a report run feeds with every text run it prints, instead
// of or besides drawing pages. Positions are in tenths of a millimetre; Y is
// the top of the line. The base does nothing.
class TRpExportFilter {
public:
    explicit TRpExportFilter(const QString& fileName) : fileName_(fileName) {}
    virtual ~TRpExportFilter() = default;
    TRpExportFilter(const TRpExportFilter&) = delete;
    TRpExportFilter& operator=(const TRpExportFilter&) = delete;

    virtual QString GetDescription() const;
    virtual QString GetExtension() const;
    virtual QString GetFilterName() const;
    virtual QString GetVendorName() const;
    virtual void Start(int paperWidth, int paperHeight, const QFont& font);
    virtual void EndPage() {}
    virtual void Finish() {}
    virtual void NewPage() {}
    virtual void TextOut(long double x, long double y, const QFont& font, const QColor& bgColor,
                         TAlignment alignment, const QString& text);

    const QString& FileName() const { return fileName_; }

private:
    QString fileName_;
};

// Makes a filter of one class for a file name.
using TRpExportFilterClass =
    std::function<std::unique_ptr<TRpExportFilter>(const QString& fileName)>;

struct TRpExportFilterLibraryEntry {
    TRpExportFilterClass FilterClass;
    QString FilterName;
    QString Extension;
};

class TRpExportFilterLibrary {
public:
    // Takes the name and extension from a filter of the class made for no file.
    void AddFilter(TRpExportFilterClass filterClass);
    const std::vector<TRpExportFilterLibraryEntry>& Entries() const { return entries_; }
    // The save dialog's file types, "|"-separated title and pattern pairs:
    // the page file first, then each filter in order.
    QString SaveDialogFilter() const;

private:
    std::vector<TRpExportFilterLibraryEntry> entries_;
};

// The extension of page files, and the title the file dialogs give them.
QString PageFileExtension();
QString PageFileTitle();

// The global filter library, holding the engine's text export filter.
TRpExportFilterLibrary& ExportFilterLibrary();

} // namespace mobrivex

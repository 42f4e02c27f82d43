#pragma once

#include "reports/output/report_output.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace mobrivex {

// The maker of the engine, named as vendor of every function and filter.
QString RpVendorName();

// The output of an export run: a report run feeds it every text run it
// prints, in place of drawing pages, and the filter makes a file of them.
// Of the output's operations a filter takes Start, NewPage, EndPage,
// Finish and TextOut (positions in tenths of a millimetre, Y the top of the
// line); fills, frames and shapes do not reach it. The base does nothing.
class TRpExportFilter : public ReportOutput {
public:
    explicit TRpExportFilter(const QString& fileName) : fileName_(fileName) {}

    virtual QString GetDescription() const;
    virtual QString GetExtension() const;
    virtual QString GetFilterName() const;
    virtual QString GetVendorName() const;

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

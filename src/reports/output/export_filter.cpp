/*
 * Gives the base export filter a fixed description and name and an empty extension. The library
 * keeps filter makers with each one's name and extension, and builds the save dialog's type
 * string: the page file first, then each filter in order. The global library is built on first use
 * and holds the text export filter.
 */
#include "reports/output/export_filter.h"

#include "reports/output/text_export.h"

namespace mobrivex {

QString RpVendorName() {
    return QStringLiteral("Ostrelle Software Corp");
}

QString TRpExportFilter::GetDescription() const {
    return QStringLiteral("Abstract non-working export filter");
}

QString TRpExportFilter::GetExtension() const {
    return {};
}

QString TRpExportFilter::GetFilterName() const {
    return QStringLiteral("Abstract filter");
}

QString TRpExportFilter::GetVendorName() const {
    return RpVendorName();
}

void TRpExportFilterLibrary::AddFilter(TRpExportFilterClass filterClass) {
    // A sample filter made for an empty file name gives the name and extension; it is destroyed
    // when AddFilter returns.
    const auto sample = filterClass(QString());
    entries_.push_back({std::move(filterClass), sample->GetFilterName(), sample->GetExtension()});
}

QString TRpExportFilterLibrary::SaveDialogFilter() const {
    // The page file gives "Prepared report (*.RPP)|*.RPP", and each filter adds "|Name
    // (*.ext)|*.ext".
    QString filter = PageFileTitle() + QStringLiteral("(*.") + PageFileExtension() +
                     QStringLiteral(")|*.") + PageFileExtension();
    for (const auto& entry : entries_) {
        filter += QLatin1Char('|') + entry.FilterName + QStringLiteral(" (*.") + entry.Extension +
                  QStringLiteral(")|*.") + entry.Extension;
    }
    return filter;
}

QString PageFileExtension() {
    return QStringLiteral("RPP");
}

QString PageFileTitle() {
    return QStringLiteral("Prepared report ");
}

TRpExportFilterLibrary& ExportFilterLibrary() {
    // The static is set up by the lambda on the first call only.
    static TRpExportFilterLibrary library = [] {
        TRpExportFilterLibrary filled;
        filled.AddFilter([](const QString& fileName) {
            return std::make_unique<TRpAsciiExportFilter>(fileName);
        });
        return filled;
    }();
    return library;
}

} // namespace mobrivex

#pragma once

#include "platform/core/query.h"
#include "platform/core/result.h"
#include "reports/engine/report.h"

#include <QString>

namespace mobrivex {

class Database;
class TRpLabel;

// The printed to-do list: one line per row of SvRept, as the to-do list
// window filled it, under the heading of the chosen range.
class TTodoReptForm {
public:
    explicit TTodoReptForm(Database& db);
    TTodoReptForm(const TTodoReptForm&) = delete;
    TTodoReptForm& operator=(const TTodoReptForm&) = delete;

    QString Caption() const { return QStringLiteral("To-do's printing"); }
    TRpReport& RpReport() { return report_; }
    TRpLabel& RpLbTime() { return *rpLbTime_; }

    // Opens the rows of SvRept; raises EDatabaseError.
    void OpenQuery();

private:
    void buildTitle();
    void buildPageHeader();
    void buildDetail();
    void buildPageFooter();

    Query query_;
    TRpQueryDataSet rows_;
    TRpReport report_;
    TRpLabel* rpLbTime_ = nullptr;
};

} // namespace mobrivex

namespace mobrivex {

// Shows the rows of SvRept under the heading: in the preview (returning when
// it closes) or straight to the printer. A failure to read the rows is handed
// back; a report run that fails ends quietly.
Result<> ShowTodoReport(Database& db, const QString& rangeCaption, bool preview);

} // namespace mobrivex

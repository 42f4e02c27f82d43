/*
 * Builds the single table of organizer windows that sweeps over all windows walk. The constructor
 * keeps the database and the records. It derives the print-style opening from the business record
 * and gives its own tree widget a root item captioned from the records. all() then returns one
 * OpenWindow per dialog or window, mostly through opening<> with the database and the record that
 * window opens on.
 */
#include "organizer_windows.h"

#include "organizer/data/internet_resources.h"
#include "organizer/ui/add_url_dialog.h"
#include "organizer/ui/address_book_dialog.h"
#include "organizer/ui/address_search_dialog.h"
#include "organizer/ui/business_address_dialog.h"
#include "organizer/ui/card_style_dialog.h"
#include "organizer/ui/edit_url_dialog.h"
#include "organizer/ui/email_dialog.h"
#include "organizer/ui/email_progress_dialog.h"
#include "organizer/ui/internet_resources_dialog.h"
#include "organizer/ui/report_style_dialog.h"
#include "organizer/ui/select_fields_dialog.h"
#include "organizer/ui/todo_dialog.h"
#include "organizer/ui/todo_list_window.h"

#include <utility>

namespace mobrivex::test {

// style_ is built from records_.business. This works only because records_ is declared before
// style_ and is therefore initialized first.
OrganizerWindows::OrganizerWindows(Database& db, OrganizerRecords records)
    : db_(db), records_(std::move(records)), style_{AddressPrintType::Business, 0, -1,
                                                    records_.business.bizId, 0} {
    // The tree takes ownership of the item. The Add URL dialog opened from all() works on this
    // tree, so it gets a root item carrying the records' caption.
    resources_.addTopLevelItem(new QTreeWidgetItem(QStringList{records_.rootCaption}));
}

std::vector<OpenWindow> OrganizerWindows::all() {
    return {
        opening<TDlgBizAddrBook>(db_),
        opening<TDlgBusinessAddr>(db_, records_.business),
        opening<TDlgBizAddrSearch>(db_),
        opening<TDlgSelectFields>(db_),
        opening<TAddrRptStyleDlg>(db_, style_),
        opening<TAddrCardStyleDlg>(db_, style_),
        opening<TTodoListForm>(db_, productMode_),
        opening<TDlgATodoForm>(db_, records_.todo),
        opening<TDlgEMailTodoList>(db_),
        opening<TDlgEMProg>(),
        [this] {
            // The resources dialog needs SetTableAndTitles after construction, which a plain
            // opening<> cannot express, so it is built in a lambda. The lambda captures this, so
            // the OrganizerWindows object must outlive every use of the returned list.
            auto dialog = std::make_unique<TDlgIIR>(db_);
            dialog->SetTableAndTitles(IIRTable, records_.rootCaption,
                                      QStringLiteral("Internet Vehicle Info Resources"));
            return std::unique_ptr<QWidget>(dialog.release());
        },
        opening<TDlgAddURL>(resources_),
        opening<TDlgEditURL>(webSite_, records_.siteDescription, records_.siteAddress,
                             records_.siteNote),
    };
}

} // namespace mobrivex::test

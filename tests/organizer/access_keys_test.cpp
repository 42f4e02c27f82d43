// Every organizer dialog answers each access key with one control, and each
// of its menus with one command.
#include "access_keys.h"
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
#include "organizer_fixture.h"
#include "platform/ui/message_dialogs.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

TEST(OrganizerAccessKeys, EachKeyOfADialogOrMenuReachesOneControl) {
    OrganizerData data;
    MessageRecorder messages;
    Database& db = data.db();
    const int todo = data.addTodo(QDate(2024, 3, 15), QStringLiteral("Wash the car"));
    const int productMode = 0;
    const BusinessAddrRequest business;
    const TAddrStyleDlg::Opening style{AddressPrintType::Business, 0, -1, 0, 0};
    const bool webSite = true;
    const QString description = QStringLiteral("Dealer");
    const QString address = QStringLiteral("https://example.com");
    const QStringList note;
    QTreeWidget resources;
    resources.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Resources")}));
    expectUniqueAccessKeys({
        opening<TDlgBizAddrBook>(db),
        opening<TDlgBusinessAddr>(db, business),
        opening<TDlgBizAddrSearch>(db),
        opening<TDlgSelectFields>(db),
        opening<TAddrRptStyleDlg>(db, style),
        opening<TAddrCardStyleDlg>(db, style),
        opening<TTodoListForm>(db, productMode),
        opening<TDlgATodoForm>(db, todo),
        opening<TDlgEMailTodoList>(db),
        opening<TDlgEMProg>(),
        [&db] {
            auto dialog = std::make_unique<TDlgIIR>(db);
            dialog->SetTableAndTitles(QStringLiteral("viir"), QStringLiteral("Resources"),
                                      QStringLiteral("Internet Vehicle Info Resources"));
            return std::unique_ptr<QWidget>(dialog.release());
        },
        opening<TDlgAddURL>(resources),
        opening<TDlgEditURL>(webSite, description, address, note),
    });
    EXPECT_EQ(messages.texts(), QStringList());
}

} // namespace

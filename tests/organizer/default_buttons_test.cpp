/*
 * Checks that in each listed organizer dialog, Enter in the named field presses the named default
 * button even after Tab has moved the focus across the other buttons. expectDefaultsAfterTabbing
 * takes a factory, a field's object name and a button's object name for each dialog. The factories
 * capture one shared database, so every dialog opens on the same data. A MessageRecorder collects
 * the text of any message shown, and the last check requires that there was none.
 */
#include "modal_driver.h"
#include "organizer/ui/address_search_dialog.h"
#include "organizer/ui/business_address_dialog.h"
#include "organizer/ui/card_style_dialog.h"
#include "organizer/ui/edit_url_dialog.h"
#include "organizer/ui/email_dialog.h"
#include "organizer/ui/report_style_dialog.h"
#include "organizer/ui/select_fields_dialog.h"
#include "organizer/ui/todo_dialog.h"
#include "organizer_fixture.h"
#include "platform/ui/message_dialogs.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Enter in a field presses the dialog's default button, also after the focus
// has been on the other buttons.
TEST(OrganizerDefaultButtons, EnterInAFieldPressesTheDefaultAfterTabbingOverTheButtons) {
    OrganizerData data;
    MessageRecorder messages;
    Database& db = data.db();
    // One Opening value is passed to both style dialogs below.
    const TAddrStyleDlg::Opening opening{AddressPrintType::Business, 0, -1, 0, 0};
    // The factories create each dialog fresh, so no state from one dialog's check carries into the
    // next.
    expectDefaultsAfterTabbing({
        {[&] { return std::make_unique<TDlgATodoForm>(db, 0); }, "FldPFDate", "OKBtn"},
        {[&] { return std::make_unique<TDlgBusinessAddr>(db, BusinessAddrRequest{}); },
         "EditContact", "OKBtn"},
        {[&] { return std::make_unique<TDlgBizAddrSearch>(db); }, "ContainEdit", "BtnFindNow"},
        {[&] { return std::make_unique<TDlgSelectFields>(db); }, "UnSelectedLB", "OKBtn"},
        {[&] { return std::make_unique<TAddrRptStyleDlg>(db, opening); }, "FldTop", "OKBtn"},
        {[&] { return std::make_unique<TAddrCardStyleDlg>(db, opening); }, "FldTop", "OKBtn"},
        {[&] { return std::make_unique<TDlgEMailTodoList>(db); }, "sleSubject", "cbSend"},
        {[&] {
             return std::make_unique<TDlgEditURL>(true, QStringLiteral("Dealer"),
                                                  QStringLiteral("https://example.com"),
                                                  QStringList());
         },
         "EditDesc", "ButtonOK"},
    });
    // None of the dialogs may raise a message while opening or handling Enter.
    EXPECT_EQ(messages.texts(), QStringList());
}

} // namespace

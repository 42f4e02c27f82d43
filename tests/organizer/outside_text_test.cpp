// Text from outside (a mail server's replies, stored links, business names,
// to-do texts) shows as it is written in the organizer's windows and in the
// message boxes they raise, never as markup: a tag in it neither changes how
// it looks nor loads what it names. A paste into a box of one line stays on
// one line in every organizer window.
#include "list_views.h"
#include "modal_driver.h"
#include "organizer/data/internet_resources.h"
#include "organizer/ui/email_dialog.h"
#include "organizer/ui/internet_resources_dialog.h"
#include "organizer/ui/todo_list_window.h"
#include "organizer_fixture.h"
#include "organizer_windows.h"
#include "outside_text.h"
#include "platform/core/clock.h"
#include "platform/core/settings_store.h"
#include "platform/ui/message_dialogs.h"
#include "sample_resources.h"
#include "scripted_smtp_server.h"
#include "window_waits.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Both tags in one text: shown as markup, the first would be bold and the
// second would read /dev/zero until memory runs out.
const QString Markup = BoldMarkup + QLatin1Char(' ') + DeviceMarkup;
// Used as both the caption and the title of the resources dialog in the stored-link test.
const QString RootCaption = QStringLiteral("Internet Vehicle Info Resources");

// What a label showed, and whether it was set to plain-text format rather than rich or automatic.
struct ShownLabel {
    QString text;
    bool plain = false;
};

ShownLabel shownLabel(const QWidget& window, const QString& name) {
    const auto* label = window.findChild<QLabel*>(name);
    EXPECT_NE(label, nullptr) << name.toStdString();
    // A missing label is recorded as a failure but yields an empty, non-plain result, so later
    // checks fail instead of dereferencing null.
    return label ? ShownLabel{label->text(), label->textFormat() == Qt::PlainText} : ShownLabel{};
}

// Each trial runs where reading /dev/zero would end only the trial.
TEST(OrganizerOutsideText, AMailServersRepliesAreShownAsReceived) {
    // A 554 code followed by both tags is a permanent refusal, and its text is what the dialogs
    // must show verbatim.
    const QByteArray refusal = "554 " + Markup.toUtf8();
    struct Case {
        const char* name;
        QList<ScriptedReply> script;
        QString about;
    };
    // The first case refuses at the greeting. The second case follows the SMTP order of greeting,
    // HELO, MAIL, RCPT and DATA replies, then refuses the message itself.
    const QList<Case> cases = {
        {"its greeting", {reply(refusal)}, "the connection"},
        {"its reply to the message",
         {reply("220 ready"), reply("250 hello"), reply("250 ok"), reply("250 ok"),
          reply("354 go on"), reply(refusal)},
         "the message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectWithinMemoryBound([&c, &refusal] {
            // Removing the settings file keeps mail settings from an earlier trial out of this
            // one.
            QFile::remove(SettingsStore::filePath());
            OrganizerData data;
            ScriptedSmtpServer server(c.script);
            TDlgEMailTodoList dialog(data.db());
            // The endpoint points the dialog at the scripted server's port instead of a real mail
            // port.
            dialog.setSmtpEndpoint(
                {QString(), server.port(), QStringLiteral("client.test"), 10000});
            dialog.show();
            typeInto(dialog, QStringLiteral("sleTo"), QStringLiteral("you@example.com"));
            typeInto(dialog, QStringLiteral("sleLogin"), QStringLiteral("me@example.com"));
            typeInto(dialog, QStringLiteral("sleHost"), QStringLiteral("127.0.0.1"));
            ShownLabel progress;
            ModalDriver driver;
            // The driver is armed before Send is clicked because Send opens the progress dialog
            // modally. The driver waits until that dialog's OK button is enabled, meaning the
            // attempt has ended, then reads the message and closes the dialog.
            driver.then(
                QStringLiteral("DlgEMProg"),
                [](QDialog& d) {
                    return d.findChild<QPushButton*>(QStringLiteral("ButtonOK"))->isEnabled();
                },
                [&progress](QDialog& d) {
                    progress = shownLabel(d, QStringLiteral("LabelMsg"));
                    clickButton(d, QStringLiteral("ButtonOK"));
                });
            clickButton(dialog, QStringLiteral("cbSend"));
            // The refusal must end the message exactly as received, after the dialog's own wording
            // that names what was refused.
            EXPECT_TRUE(progress.text.endsWith(QStringLiteral("  The server's reply to ") +
                                               c.about + QStringLiteral(": ") +
                                               QString::fromUtf8(refusal)))
                << progress.text.toStdString();
            EXPECT_TRUE(progress.plain);
            // The main dialog's status line must hold the bare refusal, also in plain format.
            const ShownLabel status = shownLabel(dialog, QStringLiteral("stStatus"));
            EXPECT_EQ(status.text, QString::fromUtf8(refusal));
            EXPECT_TRUE(status.plain);
        });
    }
}

TEST(OrganizerOutsideText, AStoredLinkIsQuotedAsStored) {
    expectWithinMemoryBound([] {
        QFile::remove(SettingsStore::filePath());
        OrganizerData data;
        SampleResources sample;
        // A javascript: scheme is not one the dialog opens, so pressing Return on the item must
        // raise the refusal box, which quotes the stored link.
        const QString link = QStringLiteral("javascript:") + Markup;
        addResource(&sample.root, Markup, false, false, link);
        ASSERT_TRUE(SaveTree(data.db(), IIRTable, TreeRows(sample.root)).ok());
        TDlgIIR dialog(data.db());
        dialog.SetTableAndTitles(IIRTable, RootCaption, RootCaption);
        dialog.show();
        auto& tree = *dialog.findChild<QTreeWidget*>(QStringLiteral("TreeViewIIR"));
        // The item is found by its exact caption anywhere in the tree. Only one may match, so
        // Return acts on the added link.
        const QList<QTreeWidgetItem*> found =
            tree.findItems(Markup, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        tree.setCurrentItem(found.first());
        ShownMessageBoxes shown;
        QTest::keyClick(&tree, Qt::Key_Return);
        ASSERT_EQ(shown.boxes().size(), 1);
        EXPECT_EQ(shown.boxes().first().text,
                  QStringLiteral("Sorry.  Cannot browse \"") + link +
                      QStringLiteral("\".  Only web addresses (http, https or ftp) without "
                                     "blanks can be opened."));
        // The box must show the quoted link as plain text, so neither tag takes effect.
        EXPECT_TRUE(shown.boxes().first().plain);
    });
}

TEST(OrganizerOutsideText, AToDoTextIsListedAndMailedAsWritten) {
    expectWithinMemoryBound([] {
        QFile::remove(SettingsStore::filePath());
        OrganizerData data;
        // The clock is pinned to the to-do's due date, so the listing does not depend on the real
        // day.
        const FixedClock clock{QDate(2025, 5, 1)};
        data.addTodo(QDate(2025, 5, 1), Markup, 0);
        TTodoListForm list(data.db(), 0);
        list.show();
        test::waitForExposed(&list);
        const auto* grid = list.findChild<QTreeView*>(QStringLiteral("SGTasks"));
        ASSERT_NE(grid, nullptr);
        // Column 2 of the task grid must show the markup text exactly once, as written.
        EXPECT_EQ(columnTexts(*grid, 2).count(Markup), 1);
        // No widget of the list window may show the markup in a format other than plain.
        EXPECT_EQ(markupNotPlain(list, Markup), QStringList());

        TDlgEMailTodoList mail(data.db());
        mail.show();
        test::waitForExposed(&mail);
        // The mailed to-do list body must end with the to-do's text unchanged.
        EXPECT_TRUE(mail.findChild<QPlainTextEdit*>(QStringLiteral("MemoMessage"))
                        ->toPlainText()
                        .endsWith(Markup));
    });
}

// Every organizer window over records whose names, texts and links hold a
// tag: no label or tool tip takes it for markup, and no box of one line keeps
// a pasted break.
TEST(OrganizerOutsideText, EveryWindowKeepsOutsideTextPlainAndOnOneLine) {
    OrganizerData data;
    MessageRecorder messages;
    const QString name = BoldMarkup + QStringLiteral(" Tire Town");
    // The business name and three of its fields carry the tag, so every window that shows the
    // business meets it.
    const int biz = data.addBusiness(name, 0,
                                     {{QStringLiteral("Phone1"), BoldMarkup},
                                      {QStringLiteral("Email"), BoldMarkup},
                                      {QStringLiteral("City"), BoldMarkup}});
    SampleResources sample;
    addResource(sample.cars, BoldMarkup, false, false,
                QStringLiteral("http://example.com/") + BoldMarkup);
    ASSERT_TRUE(SaveTree(data.db(), IIRTable, TreeRows(sample.root)).ok());
    OrganizerRecords records;
    records.todo = data.addTodo(QDate(2024, 3, 15), BoldMarkup + QStringLiteral(" Wash"));
    // Both the address dialog and the print styles built by OrganizerWindows open on this
    // business.
    records.business = {name, -1, biz};
    records.siteDescription = name;
    records.siteAddress = QStringLiteral("http://example.com/") + BoldMarkup;
    records.siteNote = {BoldMarkup};
    records.rootCaption = BoldMarkup;
    OrganizerWindows windows(data.db(), records);
    // Each window from the table is opened over these records and checked by the shared helper.
    expectOutsideTextKeptPlain(windows.all(), BoldMarkup);
}

} // namespace

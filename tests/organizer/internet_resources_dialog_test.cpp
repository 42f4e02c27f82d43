/*
 * Drives the internet resources dialog (TDlgIIR) and its page (TFormInternetInfoResources) through
 * real mouse and key events on a temporary database. Most tests first write the sample tree with
 * seed(), then open the dialog, act on it, and check the outcome with outline() or by reading the
 * table back with savedRows(). The add and edit windows are modal, so each handler is queued with
 * ModalDriver::then before the click that opens that window. Every message box lands in
 * MessageRecorder, whose queued answers decide confirmations. Opened addresses are caught by
 * BrowserProbe in place of a browser.
 */
#include "modal_driver.h"
#include "organizer/data/internet_resources.h"
#include "organizer/ui/internet_resources_dialog.h"
#include "organizer/ui/internet_resources_page.h"
#include "platform/core/database.h"
#include "platform/core/settings_store.h"
#include "platform/ui/message_dialogs.h"
#include "sample_resources.h"
#include "test_support.h"

#include "qt_print.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

// Stands in for the web browser: takes the addresses the desktop hands over.
class BrowserProbe : public QObject {
    Q_OBJECT
public:
    // Every address the desktop passed on, in the order received; the tests compare the whole
    // list, so an extra or missing open shows up.
    QList<QUrl> opened;
public slots:
    // Registered by its name "open" through QDesktopServices::setUrlHandler, so the desktop calls
    // this slot for the registered schemes instead of starting a browser.
    void open(const QUrl& url) { opened << url; }
};

namespace {

// Given to SetTableAndTitles as both titles and expected as the root node's text and the page
// title label. The window title is a separate, fixed text.
const QString RootCaption = QStringLiteral("Internet Vehicle Info Resources");

// The tree as text: each node indented by its depth, with "+" when it is open
// and "-" when it is closed, if it holds anything.
QStringList outline(const QTreeWidget& tree) {
    // Worked example: an open root holding an open "Cars", which holds the leaf "Dealer", yields
    // "Root +", "  Cars +", "    Dealer". A childless folder gets no marker, so it reads like a
    // site.
    QStringList lines;
    // The walker is held in a std::function so the lambda can call itself through the captured
    // reference.
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item,
                                                                int depth) {
        lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0) +
                     (item->childCount() > 0 ? (item->isExpanded() ? " +" : " -") : "");
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    // Top-level items start at depth 0, so the root line carries no indent.
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return lines;
}

// Searches every level for an exact caption. The expectation reports a missing or repeated caption
// by name, and value(0) returns null when nothing matched, so callers can assert on the result.
QTreeWidgetItem* findItem(const QTreeWidget& tree, const QString& caption) {
    const QList<QTreeWidgetItem*> found =
        tree.findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(found.size(), 1) << caption.toStdString();
    return found.value(0);
}

// The item is scrolled into view first because visualItemRect is only usable for an item on
// screen; otherwise the click could miss.
void clickItem(QTreeWidget& tree, QTreeWidgetItem* item) {
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
}

// Each test gets a fresh temporary data folder, a fresh sample tree and a recorder for message
// boxes.
class ResourcesDialog : public ::testing::Test {
protected:
    // Without a settings file no stored window size carries over from an earlier test;
    // KeepsItsSize and the no-table test rely on that.
    void SetUp() override { QFile::remove(SettingsStore::filePath()); }

    // Writes the sample tree as table rows. It must run before open(), since the dialog reads the
    // table when it is set up. A failed ASSERT here only leaves this helper.
    void seed() { ASSERT_TRUE(SaveTree(folder.database(), IIRTable, TreeRows(sample.root)).ok()); }

    // Opens the dialog non-modally so the test can keep driving it; the caller owns it and
    // destroys it at the end of scope.
    std::unique_ptr<TDlgIIR> open() {
        auto dialog = std::make_unique<TDlgIIR>(folder.database());
        dialog->SetTableAndTitles(IIRTable, RootCaption, RootCaption);
        dialog->show();
        return dialog;
    }

    // The dialog must hold a QTreeWidget named TreeViewIIR, because the found pointer is
    // dereferenced directly.
    static QTreeWidget& tree(QWidget& dialog) {
        return *dialog.findChild<QTreeWidget*>(QStringLiteral("TreeViewIIR"));
    }
    static QPushButton* button(QWidget& dialog, const char* name) {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Clicks through QTest, so a disabled button ignores the click just as it would for a user.
    static void click(QWidget& dialog, const char* name) {
        QTest::mouseClick(button(dialog, name), Qt::LeftButton);
    }
    // The field is cleared first so it ends up holding exactly the typed text.
    static void type(QWidget& dialog, const char* name, const QString& text) {
        auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // A failed read is recorded as a test failure and yields an empty vector, so later size checks
    // still run.
    std::vector<TIIRRow> savedRows() {
        const Result<TIIRTable> read = LoadTree(folder.database(), IIRTable);
        EXPECT_TRUE(read.ok());
        return read ? read.value().rows : std::vector<TIIRRow>{};
    }

    // The dialog, seed() and savedRows() all use this folder's database.
    test::TempDataFolder folder;
    SampleResources sample;
    // Collects each message box shown, with its kind and buttons, and answers it with the reply
    // queued by answer().
    MessageRecorder messages;
};

// With no table yet, the dialog shows only the unopened root and nothing selected. Closing creates
// the table with no rows, so the root itself is never stored as a row.
TEST_F(ResourcesDialog, FirstUseShowsTheRootAloneAndMakesTheTableOnClose) {
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Internet Vehicle Information Resources"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("LabelPageTitle"))->text(), RootCaption);
    QTreeWidget& t = tree(*dialog);
    EXPECT_EQ(outline(t), QStringList{RootCaption});
    EXPECT_FALSE(t.topLevelItem(0)->isExpanded());
    EXPECT_TRUE(t.selectedItems().isEmpty());
    EXPECT_FALSE(button(*dialog, "ButtonEdit")->isEnabled());
    EXPECT_FALSE(button(*dialog, "ButtonDelete")->isEnabled());

    t.setFocus();
    // Delete with nothing selected is refused with a message and leaves the root in place.
    QTest::keyClick(&t, Qt::Key_Delete);
    EXPECT_EQ(messages.texts(), QStringList{"Please selected an item in the list to delete."});
    EXPECT_EQ(outline(t), QStringList{RootCaption});

    click(*dialog, "ButtonClose");
    EXPECT_TRUE(folder.database().tableExists(IIRTable));
    EXPECT_TRUE(savedRows().empty());
}

TEST_F(ResourcesDialog, ShowsTheSavedTreeSortedWithItsFoldersOpenAsTheyWere) {
    // Lower-case "audi club" shows before "Dealer" in the expected outline, so siblings sort by
    // caption regardless of case. Folders and sites mix in that order.
    addResource(sample.cars, QStringLiteral("audi club"), false, false,
                QStringLiteral("http://a.example.com"));
    seed();
    auto dialog = open();
    EXPECT_EQ(outline(tree(*dialog)),
              (QStringList{RootCaption + " +", "  Cars +", "    audi club", "    Dealer",
                           "    Parts -", "      Tyres", "  Empty", "  News"}));
    // The root is selected right after opening.
    EXPECT_EQ(tree(*dialog).selectedItems(),
              QList<QTreeWidgetItem*>{tree(*dialog).topLevelItem(0)});
    // Closing writes back what it read.
    const std::vector<TIIRRow> before = savedRows();
    click(*dialog, "ButtonClose");
    // Writing back on close yields the same number of rows that were read.
    EXPECT_EQ(savedRows().size(), before.size());
}

TEST_F(ResourcesDialog, AddsAFolderAndASiteIntoIt) {
    seed();
    auto dialog = open();
    // Handlers queued with then() run on the named modal window when it appears and are used one
    // per window.
    ModalDriver driver;
    driver.then(QStringLiteral("DlgAddURL"), [](QDialog& add) {
        EXPECT_EQ(add.windowTitle(), QStringLiteral("Adding Web Site Address/Folder"));
        add.findChild<QRadioButton*>(QStringLiteral("RadioButtonFolder"))->click();
        // Choosing a folder disables the address field.
        EXPECT_FALSE(add.findChild<QLineEdit*>(QStringLiteral("EditURL"))->isEnabled());
        QTest::keyClicks(add.findChild<QLineEdit*>(QStringLiteral("EditDesc")),
                         QStringLiteral("Trucks"));
        auto* folders = add.findChild<QTreeWidget*>(QStringLiteral("TreeViewFolderTree"));
        // Only folders are offered, open as in the main tree.
        EXPECT_EQ(outline(*folders),
                  (QStringList{RootCaption + " +", "  Cars +", "    Parts", "  Empty"}));
        // Selecting the root makes it the parent of the new folder.
        clickItem(*folders, folders->topLevelItem(0));
        QTest::mouseClick(add.findChild<QPushButton*>(QStringLiteral("ButtonOK")), Qt::LeftButton);
    });
    click(*dialog, "ButtonAdd");
    QTreeWidget& t = tree(*dialog);
    // A new item becomes the selection in the main tree.
    EXPECT_EQ(t.selectedItems().value(0)->text(0), QStringLiteral("Trucks"));

    driver.then(QStringLiteral("DlgAddURL"), [](QDialog& add) {
        auto* folders = add.findChild<QTreeWidget*>(QStringLiteral("TreeViewFolderTree"));
        clickItem(*folders, findItem(*folders, QStringLiteral("Trucks")));
        QTest::keyClicks(add.findChild<QLineEdit*>(QStringLiteral("EditDesc")),
                         QStringLiteral("  Big rigs"));
        QLineEdit* url = add.findChild<QLineEdit*>(QStringLiteral("EditURL"));
        QTest::keyClicks(url, QStringLiteral("rigs.example.com  "));
        add.findChild<QPlainTextEdit*>(QStringLiteral("MemoNote"))
            ->setPlainText(QStringLiteral("\n  \nFirst line"));
        QTest::mouseClick(add.findChild<QPushButton*>(QStringLiteral("ButtonOK")), Qt::LeftButton);
    });
    click(*dialog, "ButtonAdd");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    // Trucks sorts after News, and its parent is stored as open.
    EXPECT_EQ(outline(t),
              (QStringList{RootCaption + " +", "  Cars +", "    Dealer", "    Parts -",
                           "      Tyres", "  Empty", "  News", "  Trucks +", "      Big rigs"}));
    click(*dialog, "ButtonClose");

    const std::vector<TIIRRow> rows = savedRows();
    // The new site is written last. NLevel 2 puts it two levels under the root, which is level 0.
    const TIIRRow& rigs = rows.back();
    EXPECT_EQ(rigs.NDesc, QStringLiteral("  Big rigs")); // as typed
    EXPECT_EQ(rigs.URL, QStringLiteral("http://www.rigs.example.com"));
    EXPECT_EQ(rigs.Note, QStringList{"First line"});
    EXPECT_EQ(rigs.NLevel, 2);
    // The row before the site is the new Trucks folder, saved as open.
    EXPECT_TRUE(rows.at(rows.size() - 2).Expanded);
}

TEST_F(ResourcesDialog, ANewFolderAndANewSiteKeepTheNoteTypedWithThem) {
    seed();
    auto dialog = open();
    QTreeWidget& t = tree(*dialog);
    // The same steps run once for a folder and once for a site, and the note must survive both.
    for (const bool webSite : {false, true}) {
        SCOPED_TRACE(webSite ? "a site" : "a folder");
        const QString caption = webSite ? QStringLiteral("With a note") : QStringLiteral("Boxes");
        ModalDriver driver;
        driver.then(QStringLiteral("DlgAddURL"), [&](QDialog& add) {
            // Without this click the add window stays in site mode.
            if (!webSite)
                add.findChild<QRadioButton*>(QStringLiteral("RadioButtonFolder"))->click();
            QTest::keyClicks(add.findChild<QLineEdit*>(QStringLiteral("EditDesc")), caption);
            QTest::keyClicks(add.findChild<QLineEdit*>(QStringLiteral("EditURL")),
                             QStringLiteral("example.com"));
            add.findChild<QPlainTextEdit*>(QStringLiteral("MemoNote"))
                ->setPlainText(QStringLiteral("Typed with it"));
            auto* folders = add.findChild<QTreeWidget*>(QStringLiteral("TreeViewFolderTree"));
            clickItem(*folders, folders->topLevelItem(0));
            QTest::mouseClick(add.findChild<QPushButton*>(QStringLiteral("ButtonOK")),
                              Qt::LeftButton);
        });
        click(*dialog, "ButtonAdd");
        // The new item is found by its caption and selected, so Edit opens on it and shows its
        // stored note.
        clickItem(t, findItem(t, caption));
        QString noteShown = QStringLiteral("not shown");
        driver.then(QStringLiteral("DlgEditURL"), [&noteShown](QDialog& edit) {
            noteShown = edit.findChild<QPlainTextEdit*>(QStringLiteral("MemoNote"))->toPlainText();
            // Cancelling leaves the item unchanged before the next round.
            QTest::mouseClick(edit.findChild<QPushButton*>(QStringLiteral("ButtonCancel")),
                              Qt::LeftButton);
        });
        click(*dialog, "ButtonEdit");
        EXPECT_EQ(noteShown, QStringLiteral("Typed with it"));
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(ResourcesDialog, TheAddAndEditDialogsCannotBeResized) {
    seed();
    auto dialog = open();
    QTreeWidget& t = tree(*dialog);
    // An item other than the root must be selected, or Edit is disabled and no edit window opens.
    clickItem(t, findItem(t, QStringLiteral("Dealer")));
    QStringList fixed;
    auto checkSize = [&fixed](QDialog& w) {
        // A window counts as fixed only when its minimum and maximum sizes match and its current
        // size equals them.
        if (w.minimumSize() == w.maximumSize() && w.size() == w.minimumSize())
            fixed << w.objectName();
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("ButtonCancel")),
                          Qt::LeftButton);
    };
    ModalDriver driver;
    driver.then(QStringLiteral("DlgAddURL"), checkSize);
    click(*dialog, "ButtonAdd");
    driver.then(QStringLiteral("DlgEditURL"), checkSize);
    click(*dialog, "ButtonEdit");
    EXPECT_EQ(fixed, (QStringList{"DlgAddURL", "DlgEditURL"}));
}

// Each rejected OK shows one message and moves focus to the field at fault while the window stays
// open: description first, then address, then folder.
TEST_F(ResourcesDialog, AddingChecksWhatWasTyped) {
    seed();
    auto dialog = open();
    bool checked = false;
    ModalDriver driver;
    driver.then(QStringLiteral("DlgAddURL"), [this, &checked](QDialog& add) {
        auto ok = [&add] {
            QTest::mouseClick(add.findChild<QPushButton*>(QStringLiteral("ButtonOK")),
                              Qt::LeftButton);
        };
        auto* desc = add.findChild<QLineEdit*>(QStringLiteral("EditDesc"));
        auto* url = add.findChild<QLineEdit*>(QStringLiteral("EditURL"));
        auto* folders = add.findChild<QTreeWidget*>(QStringLiteral("TreeViewFolderTree"));
        // A description of blanks only counts as empty.
        QTest::keyClicks(desc, QStringLiteral("   "));
        ok();
        EXPECT_EQ(add.focusWidget(), desc);
        QTest::keyClicks(desc, QStringLiteral("A site"));
        ok();
        EXPECT_EQ(add.focusWidget(), url);
        url->clear(); // an emptied address passes
        ok();
        EXPECT_EQ(add.focusWidget(), folders);
        // In folder mode the missing-folder message changes its wording.
        add.findChild<QRadioButton*>(QStringLiteral("RadioButtonFolder"))->click();
        ok();
        EXPECT_EQ(
            messages.texts(),
            (QStringList{"Please enter description.", "Please enter URL (web site address).",
                         "Please select a folder in which you want the web site address "
                         "created.",
                         "Please select a folder in which you want the new folder created."}));
        EXPECT_TRUE(add.isVisible());
        checked = true;
        QTest::mouseClick(add.findChild<QPushButton*>(QStringLiteral("ButtonCancel")),
                          Qt::LeftButton);
    });
    const QStringList before = outline(tree(*dialog));
    click(*dialog, "ButtonAdd");
    EXPECT_TRUE(checked);
    // Cancelling after the rejected attempts leaves the main tree as it was.
    EXPECT_EQ(outline(tree(*dialog)), before);
}

TEST_F(ResourcesDialog, EditsASiteAndAFolder) {
    seed();
    auto dialog = open();
    QTreeWidget& t = tree(*dialog);

    // The root cannot be edited.
    clickItem(t, t.topLevelItem(0));
    // With the root selected, Edit is disabled.
    EXPECT_FALSE(button(*dialog, "ButtonEdit")->isEnabled());

    clickItem(t, findItem(t, QStringLiteral("Dealer")));
    ModalDriver driver;
    driver.then(QStringLiteral("DlgEditURL"), [this](QDialog& edit) {
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("Editing Web Site Address"));
        auto* desc = edit.findChild<QLineEdit*>(QStringLiteral("EditDesc"));
        auto* url = edit.findChild<QLineEdit*>(QStringLiteral("EditURL"));
        auto* note = edit.findChild<QPlainTextEdit*>(QStringLiteral("MemoNote"));
        EXPECT_EQ(desc->text(), QStringLiteral("Dealer"));
        EXPECT_EQ(url->text(), QStringLiteral("http://dealer.example.com"));
        EXPECT_EQ(note->toPlainText(), QStringLiteral("Opens at 9\nAsk for Sam"));
        auto ok = [&edit] {
            QTest::mouseClick(edit.findChild<QPushButton*>(QStringLiteral("ButtonOK")),
                              Qt::LeftButton);
        };
        // A blank-only description is refused and the field is left empty.
        desc->setText(QStringLiteral("   "));
        ok();
        EXPECT_TRUE(desc->text().isEmpty());
        // Accepted descriptions are trimmed: this one is found later as "Z dealer". The blank
        // address is refused and cleared.
        desc->setText(QStringLiteral("  Z dealer  "));
        url->setText(QStringLiteral("  "));
        ok();
        EXPECT_TRUE(url->text().isEmpty());
        // The edit window words its messages differently from the add window.
        EXPECT_EQ(messages.texts(),
                  (QStringList{"Please enter a description.  It is required.",
                               "Please enter a URL (web site address).  It is required."}));
        url->setText(QStringLiteral(" https://dealer.example.org "));
        // Saved as the single line "Call first".
        note->setPlainText(QStringLiteral("\nCall first"));
        ok();
    });
    click(*dialog, "ButtonEdit");
    QTreeWidgetItem* edited = findItem(t, QStringLiteral("Z dealer"));
    ASSERT_TRUE(edited);
    // Under Cars the order becomes Parts, then "Z dealer", so the renamed site sits at index 1.
    EXPECT_EQ(edited->parent()->indexOfChild(edited), 1); // sorted again

    clickItem(t, findItem(t, QStringLiteral("Parts")));
    driver.then(QStringLiteral("DlgEditURL"), [](QDialog& edit) {
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("Editing Folder Name"));
        EXPECT_FALSE(edit.findChild<QLineEdit*>(QStringLiteral("EditURL"))->isEnabled());
        auto* desc = edit.findChild<QLineEdit*>(QStringLiteral("EditDesc"));
        desc->setText(QStringLiteral("Spare parts"));
        edit.findChild<QPlainTextEdit*>(QStringLiteral("MemoNote"))
            ->setPlainText(QStringLiteral("Keep the receipts"));
        QTest::mouseClick(edit.findChild<QPushButton*>(QStringLiteral("ButtonOK")), Qt::LeftButton);
    });
    click(*dialog, "ButtonEdit");
    click(*dialog, "ButtonClose");

    // The test expects the edited folder and site at positions 1 and 3 of the saved rows.
    const std::vector<TIIRRow> rows = savedRows();
    EXPECT_EQ(rows.at(1).NDesc, QStringLiteral("Spare parts"));
    // A folder row keeps FolderURL as its address after editing.
    EXPECT_EQ(rows.at(1).URL, FolderURL);
    EXPECT_EQ(rows.at(1).Note, QStringList{"Keep the receipts"}) << "a folder's note is kept";
    EXPECT_EQ(rows.at(3).NDesc, QStringLiteral("Z dealer"));
    EXPECT_EQ(rows.at(3).URL, QStringLiteral("https://dealer.example.org"));
    EXPECT_EQ(rows.at(3).Note, QStringList{"Call first"});
}

TEST_F(ResourcesDialog, DeletesAfterAskingAndNeverTheRoot) {
    seed();
    auto dialog = open();
    QTreeWidget& t = tree(*dialog);

    // The root is selected on open, so Delete is disabled. The Delete key still reaches the dialog
    // and is refused with a message.
    EXPECT_FALSE(button(*dialog, "ButtonDelete")->isEnabled()); // the root is selected
    t.setFocus();
    QTest::keyClick(&t, Qt::Key_Delete);
    clickItem(t, findItem(t, QStringLiteral("Cars")));
    EXPECT_TRUE(button(*dialog, "ButtonDelete")->isEnabled());
    // The answer is queued before the click that asks. No keeps Cars.
    messages.answer(MsgReply::No);
    click(*dialog, "ButtonDelete");
    clickItem(t, findItem(t, QStringLiteral("News")));
    messages.answer(MsgReply::Yes);
    QTest::keyClick(&t, Qt::Key_Delete);
    clickItem(t, findItem(t, QStringLiteral("Cars")));
    messages.answer(MsgReply::Yes);
    click(*dialog, "ButtonDelete");

    // Deleting a folder warns that its contents go too, while a site gets a plain question. The
    // first message is the refusal for the root.
    EXPECT_EQ(messages.texts(),
              (QStringList{"Sorry.  This folder cannot be deleted.",
                           "Deleting \"Cars\" will also delete everything in the folder.  Are "
                           "you sure you want to do that?",
                           "Are you sure you want to delete \"News\"?",
                           "Deleting \"Cars\" will also delete everything in the folder.  Are "
                           "you sure you want to do that?"}));
    // Messages 1 to 3 are the confirmations; message 0 is the refusal, which is not a Yes/No
    // question.
    for (int asked : {1, 2, 3}) {
        EXPECT_EQ(messages.messages().value(asked).kind, MsgKind::Confirmation);
        EXPECT_EQ(messages.messages().value(asked).buttons, MsgButtons::YesNo);
    }
    // Only Empty survives. Its single saved row shows again that the root is not stored.
    EXPECT_EQ(outline(t), (QStringList{RootCaption + " +", "  Empty"}));
    click(*dialog, "ButtonClose");
    EXPECT_EQ(savedRows().size(), 1u);
}

TEST_F(ResourcesDialog, MovesByDragAndDropAsTheRulesSay) {
    seed();
    auto dialog = open();
    QTreeWidget& t = tree(*dialog);
    t.setFocus();

    clickItem(t, findItem(t, QStringLiteral("News")));
    // The selected item is moved to the given target; a null target means the drop hit no node.
    dialog->TreeViewIIRDragDrop(nullptr);
    dialog->TreeViewIIRDragDrop(findItem(t, QStringLiteral("Empty"))); // stands for the root
    clickItem(t, findItem(t, QStringLiteral("Cars")));
    // Dropping a folder onto something inside it is ignored without a message, since only two
    // messages are expected.
    dialog->TreeViewIIRDragDrop(findItem(t, QStringLiteral("Tyres"))); // into itself: nothing
    EXPECT_EQ(messages.texts(), (QStringList{"Please drag it into an existing folder to move.",
                                             "Cannot move an item to the same folder."}));

    // Parts (closed) goes under the root with its site; News goes into Cars.
    clickItem(t, findItem(t, QStringLiteral("Parts")));
    // Dropping on a site moves into that site's folder. News sits under the root, so Parts goes
    // there and keeps its child and its closed state.
    dialog->TreeViewIIRDragDrop(findItem(t, QStringLiteral("News")));
    clickItem(t, findItem(t, QStringLiteral("News")));
    // Dealer's folder is Cars, so News moves into Cars.
    dialog->TreeViewIIRDragDrop(findItem(t, QStringLiteral("Dealer")));
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(outline(t), (QStringList{RootCaption + " +", "  Cars +", "    Dealer", "    News",
                                       "  Empty", "  Parts -", "    Tyres"}));
    // The moved item stays selected.
    EXPECT_EQ(t.selectedItems().value(0)->text(0), QStringLiteral("News"));
}

TEST_F(ResourcesDialog, ADropIsAnsweredOnceTheDragIsOver) {
    seed();
    auto dialog = open();
    // The tree in this dialog is a TIIRTreeView, which provides dropAt.
    auto& t = static_cast<TIIRTreeView&>(tree(*dialog));
    auto dropOn = [&t](const QString& caption) {
        // Drops at the centre of the named node, with the currently selected node as the one being
        // moved.
        t.dropAt(t.visualItemRect(findItem(t, caption)).center());
    };

    clickItem(t, findItem(t, QStringLiteral("News")));
    dropOn(QStringLiteral("Empty"));
    // The drop's message and move are posted and only take effect once the event loop runs.
    EXPECT_TRUE(messages.texts().isEmpty()); // not while the drag holds the mouse
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.texts(), QStringList{"Cannot move an item to the same folder."});

    clickItem(t, findItem(t, QStringLiteral("Dealer")));
    dropOn(QStringLiteral("Parts"));
    EXPECT_EQ(findItem(t, QStringLiteral("Dealer"))->parent()->text(0), QStringLiteral("Cars"));
    QCoreApplication::processEvents();
    EXPECT_EQ(findItem(t, QStringLiteral("Dealer"))->parent()->text(0), QStringLiteral("Parts"));

    // This corner lies below every row, so the drop hits no node and gets the same reply as a null
    // target.
    t.dropAt(QPoint(t.viewport()->width() - 2, t.viewport()->height() - 2)); // below every node
    QCoreApplication::processEvents();
    // Index 1, because the same-folder message from the first drop is at index 0.
    EXPECT_EQ(messages.texts().value(1),
              QStringLiteral("Please drag it into an existing folder to move."));
}

TEST_F(ResourcesDialog, OpensOnlyWebAddressesInTheBrowser) {
    addResource(&sample.root, QStringLiteral("Local file"), false, false,
                QStringLiteral("file:///etc/passwd"));
    addResource(&sample.root, QStringLiteral("Typed with a blank"), false, false,
                QStringLiteral("http://exa mple.com"));
    seed();
    BrowserProbe browser;
    // "file" is registered too, so a file address reaching the desktop would show up in
    // browser.opened.
    for (const char* scheme : {"http", "https", "ftp", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "open");
    {
        auto dialog = open();
        QTreeWidget& t = tree(*dialog);
        clickItem(t, findItem(t, QStringLiteral("Dealer")));
        // A double-click opens the selected site, and Return does the same for News.
        QTest::mouseDClick(t.viewport(), Qt::LeftButton, {},
                           t.visualItemRect(findItem(t, QStringLiteral("Dealer"))).center());
        clickItem(t, findItem(t, QStringLiteral("News")));
        QTest::keyClick(&t, Qt::Key_Return);
        clickItem(t, findItem(t, QStringLiteral("Cars")));
        QTest::keyClick(&t, Qt::Key_Return); // a folder opens nothing
        for (const QString& refused :
             {QStringLiteral("Local file"), QStringLiteral("Typed with a blank")}) {
            clickItem(t, findItem(t, refused));
            QTest::keyClick(&t, Qt::Key_Return);
        }
        click(*dialog, "ButtonClose");
    }
    // The handlers are removed before the probe goes out of scope.
    for (const char* scheme : {"http", "https", "ftp", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

    // Only the two web sites were opened. The refused entries got messages, and the folder
    // produced nothing.
    EXPECT_EQ(browser.opened, (QList<QUrl>{QUrl(QStringLiteral("http://dealer.example.com")),
                                           QUrl(QStringLiteral("ftp://news.example.com"))}));
    EXPECT_EQ(messages.texts(),
              (QStringList{"Sorry.  Cannot browse \"file:///etc/passwd\".  Only web addresses "
                           "(http, https or ftp) without blanks can be opened.",
                           "Sorry.  Cannot browse \"http://exa mple.com\".  Only web addresses "
                           "(http, https or ftp) without blanks can be opened."}));
}

TEST_F(ResourcesDialog, ALinkLongerThanABrowserTakesIsNeverOpenedNorTakenWhole) {
    const QString site = QStringLiteral("http://example.com/");
    // An address of 19 characters plus 200,000 letters.
    const QString huge = site + QString(200'000, QLatin1Char('a'));
    addResource(&sample.root, QStringLiteral("Huge"), false, false, huge);
    seed();
    BrowserProbe browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    {
        auto dialog = open();
        QTreeWidget& t = tree(*dialog);
        clickItem(t, findItem(t, QStringLiteral("Huge")));
        QTest::keyClick(&t, Qt::Key_Return);
        EXPECT_TRUE(browser.opened.isEmpty());
        // The address shown is cut so that, with " ..." added, the quoted text is 200 characters
        // long: 19 + 177 + 4.
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("Sorry.  Cannot browse \"") + site +
                              QString(177, QLatin1Char('a')) +
                              QStringLiteral(" ...\".  The address is longer than a browser can "
                                             "take.")});

        // Both dialogs hold an address of at most 200 characters.
        ModalDriver driver;
        driver.then(QStringLiteral("DlgEditURL"), [&](QDialog& edit) {
            auto* url = edit.findChild<QLineEdit*>(QStringLiteral("EditURL"));
            // The edit field keeps only the first 200 characters of the stored address.
            EXPECT_EQ(url->text(), huge.left(200));
            QTest::mouseClick(edit.findChild<QPushButton*>(QStringLiteral("ButtonCancel")),
                              Qt::LeftButton);
        });
        click(*dialog, "ButtonEdit");
        driver.then(QStringLiteral("DlgAddURL"), [&](QDialog& add) {
            auto* url = add.findChild<QLineEdit*>(QStringLiteral("EditURL"));
            url->selectAll();
            // Typing 319 characters leaves the first 200 in the add window's field as well.
            QTest::keyClicks(url, site + QString(300, QLatin1Char('c')));
            EXPECT_EQ(url->text(), (site + QString(300, QLatin1Char('c'))).left(200));
            QTest::mouseClick(add.findChild<QPushButton*>(QStringLiteral("ButtonCancel")),
                              Qt::LeftButton);
        });
        click(*dialog, "ButtonAdd");
        click(*dialog, "ButtonClose");
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    // Opening the edit and add windows added no messages.
    EXPECT_EQ(messages.texts().size(), 1);
}

TEST_F(ResourcesDialog, ABrowserThatDoesNotTakeTheAddressIsToldOf) {
    seed();
    // No handler: the offscreen desktop opens nothing.
    auto dialog = open();
    QTreeWidget& t = tree(*dialog);
    clickItem(t, findItem(t, QStringLiteral("Dealer")));
    QTest::keyClick(&t, Qt::Key_Return);
    // With no handler registered, the failed open is reported with the address quoted.
    EXPECT_EQ(messages.texts(),
              QStringList{"Sorry.  Cannot browse \"http://dealer.example.com\".  Unable to "
                          "communicate  with the browser.  You may want to try again later."});
}

TEST_F(ResourcesDialog, ATreeThatCouldNotBeReadIsNotSavedOverTheTable) {
    // A table under IIRTable's name with an unrelated column, so reading the tree fails.
    folder.database().executeScript(
        QStringLiteral("CREATE TABLE viir (Something TEXT); INSERT INTO viir VALUES ('kept')"));
    auto dialog = open();
    // Exactly one error appears while the dialog opens. It names the database folder.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().at(0).kind, MsgKind::Error);
    EXPECT_EQ(messages.texts().at(0),
              QStringLiteral("Attempt to read the internet resources failed.  Likely cause of "
                             "problem:  Files corruption in ") +
                  folder.database().folder() + QLatin1Char('.'));
    click(*dialog, "ButtonClose");
    // After close the foreign column and its row are still there, so the failed read was not
    // written over.
    EXPECT_EQ(folder.database().columnNames(IIRTable), QStringList{"Something"});
    EXPECT_FALSE(folder.database().tableIsEmpty(IIRTable));
}

namespace {

// Runs a call when the watched window is shown, before the window's own
// handling of it.
class ShowWatch : public QObject {
public:
    // Watches the window through an event filter; onShow runs on each Show event the window
    // receives.
    ShowWatch(QWidget* window, std::function<void()> onShow) : onShow_(std::move(onShow)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            onShow_();
        // Returning false passes the Show event on, so the window handles it as usual.
        return false;
    }

private:
    std::function<void()> onShow_;
};

} // namespace

TEST_F(ResourcesDialog, KeepsItsSize) {
    {
        auto dialog = open();
        // The size at close is stored and read back by the next dialog.
        dialog->resize(500, 450);
        click(*dialog, "ButtonClose");
    }
    auto dialog = open();
    EXPECT_EQ(dialog->size(), QSize(500, 450));
}

// Closing at once: the dialog is gone before a call queued two turns after
// it showed comes up; one that waited for the user is closed by that call.
TEST_F(ResourcesDialog, WithoutATableItClosesAtOnceTouchingNothing) {
    // SetTableAndTitles is never called, so the dialog has no table to work on.
    TDlgIIR dialog(folder.database());
    bool waitedForTheUser = false;
    ShowWatch shown(&dialog, [&] {
        // The first call is queued when the dialog shows and queues the second. If the dialog is
        // still visible by then, it waited for the user, and reject() ends exec() so the test can
        // fail instead of hanging.
        QTimer::singleShot(0, &dialog, [&] {
            QTimer::singleShot(0, &dialog, [&] {
                if (dialog.isVisible()) {
                    waitedForTheUser = true;
                    dialog.reject();
                }
            });
        });
    });
    dialog.exec();
    EXPECT_FALSE(waitedForTheUser);
    EXPECT_FALSE(folder.database().tableExists(IIRTable));
    // No window size was stored either.
    EXPECT_FALSE(ReadResourcesWindowSize());
}

TEST_F(ResourcesDialog, ThePageOpensTheTreeFromItsPictureAndCaption) {
    TFormInternetInfoResources page(folder.database());
    page.show();
    // Both the picture and the caption must open the resources window, each titled with the root
    // caption.
    for (const char* name : {"ImageIIR", "LabelIIR"}) {
        SCOPED_TRACE(name);
        QString title;
        ModalDriver driver;
        driver.then(QStringLiteral("DlgIIR"), [&title](QDialog& w) {
            title = w.findChild<QLabel*>(QStringLiteral("LabelPageTitle"))->text();
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("ButtonClose")),
                              Qt::LeftButton);
        });
        QWidget* link = page.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(link);
        QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_EQ(title, RootCaption);
    }
    // Opening from the page creates the table.
    EXPECT_TRUE(folder.database().tableExists(IIRTable));
}

// The page's information is two paragraphs that wrap to the panel, not
// lines broken where the old memo broke them.
TEST_F(ResourcesDialog, ThePageInformationWrapsInParagraphs) {
    // The page is checked right after construction, without being shown.
    TFormInternetInfoResources page(folder.database());
    const auto* first = page.findChild<QLabel*>(QStringLiteral("LabelInfo1"));
    const auto* second = page.findChild<QLabel*>(QStringLiteral("LabelInfo2"));
    ASSERT_TRUE(first && second);
    // No third label exists.
    EXPECT_FALSE(page.findChild<QLabel*>(QStringLiteral("LabelInfo3")));
    EXPECT_TRUE(first->wordWrap());
    EXPECT_TRUE(second->wordWrap());
    EXPECT_EQ(first->text(),
              QStringLiteral("The Internet Vehicle Information Resources book contains links to "
                             "Internet Web sites that contain useful information related to "
                             "vehicles. Via these links, you can access the Web sites if you have "
                             "a browser, and access to the Internet.  The Web sites can be "
                             "organized into folders for easy access.  To view the links or to "
                             "browse web sites, just double click on the file."));
    EXPECT_EQ(second->text(), QStringLiteral("You can also add your own favorite vehicle related "
                                             "Web sites to the resource book."));
}

} // namespace

#include "internet_resources_dialog_test.moc"

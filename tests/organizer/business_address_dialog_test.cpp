// The business address dialog as the vehicle dialogs and the address book
// open it, typed into as a user types.
#include "modal_driver.h"
#include "organizer/ui/business_address_dialog.h"
#include "organizer/ui/choice_combos.h"
#include "platform/core/database.h"
#include "platform/ui/field_length.h"
#include "platform/ui/message_dialogs.h"
#include "qt_print.h"
#include "shell/data/shared_stores.h"
#include "test_support.h"
#include "window_waits.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Each test gets a fresh TempDataFolder. ExecuteBusinessAddrDialog opens the dialog modally, and
// steps queued on a ModalDriver act on it while it is open.
class BusinessAddrDialog : public ::testing::Test {
protected:
    Database& db() { return folder.database(); }

    // Returns null when no child of that name exists.
    static QComboBox* combo(QWidget& dialog, const QString& name) {
        return dialog.findChild<QComboBox*>(name);
    }
    static QLineEdit* edit(QWidget& dialog, const QString& name) {
        return dialog.findChild<QLineEdit*>(name);
    }

    // The folder owns the database that db() hands out and that every dialog writes to.
    TempDataFolder folder;
    MessageRecorder messages;
};

} // namespace

// The text without its access key's mark.
QString withoutKey(const QString& text) {
    // Every '&' is removed, so texts compare as they are shown.
    return QString(text).remove(QLatin1Char('&'));
}

TEST_F(BusinessAddrDialog, ShowsItsTextsAndLimitsAsWritten) {
    TDlgBusinessAddr dialog(db(), {});
    QStringList texts{dialog.windowTitle()};
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << withoutKey(label->text());
    const auto* tabs = dialog.findChild<QTabWidget*>();
    for (int i = 0; i < tabs->count(); ++i)
        texts << withoutKey(tabs->tabText(i));
    // Both lists are sorted, so the order findChildren returns does not matter.
    texts.sort();
    QStringList expected{"Address Folder",
                         "Name:",
                         "Category:",
                         "Phone/Email/WWW",
                         "Address",
                         "Hours/Direction/Notes",
                         "Contact Person:",
                         "Address:",
                         "City:",
                         "State:",
                         "Zip:",
                         "Country:",
                         "Hours of Operation:",
                         "Map Direction:",
                         "Notes:"};
    expected.sort();
    EXPECT_EQ(texts, expected);

    QStringList kinds;
    for (int i = 0; i < combo(dialog, QStringLiteral("CBOne"))->count(); ++i)
        kinds << combo(dialog, QStringLiteral("CBOne"))->itemText(i);
    // "Phone " is compared with its trailing space.
    EXPECT_EQ(kinds,
              (QStringList{"Phone ", "Phone 2", "Fax", "Mobile", "Pager", "Email", "Web Page"}));

    const QList<std::pair<const char*, int>> limits{
        {"EditBizName", 50}, {"EditContact", 50}, {"EditOne", 30},  {"EditTwo", 30},
        {"EditThree", 50},   {"EditFour", 50},    {"EditAddr", 50}, {"EditAddr2", 50},
        {"EditCity", 30},    {"EditState", 30},   {"EditZip", 20},  {"EditCountry", 30}};
    // fieldLength reports each edit's limit; the email and web slots allow 50, the phone-type
    // slots 30.
    for (const auto& [name, limit] : limits)
        EXPECT_EQ(fieldLength(edit(dialog, QLatin1String(name))), limit) << name;
    EXPECT_EQ(fieldLength(combo(dialog, QStringLiteral("CBCategory"))->lineEdit()), 100);
}

// Every label of a field, every tab and every button has an access key, and
// no two share one; a label's key takes the focus to its field.
TEST_F(BusinessAddrDialog, EveryLabelTabAndButtonHasAnAccessKeyOfItsOwn) {
    TDlgBusinessAddr dialog(db(), {});
    // The key is the character after the first '&', lower-cased, so "&A" and "&a" count as the
    // same key. Text with no '&', or one at the very end, yields a null key.
    const auto keyOf = [](const QString& text) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
    };
    // Maps each key to the text that first took it, so a clash can name both texts.
    QMap<QChar, QString> owners;
    const auto take = [&](const QString& text) {
        const QChar key = keyOf(text);
        EXPECT_FALSE(key.isNull()) << qPrintable(text) << " has no access key";
        // A missing key is reported once and not stored, so it cannot be taken for a clash.
        if (key.isNull())
            return;
        EXPECT_FALSE(owners.contains(key))
            << qPrintable(text) << " shares its key with " << qPrintable(owners.value(key));
        owners.insert(key, text);
    };
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        take(label->text());
        // A label without a buddy field would have its key do nothing.
        EXPECT_TRUE(label->buddy()) << qPrintable(label->text()) << " names no field";
    }
    const auto* tabs = dialog.findChild<QTabWidget*>();
    for (int i = 0; i < tabs->count(); ++i)
        take(tabs->tabText(i));
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        take(button->text());
    // The first test lists 11 field labels and 3 tabs. That makes 14, so 16 leaves two keys for
    // the buttons.
    EXPECT_EQ(owners.size(), 16);
}

TEST_F(BusinessAddrDialog, ANewBusinessIsWrittenWithItsSlotsAndNoCategory) {
    ModalDriver driver;
    driver.then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Address Folder"));
        EXPECT_EQ(edit(d, QStringLiteral("EditBizName"))->text(), QStringLiteral("Tire Town"));
        // An empty category shows the placeholder text. The combo is enabled because -1 passes no
        // category.
        EXPECT_EQ(combo(d, QStringLiteral("CBCategory"))->currentText(),
                  QStringLiteral("[Enter or select from list]"));
        EXPECT_TRUE(combo(d, QStringLiteral("CBCategory"))->isEnabled());
        // The four slots start as Phone, Fax, Email and Web Page. That is why EditOne is stored as
        // Phone1 and EditThree as Email.
        EXPECT_EQ(combo(d, QStringLiteral("CBOne"))->currentText(), QStringLiteral("Phone "));
        EXPECT_EQ(combo(d, QStringLiteral("CBTwo"))->currentText(), QStringLiteral("Fax"));
        EXPECT_EQ(combo(d, QStringLiteral("CBThree"))->currentText(), QStringLiteral("Email"));
        EXPECT_EQ(combo(d, QStringLiteral("CBFour"))->currentText(), QStringLiteral("Web Page"));
        typeInto(d, QStringLiteral("EditOne"), QStringLiteral("555-0100"));
        typeInto(d, QStringLiteral("EditThree"), QStringLiteral("shop@tiretown.example"));
        typeInto(d, QStringLiteral("EditCity"), QStringLiteral("Springfield"));
        clickButton(d, QStringLiteral("OKBtn"));
    });
    int bizId = 0;
    // Returns true on OK and writes the new row's key into bizId.
    ASSERT_TRUE(ExecuteBusinessAddrDialog(db(), QStringLiteral("Tire Town"), -1, bizId));
    ASSERT_GT(bizId, 0);
    const auto read = ReadBizAddr(db(), bizId);
    ASSERT_TRUE(read.ok() && read.value());
    const BusinessRecord row = *read.value();
    EXPECT_EQ(row.BusinessName, QStringLiteral("Tire Town"));
    // With the placeholder left in place, the row keeps -1 as its category.
    EXPECT_EQ(row.CategoryNo, -1);
    EXPECT_EQ(row.Phone1, QStringLiteral("555-0100"));
    EXPECT_EQ(row.Email, QStringLiteral("shop@tiretown.example"));
    EXPECT_EQ(row.City, QStringLiteral("Springfield"));
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(BusinessAddrDialog, ATypedCategoryIsAddedOnceAndListedInNameOrderNextTime) {
    const int before = folder.countRows(QStringLiteral("Choices"));
    ModalDriver driver;
    driver.then([](QDialog& d) {
        QComboBox* category = combo(d, QStringLiteral("CBCategory"));
        category->lineEdit()->selectAll();
        // The surrounding blanks are trimmed before the category is stored and shown.
        QTest::keyClicks(category->lineEdit(), QStringLiteral("  Body shops "));
        clickButton(d, QStringLiteral("OKBtn"));
    });
    driver.then([](QDialog& d) {
        const QComboBox* category = combo(d, QStringLiteral("CBCategory"));
        EXPECT_EQ(category->currentText(), QStringLiteral("Body shops"));
        // The new category is listed in name order, after the existing "Automobile".
        EXPECT_EQ(category->itemText(1), QStringLiteral("Body shops")); // after "Automobile"
        // The same name typed again is the item, not a second one.
        category->lineEdit()->selectAll();
        QTest::keyClicks(category->lineEdit(), QStringLiteral("Body shops"));
        clickButton(d, QStringLiteral("OKBtn"));
    });
    int first = 0;
    ASSERT_TRUE(ExecuteBusinessAddrDialog(db(), QStringLiteral("Dent Doctor"), -1, first));
    // Passing the first key reopens that record. The empty name leaves the record's own name in
    // place.
    int second = first;
    ASSERT_TRUE(ExecuteBusinessAddrDialog(db(), QString(), -1, second));
    EXPECT_EQ(second, first);
    // Only one Choices row was added across both openings.
    EXPECT_EQ(folder.countRows(QStringLiteral("Choices")), before + 1);
    const auto read = ReadBizAddr(db(), first);
    ASSERT_TRUE(read.ok() && read.value());
    const BusinessRecord row = *read.value();
    // The business is filed under the ChoiceID the new category received.
    EXPECT_EQ(row.CategoryNo, 12);
}

TEST_F(BusinessAddrDialog, SlotsOfTheSameKindShowTheSameTextAndEmailTakesFifty) {
    ModalDriver driver;
    driver.then([](QDialog& d) {
        // Index 0 is Phone, so slots one and two now show the same kind.
        combo(d, QStringLiteral("CBTwo"))->setCurrentIndex(0); // Phone, like slot one
        typeInto(d, QStringLiteral("EditOne"), QStringLiteral("555-0123"));
        QTest::keyClick(edit(d, QStringLiteral("EditOne")), Qt::Key_Tab);
        // Tab and then clearFocus make sure slot one has lost the focus. Leaving a slot is what
        // copies its text to the other slots of the same kind.
        edit(d, QStringLiteral("EditOne"))->clearFocus();
        EXPECT_EQ(edit(d, QStringLiteral("EditTwo"))->text(), QStringLiteral("555-0123"));

        QComboBox* three = combo(d, QStringLiteral("CBThree"));
        QLineEdit* threeEdit = edit(d, QStringLiteral("EditThree"));
        EXPECT_EQ(fieldLength(threeEdit), 50);
        typeInto(d, QStringLiteral("EditThree"), QString(45, QLatin1Char('e')));
        // Index 2 is Fax. The limit drops to 30, and the edit shows the Fax text, which is empty.
        three->setCurrentIndex(2); // Fax
        EXPECT_EQ(fieldLength(threeEdit), 30);
        EXPECT_EQ(threeEdit->text(), QString());
        three->setCurrentIndex(5); // Email again: the address was kept
        // Each kind keeps its own text, so switching back to Email brings back the 45 characters.
        EXPECT_EQ(threeEdit->text(), QString(45, QLatin1Char('e')));
        clickButton(d, QStringLiteral("OKBtn"));
    });
    int bizId = 0;
    ASSERT_TRUE(ExecuteBusinessAddrDialog(db(), QStringLiteral("Lube Stop"), 0, bizId));
    const auto read = ReadBizAddr(db(), bizId);
    ASSERT_TRUE(read.ok() && read.value());
    const BusinessRecord row = *read.value();
    // Slot two, though also Phone, is not a second column; Phone1 holds the one number.
    EXPECT_EQ(row.Phone1, QStringLiteral("555-0123"));
    EXPECT_EQ(row.Email, QString(45, QLatin1Char('e')));
    // The caller's category 0 is stored.
    EXPECT_EQ(row.CategoryNo, 0);
}

TEST_F(BusinessAddrDialog, EnterInASlotActsAsLeavingItAndLeavesTheDialogOpen) {
    ModalDriver driver;
    driver.then([](QDialog& d) {
        // Index 2 is Fax, the kind slot two already shows, so a Fax number typed there is copied
        // to slot four.
        combo(d, QStringLiteral("CBFour"))->setCurrentIndex(2); // Fax, like slot two
        typeInto(d, QStringLiteral("EditTwo"), QStringLiteral("555-0177"));
        // Return in a slot edit only leaves the slot: it does not accept the dialog.
        QTest::keyClick(edit(d, QStringLiteral("EditTwo")), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(edit(d, QStringLiteral("EditFour"))->text(), QStringLiteral("555-0177"));
        clickButton(d, QStringLiteral("CancelBtn"));
    });
    int bizId = 0;
    // Cancel makes the call return false and writes no row.
    EXPECT_FALSE(ExecuteBusinessAddrDialog(db(), QStringLiteral("Fax Only"), -1, bizId));
    EXPECT_EQ(folder.countRows(QStringLiteral("BizAddr")), 0);
}

// Enter in a field of the Address tab saves, also once the focus has been
// in the Phone/Email/WWW tab, as a user clicks from tab to tab.
TEST_F(BusinessAddrDialog, EnterInTheAddressTabSavesAfterThePhoneTabHadTheFocus) {
    ModalDriver driver;
    driver.then([](QDialog& d) {
        auto* tabs = d.findChild<QTabBar*>();
        d.activateWindow();
        // Mouse clicks reach the focus only once the window is active, so the step waits for that.
        test::waitForActive(&d);
        QTest::mouseClick(edit(d, QStringLiteral("EditContact")), Qt::LeftButton);
        ASSERT_TRUE(edit(d, QStringLiteral("EditContact"))->hasFocus());
        // Tab 1 is the Address tab, clicked while the focus is still on the contact field of the
        // first tab.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QLineEdit* city = edit(d, QStringLiteral("EditCity"));
        ASSERT_TRUE(city->isVisible());
        QTest::mouseClick(city, Qt::LeftButton);
        QTest::keyClicks(city, QStringLiteral("Springfield"));
        QTest::keyClick(city, Qt::Key_Return);
        // Return in the city field accepts the dialog, which is then hidden.
        EXPECT_FALSE(d.isVisible());
    });
    int bizId = 0;
    ASSERT_TRUE(ExecuteBusinessAddrDialog(db(), QStringLiteral("Corner Garage"), 0, bizId));
    const auto read = ReadBizAddr(db(), bizId);
    ASSERT_TRUE(read.ok() && read.value());
    EXPECT_EQ(read.value()->City, QStringLiteral("Springfield"));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
}

TEST_F(BusinessAddrDialog, CancelWritesNothingAndKeepsTheCallersKey) {
    const int before = folder.countRows(QStringLiteral("Choices"));
    ModalDriver driver;
    driver.then([](QDialog& d) {
        // A category passed in by the caller locks the combo, so the text typed into it is
        // ignored.
        EXPECT_FALSE(combo(d, QStringLiteral("CBCategory"))->isEnabled()); // category given
        combo(d, QStringLiteral("CBCategory"))->setEditText(QStringLiteral("Typed category"));
        typeInto(d, QStringLiteral("EditCity"), QStringLiteral("Nowhere"));
        clickButton(d, QStringLiteral("CancelBtn"));
    });
    int bizId = 77;
    EXPECT_FALSE(ExecuteBusinessAddrDialog(db(), QStringLiteral("Never Saved"), 0, bizId));
    // On Cancel the caller's key is left as it was.
    EXPECT_EQ(bizId, 77);
    EXPECT_EQ(folder.countRows(QStringLiteral("BizAddr")), 0);
    EXPECT_EQ(folder.countRows(QStringLiteral("Choices")), before);
}

TEST_F(BusinessAddrDialog, AnEmptyNameOrAFailedWriteKeepsTheDialogOpen) {
    const int before = folder.countRows(QStringLiteral("Choices"));
    // The trigger aborts every insert into BizAddr, so the save fails with the trigger's text.
    folder.runSql(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON BizAddr"
                                 " BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    ModalDriver driver;
    driver.then([this](QDialog& d) {
        // An empty name warns before any write is tried.
        clickButton(d, QStringLiteral("OKBtn"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("You must enter the business name or click Cancel.")});
        typeInto(d, QStringLiteral("EditBizName"), QStringLiteral("Fuel Depot"));
        combo(d, QStringLiteral("CBCategory"))->setEditText(QStringLiteral("Fuel"));
        clickButton(d, QStringLiteral("OKBtn"));
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(messages.messages().size(), 2);
        // The second message is the failed insert, with the trigger's text carried in its detail.
        EXPECT_EQ(messages.messages().at(1).text, QStringLiteral("Fail to add address record."));
        EXPECT_TRUE(messages.messages().at(1).detail.contains(QStringLiteral("disk full")));
        // After the failure the dialog keeps what the user typed.
        EXPECT_EQ(edit(d, QStringLiteral("EditBizName"))->text(), QStringLiteral("Fuel Depot"));
        clickButton(d, QStringLiteral("CancelBtn"));
    });
    int bizId = 5;
    EXPECT_FALSE(ExecuteBusinessAddrDialog(db(), QString(), -1, bizId));
    // Neither the warning nor the failed write changes the caller's key.
    EXPECT_EQ(bizId, 5);
    // The category typed went with the failed write.
    EXPECT_EQ(folder.countRows(QStringLiteral("Choices")), before);
}

TEST_F(BusinessAddrDialog, ACategoryThatCannotBeAddedIsAWarningAndNothingIsWritten) {
    // Here it is the Choices insert that aborts, so the new category cannot be stored.
    folder.runSql(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON Choices"
                                 " BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    ModalDriver driver;
    driver.then([this](QDialog& d) {
        combo(d, QStringLiteral("CBCategory"))->setEditText(QStringLiteral("Body shops"));
        clickButton(d, QStringLiteral("OKBtn"));
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(messages.messages().size(), 1);
        // This failure is a warning. The business is then not written either, as the count below
        // shows.
        EXPECT_EQ(messages.messages().at(0).kind, MsgKind::Warning);
        EXPECT_EQ(messages.messages().at(0).text,
                  QStringLiteral("Fail to add a user-defined item to the drop-down list"));
        clickButton(d, QStringLiteral("CancelBtn"));
    });
    int bizId = 0;
    EXPECT_FALSE(ExecuteBusinessAddrDialog(db(), QStringLiteral("Dent Doctor"), -1, bizId));
    EXPECT_EQ(folder.countRows(QStringLiteral("BizAddr")), 0);
}

TEST_F(BusinessAddrDialog, AnExistingBusinessIsEditedUnderItsKey) {
    BusinessRecord garage;
    garage.BusinessName = QStringLiteral("Main St Garage");
    garage.CategoryNo = 0;
    garage.Phone1 = QStringLiteral("555-0001");
    // Note is a list of lines and is not edited below. Checking it afterwards shows that untouched
    // fields survive the save.
    garage.Note = {QStringLiteral("Closed Sundays"), QStringLiteral("Ask for Sam")};
    const int key = AppendBizAddr(db(), garage).value();
    ModalDriver driver;
    driver.then([](QDialog& d) {
        EXPECT_EQ(combo(d, QStringLiteral("CBCategory"))->currentText(),
                  QStringLiteral("Automobile"));
        EXPECT_EQ(edit(d, QStringLiteral("EditOne"))->text(), QStringLiteral("555-0001"));
        typeInto(d, QStringLiteral("EditZip"), QStringLiteral("12345"));
        clickButton(d, QStringLiteral("OKBtn"));
    });
    int bizId = 0;
    // With key 0 passed, the name finds the existing row, and its key comes back in bizId.
    ASSERT_TRUE(ExecuteBusinessAddrDialog(db(), QStringLiteral("Main St Garage"), 0, bizId));
    EXPECT_EQ(bizId, key);
    // Saving edits the row in place; no second row is added.
    EXPECT_EQ(folder.countRows(QStringLiteral("BizAddr")), 1);
    const auto read = ReadBizAddr(db(), key);
    ASSERT_TRUE(read.ok() && read.value());
    const BusinessRecord row = *read.value();
    EXPECT_EQ(row.Zip, QStringLiteral("12345"));
    EXPECT_EQ(row.Note, garage.Note);
}

TEST_F(BusinessAddrDialog, NameCombosHoldTheKeysOfTheirItems) {
    BusinessRecord b;
    b.CategoryNo = 0;
    b.BusinessName = QStringLiteral("zeta Motors");
    const int zeta = AppendBizAddr(db(), b).value();
    b.BusinessName = QStringLiteral("Alpha Auto");
    const int alpha = AppendBizAddr(db(), b).value();
    QComboBox names;
    FillBusinessNameCombo(db(), &names, 0);
    // Filling leaves no item current until one is selected.
    EXPECT_EQ(names.currentIndex(), -1);
    ASSERT_EQ(names.count(), 2);
    EXPECT_EQ(names.itemText(0), QStringLiteral("Alpha Auto"));
    // The selection is made by the row's key, not by its text.
    SelectBusinessInCombo(&names, zeta);
    EXPECT_EQ(names.currentText(), QStringLiteral("zeta Motors"));
    EXPECT_EQ(IndexOfComboID(&names, alpha), 0);
    // Both -1 and a key that is not listed give -1.
    EXPECT_EQ(IndexOfComboID(&names, -1), -1);
    EXPECT_EQ(IndexOfComboID(&names, 999), -1);
    // Reloading replaces the items rather than adding to them, so the count stays at 2.
    ReloadBusinessNameCombo(db(), &names, 0);
    EXPECT_EQ(names.count(), 2);

    db().dropTable(QStringLiteral("BizAddr"));
    // With the table gone the reload fails: the combo is emptied and the user is told.
    ReloadBusinessNameCombo(db(), &names, 0);
    EXPECT_EQ(names.count(), 0);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Fail to get name list.")});
}

// A phone number or address pasted from a web page or a mail keeps to one
// line, as typing does: a break becomes a blank and a control character is
// dropped, so the address book's row and the printed card show it whole.
TEST_F(BusinessAddrDialog, APastedPhoneOrEmailIsStoredOnOneLine) {
    // Three people joined by zero-width joiners. The joiners are format characters, not control
    // characters, so the sequence must come through whole.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    struct Case {
        const char* name;
        QString pasted; // before the phone number and the address
        QString stored;
    };
    // CR LF becomes a single blank. LF, the two Unicode separators, a tab and NEL each become a
    // blank. NUL and BEL are dropped.
    const QList<Case> cases = {
        {"CR LF", "Shop\r\n", "Shop "},
        {"LF", "Shop\n", "Shop "},
        {"a line separator", QStringLiteral("Shop\u2028"), "Shop "},
        {"a paragraph separator", QStringLiteral("Shop\u2029"), "Shop "},
        {"a tab", "Shop\t", "Shop "},
        {"NUL", QString::fromUtf16(u"Shop\0", 5), "Shop"},
        {"BEL", "Shop\a", "Shop"},
        {"next line (NEL)", QStringLiteral("Shop\u0085"), "Shop "},
        {"an emoji joined by zero-width joiners", family, family},
    };
    // The field is emptied first, then filled through the clipboard and the paste shortcut, as a
    // user pastes.
    const auto pasteInto = [](QDialog& d, const QString& name, const QString& text) {
        typeInto(d, name, QString());
        QApplication::clipboard()->setText(text);
        QTest::keySequence(edit(d, name), QKeySequence::Paste);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the dialog again with its own driver and step.
        ModalDriver driver;
        driver.then([&](QDialog& d) {
            pasteInto(d, QStringLiteral("EditOne"), c.pasted + QStringLiteral("555-0100"));
            pasteInto(d, QStringLiteral("EditThree"), c.pasted + QStringLiteral("a@b.example"));
            clickButton(d, QStringLiteral("OKBtn"));
        });
        int bizId = 0;
        ASSERT_TRUE(ExecuteBusinessAddrDialog(db(), QStringLiteral("Tire Town"), -1, bizId));
        const auto read = ReadBizAddr(db(), bizId);
        ASSERT_TRUE(read.ok() && read.value());
        // The same cleaning applies to the phone slot and the email slot alike.
        EXPECT_EQ(read.value()->Phone1, c.stored + QStringLiteral("555-0100"));
        EXPECT_EQ(read.value()->Email, c.stored + QStringLiteral("a@b.example"));
    }
    // No case produced a message.
    EXPECT_TRUE(messages.messages().isEmpty());
}

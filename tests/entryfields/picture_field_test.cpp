// The picture field in a dialog, used as a user uses it: keys, clicks, focus.
#include "entryfields/core/field_exceptions.h"
#include "entryfields/core/key_codes.h"
#include "entryfields/widgets/picture_field.h"
#include "platform/ui/message_dialogs.h"
#include "window_waits.h"

#include "qt_print.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// A dialog with two date fields, OK (the default button, checking the fields
// through the controller) and Cancel.
class DateDialog : public QDialog {
public:
    DateDialog() {
        controller = new TFldController(this);
        first = dateField(QStringLiteral("FldFirst"));
        second = dateField(QStringLiteral("FldSecond"));
        ok = new QPushButton(QStringLiteral("&OK"), this);
        ok->setObjectName(QStringLiteral("ButtonOK"));
        ok->setDefault(true);
        cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("ButtonCancel"));
        controller->SetBtnCancel(cancel);
        connect(ok, &QPushButton::clicked, this, [this] {
            ++okClicks;
            if (controller->ValidateAll())
                accept();
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addLayout(buttons);
    }

    void showActive() {
        show();
        QApplication::setActiveWindow(this);
        test::waitForActive(this);
        first->setFocus(Qt::TabFocusReason);
        QApplication::processEvents(); // the focus-in event enters the field before typing
    }

    TFldController* controller;
    TFldPictureField* first;
    TFldPictureField* second;
    QPushButton* ok;
    QPushButton* cancel;
    int okClicks = 0;

private:
    TFldPictureField* dateField(const QString& name) {
        auto* field = new TFldPictureField(this);
        field->setObjectName(name);
        field->SetDataType(pftDate);
        field->SetPictureMask(QStringLiteral("MM/DD/yyyy"));
        field->SetTrimBlanks(false);
        return field;
    }
};

// A failed check posts the refocus and the error message, and each of them
// may post a follow-up: a few rounds let every one of them run.
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

TEST(PictureFieldWidget, TypedKeysMakeTheDate) {
    DateDialog dialog;
    dialog.showActive();
    ASSERT_TRUE(dialog.first->hasFocus());
    // Eight digits fill the mask's slots in order and the slashes are stepped over, so "12312024"
    // becomes "12/31/2024" without the separators being typed.
    QTest::keyClicks(dialog.first, QStringLiteral("12312024"));
    EXPECT_EQ(dialog.first->Model().text(), QStringLiteral("12/31/2024"));
    EXPECT_EQ(dialog.first->GetAsDate(), QDate(2024, 12, 31));
    // Typing sets the model's modified flag, which the test expects to be true after these keys.
    EXPECT_TRUE(dialog.first->Model().modified());

    // A two-digit year is shown in its century once the field is left.
    QTest::keyClick(dialog.first, Qt::Key_Home);
    // Home, then Shift+End, selects the whole text, so the keys typed next replace it instead of
    // being inserted.
    QTest::keyClick(dialog.first, Qt::Key_End, Qt::ShiftModifier);
    // A typed slash ends the current part. Month 7 and day 4 are each padded with a leading blank,
    // and the year is left as "24" for now.
    QTest::keyClicks(dialog.first, QStringLiteral("7/4/24"));
    // Leaving the field with Tab is the point at which the two-digit year is expanded, so the
    // expected text is checked only after the Tab.
    QTest::keyClick(dialog.first, Qt::Key_Tab);
    EXPECT_EQ(dialog.first->Model().text(), QStringLiteral(" 7/ 4/2024"));

    // An input method's committed text is typed as characters.
    dialog.second->setFocus(Qt::TabFocusReason);
    // The committed string goes through the same path as typed characters, slashes included. This
    // is why the result is checked as a date rather than as raw text.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("7/4/2025"));
    QApplication::sendEvent(dialog.second, &commit);
    EXPECT_EQ(dialog.second->GetAsDate(), QDate(2025, 7, 4));
}

TEST(PictureFieldWidget, EnterAndEscapeReachTheDialogsButtons) {
    {
        DateDialog dialog;
        dialog.showActive();
        QTest::keyClicks(dialog.first, QStringLiteral("01022024"));
        // Return in the field reaches the default OK button. A valid date lets ValidateAll pass,
        // so the test expects exactly one click and an accepted dialog.
        QTest::keyClick(dialog.first, Qt::Key_Return);
        settle();
        EXPECT_EQ(dialog.okClicks, 1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    {
        DateDialog dialog;
        dialog.showActive();
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        // Escape rejects the dialog. The unchanged okClicks shows that the rejection did not go
        // through the OK handler.
        QTest::keyClick(dialog.first, Qt::Key_Escape);
        settle();
        EXPECT_EQ(rejected.count(), 1);
        EXPECT_EQ(dialog.okClicks, 0);
    }
}

TEST(PictureFieldWidget, OkWithAnInvalidValueDoesNotFireAndReportsOnce) {
    MessageRecorder recorder;
    DateDialog dialog;
    dialog.showActive();
    // A month of 13 still fits the mask, so the text reads "13/01/2024" while the date itself is
    // invalid.
    QTest::keyClicks(dialog.first, QStringLiteral("13012024"));
    QSignalSpy accepted(&dialog, &QDialog::accepted);

    // A click: the field's check on leaving fails, the click is swallowed.
    QTest::mouseClick(dialog.ok, Qt::LeftButton);
    settle();
    EXPECT_EQ(dialog.okClicks, 0);
    EXPECT_EQ(accepted.count(), 0);
    // Only one message is expected, even though the refocus and the message are both posted
    // events.
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("Value is not a valid date")});
    EXPECT_TRUE(dialog.first->hasFocus());
    EXPECT_EQ(dialog.first->Model().text(), QStringLiteral("13/01/2024")); // kept for correction

    // Enter: the dialog's own check on OK.
    recorder.clear();
    // Return keeps the focus in the field, so this time the failure comes from ValidateAll in the
    // OK handler. It too must give a single message.
    QTest::keyClick(dialog.first, Qt::Key_Return);
    settle();
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("Value is not a valid date")});

    // Corrected, the dialog closes.
    recorder.clear();
    QTest::keyClick(dialog.first, Qt::Key_Home);
    // The field starts in insert mode, as the insert-mode test checks. This key switches it to
    // overwrite, so "01" replaces "13" and gives 01/01/2024.
    QTest::keyClick(dialog.first, Qt::Key_Insert); // overwrite
    QTest::keyClicks(dialog.first, QStringLiteral("01"));
    QTest::keyClick(dialog.first, Qt::Key_Return);
    settle();
    EXPECT_TRUE(recorder.texts().isEmpty());
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(dialog.first->GetAsDate(), QDate(2024, 1, 1));
}

// OK pressed with the focus in a wrong field leaves the focus there: the
// field is checked again when the user then leaves it.
TEST(PictureFieldWidget, AFieldRefusedOnOkIsCheckedAgainOnLeaving) {
    MessageRecorder recorder;
    DateDialog dialog;
    QStringList postEdits;
    // Each call records the sender's object name. At the end the test expects exactly one entry,
    // from the first field, made once it is left with a valid date.
    dialog.controller->OnPostEdit = [&](QObject* sender, QWidget*) {
        postEdits << sender->objectName();
    };
    dialog.showActive();
    QTest::keyClicks(dialog.first, QStringLiteral("13012024"));
    QTest::keyClick(dialog.first, Qt::Key_Return);
    settle();
    ASSERT_EQ(recorder.texts(), QStringList{QStringLiteral("Value is not a valid date")});

    recorder.clear();
    QTest::keyClick(dialog.first, Qt::Key_Home);
    QTest::keyClick(dialog.first, Qt::Key_Insert);        // overwrite
    // Overwrite is still on from the previous key, so "14" replaces "13". Month 14 is still
    // invalid.
    QTest::keyClicks(dialog.first, QStringLiteral("14")); // still no month
    // The field was already refused once through OK, yet Tab runs its leaving check again and
    // keeps the focus.
    QTest::keyClick(dialog.first, Qt::Key_Tab);
    settle();
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("Value is not a valid date")});
    EXPECT_TRUE(dialog.first->hasFocus());

    recorder.clear();
    QTest::keyClick(dialog.first, Qt::Key_Home);
    // Overwrite mode persists, so "01" over "14" gives 01/01/2024. This valid date lets the Tab
    // move on to the second field.
    QTest::keyClicks(dialog.first, QStringLiteral("01"));
    QTest::keyClick(dialog.first, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(recorder.texts().isEmpty());
    EXPECT_TRUE(dialog.second->hasFocus());
    EXPECT_EQ(postEdits, QStringList{QStringLiteral("FldFirst")});
}

TEST(PictureFieldWidget, CancelLeavesAnInvalidFieldWithoutAMessage) {
    MessageRecorder recorder;
    DateDialog dialog;
    // With input required and the field left empty, a check on this field would fail, which makes
    // the silent Cancel meaningful.
    dialog.first->Model().SetInputRequired(true);
    dialog.showActive();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::mouseClick(dialog.cancel, Qt::LeftButton);
    settle();
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_TRUE(recorder.texts().isEmpty());
}

// Both fields are empty and required. Tabbing out of the first field is expected to produce one
// message and keep the focus in the first field, with nothing reported for the second.
TEST(PictureFieldWidget, TwoFieldsFailingAtOnceGiveOneMessage) {
    MessageRecorder recorder;
    DateDialog dialog;
    dialog.first->Model().SetInputRequired(true);
    dialog.second->Model().SetInputRequired(true);
    dialog.showActive();
    QTest::keyClick(dialog.first, Qt::Key_Tab);
    settle();
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("A value is required in this field")});
    EXPECT_TRUE(dialog.first->hasFocus());
}

// A key the form maps to a command of its own reaches OnUserCommand and
// leaves the text alone.
TEST(PictureFieldWidget, AFormsOwnCommandReachesOnUserCommand) {
    DateDialog dialog;
    // userCommandNumber gives back the number passed to userCommand, which the test checks as 3.
    const FldCommand reminder = userCommand(3);
    // The binding in the "Default" table is VK_F1 + 4 with no shift, and it is triggered by the F5
    // press below.
    dialog.controller->EntryCommands().Add(QStringLiteral("Default"),
                                           {VK_F1 + 4, ShiftNone, 0, 0, reminder});
    QList<FldCommand> received;
    dialog.first->OnUserCommand = [&](QObject* sender, FldCommand command) {
        EXPECT_EQ(sender, dialog.first);
        received << command;
    };
    dialog.showActive();
    QTest::keyClicks(dialog.first, QStringLiteral("0102"));
    QTest::keyClick(dialog.first, Qt::Key_F5);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first(), reminder);
    EXPECT_EQ(userCommandNumber(received.first()), 3);
    // "0102" fills the month and day. The year slots stay blank because F5 produced the command
    // and typed nothing.
    EXPECT_EQ(dialog.first->Model().text(), QStringLiteral("01/02/    "));
}

TEST(PictureFieldWidget, InsertModeCarriesFromFieldToField) {
    DateDialog dialog;
    dialog.showActive();
    EXPECT_TRUE(dialog.first->Model().insertState());
    // The caret width in insert mode is kept as the baseline for the overwrite caret checked next.
    const int insertWidth = dialog.first->CaretRect().width();
    QTest::keyClick(dialog.first, Qt::Key_Insert);
    EXPECT_FALSE(dialog.first->Model().insertState());
    EXPECT_GT(dialog.first->CaretRect().width(), insertWidth); // the block caret
    QTest::keyClick(dialog.first, Qt::Key_Tab);
    settle();
    ASSERT_TRUE(dialog.second->hasFocus());
    // The overwrite mode set in the first field is found in the second field and in the
    // controller's own InsertMode, so the mode is shared through the controller.
    EXPECT_FALSE(dialog.second->Model().insertState());
    EXPECT_FALSE(dialog.controller->InsertMode());

    // Overwriting in the second field, as the mode says.
    QTest::keyClick(dialog.second, Qt::Key_Home);
    QTest::keyClicks(dialog.second, QStringLiteral("1"));
    // In overwrite mode, "1" replaces the first slot of the blank text "  /  /    ", giving "1 /
    // /    ".
    EXPECT_EQ(dialog.second->Model().text(), QStringLiteral("1 /  /    "));
}

TEST(PictureFieldWidget, TheCaretRectangleIsGivenToInputMethods) {
    DateDialog dialog;
    dialog.showActive();
    EXPECT_TRUE(dialog.first->CaretShowing());
    const QRect caret = dialog.first->CaretRect();
    EXPECT_FALSE(caret.isEmpty());
    // The cursor rectangle that input methods query must equal the field's own CaretRect.
    EXPECT_EQ(dialog.first->inputMethodQuery(Qt::ImCursorRectangle).toRectF(), QRectF(caret));
    QTest::keyClicks(dialog.first, QStringLiteral("12"));
    // After two digits the caret has moved right, which shows the rectangle follows the typing
    // position.
    EXPECT_GT(dialog.first->CaretRect().left(), caret.left());
    EXPECT_TRUE(dialog.first->inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST(PictureFieldWidget, SoftValidationLetsTheFocusGoAndPaintsTheErrorColours) {
    MessageRecorder recorder;
    DateDialog dialog;
    // With soft validation, an invalid value does not hold the focus and no message appears. The
    // field is only marked invalid and painted in red.
    dialog.first->Model().SetSoftValidation(true);
    dialog.showActive();
    // The colour is sampled at a point six pixels in from the right edge, halfway down, both
    // before and after the failure.
    const QPoint inside(dialog.first->width() - 6, dialog.first->height() / 2);
    const QColor normal = dialog.first->grab().toImage().pixelColor(inside);
    QTest::keyClicks(dialog.first, QStringLiteral("13012024"));
    QTest::keyClick(dialog.first, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(dialog.second->hasFocus());
    EXPECT_TRUE(recorder.texts().isEmpty());
    EXPECT_FALSE(dialog.first->Model().IsValid());
    EXPECT_EQ(dialog.first->grab().toImage().pixelColor(inside), QColor(Qt::red));
    // This check guards the red comparison above: if the normal colour were already red, that
    // comparison would prove nothing.
    EXPECT_NE(normal, QColor(Qt::red));

    // Setting a valid date alone is not what restores the colour. Validate(true) re-runs the
    // check, and only then is IsValid true and the normal colour back.
    dialog.first->SetAsDate(QDate(2024, 1, 13));
    dialog.first->Validate(true);
    EXPECT_TRUE(dialog.first->Model().IsValid());
    EXPECT_EQ(dialog.first->grab().toImage().pixelColor(inside), normal);
}

TEST(PictureFieldWidget, ClipboardCopyAndPaste) {
    DateDialog dialog;
    dialog.showActive();
    dialog.first->SetAsDate(QDate(2024, 2, 29));
    // An end far past the ten characters selects the whole text, as the copied string shows.
    dialog.first->SetSelection(0, 65535);
    QTest::keyClick(dialog.first, Qt::Key_C, Qt::ControlModifier);
    // The clipboard receives the shown text, including the blank that pads month 2.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(" 2/29/2024"));
    dialog.second->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog.second, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialog.second->GetAsDate(), QDate(2024, 2, 29));
}

TEST(PictureFieldWidget, AFieldWithoutControllerIsMisuse) {
    TFldPictureField field;
    // A field with no parent form has no controller to find, so setting its text throws.
    EXPECT_THROW(field.SetAsString(QStringLiteral("x")), ENoControllerAssigned);
    QWidget form;
    auto* controller = new TFldController(&form);
    // Epochs 1599 and 4000 are both refused, and each time the controller keeps DefaultEpoch.
    controller->SetEpoch(1599);
    EXPECT_EQ(controller->Epoch(), DefaultEpoch);
    controller->SetEpoch(4000);
    EXPECT_EQ(controller->Epoch(), DefaultEpoch);
    auto* inForm = new TFldPictureField(&form);
    // A field created inside a form with a controller finds that controller. Because no date type
    // is set, "abc" is kept as text but cannot be read as a date.
    inForm->SetAsString(QStringLiteral("abc"));
    EXPECT_EQ(inForm->Controller(), controller);
    EXPECT_EQ(inForm->GetAsString(), QStringLiteral("abc"));
    EXPECT_THROW(inForm->GetAsDate(), EInvalidDataType);
}

TEST(PictureFieldWidget, OpeningADialogSelectsItsFirstField) {
    DateDialog dialog;
    dialog.first->SetAsDate(QDate(2024, 1, 2));
    dialog.showActive();
    // Entering the dialog selects all ten characters of the loaded date, so the typing below
    // replaces it.
    EXPECT_EQ(dialog.first->Model().selStart(), 0);
    EXPECT_EQ(dialog.first->Model().selEnd(), 10);
    QTest::keyClicks(dialog.first, QStringLiteral("02032025"));
    EXPECT_EQ(dialog.first->GetAsDate(), QDate(2025, 2, 3));
    // A single undo removes all eight typed digits, not just the last one.
    QTest::keyClick(dialog.first, Qt::Key_Z, Qt::ControlModifier); // back to the text of entry
    EXPECT_EQ(dialog.first->GetAsDate(), QDate(2024, 1, 2));
}

TEST(PictureFieldWidget, ErrorsGoToTheFieldThenTheControllerThenAMessageBox) {
    MessageRecorder recorder;
    DateDialog dialog;
    dialog.showActive();
    QTest::keyClicks(dialog.first, QStringLiteral("13012024"));
    QStringList fieldErrors;
    QStringList controllerErrors;
    // Errors go first to the field's OnError, if it is set. Each handler records the code and text
    // and checks that the sender is the failing field.
    dialog.first->OnError = [&](QObject* sender, unsigned short code, const QString& text) {
        EXPECT_EQ(sender, dialog.first);
        fieldErrors << QStringLiteral("%1 %2").arg(code).arg(text);
    };
    dialog.controller->OnError = [&](QObject* sender, unsigned short code, const QString& text) {
        EXPECT_EQ(sender, dialog.first);
        controllerErrors << QStringLiteral("%1 %2").arg(code).arg(text);
    };
    const QString invalid = QStringLiteral("259 Value is not a valid date");
    EXPECT_FALSE(dialog.controller->ValidateAll());
    settle();
    EXPECT_EQ(fieldErrors, QStringList{invalid});
    // With the field's handler cleared, the same failure goes to the controller's OnError.
    dialog.first->OnError = nullptr;
    EXPECT_FALSE(dialog.controller->ValidateAll());
    settle();
    EXPECT_EQ(controllerErrors, QStringList{invalid});
    // With both handlers cleared, the error ends in one error-kind message box.
    dialog.controller->OnError = nullptr;
    EXPECT_FALSE(dialog.controller->ValidateAll());
    settle();
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().at(0).kind, MsgKind::Error);
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("Value is not a valid date")});
}

TEST(PictureFieldWidget, TheFormsOwnChecksAndTheirTexts) {
    MessageRecorder recorder;
    DateDialog dialog;
    unsigned short code = 0;
    // The form's own check copies the test's current code into error, and any nonzero value makes
    // ValidateAll fail.
    dialog.first->OnUserValidation = [&](QObject*, unsigned short& error) { error = code; };
    dialog.showActive();
    QTest::keyClicks(dialog.first, QStringLiteral("01022024"));
    dialog.controller->SetLastErrorText(QStringLiteral("The date must fall in the warranty."));
    // The test expects this code to be reported with the text set just above through
    // SetLastErrorText.
    code = 32768;
    EXPECT_FALSE(dialog.controller->ValidateAll());
    settle();
    // The test expects this code to be reported with the plain text "Entry Error" instead.
    code = 5;
    EXPECT_FALSE(dialog.controller->ValidateAll());
    settle();
    EXPECT_EQ(recorder.texts(), (QStringList{QStringLiteral("The date must fall in the warranty."),
                                             QStringLiteral("Entry Error")}));
    // A zero code passes the form's own check, and the date is valid, so ValidateAll succeeds.
    code = 0;
    EXPECT_TRUE(dialog.controller->ValidateAll());
}

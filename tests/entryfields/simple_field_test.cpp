// The simple field in a dialog, typed into as a user types.
#include "entryfields/widgets/simple_field.h"
#include "platform/ui/message_dialogs.h"

#include "qt_print.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <utility>

using namespace mobrivex;

namespace {

// Odometer readings and a rate as the lease and loan dialogs hold them.
class ReadingsDialog : public QDialog {
public:
    ReadingsDialog() {
        new TFldController(this);
        start = reading(QStringLiteral("FldSimpleFieldStartMi"));
        allowed = reading(QStringLiteral("FldSimpleYrlyMiAllowed"));
        rate = new TFldSimpleField(this);
        rate->setObjectName(QStringLiteral("FldSimpleFieldLoanIntRate"));
        rate->SetDataType(sftReal);
        rate->Model().SetDecimalPlaces(3);
        rate->SetUninitialized(true);
        layout()->addWidget(rate);
    }

    void showActive() {
        show();
        QApplication::setActiveWindow(this);
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
        start->setFocus(Qt::TabFocusReason);
        QApplication::processEvents(); // the focus-in event enters the field before typing
    }

    TFldSimpleField* start;
    TFldSimpleField* allowed;
    TFldSimpleField* rate;

private:
    TFldSimpleField* reading(const QString& name) {
        auto* field = new TFldSimpleField(this);
        field->setObjectName(name);
        field->SetDataType(sftLongInt);
        field->SetPictureMask(QLatin1Char('9'));
        field->SetMaxLength(8);
        field->Model().SetSoftValidation(true);
        field->SetUninitialized(true);
        field->SetTrimBlanks(false);
        if (!layout())
            new QVBoxLayout(this);
        layout()->addWidget(field);
        return field;
    }
};

} // namespace

TEST(SimpleFieldWidget, AnOdometerReadingTakesDigitsOnly) {
    ReadingsDialog dialog;
    dialog.showActive();
    ASSERT_TRUE(dialog.start->hasFocus());
    EXPECT_EQ(dialog.allowed->Model().DisplayText(), QStringLiteral(" ")); // uninitialized
    EXPECT_EQ(dialog.start->Model().DisplayText(), QStringLiteral("0"));
    QTest::keyClicks(dialog.start, QStringLiteral("12,345-"));
    EXPECT_EQ(dialog.start->Model().DisplayText(), QStringLiteral("12345"));
    QTest::keyClick(dialog.start, Qt::Key_Home);
    QTest::keyClick(dialog.start, Qt::Key_Delete);
    QTest::keyClick(dialog.start, Qt::Key_Right);
    QTest::keyClicks(dialog.start, QStringLiteral("7"));
    EXPECT_EQ(dialog.start->Model().text(), QStringLiteral("27345"));
    QTest::keyClick(dialog.start, Qt::Key_Tab);
    QApplication::processEvents(); // posted focus and check events run
    EXPECT_TRUE(dialog.allowed->hasFocus());
    EXPECT_EQ(dialog.start->GetAsInteger(), 27345);
    EXPECT_FALSE(dialog.start->Model().Uninitialized());
    EXPECT_EQ(dialog.allowed->Model().DisplayText(), QStringLiteral("0"));

    // Eight digits fill the field; the ninth goes nowhere.
    QTest::keyClicks(dialog.allowed, QStringLiteral("123456789"));
    EXPECT_EQ(dialog.allowed->Model().text(), QStringLiteral("12345678"));
    EXPECT_TRUE(dialog.allowed->hasFocus());
}

TEST(SimpleFieldWidget, AFullFieldMovesOnWhenAskedAndARateReadsBack) {
    MessageRecorder recorder;
    ReadingsDialog dialog;
    dialog.start->Model().SetAutoAdvanceChar(true);
    dialog.showActive();
    QTest::keyClicks(dialog.start, QStringLiteral("12345678"));
    QApplication::processEvents(); // the field moves the focus on through a posted event
    EXPECT_TRUE(dialog.allowed->hasFocus());
    EXPECT_EQ(dialog.start->GetAsInteger(), 12345678);

    dialog.rate->setFocus(Qt::TabFocusReason);
    QApplication::processEvents(); // the focus-in event enters the field
    QTest::keyClicks(dialog.rate, QStringLiteral("6.25"));
    EXPECT_DOUBLE_EQ(dialog.rate->GetAsFloat(), 6.25);
    dialog.rate->SetAsFloat(1.0 / 3);
    EXPECT_EQ(dialog.rate->Model().text(), QStringLiteral("0.333"));
    EXPECT_TRUE(recorder.texts().isEmpty());
}

// What the user typed stays marked modified when the focus leaves the field
// and comes back; undoing the next visit's typing keeps that mark too.
TEST(SimpleFieldWidget, AnEditStaysModifiedWhenTheFieldIsEnteredAgain) {
    ReadingsDialog dialog;
    dialog.showActive();
    QTest::keyClicks(dialog.start, QStringLiteral("61450"));
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_Backtab, Qt::ShiftModifier}}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents(); // posted focus and check events run
    }
    ASSERT_TRUE(dialog.start->hasFocus());
    EXPECT_TRUE(dialog.start->Model().modified());
    EXPECT_FALSE(dialog.allowed->Model().modified()); // entered, never typed into

    QTest::keyClicks(dialog.start, QStringLiteral("9"));
    QTest::keyClick(dialog.start, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dialog.start->GetAsInteger(), 61450);
    EXPECT_TRUE(dialog.start->Model().modified());

    // A mark the program clears stays cleared until the user types again.
    dialog.start->Model().SetModified(false);
    QTest::keyClick(dialog.start, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_FALSE(dialog.start->Model().modified());
}

// The simple field in a dialog, typed into as a user types.
#include "entryfields/widgets/simple_field.h"
#include "platform/ui/message_dialogs.h"
#include "window_waits.h"

#include "qt_print.h"

#include <QApplication>
#include <QClipboard>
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
        test::waitForActive(this);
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

// What typing refuses, a paste does not bring in: a free-text field takes a
// pasted break as a blank and no control character; a reading keeps its digits.
TEST(SimpleFieldWidget, APasteKeepsToOneLine) {
    ReadingsDialog dialog;
    auto* text = new TFldSimpleField(&dialog);
    text->setObjectName(QStringLiteral("FldSimpleFieldDescription"));
    text->SetDataType(sftString);
    text->SetMaxLength(50);
    dialog.layout()->addWidget(text);
    dialog.showActive();
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    struct Case {
        const char* name;
        QString pasted;
        QString text;    // what the free-text field holds
        QString reading; // what the odometer reading holds
    };
    const QList<Case> cases = {
        {"CR LF", "Oil\r\n1200", "Oil 1200", "1200"},
        {"LF", "Oil\n1200", "Oil 1200", "1200"},
        {"a line separator", QStringLiteral("Oil\u20281200"), "Oil 1200", "1200"},
        {"a paragraph separator", QStringLiteral("Oil\u20291200"), "Oil 1200", "1200"},
        {"a tab", "Oil\t1200", "Oil 1200", "1200"},
        {"NUL",
         QString::fromUtf16(u"Oil\0"
                            u"1200",
                            8),
         "Oil1200", "1200"},
        {"BEL", "Oil\a1200", "Oil1200", "1200"},
        {"next line (NEL)", QStringLiteral("Oil\u00851200"), "Oil 1200", "1200"},
        {"a delete",
         "Oil\x7F"
         "1200",
         "Oil1200", "1200"},
        {"an emoji joined by zero-width joiners", family + QStringLiteral("12"),
         family + QStringLiteral("12"), "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->setText(c.pasted);
        for (TFldSimpleField* field : {text, dialog.start}) {
            field->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            field->ClearWindowText();
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(text->GetAsString(), c.text);
        EXPECT_EQ(dialog.start->Model().text(), c.reading);
    }
}

// The numeric field in a dialog: typed into as a user types, and as the
// read-only total the program's dialogs show.
#include "entryfields/widgets/numeric_field.h"
#include "window_waits.h"

#include "qt_print.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

class TotalsDialog : public QDialog {
public:
    TotalsDialog() {
        new TFldController(this);
        amount = field(QStringLiteral("FldNumericFieldAmount"), nftDouble, "$##,###.##");
        total = field(QStringLiteral("FldNumericFieldTotalCosts"), nftDouble, "$##,###.##");
        total->SetReadOnly(true);
        total->setFocusPolicy(Qt::NoFocus);
        total->SetUninitialized(true);
        total->Model().SetRangeLo(QStringLiteral("0"));
        distance = field(QStringLiteral("FldNumericTotalBussDist"), nftLongInt, "9,999,999");
        distance->SetReadOnly(true);
    }

    void showActive() {
        show();
        QApplication::setActiveWindow(this);
        test::waitForActive(this);
        amount->setFocus(Qt::TabFocusReason);
        QApplication::processEvents(); // the focus-in event enters the field before typing
    }

    TFldNumericField* amount;
    TFldNumericField* total;
    TFldNumericField* distance;

private:
    TFldNumericField* field(const QString& name, TNumericDataType type, const char* mask) {
        auto* f = new TFldNumericField(this);
        f->setObjectName(name);
        f->SetDataType(type);
        f->SetPictureMask(QString::fromLatin1(mask));
        f->setMinimumWidth(160);
        if (!layout())
            new QVBoxLayout(this);
        layout()->addWidget(f);
        return f;
    }
};

// The leftmost column that holds ink, in the field's text area.
int leftmostInk(TFldBaseEntryField* field) {
    const QImage image = field->grab().toImage();
    const QColor back = image.pixelColor(4, image.height() / 2);
    for (int x = 4; x < image.width() - 4; ++x) {
        for (int y = 4; y < image.height() - 4; ++y) {
            if (image.pixelColor(x, y) != back)
                return x;
        }
    }
    return -1;
}

} // namespace

TEST(NumericFieldWidget, TypedLikeACalculatorAndShownInTheMaskOnLeaving) {
    TotalsDialog dialog;
    dialog.showActive();
    ASSERT_TRUE(dialog.amount->hasFocus());
    int changes = 0;
    dialog.amount->OnChange = [&](QObject*) { ++changes; };
    QTest::keyClicks(dialog.amount, QStringLiteral("1234"));
    EXPECT_EQ(dialog.amount->Model().DisplayText(), QStringLiteral("$1,234"));
    QTest::keyClicks(dialog.amount, QStringLiteral(".5"));
    EXPECT_EQ(dialog.amount->Model().DisplayText(), QStringLiteral("$1,234.5"));
    QTest::keyClick(dialog.amount, Qt::Key_Left); // the caret stays at the right
    QTest::keyClick(dialog.amount, Qt::Key_Backspace);
    EXPECT_EQ(dialog.amount->Model().DisplayText(), QStringLiteral("$1,234."));
    QTest::keyClicks(dialog.amount, QStringLiteral("75"));
    EXPECT_EQ(changes, 9);
    EXPECT_TRUE(dialog.amount->Model().modified());

    QTest::keyClick(dialog.amount, Qt::Key_Tab);
    QApplication::processEvents(); // posted focus and check events run
    EXPECT_TRUE(dialog.distance->hasFocus());
    EXPECT_EQ(dialog.amount->Model().DisplayText(), QStringLiteral("$1,234.75"));
    EXPECT_DOUBLE_EQ(dialog.amount->GetAsFloat(), 1234.75);
    EXPECT_EQ(dialog.amount->MaxLength(), 10);
}

TEST(NumericFieldWidget, AReadOnlyTotalShowsWhatTheDialogWrites) {
    TotalsDialog dialog;
    dialog.showActive();
    dialog.total->SetAsFloat(1234.5);
    EXPECT_EQ(dialog.total->Model().DisplayText(), QString()); // uninitialized
    dialog.total->SetUninitialized(false);
    EXPECT_EQ(dialog.total->Model().DisplayText(), QStringLiteral("$1,234.50"));
    EXPECT_DOUBLE_EQ(dialog.total->GetAsFloat(), 1234.5);
    // Drawn against the right edge.
    EXPECT_GT(leftmostInk(dialog.total), dialog.total->width() / 2);

    dialog.total->SetAsFloat(250000);
    EXPECT_EQ(dialog.total->Model().DisplayText(), QStringLiteral("**********"));
    EXPECT_DOUBLE_EQ(dialog.total->GetAsFloat(), 0);

    dialog.distance->SetAsInteger(1234567);
    EXPECT_EQ(dialog.distance->Model().DisplayText(), QStringLiteral("1,234,567"));
    dialog.distance->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(dialog.distance, QStringLiteral("9"));
    EXPECT_EQ(dialog.distance->GetAsInteger(), 1234567);
}

// The program steps the focused field as the user's Inc key would, telling
// the form; clearing a read-only total sets it to nothing typed (zero)
// without telling the form and leaves it read-only.
TEST(NumericFieldWidget, TheProgramStepsAndClearsThroughTheField) {
    TotalsDialog dialog;
    dialog.showActive();
    dialog.distance->setFocus(Qt::TabFocusReason);
    QApplication::processEvents(); // the focus-in event enters the field
    dialog.distance->SetAsInteger(41);
    int changes = 0;
    dialog.distance->OnChange = [&](QObject*) { ++changes; };
    dialog.distance->IncreaseValue();
    EXPECT_EQ(dialog.distance->GetAsInteger(), 42);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(dialog.distance->Model().modified());
    dialog.distance->DecreaseValue(2);
    EXPECT_EQ(dialog.distance->GetAsInteger(), 40);
    EXPECT_EQ(changes, 2);

    dialog.distance->ClearWindowText();
    EXPECT_EQ(dialog.distance->GetAsInteger(), 0);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(dialog.distance->Model().ReadOnly());
    QTest::keyClicks(dialog.distance, QStringLiteral("7"));
    EXPECT_EQ(dialog.distance->GetAsInteger(), 0);
    // A value the program writes is taken, read-only or not, without telling the form.
    dialog.distance->SetAsInteger(7);
    EXPECT_EQ(dialog.distance->GetAsInteger(), 7);
    EXPECT_EQ(changes, 2);
}

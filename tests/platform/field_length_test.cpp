// A line edit's length as the user meets it: typing stops at the length, and
// a paste or a text set from code is cut where a reader sees a whole
// character, with the directions it opened closed.
#include "platform/ui/editable_combo.h"
#include "platform/ui/field_length.h"

#include "qt_print.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

const QString RLO = QStringLiteral("\u202E");
const QString PDF = QStringLiteral("\u202C");
const QString Smile = QStringLiteral("\U0001F600");

void paste(QLineEdit& edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keySequence(&edit, QKeySequence::Paste);
}

class LineEditLength : public ::testing::Test {
protected:
    void SetUp() override {
        setFieldLength(&edit, 6);
        edit.show();
        edit.setFocus();
    }
    QLineEdit edit;
};

TEST_F(LineEditLength, TypingStopsAtTheLengthAndCanBeUndone) {
    EXPECT_EQ(fieldLength(&edit), 6);
    QTest::keyClicks(&edit, QStringLiteral("Mercedes"));
    EXPECT_EQ(edit.text(), QStringLiteral("Merced"));
    EXPECT_TRUE(edit.isModified());
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.text(), QStringLiteral("Merced"));
    // The refused key left the typing's undo step as it was.
    edit.undo();
    EXPECT_EQ(edit.text(), QString());
}

TEST_F(LineEditLength, APasteIsCutBetweenWholeCharactersAndClosesItsOverride) {
    struct Case {
        const char* name;
        QString before;
        QString pasted;
        QString after;
    };
    const QList<Case> cases = {
        {"plain", "ab", "cdefgh", "abcdef"},
        {"a surrogate pair that does not fit", "abcde", Smile, "abcde"},
        {"a surrogate pair kept whole", "abc", QStringLiteral("d") + Smile + Smile,
         QStringLiteral("abcd") + Smile},
        {"an accent kept with its letter", "abcd", QStringLiteral("e\u0301f"),
         QStringLiteral("abcde\u0301")},
        {"an accent that does not fit with its letter", "abcde", QStringLiteral("e\u0301"),
         "abcde"},
        {"an override cut open", "ab", RLO + QStringLiteral("Focus"),
         QStringLiteral("ab") + RLO + QStringLiteral("Fo") + PDF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit.setText(c.before);
        edit.setModified(false);
        edit.end(false);
        paste(edit, c.pasted);
        EXPECT_EQ(edit.text(), c.after);
        EXPECT_EQ(edit.isModified(), c.after != c.before) << "the save must see a cut paste";
    }
}

TEST_F(LineEditLength, ATextSetFromCodeIsCutWhole) {
    QSignalSpy changed(&edit, &QLineEdit::textChanged);
    edit.setText(RLO + QStringLiteral("Land Rover"));
    EXPECT_EQ(edit.text(), RLO + QStringLiteral("Land") + PDF);
    edit.setText(QStringLiteral("Land"));
    edit.setText(QStringLiteral("Land Rover"));
    EXPECT_EQ(edit.text(), QStringLiteral("Land R"));
    EXPECT_FALSE(edit.isModified());
    for (const QList<QVariant>& signal : changed)
        EXPECT_LE(signal.at(0).toString().size(), 6);
}

TEST(FieldLengthOfACombo, AnEditableComboKeepsItsLength) {
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QStringLiteral("Volkswagon"), QStringLiteral("Audi")});
    setFieldLength(combo.lineEdit(), 5);
    combo.setCurrentIndex(0);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Volks"));
    combo.setCurrentIndex(1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Audi"));
    setFieldLength(combo.lineEdit(), 3);
    EXPECT_EQ(fieldLength(combo.lineEdit()), 3);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Aud"));
}

// What typing refuses, a paste does not bring in: a pasted break is a blank
// and a control character is dropped, with the caret after what was pasted and
// the length still kept.
TEST_F(LineEditLength, APasteKeepsToOneLine) {
    struct Case {
        const char* name;
        QString before;
        int caret;
        QString pasted;
        QString after;
        int afterCaret;
    };
    const QList<Case> cases = {
        {"a break in the middle", "ab", 1, "x\r\ny", "ax yb", 4},
        {"a break cut at the length", "abcd", 4, "\r\nxyz", "abcd x", 6},
        {"only control characters", "ab", 2, "\a\x1B", "ab", 2},
        {"a separator", "", 0, QStringLiteral("1\u20282"), "1 2", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit.setText(c.before);
        edit.setCursorPosition(c.caret);
        paste(edit, c.pasted);
        EXPECT_EQ(edit.text(), c.after);
        EXPECT_EQ(edit.cursorPosition(), c.afterCaret);
    }
    // A text set from code keeps to one line too.
    edit.setText(QStringLiteral("a\nb"));
    EXPECT_EQ(edit.text(), QStringLiteral("a b"));
}

// Boxes with no length of their own, and the edits of editable combo boxes,
// keep to one line as well.
TEST(SingleLineBoxes, AnEditWithoutALengthAndAnEditableComboKeepToOneLine) {
    QLineEdit edit;
    setSingleLine(&edit);
    EXPECT_EQ(fieldLength(&edit), -1);
    QComboBox combo;
    makeEditable(&combo);
    setFieldLength(combo.lineEdit(), 5);
    QComboBox bare;
    makeEditableWithoutCompleter(&bare);
    const QString long50 = QString(50, QLatin1Char('w'));
    for (QLineEdit* box : {&edit, combo.lineEdit(), bare.lineEdit()}) {
        SCOPED_TRACE(box == &edit ? "edit" : "combo");
        paste(*box, QStringLiteral("a\r\nb\tc"));
        EXPECT_EQ(box->text(), QStringLiteral("a b c"));
    }
    paste(edit, long50);
    EXPECT_EQ(edit.text().size(), 55) << "no length but its own";
    setFieldLength(combo.lineEdit(), 5);
    setSingleLine(combo.lineEdit());
    EXPECT_EQ(fieldLength(combo.lineEdit()), 5) << "the length stays";
}

} // namespace

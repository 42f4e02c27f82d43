#include "platform/ui/editable_combo.h"
#include "window_waits.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// The same items in a box made editable by Qt and in one made by makeEditable.
class EditableCombo : public ::testing::Test {
protected:
    QWidget window;
    QComboBox* qtMade = new QComboBox(&window);
    QComboBox* ours = new QComboBox(&window);

    void SetUp() override {
        qtMade->setEditable(true);
        makeEditable(ours);
        auto* layout = new QVBoxLayout(&window);
        for (QComboBox* combo : {qtMade, ours}) {
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems({QStringLiteral("First Bank"), QStringLiteral("Credit Union"),
                             QStringLiteral("First Credit")});
            combo->setCurrentIndex(-1);
            layout->addWidget(combo);
        }
        window.show();
        window.activateWindow();
        test::waitForActive(&window);
    }

    // What the box shows after the keys: its text and the part selected.
    static QStringList typed(QComboBox* combo, const QString& keys) {
        combo->setFocus(Qt::TabFocusReason);
        test::waitUntil([combo] { return combo->hasFocus(); });
        QTest::keyClicks(combo, keys);
        return {combo->currentText(), combo->lineEdit()->selectedText()};
    }
};

} // namespace

// Typed into, the box completes as Qt's own editable box does: inline, in
// any case, the rest of the item selected.
TEST_F(EditableCombo, CompletesAsQtsOwn) {
    for (const char* keys : {"fi", "FIRST C", "cr", "x", "First Bank"}) {
        SCOPED_TRACE(keys);
        qtMade->lineEdit()->clear();
        ours->lineEdit()->clear();
        const QStringList expected = typed(qtMade, QString::fromLatin1(keys));
        EXPECT_EQ(typed(ours, QString::fromLatin1(keys)), expected);
    }
    EXPECT_EQ(ours->currentText(), QStringLiteral("First Bank"));
}

// Items come and go after the box is made: the completer offers those it has
// when typed into, after the letters as typed.
TEST_F(EditableCombo, CompletesOverTheItemsWhenTyped) {
    ours->clear();
    ours->addItems({QStringLiteral("Lease Co")});
    EXPECT_EQ(typed(ours, QStringLiteral("le")),
              (QStringList{QStringLiteral("lease Co"), QStringLiteral("ase Co")}));
}

// The box looks and lists as Qt's own: its size, its list's delegate and
// scroll bar, its edit's frame and focus, and its completer once entered.
TEST_F(EditableCombo, IsBuiltAsQtsOwn) {
    EXPECT_EQ(ours->sizeHint(), qtMade->sizeHint());
    EXPECT_EQ(ours->minimumSizeHint(), qtMade->minimumSizeHint());
    EXPECT_EQ(ours->focusPolicy(), qtMade->focusPolicy());
    EXPECT_EQ(ours->lineEdit()->hasFrame(), qtMade->lineEdit()->hasFrame());
    EXPECT_EQ(ours->lineEdit()->palette(), qtMade->lineEdit()->palette());
    typed(ours, QString()); // entered: its completer is made
    EXPECT_EQ(ours->completer()->completionMode(), qtMade->completer()->completionMode());
    EXPECT_EQ(ours->completer()->caseSensitivity(), qtMade->completer()->caseSensitivity());
    EXPECT_EQ(ours->completer()->model(), ours->model());
    EXPECT_EQ(ours->completer()->widget(), ours);
    EXPECT_STREQ(ours->view()->itemDelegate()->metaObject()->className(),
                 qtMade->view()->itemDelegate()->metaObject()->className());
    EXPECT_EQ(ours->view()->verticalScrollBarPolicy(), qtMade->view()->verticalScrollBarPolicy());
}

namespace {

void fill(QComboBox* combo) {
    for (int i = 0; i < 40; ++i)
        combo->addItem(QStringLiteral("Item %1").arg(i));
}

} // namespace

// Beside a combo made editable the usual way and stripped of its completer,
// the same on screen, in its list and under the keys.
TEST(EditableComboWithoutCompleter, LooksAndTypesAsSetEditableWithoutItsCompleter) {
    QWidget window;
    window.setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(&window);
    auto* usual = new QComboBox;
    usual->setEditable(true);
    usual->setCompleter(nullptr);
    auto* made = new QComboBox;
    makeEditableWithoutCompleter(made);
    for (QComboBox* combo : {usual, made}) {
        fill(combo);
        layout->addWidget(combo);
    }
    window.show();
    test::waitForExposed(&window);
    window.setFocus();
    QApplication::processEvents();

    ASSERT_TRUE(made->isEditable());
    EXPECT_EQ(made->completer(), nullptr);
    EXPECT_EQ(made->focusPolicy(), usual->focusPolicy());
    EXPECT_EQ(made->sizeHint(), usual->sizeHint());
    EXPECT_EQ(made->grab().toImage(), usual->grab().toImage());
    EXPECT_STREQ(made->itemDelegate()->metaObject()->className(),
                 usual->itemDelegate()->metaObject()->className());

    for (QComboBox* combo : {usual, made}) {
        combo->setFocus();
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("Ite"));
        EXPECT_EQ(combo->currentText(), QStringLiteral("Ite")) << "nothing is completed";
    }
}

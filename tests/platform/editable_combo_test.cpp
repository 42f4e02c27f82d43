#include "platform/ui/editable_combo.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

void fill(QComboBox* combo) {
    for (int i = 0; i < 40; ++i)
        combo->addItem(QStringLiteral("Item %1").arg(i));
}

} // namespace

// Beside a combo made editable the usual way and stripped of its completer,
// the same on screen, in its list and under the keys.
TEST(EditableCombo, LooksAndTypesAsSetEditableWithoutItsCompleter) {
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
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

#include "platform/ui/screen_fit.h"
#include "window_waits.h"

#include "platform/ui/default_button.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace mobrivex;

namespace {

QRect available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A form of `rows` fields, each `fieldWidth` wide, with OK (the default) and
// Cancel in a row below it.
struct TallForm {
    explicit TallForm(int rows, int fieldWidth = 200) {
        dialog.setWindowTitle(QStringLiteral("Form"));
        auto* form = new QFormLayout;
        for (int i = 0; i < rows; ++i) {
            auto* field = new QLineEdit;
            field->setObjectName(QStringLiteral("Field%1").arg(i));
            field->setMinimumWidth(fieldWidth);
            form->addRow(QStringLiteral("Field %1:").arg(i), field);
            fields << field;
        }
        ok = new QPushButton(QStringLiteral("&OK"));
        ok->setObjectName(QStringLiteral("ButtonOK"));
        makeDialogDefault(ok);
        cancel = new QPushButton(QStringLiteral("&Cancel"));
        cancel->setObjectName(QStringLiteral("ButtonCancel"));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addLayout(form);
        layout->addLayout(buttons);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    }
    void show() {
        dialog.show();
        test::waitForExposed(&dialog);
    }
    bool inSight(QWidget* widget) const {
        const QRect place(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
        if (!dialog.rect().contains(place))
            return false;
        const auto* area = dialog.findChild<QScrollArea*>();
        if (!area || !area->isAncestorOf(widget))
            return true;
        const QRect viewport(area->viewport()->mapTo(&dialog, QPoint(0, 0)),
                             area->viewport()->size());
        return viewport.contains(place);
    }
    // The controls Tab stops at, in order.
    QStringList tabChain() const {
        QStringList names;
        QWidget* w = fields.first();
        do {
            if (w->focusPolicy() & Qt::TabFocus)
                names << w->objectName();
            w = w->nextInFocusChain();
        } while (w != fields.first());
        return names;
    }

    QDialog dialog;
    QList<QLineEdit*> fields;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

class ScreenFit : public ::testing::Test {
protected:
    void SetUp() override { installScreenFit(); }
};

// A form taller than the screen scrolls within it; its buttons stay below,
// in sight, Tab walks the fields as before and brings each into sight, and
// Enter in a field still presses OK.
TEST_F(ScreenFit, AFormTallerThanTheScreenScrollsAndKeepsItsButtonsInSight) {
    const int rows = available().height() / 20;
    TallForm form(rows);
    const QStringList chain = form.tabChain();
    form.show();
    EXPECT_TRUE(available().contains(form.dialog.frameGeometry()));
    ASSERT_NE(form.dialog.findChild<QScrollArea*>(), nullptr);
    EXPECT_TRUE(form.inSight(form.ok));
    EXPECT_TRUE(form.inSight(form.cancel));
    EXPECT_FALSE(form.inSight(form.fields.last()));
    EXPECT_EQ(form.tabChain(), chain);

    form.fields.first()->setFocus();
    for (int i = 1; i < rows; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.fields.last());
    EXPECT_TRUE(form.inSight(form.fields.last()));
    QTest::keyClick(form.fields.last(), Qt::Key_Return);
    EXPECT_EQ(form.dialog.result(), QDialog::Accepted);
}

// A form that fits is left as its program made it; one wider than the
// screen is made narrower, scrolling sideways.
TEST_F(ScreenFit, OnlyAFormLargerThanTheScreenScrolls) {
    TallForm small(3);
    small.dialog.resize(300, 200);
    small.show();
    EXPECT_EQ(small.dialog.findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(small.dialog.size(), QSize(300, 200));

    TallForm wide(3, available().width() + 100);
    wide.show();
    EXPECT_TRUE(available().contains(wide.dialog.frameGeometry()));
    EXPECT_NE(wide.dialog.findChild<QScrollArea*>(), nullptr);
    EXPECT_TRUE(wide.inSight(wide.cancel));
}

// A window larger than the screen but able to shrink is made smaller and
// moved onto the screen, whatever its program asked.
TEST_F(ScreenFit, AWindowLargerThanTheScreenIsMadeToFit) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Window"));
    (new QVBoxLayout(&window))->addWidget(new QLineEdit);
    window.resize(available().size() + QSize(200, 200));
    window.move(available().topLeft() + QPoint(150, 150));
    window.show();
    test::waitForExposed(&window);
    EXPECT_TRUE(available().contains(window.frameGeometry()));
    EXPECT_EQ(window.findChild<QScrollArea*>(), nullptr);
}

// A window is widened to show its whole title, and again when the title
// grows while it is shown.
TEST_F(ScreenFit, AWindowIsAsWideAsItsTitle) {
    QDialog dialog;
    (new QVBoxLayout(&dialog))->addWidget(new QPushButton(QStringLiteral("OK")));
    dialog.setWindowTitle(QStringLiteral("A title longer than the button"));
    dialog.show();
    test::waitForExposed(&dialog);
    const int width = dialog.width();
    EXPECT_GT(width, dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()));
    dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(", and longer still"));
    EXPECT_GT(dialog.width(), width);
    EXPECT_TRUE(available().contains(dialog.frameGeometry()));
}

} // namespace

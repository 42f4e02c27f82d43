/*
 * Tests a keyed list model built from column descriptions, and the tree view made for it. Each
 * column gives a heading and a function that makes a cell's text from a record; it may also give
 * an alignment, a shape function, a least width, a widest shape and a strike-out test. A separate
 * function gives each record's key. The model makes texts only when a cell is read, and offers
 * width texts, one per shape, which fitRecordColumns measures to size the view's columns.
 * newRecordListView takes the model over, so a test that hands it one must stop deleting it, and
 * recordListKey maps key presses to list actions.
 */
#include "platform/ui/record_list_model.h"
#include "platform/ui/record_list_view.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>
#include <QStyle>
#include <QTreeView>
#include <gtest/gtest.h>
#include <utility>

namespace mobrivex {
namespace {

// One row of the lists under test: key is what the key function returns, and cents is the amount
// the Cost column shows with two decimals.
struct Purchase {
    int key = 0;
    QDate date;
    qint64 cents = 0;
    QString note;
};

// The alignment of the Cost column, checked both on its heading and on its cells.
const Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

// A list of purchases whose columns count the texts they make.
class PurchaseList {
public:
    // Three columns: Date and Cost each add one to made for every text they make, while Note
    // counts nothing and gives no alignment or shape. The last function gives each record's key.
    PurchaseList()
        : model(new RecordList<Purchase>(
              {{QStringLiteral("Date"),
                [this](const Purchase& p) {
                    ++made;
                    return p.date.toString(QStringLiteral("M/d/yyyy"));
                },
                Qt::AlignLeft | Qt::AlignVCenter,
                [](const Purchase& p) { return dateShape(p.date); }},
               {QStringLiteral("Cost"),
                [this](const Purchase& p) {
                    ++made;
                    return QString::number(p.cents / 100.0, 'f', 2);
                },
                Right, [](const Purchase& p) { return numberShape(p.cents); }},
               {QStringLiteral("Note"), [](const Purchase& p) { return p.note; }}},
              [](const Purchase& p) { return p.key; })) {}
    // Deleting a null pointer does nothing, so a test that hands the model to a view sets model to
    // nullptr first and the view alone deletes it.
    ~PurchaseList() { delete model; }

    // Reads the cell's display text through the model, which makes the text at that moment.
    QString text(int row, int column) const { return model->index(row, column).data().toString(); }

    // How many Date and Cost texts have been made, so a test can tell when the model calls a
    // column's function.
    int made = 0;
    RecordList<Purchase>* model;
};

// Keys 7, 3 and 9 are out of order, so a row's index never equals its key. 12345678 cents is the
// widest amount, 123456.78, and the last note is empty.
QList<Purchase> someRows() {
    return {{7, QDate(2024, 1, 5), 1250, QStringLiteral("oil")},
            {3, QDate(2024, 12, 25), 99, QStringLiteral("wipers and a bulb")},
            {9, QDate(2024, 2, 6), 12345678, QString()}};
}

// setRows makes no text. Each read of a Date or Cost cell makes exactly one, and a Note read makes
// none, so made goes 0, 1, 2.
TEST(RecordListModel, ShowsEachCellThroughItsColumnWhenAskedAndOnlyThen) {
    PurchaseList list;
    list.model->setRows(someRows());
    EXPECT_EQ(list.made, 0);
    ASSERT_EQ(list.model->rowCount(), 3);
    ASSERT_EQ(list.model->columnCount(), 3);
    EXPECT_EQ(list.text(1, 0), QStringLiteral("12/25/2024"));
    EXPECT_EQ(list.made, 1);
    // 12345678 / 100.0 printed with two decimals gives 123456.78.
    EXPECT_EQ(list.text(2, 1), QStringLiteral("123456.78"));
    EXPECT_EQ(list.text(1, 2), QStringLiteral("wipers and a bulb"));
    EXPECT_EQ(list.made, 2);
    EXPECT_EQ(list.model->headerData(1, Qt::Horizontal, Qt::DisplayRole),
              QVariant(QStringLiteral("Cost")));
    EXPECT_EQ(
        list.model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
        Right);
    EXPECT_EQ(list.model->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Right);
    EXPECT_EQ(list.model->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignLeft | Qt::AlignVCenter);
}

// Every column of row 1 gives key 3 under KeyRole. rowOfKey finds key 9 at row 2 and gives -1 for
// key 4, which no row holds.
TEST(RecordListModel, EveryCellOfARowCarriesItsKey) {
    PurchaseList list;
    list.model->setRows(someRows());
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(list.model->index(1, column).data(RecordListModel::KeyRole), QVariant(3));
    EXPECT_EQ(list.model->rowOfKey(9), 2);
    EXPECT_EQ(list.model->rowOfKey(4), -1);
    // Removing row 0 moves key 9 up to row 1.
    list.model->removeRecord(0);
    EXPECT_EQ(list.model->rowOfKey(9), 1);
    EXPECT_EQ(list.model->rowCount(), 2);
}

TEST(RecordListModel, ColumnsChosenAnewComeWithTheirRows) {
    PurchaseList list;
    list.model->setRows(someRows());
    // The new columns and the new rows replace the old ones together, leaving one column and one
    // row.
    list.model->setColumns({{QStringLiteral("Note"), [](const Purchase& p) { return p.note; }}},
                           {{5, QDate(2024, 4, 1), 0, QStringLiteral("tyres")}});
    ASSERT_EQ(list.model->columnCount(), 1);
    EXPECT_EQ(list.model->headerData(0, Qt::Horizontal, Qt::DisplayRole),
              QVariant(QStringLiteral("Note")));
    EXPECT_EQ(list.model->rowCount(), 1);
    EXPECT_EQ(list.text(0, 0), QStringLiteral("tyres"));
    EXPECT_EQ(list.model->keyAt(0), 5);
}

struct Task {
    int key = 0;
    QString text;
    bool done = false;
};

// A done item's text struck through: only the strike-out is given, so the
// cell keeps the list's own font; a row set anew shows at once.
TEST(RecordListModel, AColumnStrikesThroughTheRowsItNamesAndARowSetAnewShows) {
    // struckOut picks the rows whose Task text is struck through; the Key column has no such test.
    ListColumn<Task> task{QStringLiteral("Task"), [](const Task& t) { return t.text; }};
    task.struckOut = [](const Task& t) { return t.done; };
    RecordList<Task> model(
        {task, {QStringLiteral("Key"), [](const Task& t) { return QString::number(t.key); }}},
        [](const Task& t) { return t.key; });
    model.setRows({{1, QStringLiteral("wash"), true}, {2, QStringLiteral("wax"), false}});
    const QFont struck = model.index(0, 0).data(Qt::FontRole).value<QFont>();
    EXPECT_TRUE(struck.strikeOut());
    const QFont listFont(QStringLiteral("Serif"), 17);
    // Resolving against a 17-point Serif font keeps 17 points, so strike-out is the only property
    // the cell's font sets.
    EXPECT_EQ(struck.resolve(listFont).pointSize(), 17);
    // A row that is not done gives no font at all, so the view uses its own.
    EXPECT_FALSE(model.index(1, 0).data(Qt::FontRole).isValid());
    EXPECT_FALSE(model.index(0, 1).data(Qt::FontRole).isValid()); // a column that strikes nothing

    // Records each dataChanged signal as its first and last cell.
    QList<QPair<int, int>> changed;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         changed << qMakePair(from.row(), from.column())
                                 << qMakePair(to.row(), to.column());
                     });
    // Replacing row 1 is expected to send one dataChanged that spans the whole row, columns 0 to
    // 1, and keep its key.
    model.setRow(1, {2, QStringLiteral("wax"), true});
    EXPECT_EQ(changed, (QList<QPair<int, int>>{{1, 0}, {1, 1}}));
    EXPECT_TRUE(model.index(1, 0).data(Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_EQ(model.keyAt(1), 2);
}

// The expected lists show which texts share a shape: 1/5/2024 and 3/7/2024 give one text, the
// first met, and 9.00 is left out beside 1.00. 10/7/2024, 10/17/2024, 100.00 and -1.00 each stand
// alone.
TEST(RecordListModel, WidthsAreFoundFromOneTextPerShape) {
    PurchaseList list;
    list.model->setRows({{1, QDate(2024, 1, 5), 100, QStringLiteral("a")},
                         {2, QDate(2024, 3, 7), 900, QStringLiteral("b")},
                         {3, QDate(2024, 10, 7), 10000, QStringLiteral("c")},
                         {4, QDate(2024, 10, 17), -100, QStringLiteral("a")}});
    EXPECT_EQ(list.model->widthTexts(0),
              QStringList({QStringLiteral("1/5/2024"), QStringLiteral("10/7/2024"),
                           QStringLiteral("10/17/2024")}));
    EXPECT_EQ(
        list.model->widthTexts(1),
        QStringList({QStringLiteral("1.00"), QStringLiteral("100.00"), QStringLiteral("-1.00")}));
    // Free text has no shape: every row's text counts, once each.
    const QStringList notes = list.model->widthTexts(2);
    // Compared as sets, so only which notes come back counts, not their order; "a" is in two rows
    // and counts once.
    EXPECT_EQ(QSet<QString>(notes.begin(), notes.end()),
              QSet<QString>({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

// A column whose widest shape is known stops at the first row showing it;
// rows sharing one text give it once, wherever they stand.
TEST(RecordListModel, WidthsStopAtTheWidestShapeAndTakeASharedTextOnce) {
    // The 0 is the column's least width, and WidestDateShape tells the model which shape is
    // widest.
    const QString shop = QStringLiteral("Main St Garage");
    RecordList<Purchase> model(
        {{QStringLiteral("Date"),
          [](const Purchase& p) { return p.date.toString(QStringLiteral("M/d/yyyy")); },
          Qt::AlignLeft | Qt::AlignVCenter, [](const Purchase& p) { return dateShape(p.date); }, 0,
          WidestDateShape},
         {QStringLiteral("Note"), [](const Purchase& p) { return p.note; }}},
        [](const Purchase& p) { return p.key; });
    model.setRows({{1, QDate(2024, 1, 5), 0, shop},
                   {2, QDate(2024, 12, 25), 0, shop},
                   {3, QDate(2024, 10, 7), 0, QStringLiteral("Tyres")},
                   {4, QDate(2024, 3, 17), 0, shop}});
    // 12/25/2024 is the first row of the widest shape, so the rows after it add nothing and
    // 10/7/2024 and 3/17/2024 are left out.
    EXPECT_EQ(model.widthTexts(0),
              QStringList({QStringLiteral("1/5/2024"), QStringLiteral("12/25/2024")}));
    // The shop's name, in rows 1, 2 and 4, is given once, in the order first seen, ahead of Tyres.
    EXPECT_EQ(model.widthTexts(1), QStringList({shop, QStringLiteral("Tyres")}));
}

// Each test gets a fresh view over a PurchaseList model, and a header callback that records the
// clicked column.
class RecordListView : public ::testing::Test {
protected:
    RecordListView() {
        view = newRecordListView(nullptr, QStringLiteral("ListViewPurchases"), list.model,
                                 [this](int column) { clicked << column; });
        // Without this, the PurchaseList destructor would delete the model a second time after the
        // view.
        list.model = nullptr; // the view owns it now
    }
    ~RecordListView() override { delete view; }
    // The view holds the model as a plain item model, so it is cast back to the record type.
    RecordList<Purchase>& model() { return *static_cast<RecordList<Purchase>*>(view->model()); }
    // Selects by setting the current index in column 1; the view selects whole rows.
    void select(int row) { view->setCurrentIndex(model().index(row, 1)); }

    PurchaseList list;
    QTreeView* view = nullptr;
    QList<int> clicked;
};

TEST_F(RecordListView, IsAReadOnlyReportViewSelectingOneRowAtATime) {
    EXPECT_EQ(view->objectName(), QStringLiteral("ListViewPurchases"));
    EXPECT_FALSE(view->rootIsDecorated());
    EXPECT_TRUE(view->uniformRowHeights());
    EXPECT_TRUE(view->allColumnsShowFocus());
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(view->header()->sectionsClickable());
    // Sending the header's signal directly must reach the callback with the same column.
    view->header()->sectionClicked(2);
    EXPECT_EQ(clicked, QList<int>({2}));
}

TEST_F(RecordListView, TheSelectedRowGivesItsKeyAndCanBeRemoved) {
    model().setRows(someRows());
    // With no row selected, the key is -1.
    EXPECT_EQ(selectedRecordKey(view), -1);
    // Row 1 holds key 3, the key expected below.
    select(1);
    EXPECT_EQ(selectedRecordKey(view), 3);
    removeSelectedRecord(view);
    EXPECT_EQ(model().rowCount(), 2);
    EXPECT_EQ(model().rowOfKey(3), -1);
    // Emptying the rows leaves nothing selected, so the key goes back to -1.
    model().setRows({});
    EXPECT_EQ(selectedRecordKey(view), -1);
}

TEST_F(RecordListView, EachColumnIsAsWideAsItsHeadingOrItsWidestText) {
    const auto widths = [this] {
        QList<int> w;
        for (int column = 0; column < 3; ++column)
            w << view->columnWidth(column);
        return w;
    };
    // fitRecordColumns returns the sum of the widths it sets, checked against the three column
    // widths read back.
    int total = fitRecordColumns(view);
    const QList<int> empty = widths();
    EXPECT_EQ(total, empty[0] + empty[1] + empty[2]);
    const QFontMetrics font = view->fontMetrics();
    // Even with no rows, a column is at least as wide as its heading in the header's font.
    EXPECT_GE(empty[1], view->header()->fontMetrics().horizontalAdvance(QStringLiteral("Cost")));

    model().setRows(someRows());
    total = fitRecordColumns(view);
    const QList<int> filled = widths();
    EXPECT_EQ(total, filled[0] + filled[1] + filled[2]);
    EXPECT_GT(filled[1], empty[1]); // "123456.78" is wider than "Cost"
    EXPECT_GE(filled[1], font.horizontalAdvance(QStringLiteral("123456.78")));
    EXPECT_GE(filled[2], font.horizontalAdvance(QStringLiteral("wipers and a bulb")));

    // The widest amount goes: its column narrows to the next widest.
    model().removeRecord(2);
    fitRecordColumns(view);
    EXPECT_LT(view->columnWidth(1), filled[1]);
}

// Figures in columns side by side, each right-aligned, stand apart: the
// widest figure of a column leaves two digits' room before it, where the
// figure of the column before ends.
TEST_F(RecordListView, FiguresSideBySideStandApart) {
    model().setRows(someRows());
    fitRecordColumns(view);
    const QFontMetrics font = view->fontMetrics();
    // The cell keeps a margin of the style's each side of its text.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    const int room =
        view->columnWidth(1) - margins - font.horizontalAdvance(QStringLiteral("123456.78"));
    // After the margins and the widest figure, at least the width of two digits must remain in the
    // column.
    EXPECT_GE(room, font.horizontalAdvance(QStringLiteral("00")));
}

// A column keeps a form's least width; one that stretches is left to its
// stretch and takes no part in the width of the columns sized.
TEST(RecordListWidths, ALeastWidthHoldsAndAStretchedColumnIsLeftAlone) {
    // The Cost column has no shape ({}), so every row's text counts, and it has a least width of
    // 400.
    auto* model = new RecordList<Purchase>(
        {{QStringLiteral("Note"), [](const Purchase& p) { return p.note; }},
         {QStringLiteral("Cost"),
          [](const Purchase& p) { return QString::number(p.cents); },
          Qt::AlignRight,
          {},
          400}},
        [](const Purchase& p) { return p.key; });
    QTreeView* view = newRecordListView(nullptr, QStringLiteral("ListViewNotes"), model, {});
    // Column 0 stretches and the last column does not, so only Cost is sized; the result of 400
    // shows the stretched column is left out of the total.
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    model->setRows(someRows());
    EXPECT_EQ(fitRecordColumns(view), 400);
    EXPECT_EQ(view->columnWidth(1), 400);
    delete view;
}

// Rows sharing one text and amounts of many shapes: the widest text of any
// shape still sets its column's width, wherever its row stands.
TEST(RecordListWidths, TheWidestTextSetsTheWidthAmongSharedTextsAndManyShapes) {
    // 300 rows share one note, except row 150, whose longer note must still set the Note width
    // wherever it stands.
    const QString shop = QStringLiteral("Main St Garage");
    QList<Purchase> rows;
    for (int i = 0; i < 300; ++i)
        rows.append({i, QDate(2024, 1 + i % 12, 1 + i % 28), qint64(i % 7) * 1000 + i, shop});
    rows[150].note = QStringLiteral("Main St Garage and Tyres");
    // -88888888 cents prints as -888888.88, the widest amount.
    rows[220].cents = -88888888;
    PurchaseList list;
    // Hands the model to the view and leaves null behind, so PurchaseList does not delete it too.
    RecordList<Purchase>* model = std::exchange(list.model, nullptr); // the view's now
    QTreeView* view = newRecordListView(nullptr, QStringLiteral("ListViewPurchases"), model, {});
    model->setRows(rows);
    fitRecordColumns(view);
    const QFontMetrics font = view->fontMetrics();
    EXPECT_GE(view->columnWidth(2), font.horizontalAdvance(rows[150].note));
    EXPECT_GE(view->columnWidth(1), font.horizontalAdvance(QStringLiteral("-888888.88")));
    // 12/28/2024 is present: i = 83 gives month 1 + 83 % 12 = 12 and day 1 + 83 % 28 = 28.
    EXPECT_GE(view->columnWidth(0), font.horizontalAdvance(QStringLiteral("12/28/2024")));
    delete view;
}

// A list whose font changes is fitted in its new font, and back again.
TEST_F(RecordListView, ColumnsFollowTheFont) {
    model().setRows(someRows());
    QList<int> widths;
    // Going from 12 to 20 pixels and back to 12 must widen Cost and then give back the first
    // width.
    for (const int pixels : {12, 20, 12}) {
        QFont font = view->font();
        font.setPixelSize(pixels);
        view->setFont(font);
        fitRecordColumns(view);
        EXPECT_GE(view->columnWidth(1),
                  QFontMetrics(font).horizontalAdvance(QStringLiteral("123456.78")))
            << pixels;
        widths << view->columnWidth(1);
    }
    EXPECT_GT(widths[1], widths[0]);
    EXPECT_EQ(widths[2], widths[0]);
}

// Delete and Enter act only with no modifier; the keypad's Enter carries KeypadModifier and still
// edits, while Shift+Return and other keys do nothing.
TEST(RecordListKeys, DeleteDeletesAndEnterEditsUnlessModified) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        RecordListKeyAction action;
    } cases[] = {
        {Qt::Key_Delete, Qt::NoModifier, RecordListKeyAction::Delete},
        {Qt::Key_Return, Qt::NoModifier, RecordListKeyAction::Edit},
        {Qt::Key_Enter, Qt::KeypadModifier, RecordListKeyAction::Edit},
        {Qt::Key_Return, Qt::ShiftModifier, RecordListKeyAction::None},
        {Qt::Key_Down, Qt::NoModifier, RecordListKeyAction::None},
    };
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(recordListKey(event), c.action) << c.key;
    }
}

} // namespace
} // namespace mobrivex

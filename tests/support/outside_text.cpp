#include "outside_text.h"

#include "entryfields/widgets/entry_field.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace mobrivex::test {

namespace {

// Of a name: the nearest object name up the parents.
QString nameOf(const QObject* object) {
    const QObject* named = object;
    while (named && named->objectName().isEmpty())
        named = named->parent();
    return (named ? named->objectName() : QString()) + QStringLiteral(" (") +
           QLatin1String(object->metaObject()->className()) + QLatin1Char(')');
}

// Qt takes a tool tip for markup when it looks like markup.
bool toolTipShowsMarkup(const QString& tip, const QString& marker) {
    return tip.contains(marker) && Qt::mightBeRichText(tip);
}

void itemToolTips(const QAbstractItemModel& model, const QModelIndex& parent, int& left,
                  const QString& marker, const QString& view, QStringList& found) {
    for (int row = 0; row < model.rowCount(parent) && left > 0; ++row) {
        for (int column = 0; column < model.columnCount(parent) && left > 0; ++column, --left) {
            const QModelIndex index = model.index(row, column, parent);
            const QString tip = model.data(index, Qt::ToolTipRole).toString();
            if (toolTipShowsMarkup(tip, marker))
                found << view + QStringLiteral(" item tool tip: ") + tip;
            if (column == 0)
                itemToolTips(model, index, left, marker, view, found);
        }
    }
}

// What a paste into a box of one line must not leave.
bool breaksLine(QChar c) {
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

const QString PastedBreaks = QStringLiteral("a\r\nb\nc\u2028d\u2029e\tf\u0085g\u0007h");

// The text with each break it kept written out ("<U+000A>"); empty when it kept none.
QString kept(const QString& text) {
    if (std::none_of(text.cbegin(), text.cend(), breaksLine))
        return {};
    QString shown;
    for (const QChar c : text)
        shown += breaksLine(c)
                     ? QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper()
                     : QString(c);
    return shown;
}

// The address space the process has mapped now, in bytes.
rlim_t mappedBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
    }
    return 0;
}

// The child's side: the trial under the bound, then its verdict as the exit code.
[[noreturn]] void runBounded(const std::function<void()>& trial) {
    const rlim_t bound = mappedBytes() + (rlim_t(1) << 30);
    const rlimit limit{bound, bound};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(2);
    trial();
    // The child tells no listener: what failed goes to its standard error,
    // which the parent shows with its verdict.
    const ::testing::TestResult* result =
        ::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result->total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result->GetTestPartResult(i);
        if (part.failed())
            std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "?",
                         part.line_number(), part.message());
    }
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

} // namespace

ShownMessageBoxes::ShownMessageBoxes() {
    qApp->installEventFilter(this);
}

ShownMessageBoxes::~ShownMessageBoxes() {
    qApp->removeEventFilter(this);
}

QStringList ShownMessageBoxes::texts() const {
    QStringList all;
    for (const Box& box : boxes_)
        all << box.text;
    return all;
}

bool ShownMessageBoxes::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (!box || event->type() != QEvent::Show)
        return false;
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) {
        ADD_FAILURE() << "a message box without its label";
        return false;
    }
    boxes_.append(
        {label->text(), label->textFormat() == Qt::PlainText, label->sizeHint().height()});
    // Closed from the box's own loop, once it is up.
    QMetaObject::invokeMethod(
        box, [box] { box->done(0); }, Qt::QueuedConnection);
    return false;
}

QStringList markupNotPlain(QWidget& window, const QString& marker) {
    QStringList found;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        if (auto* label = qobject_cast<QLabel*>(w);
            label && label->text().contains(marker) && label->textFormat() != Qt::PlainText)
            found << nameOf(label) + QStringLiteral(": ") + label->text();
        if (toolTipShowsMarkup(w->toolTip(), marker))
            found << nameOf(w) + QStringLiteral(" tool tip: ") + w->toolTip();
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            int left = 2000; // enough for a fixture's rows
            itemToolTips(*view->model(), view->rootIndex(), left, marker, nameOf(view), found);
        }
    }
    for (const QAction* action : window.findChildren<QAction*>()) {
        if (toolTipShowsMarkup(action->toolTip(), marker))
            found << nameOf(action) + QStringLiteral(" tool tip: ") + action->toolTip();
    }
    return found;
}

QStringList breaksKeptByPaste(QWidget& window) {
    QStringList found;
    QApplication::clipboard()->setText(PastedBreaks);
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        // A spin box's edit is the spin box's to check.
        if (!edit->isEnabled() || edit->isReadOnly() ||
            qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            continue;
        edit->selectAll();
        edit->paste();
        if (const QString text = kept(edit->text()); !text.isEmpty())
            found << nameOf(edit) + QStringLiteral(": ") + text;
    }
    for (TFldBaseEntryField* field : window.findChildren<TFldBaseEntryField*>()) {
        if (!field->isEnabled() || field->Model().ReadOnly())
            continue;
        field->ClearWindowText();
        field->PasteNow();
        if (const QString text = kept(field->Model().text()); !text.isEmpty())
            found << nameOf(field) + QStringLiteral(": ") + text;
    }
    return found;
}

void expectOutsideTextKeptPlain(const std::vector<OpenWindow>& windows, const QString& marker) {
    checkEachShown(windows, [&marker](QWidget& window) {
        EXPECT_EQ(markupNotPlain(window, marker), QStringList());
        EXPECT_EQ(breaksKeptByPaste(window), QStringList());
    });
}

void expectWithinMemoryBound(const std::function<void()>& trial) {
    // The child runs the test program anew: forking a process with threads
    // of its own would leave their locks behind.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runBounded(trial), ::testing::ExitedWithCode(0), "");
}

} // namespace mobrivex::test

#pragma once

#include "open_windows.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace mobrivex::test {

// Markup in text from outside: a tag that shows bold, and one that reads a
// device without end, if either is ever taken for markup.
inline const QString BoldMarkup = QStringLiteral("<b>x</b>");
inline const QString DeviceMarkup = QStringLiteral("<img src=/dev/zero>");

// While one exists, every message box that comes up is read and closed as it
// shows: the program's own boxes are made and shown, not recorded. No
// MessageRecorder may be active meanwhile.
class ShownMessageBoxes : public QObject {
public:
    struct Box {
        QString text;        // as the box's label holds it
        bool plain = false;  // the label takes its text as plain text
        int labelHeight = 0; // the height the label asks for
    };

    ShownMessageBoxes();
    ~ShownMessageBoxes() override;
    const QList<Box>& boxes() const { return boxes_; }
    QStringList texts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<Box> boxes_;
};

// The labels and tool tips of the window (every page of it, shown or not) that
// hold the marker and do not take it as plain text, one line each:
// "LabelTitle (QLabel): <b>x</b> Car".
QStringList markupNotPlain(QWidget& window, const QString& marker);

// The one-line boxes of the window (line edits, editable combo boxes, entry
// fields) that keep a line break or a control character pasted into them,
// one line each, the breaks written out: "EditOne (QLineEdit): a<U+000D>b".
QStringList breaksKeptByPaste(QWidget& window);

// Opens each window in turn and expects both lists above empty.
void expectOutsideTextKeptPlain(const std::vector<OpenWindow>& windows, const QString& marker);

// Runs the trial in a child of this test process (the test program run again
// up to this point) whose address space is bounded to what it uses at the
// start of the trial and 1 GiB more: a text that made the program read
// /dev/zero ends the child, not the machine. Expects the child to end
// normally with every expectation of the trial met.
void expectWithinMemoryBound(const std::function<void()>& trial);

} // namespace mobrivex::test

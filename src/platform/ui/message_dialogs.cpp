/*
 * Shows the program's message boxes or, while a MessageRecorder exists, records them and answers
 * them from its queued replies. Every message goes through showBox, which settles the caption,
 * hands the message to the innermost recorder if there is one, and otherwise builds a plain-text
 * QMessageBox with the requested buttons and maps its result back to a MsgReply. Recorders nest
 * through activeRecorder and each one's previous_, and each destructor restores the one made
 * before it, so they are meant to end in the reverse order of their making.
 */
#include "platform/ui/message_dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace mobrivex {

namespace {

// The innermost live recorder; null while messages are really shown.
MessageRecorder* activeRecorder = nullptr;

QMessageBox::Icon iconOf(MsgKind kind) {
    switch (kind) {
    case MsgKind::Warning:
        return QMessageBox::Warning;
    case MsgKind::Error:
        return QMessageBox::Critical;
    case MsgKind::Information:
        return QMessageBox::Information;
    case MsgKind::Confirmation:
        return QMessageBox::Question;
    }
    // Reached only with a value outside the enumeration.
    return QMessageBox::NoIcon;
}

} // namespace

// Pushes this recorder: it becomes the active one and remembers the one before it.
MessageRecorder::MessageRecorder() : previous_(activeRecorder) {
    activeRecorder = this;
}

MessageRecorder::~MessageRecorder() {
    activeRecorder = previous_;
}

QStringList MessageRecorder::texts() const {
    QStringList all;
    for (const RecordedMessage& m : messages_)
        all << m.text;
    return all;
}

// Records the message, then answers with the next reply queued by answer(), in the order queued;
// with none left, Yes for a Yes/No box and Ok for any other.
MsgReply MessageRecorder::take(const RecordedMessage& message) {
    messages_.append(message);
    if (!replies_.isEmpty())
        return replies_.takeFirst();
    return message.buttons == MsgButtons::YesNo ? MsgReply::Yes : MsgReply::Ok;
}

namespace {

MsgReply showBox(MsgKind kind, const QString& text, const QString& detail, MsgButtons buttons,
                 const QString& caption, QWidget* parent) {
    const QString title = caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
    // The caption is settled first, so a recorded message carries the same title a shown box
    // would.
    if (activeRecorder)
        return activeRecorder->take({kind, buttons, text, title, detail});

    // With no parent given, the active window is the box's parent; the text is set only after the
    // plain-text format below.
    QMessageBox box(iconOf(kind), title, QString(), QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    // Messages quote server replies, stored names and file names: shown as
    // markup, a tag could load a file or a device named in it.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MsgReply::Ok;
    case QMessageBox::Yes:
        return MsgReply::Yes;
    case QMessageBox::No:
        return MsgReply::No;
    case QMessageBox::Cancel:
        return MsgReply::Cancel;
    // A box closed without a button gets the cautious reply its button set allows: No for Yes/No,
    // Cancel for OK/Cancel, and Ok for OK alone.
    default: // closed without a button
        if (buttons == MsgButtons::YesNo)
            return MsgReply::No;
        return buttons == MsgButtons::OkCancel ? MsgReply::Cancel : MsgReply::Ok;
    }
}

} // namespace

MsgReply showMessage(MsgKind kind, const QString& text, MsgButtons buttons, const QString& caption,
                     QWidget* parent) {
    return showBox(kind, text, QString(), buttons, caption, parent);
}

void showFailure(const Failure& failure) {
    // Always a single OK button, with the application title and the active window as parent.
    showBox(failure.warning ? MsgKind::Warning : MsgKind::Error, failure.text, failure.detail,
            MsgButtons::Ok, QString(), nullptr);
}

// Notices show one modal box after another: error notices as failures, every other kind as
// information.
void showNotices(const Notices& notices) {
    for (const Notice& notice : notices) {
        if (notice.kind == Notice::Kind::Error)
            showFailure({notice.text, notice.detail});
        else
            showMessage(MsgKind::Information, notice.text);
    }
}

} // namespace mobrivex

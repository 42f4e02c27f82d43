#pragma once

#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace mobrivex {

// The program's message dialogs: warning for input problems, error for
// failures, information (with Yes/No for delete questions), confirmation
// (OK/Cancel) for questions that discard work.
enum class MsgKind { Warning, Error, Information, Confirmation };
enum class MsgButtons { Ok, YesNo, OkCancel };
enum class MsgReply { Ok, Cancel, Yes, No };

// Shows a modal message box; the caption defaults to the application title.
MsgReply showMessage(MsgKind kind, const QString& text, MsgButtons buttons = MsgButtons::Ok,
                     const QString& caption = QString(), QWidget* parent = nullptr);

inline void showWarning(const QString& text) {
    showMessage(MsgKind::Warning, text);
}
inline void showError(const QString& text) {
    showMessage(MsgKind::Error, text);
}
inline void showInformation(const QString& text) {
    showMessage(MsgKind::Information, text);
}
// A failure that data code handed back, with an error icon (a warning icon
// when the failure asks for one); the database's own words, when there are
// any, are kept in the box's details.
void showFailure(const Failure& failure);
// The notices data code handed back, in their order: information with an
// information icon, failures met on the way as showFailure shows them.
void showNotices(const Notices& notices);
// What a data routine handed back, with one line: its notices, then its
// failure when it failed. Answers whether it succeeded.
template <typename T> bool showOutcome(const Result<T>& result) {
    showNotices(result.notices());
    if (!result.ok())
        showFailure(result.failure());
    return result.ok();
}

inline bool askYesNo(const QString& text) {
    return showMessage(MsgKind::Information, text, MsgButtons::YesNo) == MsgReply::Yes;
}
inline bool askOkCancel(const QString& text) {
    return showMessage(MsgKind::Confirmation, text, MsgButtons::OkCancel) == MsgReply::Ok;
}

struct RecordedMessage {
    MsgKind kind;
    MsgButtons buttons;
    QString text;
    QString caption;
    QString detail; // a failure's database text
};

// While one exists, messages are recorded instead of shown and answered from
// a script (then with the default reply: OK or Yes), so no test blocks.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void answer(MsgReply reply) { replies_.append(reply); }
    const QList<RecordedMessage>& messages() const { return messages_; }
    QStringList texts() const;
    void clear() { messages_.clear(); }

    MsgReply take(const RecordedMessage& message);

private:
    QList<RecordedMessage> messages_;
    QList<MsgReply> replies_;
    MessageRecorder* previous_;
};

} // namespace mobrivex

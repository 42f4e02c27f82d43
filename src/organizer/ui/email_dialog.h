#pragma once

#include "organizer/data/smtp_session.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace mobrivex {

class Database;

// Sends the to-do list by e-mail: fills the message with the to-do items,
// remembers the addresses and runs the SMTP dialogue while a progress dialog
// shows how it goes. Every way out of a send closes the dialog.
class TDlgEMailTodoList : public QDialog {
    Q_OBJECT
public:
    explicit TDlgEMailTodoList(Database& db, QWidget* parent = nullptr);

    // Where the mail goes beside the server the user names (port, the name
    // given to the server, the longest wait); tests point it at their server.
    void setSmtpEndpoint(const TSmtpEndpoint& endpoint) { endpoint_ = endpoint; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildForm();
    void FormShow();
    void FormClose();
    void cbSendClick();
    bool checkFilled(QLineEdit* edit, const QString& message);
    TMailMessage messageOfForm() const;
    void runDialogue(const QString& server);

    Database& db_;
    TSmtpEndpoint endpoint_;
    bool shown_ = false;
    bool closed_ = false;

    QLineEdit* sleTo = nullptr;
    QLineEdit* sleCC = nullptr;
    QLineEdit* sleSubject = nullptr;
    QPlainTextEdit* MemoMessage = nullptr;
    QLineEdit* sleLogin = nullptr;
    QLineEdit* sleHost = nullptr;
    QPushButton* cbSend = nullptr;
    QPushButton* cbClose = nullptr;
    QLabel* stStatus = nullptr;
};

// Opens the dialog modally over the parent.
void ExecuteEMailTodoList(Database& db, QWidget* parent = nullptr);

} // namespace mobrivex

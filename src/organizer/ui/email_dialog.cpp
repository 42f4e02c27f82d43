/*
 * Collects the recipient, copy, subject, message and mail server for sending the to-do list, then
 * runs an SMTP session behind a progress dialog. The first show fills the fields from the stored
 * mail settings and the message from the database's to-do lines. Closing by any path goes through
 * done, which stores the addresses, subject and server once. Send checks the required fields, then
 * the addresses, and only then runs the session; after the progress dialog closes, the session is
 * aborted and this dialog accepts.
 */
#include "organizer/ui/email_dialog.h"

#include "organizer/data/todo_mail.h"
#include "organizer/ui/email_progress_dialog.h"
#include "platform/ui/default_button.h"
#include "platform/ui/field_length.h"
#include "platform/ui/input_check_messages.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/slot_guard.h"
#include "shell/data/date_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// Shown only when the stored settings hold no subject.
const QString InitialSubject = QStringLiteral("Mobrivex To-Do List");

QLineEdit* namedEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    setSingleLine(edit);
    return edit;
}

} // namespace

TDlgEMailTodoList::TDlgEMailTodoList(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("DlgEMailTodoList"));
    setWindowTitle(QStringLiteral("Send To-Do List"));
    buildForm();
    resize(612, 396);
}

void TDlgEMailTodoList::buildForm() {
    sleTo = namedEdit(QStringLiteral("sleTo"));
    sleCC = namedEdit(QStringLiteral("sleCC"));
    sleSubject = namedEdit(QStringLiteral("sleSubject"));
    sleSubject->setText(InitialSubject);
    MemoMessage = new QPlainTextEdit;
    MemoMessage->setObjectName(QStringLiteral("MemoMessage"));
    // No wrapping and both scroll bars always on, so the to-do lines keep their layout.
    MemoMessage->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoMessage->setTabChangesFocus(true);
    sleLogin = namedEdit(QStringLiteral("sleLogin"));
    sleHost = namedEdit(QStringLiteral("sleHost"));

    cbSend = new QPushButton(QStringLiteral("&Send"));
    cbSend->setObjectName(QStringLiteral("cbSend"));
    makeDialogDefault(cbSend);
    cbClose = new QPushButton(QStringLiteral("&Cancel"));
    cbClose->setObjectName(QStringLiteral("cbClose"));
    // Cancel does not become the default button when focused, so Enter keeps sending.
    cbClose->setAutoDefault(false);
    connect(cbSend, &QPushButton::clicked, this,
            [this] { guardSlot(this, [this] { cbSendClick(); }); });
    // reject goes through the overridden done, so cancelling also saves the settings.
    connect(cbClose, &QPushButton::clicked, this, &QDialog::reject);

    // The status is kept for the dialogue's texts but never shown.
    auto* statusCaption = new QLabel(QStringLiteral("Status:"));
    statusCaption->setObjectName(QStringLiteral("LabelStatus"));
    statusCaption->hide();
    stStatus = new QLabel;
    stStatus->setObjectName(QStringLiteral("stStatus"));
    stStatus->setTextFormat(Qt::PlainText); // the server's replies as received
    stStatus->hide();

    auto* message = new QGridLayout;
    message->addWidget(new QLabel(QStringLiteral("Recipient:")), 0, 0);
    message->addWidget(sleTo, 0, 1);
    message->addWidget(cbSend, 0, 2);
    message->addWidget(new QLabel(QStringLiteral("CC:")), 1, 0);
    message->addWidget(sleCC, 1, 1);
    message->addWidget(cbClose, 1, 2);
    message->addWidget(new QLabel(QStringLiteral("Subject:")), 2, 0);
    message->addWidget(sleSubject, 2, 1);
    message->addWidget(new QLabel(QStringLiteral("Message:")), 3, 0, Qt::AlignTop);
    // The message spans columns 1 and 2, reaching under the buttons.
    message->addWidget(MemoMessage, 3, 1, 1, 2);
    // Row 3 and column 1 take the spare space, so the message grows with the dialog.
    message->setRowStretch(3, 1);
    message->setColumnStretch(1, 1);

    auto* server = new QGridLayout;
    server->addWidget(new QLabel(QStringLiteral("From Address:")), 0, 0);
    server->addWidget(sleLogin, 0, 1);
    server->addWidget(new QLabel(QStringLiteral("Outgoing mail server (SMTP server):")), 1, 0);
    server->addWidget(sleHost, 1, 1);
    server->addWidget(statusCaption, 2, 0);
    server->addWidget(stStatus, 2, 1);
    server->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message, 1);
    layout->addSpacing(6);
    layout->addLayout(server);

    // The addresses and the server are remembered, so the usual round is:
    // recipient, copy, send.
    setTabOrder(sleTo, sleCC);
    setTabOrder(sleCC, cbSend);
    setTabOrder(cbSend, cbClose);
    setTabOrder(cbClose, sleSubject);
    setTabOrder(sleSubject, MemoMessage);
    setTabOrder(MemoMessage, sleLogin);
    setTabOrder(sleLogin, sleHost);
}

void TDlgEMailTodoList::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs on every show; shown_ limits FormShow to the first, so edits survive a hide
    // and show.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TDlgEMailTodoList::FormShow() {
    const TMailSettings settings = ReadMailSettings();
    sleTo->setText(settings.to);
    sleCC->setText(settings.cc);
    sleLogin->setText(settings.login);
    sleHost->setText(settings.host);
    if (!settings.subject.isEmpty())
        sleSubject->setText(settings.subject);
    // Replaces any text with the current to-do lines joined by newlines.
    MemoMessage->setPlainText(ToDoMailLines(db_).join(QLatin1Char('\n')));
    sleTo->setFocus();
}

void TDlgEMailTodoList::done(int result) {
    // accept, reject and the window's close all end here; closed_ in FormClose keeps the write to
    // one even if done runs again.
    FormClose();
    QDialog::done(result);
}

void TDlgEMailTodoList::FormClose() {
    if (closed_)
        return;
    closed_ = true;
    // Texts are stored as typed, untrimmed; the message body is not stored.
    WriteMailSettings(
        {sleTo->text(), sleCC->text(), sleSubject->text(), sleLogin->text(), sleHost->text()});
}

bool TDlgEMailTodoList::checkFilled(QLineEdit* edit, const QString& message) {
    if (!TrimSpaces(edit->text()).isEmpty())
        return true;
    // Unlike the URL dialog, a field of spaces is left as typed.
    return passCheck(message, false, edit);
}

void TDlgEMailTodoList::cbSendClick() {
    // Recipient, sender and server are checked in that order, and the first empty one stops
    // sending; CC may stay empty.
    if (!checkFilled(sleTo, QStringLiteral(
                                "Please specify the recipient address before sending message.")) ||
        !checkFilled(sleLogin,
                     QStringLiteral("Please specify the sender address before sending message.")) ||
        !checkFilled(sleHost,
                     QStringLiteral("Please specify the your SMTP server before sending message. "
                                    "Consult your internet service provider if necessary to find "
                                    "out what your SMTP server is.")))
        return;
    // Each address goes into a command of its own: one address a field.
    if (!passCheck(CheckMailAddresses(messageOfForm()), [this](MailField field) {
            // Maps the field CheckMailAddresses reports to the edit passCheck points at; any field
            // other than recipient or copy is the sender.
            return field == MailField::Recipient ? sleTo
                   : field == MailField::Copy    ? sleCC
                                                 : sleLogin;
        }))
        return;
    // runDialogue returns nothing, so the dialog accepts however the session ended.
    runDialogue(TrimSpaces(sleHost->text()));
    accept();
}

TMailMessage TDlgEMailTodoList::messageOfForm() const {
    return {sleTo->text(), sleCC->text(), sleLogin->text(), sleSubject->text(),
            MemoMessage->toPlainText()};
}

// The dialogue runs while the progress dialog is shown; closing it ends the
// dialogue wherever it stands.
void TDlgEMailTodoList::runDialogue(const QString& server) {
    // Only the copy gets this send's host; endpoint_ is left unchanged.
    TSmtpEndpoint endpoint = endpoint_;
    endpoint.host = server;
    // The message is read from the form again, now that it has passed the checks.
    TSmtpSession session(endpoint, messageOfForm());
    // Status texts reach stStatus even though it stays hidden.
    connect(&session, &TSmtpSession::statusChanged, stStatus, &QLabel::setText);

    TDlgEMProg progress(this);
    connect(&session, &TSmtpSession::mailStatus, &progress, &TDlgEMProg::ShowMailStatus);
    progress.ShowMailStatus(QStringLiteral("Connecting to ") + server + QStringLiteral("..."),
                            false, true);
    session.start();
    progress.exec();
    // session and progress live in this frame, so abort runs before both are destroyed, whatever
    // state the session reached when exec returned.
    session.abort();
}

void ExecuteEMailTodoList(Database& db, QWidget* parent) {
    TDlgEMailTodoList dialog(db, parent);
    dialog.exec();
}

} // namespace mobrivex

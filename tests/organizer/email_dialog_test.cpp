#include "event_waits.h"
#include "modal_driver.h"
#include "organizer/data/smtp_protocol.h"
#include "organizer/data/todo_mail.h"
#include "organizer/ui/email_dialog.h"
#include "organizer/ui/email_progress_dialog.h"
#include "platform/core/clock.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "platform/ui/message_dialogs.h"
#include "scripted_smtp_server.h"
#include "test_support.h"

#include "qt_print.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// The session's time limit for a server's reply: a loaded machine never runs
// into it.
constexpr int NoTimeLimitMs = std::numeric_limits<int>::max();

// The progress dialog's final text after a successful send, compared by several tests.
const QString Sent = QStringLiteral("Your to-do list has been sent.");

class EMailDialog : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(SettingsStore::filePath());
        folder.database().emptyTable(QStringLiteral("TODO01"));
    }

    // Appends one open to-do row due at midnight of the given date, with a one-line description;
    // post() stores it.
    void addItem(const QDate& due, const QString& description) {
        LiveQuery q(folder.database(), QStringLiteral("TODO01"));
        q.append();
        q.field(QStringLiteral("Due")).setDateTime(QDateTime(due, QTime(0, 0)));
        q.field(QStringLiteral("Description")).setLines({description});
        q.field(QStringLiteral("Done")).setBoolean(false);
        q.post();
    }

    // Looks a widget up by object name and records a failure naming it when it is absent.
    template <typename T = QLineEdit> static T* child(QWidget& dialog, const char* name) {
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    static void type(QWidget& dialog, const char* name, const QString& text) {
        QLineEdit* edit = child(dialog, name);
        // Clearing first makes the typed text replace whatever the dialog loaded from the
        // settings. keyClicks sends real key events, so the field's own input handling applies to
        // them.
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Fills the addresses and the server as a user would.
    static void fill(QWidget& dialog, const QString& cc = QString()) {
        type(dialog, "sleTo", QStringLiteral("you@example.com"));
        type(dialog, "sleCC", cc);
        type(dialog, "sleLogin", QStringLiteral("me@example.com"));
        // The host is the loopback address; send() supplies the port through setSmtpEndpoint.
        type(dialog, "sleHost", QStringLiteral("127.0.0.1"));
    }

    // What the progress dialog said once its OK could be used, which then closes it.
    struct Progress {
        QString text;
        bool cancelEnabled = true;
        bool seen = false;
    };
    // Registers with the driver a condition and an action for the dialog named DlgEMProg. An
    // enabled OK button marks the outcome as shown. At that point the label text and Cancel's
    // state are recorded, then OK is clicked. progress is captured by reference, so it must
    // outlive the driver's use.
    static void closeProgressWhenDone(ModalDriver& driver, Progress& progress) {
        driver.then(
            QStringLiteral("DlgEMProg"),
            [](QDialog& w) {
                return w.findChild<QPushButton*>(QStringLiteral("ButtonOK"))->isEnabled();
            },
            [&progress](QDialog& w) {
                progress.seen = true;
                progress.text = w.findChild<QLabel*>(QStringLiteral("LabelMsg"))->text();
                progress.cancelEnabled =
                    w.findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->isEnabled();
                QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("ButtonOK")),
                                  Qt::LeftButton);
            });
    }

    // Sends to the server at the port with the fields filled, and closes the
    // progress dialog once the outcome is shown.
    static Progress send(TDlgEMailTodoList& dialog, quint16 port, const QString& cc = QString()) {
        // The third value is the name sent with HELO, as the scripted server's first received line
        // shows, and the fourth is the reply time limit.
        dialog.setSmtpEndpoint({QString(), port, QStringLiteral("client.test"), NoTimeLimitMs});
        dialog.show();
        fill(dialog, cc);
        Progress progress;
        // The driver must be in place before the click, since the click is what opens the progress
        // dialog.
        ModalDriver driver;
        closeProgressWhenDone(driver, progress);
        QTest::mouseClick(child<QPushButton>(dialog, "cbSend"), Qt::LeftButton);
        return progress;
    }

    test::TempDataFolder folder;
    MessageRecorder messages;
};

TEST_F(EMailDialog, OpensWithTheRememberedAddressesAndTheToDoList) {
    // Values are given in the order to, CC, subject, login, host, the order the
    // ClosingRemembersWhatWasTyped test also compares.
    WriteMailSettings(
        {"you@example.com", "copy@example.com", "", "me@example.com", "mail.example.com"});
    addItem(QDate(2025, 5, 1), QStringLiteral("Oil change"));
    addItem(QDate(2025, 6, 30), QStringLiteral("Tyres"));
    TDlgEMailTodoList dialog(folder.database());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Send To-Do List"));
    EXPECT_EQ(child(dialog, "sleTo")->text(), QStringLiteral("you@example.com"));
    EXPECT_EQ(child(dialog, "sleCC")->text(), QStringLiteral("copy@example.com"));
    EXPECT_EQ(child(dialog, "sleLogin")->text(), QStringLiteral("me@example.com"));
    EXPECT_EQ(child(dialog, "sleHost")->text(), QStringLiteral("mail.example.com"));
    // A subject saved empty leaves the usual one.
    EXPECT_EQ(child(dialog, "sleSubject")->text(), QStringLiteral("Mobrivex To-Do List"));
    // Each item becomes one line holding its due date as M/d/yy and its description.
    EXPECT_EQ(child<QPlainTextEdit>(dialog, "MemoMessage")->toPlainText(),
              QStringLiteral("5/1/25 Oil change\n6/30/25 Tyres"));
    // The status label stays hidden on opening; ARefusalIsShownInTheProgressDialog shows it later
    // holding a server's reply.
    EXPECT_FALSE(child<QLabel>(dialog, "stStatus")->isVisible());
    EXPECT_TRUE(child<QPushButton>(dialog, "cbSend")->isDefault());
    EXPECT_EQ(dialog.focusWidget(), child(dialog, "sleTo"));
}

TEST_F(EMailDialog, ASavedSubjectAndAnEmptyListAreShown) {
    WriteMailSettings({"", "", "Our cars", "", ""});
    TDlgEMailTodoList dialog(folder.database());
    dialog.show();
    EXPECT_EQ(child(dialog, "sleSubject")->text(), QStringLiteral("Our cars"));
    EXPECT_EQ(child<QPlainTextEdit>(dialog, "MemoMessage")->toPlainText(),
              QStringLiteral("The to-do list is empty."));
}

TEST_F(EMailDialog, TabGoesFromTheRecipientsStraightToSend) {
    TDlgEMailTodoList dialog(folder.database());
    dialog.show();
    QStringList order;
    QWidget* w = child(dialog, "sleTo");
    // Walks the focus chain from sleTo, skipping widgets that are hidden or take no focus, and
    // records eight names. Send and Close must follow the two recipient fields directly, before
    // the subject, message, login and host fields.
    for (int i = 0; i < 8; ++i, w = w->nextInFocusChain()) {
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisible())
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    EXPECT_EQ(order, (QStringList{"sleTo", "sleCC", "cbSend", "cbClose", "sleSubject",
                                  "MemoMessage", "sleLogin", "sleHost"}));
}

TEST_F(EMailDialog, MissingAddressesOrServerAreAskedForOneAtATime) {
    struct Case {
        const char* emptied;
        QString message;
    };
    // Each case blanks one field with spaces while the others stay filled, so only that field is
    // reported. The blanks count as empty, a warning is shown, the focus moves to that field and
    // the dialog stays open.
    const QList<Case> cases = {
        {"sleTo", "Please specify the recipient address before sending message."},
        {"sleLogin", "Please specify the sender address before sending message."},
        {"sleHost", "Please specify the your SMTP server before sending message. Consult your "
                    "internet service provider if necessary to find out what your SMTP server "
                    "is."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emptied);
        messages.clear();
        TDlgEMailTodoList dialog(folder.database());
        dialog.show();
        fill(dialog);
        type(dialog, c.emptied, QStringLiteral("   "));
        QTest::mouseClick(child<QPushButton>(dialog, "cbSend"), Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(messages.messages().value(0).kind, MsgKind::Warning);
        EXPECT_EQ(dialog.focusWidget(), child(dialog, c.emptied));
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST_F(EMailDialog, ClosingRemembersWhatWasTyped) {
    TDlgEMailTodoList dialog(folder.database());
    dialog.show();
    fill(dialog, QStringLiteral("copy@example.com"));
    type(dialog, "sleSubject", QStringLiteral("Cars"));
    // Close hides the dialog and saves all five fields, without sending anything.
    QTest::mouseClick(child<QPushButton>(dialog, "cbClose"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ReadMailSettings(), (TMailSettings{"you@example.com", "copy@example.com", "Cars",
                                                 "me@example.com", "127.0.0.1"}));
}

TEST_F(EMailDialog, SendsThroughTheProgressDialogAndClosesOnceItIsClosed) {
    addItem(QDate(2025, 5, 1), QStringLiteral("Oil change"));
    // The replies answer the connection, HELO, MAIL FROM, RCPT TO, DATA, the message's end and
    // QUIT in turn. received() therefore holds HELO at 0, the recipient at 2, DATA at 3 and the
    // message content at 4.
    ScriptedSmtpServer server({reply("220 ready"), reply("250 hello"), reply("250 ok"),
                               reply("250 ok"), reply("354 go on"), reply("250 queued"),
                               reply("221 bye")});
    TDlgEMailTodoList dialog(folder.database());
    const Progress progress = send(dialog, server.port());
    EXPECT_TRUE(progress.seen);
    EXPECT_EQ(progress.text, Sent);
    // Once the outcome is shown, Cancel is disabled. Closing the progress dialog with OK also
    // closes the mail dialog, and the fields are saved on sending, as the host shows.
    EXPECT_FALSE(progress.cancelEnabled);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(server.received().value(0), QStringLiteral("HELO client.test"));
    EXPECT_EQ(server.received().value(2), QStringLiteral("RCPT TO:<you@example.com>"));
    EXPECT_EQ(server.received().value(3), QStringLiteral("DATA"));
    EXPECT_TRUE(server.received().value(4).endsWith(QStringLiteral("\r\n\r\n5/1/25 Oil change")));
    EXPECT_EQ(ReadMailSettings().host, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(EMailDialog, ARefusalIsShownInTheProgressDialog) {
    // The server refuses the recipient at RCPT TO. The progress text quotes both the address and
    // the whole reply, the status label keeps the reply, and the dialog still closes.
    ScriptedSmtpServer server(
        {reply("220 ready"), reply("250 hello"), reply("250 ok"), reply("550 no such user")});
    TDlgEMailTodoList dialog(folder.database());
    const Progress progress = send(dialog, server.port());
    EXPECT_EQ(progress.text, QStringLiteral("Cannot send email.  Please verify the correctness of "
                                            "the recipients and try again.  The server's reply to "
                                            "the recipient address \"you@example.com\": 550 no "
                                            "such user"));
    EXPECT_FALSE(progress.cancelEnabled);
    EXPECT_EQ(child<QLabel>(dialog, "stStatus")->text(), QStringLiteral("550 no such user"));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(EMailDialog, TheProgressShowsARefusalQuotingTheServerWhole) {
    TDlgEMProg progress;
    progress.show();
    const QSize kept = progress.size();
    // A short status leaves the dialog's size unchanged.
    progress.ShowMailStatus(QStringLiteral("Connecting to mail.example.com..."), false, true);
    EXPECT_EQ(progress.size(), kept);
    // The refusal is made long with 14 repeats of a reply fragment. The dialog must then grow
    // taller so that the label's height covers the height its text needs at that width, while the
    // frame stays inside the screen's available area.
    const QString refusal = QStringLiteral("Cannot send email.  Please verify the correctness of "
                                           "the recipients and try again.  The server's reply to "
                                           "the recipient address \"you@example.com\": ") +
                            QStringLiteral("550 5.1.1 no such user here ").repeated(14);
    progress.ShowMailStatus(refusal, true, false);
    const auto* label = progress.findChild<QLabel*>(QStringLiteral("LabelMsg"));
    EXPECT_GT(progress.height(), kept.height());
    EXPECT_LE(label->heightForWidth(label->width()), label->height());
    EXPECT_LE(progress.frameGeometry().bottom(), progress.screen()->availableGeometry().bottom());
}

TEST_F(EMailDialog, CancelWhileTheServerKeepsSilentEndsEverything) {
    // The server sends only its greeting and never answers HELO. The driver waits until HELO has
    // arrived, reads the label, which still shows the processing text, and clicks Cancel.
    ScriptedSmtpServer server({reply("220 ready")});
    TDlgEMailTodoList dialog(folder.database());
    dialog.setSmtpEndpoint(
        {QString(), server.port(), QStringLiteral("client.test"), NoTimeLimitMs});
    dialog.show();
    fill(dialog);
    QString shown;
    ModalDriver driver;
    driver.then(
        QStringLiteral("DlgEMProg"), [&server](QDialog&) { return !server.received().isEmpty(); },
        [&shown](QDialog& w) {
            shown = w.findChild<QLabel*>(QStringLiteral("LabelMsg"))->text();
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("ButtonCancel")),
                              Qt::LeftButton);
        });
    QTest::mouseClick(child<QPushButton>(dialog, "cbSend"), Qt::LeftButton);
    EXPECT_EQ(shown, QStringLiteral("Processing info from host ..."));
    // Cancel also closes the mail dialog. Once the connection has ended, HELO is the only line the
    // server ever received.
    EXPECT_FALSE(dialog.isVisible());
    waitUntil([&server] { return server.ended(); });
    EXPECT_EQ(server.received(), QStringList{QStringLiteral("HELO client.test")});
}

// ---- A real mail server ---------------------------------------------------------

// The test's own mail server, a process of Python's aiosmtpd that saves what
// it accepts into a folder.
class MailSink {
public:
    // Announced starts the sink with --smtputf8; the tests use it when the server must offer
    // SMTPUTF8.
    enum class Utf8 { Refused, Announced };
    // Starts the script with the folder in which it saves messages. The script prints its port as
    // its first output line, and the waits use -1, so they have no time limit.
    explicit MailSink(Utf8 utf8 = Utf8::Refused) {
        process_.setProgram(QStringLiteral(MOBRIVEX_SYSTEM_PYTHON));
        QStringList arguments{QStringLiteral(ORGANIZER_TEST_DIR "/smtp_sink.py"), folder_.path()};
        if (utf8 == Utf8::Announced)
            arguments << QStringLiteral("--smtputf8");
        process_.setArguments(arguments);
        process_.start();
        // When the process cannot start, port_ stays 0; the tests assert against 0 and then print
        // the process's error output.
        if (!process_.waitForStarted(-1))
            return;
        // Waits until a whole line is readable, or until waitForReadyRead fails because the
        // process has ended. toUInt() of a line that is not a number gives 0.
        while (!process_.canReadLine() && process_.waitForReadyRead(-1)) {
        }
        port_ = static_cast<quint16>(process_.readLine().trimmed().toUInt());
    }
    // Killing the process and waiting for it keeps the sink from outliving the test.
    ~MailSink() {
        process_.kill();
        process_.waitForFinished(-1);
    }
    quint16 port() const { return port_; }
    QString errors() { return QString::fromUtf8(process_.readAllStandardError()); }

    // Reads message<n>.json from the sink's folder, numbered from 1 in these tests. A missing or
    // unreadable file gives an empty object, which is how a test checks that nothing arrived.
    QJsonObject message(int n) const {
        QFile file(QDir(folder_.path()).filePath(QStringLiteral("message%1.json").arg(n)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private:
    QTemporaryDir folder_;
    QProcess process_;
    quint16 port_ = 0;
};

TEST_F(EMailDialog, TheToDoListReachesARealMailServer) {
    // Pins the clock at a fixed time with a 3600-second offset, so the Date header carries +0100
    // and the parsed date carries +01:00.
    const FixedClock clock(QDateTime(QDate(2025, 3, 15), QTime(9, 5), QTimeZone(3600)));
    MailSink sink;
    ASSERT_NE(sink.port(), 0) << sink.errors().toStdString();
    addItem(QDate(2025, 5, 1), QStringLiteral("Oil change"));
    addItem(QDate(2025, 6, 30), QStringLiteral("Tyres"));

    TDlgEMailTodoList dialog(folder.database());
    dialog.show();
    QPlainTextEdit* memo = child<QPlainTextEdit>(dialog, "MemoMessage");
    // Appends a line starting with a dot and a pasted 1200-character line. The expected content
    // shows that the dot line arrives unchanged. The long line arrives in four lines of 245
    // characters and one of 220: 4 × 245 + 220 = 1200.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral(".a line that starts with a dot"));
    QTest::keyClick(memo, Qt::Key_Return);
    memo->insertPlainText(QString(1200, QLatin1Char('w'))); // pasted: past the protocol's limit
    const Progress progress = send(dialog, sink.port(), QStringLiteral("copy@example.com"));
    ASSERT_EQ(progress.text, Sent) << sink.errors().toStdString();

    const QJsonObject received = sink.message(1);
    EXPECT_EQ(received.value(QStringLiteral("helo")).toString(), QStringLiteral("client.test"));
    EXPECT_EQ(received.value(QStringLiteral("mail_from")).toString(),
              QStringLiteral("me@example.com"));
    // The CC address is a recipient at the protocol level, but the expected content has no Cc
    // header.
    EXPECT_EQ(received.value(QStringLiteral("rcpt_tos")).toArray(),
              (QJsonArray{QStringLiteral("you@example.com"), QStringLiteral("copy@example.com")}));
    // The date and the message's name, as a mail reader reads them.
    EXPECT_EQ(received.value(QStringLiteral("date")).toString(),
              QStringLiteral("2025-03-15T09:05:00+01:00"));
    EXPECT_EQ(received.value(QStringLiteral("date_faults")).toArray(), QJsonArray());
    // The Message-ID must be 32 hex digits at the sender's domain. The empty fault lists mean the
    // sink found nothing wrong with either header.
    const QString name = received.value(QStringLiteral("message_id")).toString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^<[0-9a-f]{32}@example\\.com>$")).match(name).hasMatch())
        << name.toStdString();
    EXPECT_EQ(received.value(QStringLiteral("message_id_faults")).toArray(), QJsonArray());
    // X-Sender is sent empty, and the body lines end in CRLF.
    EXPECT_EQ(received.value(QStringLiteral("content")).toString(),
              QStringLiteral("To: you@example.com\r\n"
                             "From: me@example.com\r\n"
                             "Subject: Mobrivex To-Do List\r\n"
                             "Date: Sat, 15 Mar 2025 09:05:00 +0100\r\n"
                             "Message-ID: ") +
                  name +
                  QStringLiteral("\r\n"
                                 "X-Sender: \r\n"
                                 "X-Mailer: Mobrivex 1.0\r\n"
                                 "MIME-Version: 1.0\r\n"
                                 "Content-Type: text/plain; charset=utf-8\r\n"
                                 "Content-Transfer-Encoding: 7bit\r\n"
                                 "\r\n"
                                 "5/1/25 Oil change\r\n"
                                 "6/30/25 Tyres\r\n"
                                 ".a line that starts with a dot\r\n") +
                  QString(QString(245, QLatin1Char('w')) + QStringLiteral("\r\n")).repeated(4) +
                  QString(220, QLatin1Char('w')) + QStringLiteral("\r\n"));
}

TEST_F(EMailDialog, AddressesAreCheckedBeforeAnythingReachesTheServer) {
    MailSink sink;
    ASSERT_NE(sink.port(), 0) << sink.errors().toStdString();
    struct Case {
        const char* name;
        const char* field;
        QString address;
        const char* label;
    };
    // Each case pastes a malformed address with setText(). The check rejects it before any
    // connection, so the driver, given no condition, never sees a progress dialog. The message
    // names the field by its label.
    const QList<Case> cases = {
        {"parameters after \">\"", "sleLogin", "me@example.com> SIZE=1 BODY=8BITMIME",
         "From Address:"},
        {"a \"<\"", "sleTo", "<you@example.com", "Recipient:"},
        {"two addresses", "sleTo", "you@example.com, other@example.com", "Recipient:"},
        {"a blank", "sleCC", "copy @example.com", "CC:"},
        // The box keeps to one line: the separator is a blank.
        {"a line separator", "sleTo", QStringLiteral("you@example.com\u2028other@example.com"),
         "Recipient:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        TDlgEMailTodoList dialog(folder.database());
        dialog.setSmtpEndpoint(
            {QString(), sink.port(), QStringLiteral("client.test"), NoTimeLimitMs});
        dialog.show();
        fill(dialog);
        QLineEdit* edit = child(dialog, c.field);
        edit->setText(c.address); // pasted
        ModalDriver driver;       // no progress dialog: nothing is sent
        QTest::mouseClick(child<QPushButton>(dialog, "cbSend"), Qt::LeftButton);
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("Please enter a single address in \"") +
                              QLatin1String(c.label) +
                              QStringLiteral("\": an address holds no blanks, commas, "
                                             "semicolons, \"<\", \">\" or control characters, "
                                             "and at most 254 characters.")});
        EXPECT_EQ(dialog.focusWidget(), edit);
        EXPECT_TRUE(dialog.isVisible());
    }
    // A control character never reaches the check: the box drops it as it is pasted.
    {
        TDlgEMailTodoList dialog(folder.database());
        QLineEdit* cc = child(dialog, "sleCC");
        cc->setText(QStringLiteral("copy@example.com\x7F"));
        EXPECT_EQ(cc->text(), QStringLiteral("copy@example.com"));
    }

    // Beyond ASCII only to a server that announces SMTPUTF8.
    const QString jurgen = QStringLiteral("j\u00FCrgen@b\u00FCcher.de");
    // Sends with this address in CC to the given port and returns the text of the progress dialog.
    auto sendCopyTo = [this, &jurgen](quint16 port) {
        TDlgEMailTodoList dialog(folder.database());
        dialog.setSmtpEndpoint({QString(), port, QStringLiteral("client.test"), NoTimeLimitMs});
        dialog.show();
        fill(dialog);
        child(dialog, "sleCC")->setText(jurgen); // pasted: the test keyboard types ASCII only
        Progress progress;
        ModalDriver driver;
        closeProgressWhenDone(driver, progress);
        QTest::mouseClick(child<QPushButton>(dialog, "cbSend"), Qt::LeftButton);
        return progress.text;
    };
    // This sink does not announce SMTPUTF8, so the dialog refuses before any mail is sent, and no
    // message file appears.
    EXPECT_EQ(sendCopyTo(sink.port()),
              QStringLiteral("Cannot send email.  The address in \"CC:\" holds characters "
                             "beyond ASCII, which your SMTP server, 127.0.0.1, does not accept."));
    EXPECT_TRUE(sink.message(1).isEmpty()) << "nothing reached the server";

    // With the announcement, the mail is accepted, both recipients arrive as typed, and MAIL FROM
    // carries the SMTPUTF8 option.
    MailSink utf8Sink(MailSink::Utf8::Announced);
    ASSERT_NE(utf8Sink.port(), 0) << utf8Sink.errors().toStdString();
    ASSERT_EQ(sendCopyTo(utf8Sink.port()), Sent) << utf8Sink.errors().toStdString();
    const QJsonObject received = utf8Sink.message(1);
    EXPECT_EQ(received.value(QStringLiteral("rcpt_tos")).toArray(),
              (QJsonArray{QStringLiteral("you@example.com"), jurgen}));
    EXPECT_TRUE(received.value(QStringLiteral("mail_options"))
                    .toArray()
                    .contains(QStringLiteral("SMTPUTF8")));
}

TEST_F(EMailDialog, TextBeyondAsciiArrivesSevenBitCleanAndDecodesAsTyped) {
    MailSink sink;
    ASSERT_NE(sink.port(), 0) << sink.errors().toStdString();
    // The description, the subject and the memo line all hold characters beyond ASCII.
    addItem(QDate(2025, 5, 1), QString::fromUtf8("\xC3\x96lwechsel"));
    const QString subject =
        QString::fromUtf8("Wartung f\xC3\xBCr den Wagen: \xC3\x96lwechsel, Reifen, Bremsen und "
                          "alles andere, was f\xC3\xA4llig ist");
    // 300 characters of é, which take 600 bytes in UTF-8. The memo line is longer than the header
    // line limit even before it is encoded.
    const QString longLine = QString(300, QChar(0xE9));

    TDlgEMailTodoList dialog(folder.database());
    dialog.show();
    child(dialog, "sleSubject")->clear();
    child(dialog, "sleSubject")->insert(subject); // pasted: the test keyboard types ASCII only
    QPlainTextEdit* memo = child<QPlainTextEdit>(dialog, "MemoMessage");
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText(QStringLiteral("\n.") + longLine);
    ASSERT_EQ(send(dialog, sink.port()).text, Sent) << sink.errors().toStdString();

    // The sink decodes the subject and body back to exactly what was typed, with the body's lines
    // ending in \n.
    const QJsonObject received = sink.message(1);
    EXPECT_EQ(received.value(QStringLiteral("subject")).toString(), subject);
    EXPECT_EQ(received.value(QStringLiteral("body")).toString(),
              QString::fromUtf8("5/1/25 \xC3\x96lwechsel\n.") + longLine + QLatin1Char('\n'));
    const QString content = received.value(QStringLiteral("content")).toString();
    EXPECT_TRUE(
        content.contains(QStringLiteral("\r\nContent-Type: text/plain; charset=utf-8\r\n")));
    // Every raw line, headers and body alike, must fit SmtpHeaderLineLength and contain only
    // characters below 0x7F, which excludes DEL as well.
    for (const QString& line : content.split(QStringLiteral("\r\n"))) {
        EXPECT_LE(line.size(), SmtpHeaderLineLength) << line.toStdString();
        EXPECT_TRUE(std::all_of(line.cbegin(), line.cend(), [](QChar c) {
            return c < QChar(0x7F);
        })) << line.toStdString();
    }
}

} // namespace

/*
 * Drives TSmtpSession against ScriptedSmtpServer and checks both sides: the lines the server
 * recorded, the statusChanged and mailStatus signals, the single finished signal and the end
 * state. runSession pins the clock so the Date header is fixed, and withNamesHidden masks the
 * random Message-ID so recorded data can match DataSent. A parameterised suite refuses each step
 * with many reply codes and checks the message shown. Whole-dialogue tests cover success,
 * multi-line and split replies, body encoding, silence, closed or non-SMTP servers, refused
 * connections, failed lookups, address checks, long server text and abort.
 */
#include "organizer/data/smtp_session.h"
#include "scripted_smtp_server.h"

#include "event_waits.h"

#include "platform/core/clock.h"
#include "qt_print.h"
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QTimeZone>
#include <limits>

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

const QString Server = QStringLiteral("127.0.0.1");
const QString Sent = QStringLiteral("Your to-do list has been sent.");
const QString Service = QStringLiteral(
    "Cannot send email.  Service is currently not available from your SMTP server, 127.0.0.1. "
    "Please make sure you have the correct SMTP server name and try again later.  You may need "
    "to contact your internet service provider if repeated attempts fail.");
const QString NotSupported = QStringLiteral(
    "Unable to send email.  Your SMTP server, 127.0.0.1, does not fully support email.");
const QString Recipients = QStringLiteral(
    "Cannot send email.  Please verify the correctness of the recipients and try again.");
const QString Processing =
    QStringLiteral("Cannot send email.  Processing error encountered.  Please try again.");
const QString DiskSpace =
    QStringLiteral("Cannot send email.  There is not sufficient disk space to do so.");
const QString Storage =
    QStringLiteral("Cannot send email.  Process aborted because of lack of storage allocation.");
const QString Later = QStringLiteral("Cannot send email.  Please again later.  You may need to "
                                     "contact your internet service provider if repeated "
                                     "attempts fail.");
const QString UnableToConnect = QStringLiteral(
    "Unable to connect to your SMTP (mail) server, 127.0.0.1.  Please make sure that you have "
    "the correct SMTP server and try again.  You may have to connect your internet service "
    "provider if repeated attempts fail.");

// The message for a code that has no specific text at its step, e.g. 250 to the greeting or 354 to
// RCPT.
QString errorCode(int code) {
    return QStringLiteral("An email error occurred.  Please contact Ostrelle Software Corp.  with "
                          "the following error code: %1.")
        .arg(code);
}

// The recipient is padded with blanks to show that the session trims it. An empty or blank cc
// means no copy command is sent.
TMailMessage message(const QString& cc = QString()) {
    return {QStringLiteral(" you@example.com "), cc, QStringLiteral("me@example.com"),
            QStringLiteral("Mobrivex To-Do List"),
            QStringLiteral("05/01/2025 Oil change\n06/30/2025 Tyres")};
}

// Every dialogue runs at this moment; a message's random name reads as "<ID@...>".
const QDateTime SentAt(QDate(2025, 3, 15), QTime(9, 5), QTimeZone(3600));

// Replaces the 32 random hex digits with ID, keeping the domain, so whole data blocks can be
// compared.
QStringList withNamesHidden(QStringList received) {
    static const QRegularExpression name(QStringLiteral("Message-ID: <[0-9a-f]{32}@"));
    for (QString& line : received)
        line.replace(name, QStringLiteral("Message-ID: <ID@"));
    return received;
}

// The data as the server records it: lines joined by CR LF without the final ".", the header, an
// empty line, then the body.
const QString DataSent = QStringLiteral("To: you@example.com\r\n"
                                        "From: me@example.com\r\n"
                                        "Subject: Mobrivex To-Do List\r\n"
                                        "Date: Sat, 15 Mar 2025 09:05:00 +0100\r\n"
                                        "Message-ID: <ID@example.com>\r\n"
                                        "X-Sender: \r\n"
                                        "X-Mailer: Mobrivex 1.0\r\n"
                                        "MIME-Version: 1.0\r\n"
                                        "Content-Type: text/plain; charset=utf-8\r\n"
                                        "Content-Transfer-Encoding: 7bit\r\n"
                                        "\r\n"
                                        "05/01/2025 Oil change\r\n"
                                        "06/30/2025 Tyres");

// One mailStatus signal. Progress reports come with ok false and cancel true, and the outcome with
// ok true and cancel false.
struct MailStatus {
    QString text;
    bool ok;
    bool cancel;
    bool operator==(const MailStatus&) const = default;
};

void PrintTo(const MailStatus& s, std::ostream* os) {
    *os << "{" << s.text.toStdString() << ", " << s.ok << ", " << s.cancel << "}";
}

// One run of the dialogue against a server, up to its outcome.
struct Dialogue {
    bool finished = false;
    bool sent = false;
    QStringList statuses;
    QList<MailStatus> mailStatuses;
    TSmtpState endState = TSmtpState::Idle;

    // The last mailStatus, or a default one when none came, so a comparison fails instead of
    // reading out of range.
    MailStatus last() const { return mailStatuses.value(mailStatuses.size() - 1); }
};

// The session's time limit for a server's reply, where the test is not about
// it: a loaded machine never runs into it.
constexpr int NoTimeLimitMs = std::numeric_limits<int>::max();

// A run up to its outcome; with a server, up to the end of the connection
// too, so the server has read whatever the client still said after the
// outcome (the "QUIT" after a message it took).
Dialogue runSession(const QString& host, quint16 port, const TMailMessage& mail, int timeoutMs,
                    const ScriptedSmtpServer* server) {
    Dialogue run;
    const FixedClock clock(SentAt);
    TSmtpSession session({host, port, QStringLiteral("client.test"), timeoutMs}, mail);
    QObject::connect(&session, &TSmtpSession::statusChanged,
                     [&run](const QString& text) { run.statuses << text; });
    QObject::connect(&session, &TSmtpSession::mailStatus,
                     [&run](const QString& text, bool ok, bool cancel) {
                         run.mailStatuses << MailStatus{text, ok, cancel};
                     });
    QObject::connect(&session, &TSmtpSession::finished, [&run](bool sent) {
        EXPECT_FALSE(run.finished) << "finished twice";
        run.finished = true;
        run.sent = sent;
    });
    session.start();
    // Runs the event loop until the outcome; the check in the finished handler catches a second
    // emission.
    waitUntil([&run] { return run.finished; });
    run.endState = session.state();
    // Only when the server accepted a connection: aborting closes it, and waiting for ended makes
    // sure the server has read any trailing line before received() is compared.
    if (server && server->connected()) {
        // The user closes the window: the connection ends, after a "QUIT" written.
        session.abort();
        waitUntil([server] { return server->ended(); });
    }
    return run;
}

Dialogue runSession(const QString& host, quint16 port, const TMailMessage& mail,
                    int timeoutMs = NoTimeLimitMs) {
    return runSession(host, port, mail, timeoutMs, nullptr);
}

Dialogue runSession(ScriptedSmtpServer& server, const TMailMessage& mail,
                    int timeoutMs = NoTimeLimitMs) {
    return runSession(Server, server.port(), mail, timeoutMs, &server);
}

// ---- Each reply code of each step ------------------------------------------

enum class Step { Greeting, Helo, MailFrom, RcptTo, RcptCc, Data, EndOfData };

// One step of a good dialogue: the reply that lets it pass, and the line the server records for
// the command it answers.
struct StepScript {
    Step step;
    QByteArray goodReply;
    QString command; // what the step's reply answers; empty for the greeting
};

// In dialogue order. The copy's RCPT only runs when the message has a CC, and the data's recorded
// line is the whole DataSent block.
const QList<StepScript> Steps = {
    {Step::Greeting, "220 mail.test ready", QString()},
    {Step::Helo, "250 mail.test", QStringLiteral("HELO client.test")},
    {Step::MailFrom, "250 sender ok", QStringLiteral("MAIL FROM:<me@example.com>")},
    {Step::RcptTo, "250 recipient ok", QStringLiteral("RCPT TO:<you@example.com>")},
    {Step::RcptCc, "250 copy ok", QStringLiteral("RCPT TO:<copy@example.com>")},
    {Step::Data, "354 go ahead", QStringLiteral("DATA")},
    {Step::EndOfData, "250 queued", DataSent},
};

struct RefusalCase {
    Step step;
    int code;
    QString expected;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << "step " << static_cast<int>(c.step) << " code " << c.code;
}

// The part of the request a step's reply answers, as quoted in the message for a permanent
// refusal.
QString answered(Step step) {
    switch (step) {
    case Step::MailFrom:
        return QStringLiteral("the sender address \"me@example.com\"");
    case Step::RcptTo:
        return QStringLiteral("the recipient address \"you@example.com\"");
    case Step::RcptCc:
        return QStringLiteral("the copy address \"copy@example.com\"");
    case Step::Data:
    case Step::EndOfData:
        return QStringLiteral("the message");
    default:
        return QStringLiteral("the connection");
    }
}

class ReplyCodes : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ReplyCodes, EndTheDialogueWithTheirMessageAndSendNothingMore) {
    const RefusalCase& c = GetParam();
    // A permanent refusal ends with the server's words and what they answer.
    const QString expected =
        c.code < 500 ? c.expected
                     : c.expected + QStringLiteral("  The server's reply to ") + answered(c.step) +
                           QStringLiteral(": %1 scripted answer").arg(c.code);
    const bool withCopy = c.step == Step::RcptCc;
    // Good replies up to the refused step, then the scripted code. Expected commands stop at that
    // step's command, so the exact match proves nothing more is sent, not even QUIT.
    QList<ScriptedReply> script;
    QStringList expectedCommands;
    for (const StepScript& s : Steps) {
        if (s.step == Step::RcptCc && !withCopy)
            continue;
        if (!s.command.isEmpty())
            expectedCommands << s.command;
        if (s.step == c.step) {
            script << reply(QByteArray::number(c.code) + " scripted answer");
            break;
        }
        script << reply(s.goodReply);
    }
    ScriptedSmtpServer server(script);
    const Dialogue run =
        runSession(server, message(withCopy ? QStringLiteral("copy@example.com") : QString()));
    EXPECT_FALSE(run.sent);
    EXPECT_EQ(run.last(), (MailStatus{expected, true, false}));
    EXPECT_EQ(withNamesHidden(server.received()), expectedCommands);
    EXPECT_EQ(run.endState, TSmtpState::Idle);
    // The last status text is the server's reply line itself.
    EXPECT_EQ(run.statuses.last(), QStringLiteral("%1 scripted answer").arg(c.code));
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, ReplyCodes,
    ::testing::Values(
        RefusalCase{Step::Greeting, 421, Service}, RefusalCase{Step::Greeting, 554, errorCode(554)},
        RefusalCase{Step::Greeting, 250, errorCode(250)},

        RefusalCase{Step::Helo, 500, errorCode(500)}, RefusalCase{Step::Helo, 501, errorCode(501)},
        RefusalCase{Step::Helo, 504, NotSupported}, RefusalCase{Step::Helo, 421, Service},
        RefusalCase{Step::Helo, 451, errorCode(451)},

        RefusalCase{Step::MailFrom, 500, errorCode(500)},
        RefusalCase{Step::MailFrom, 501, errorCode(501)}, RefusalCase{Step::MailFrom, 421, Service},
        RefusalCase{Step::MailFrom, 451, Processing}, RefusalCase{Step::MailFrom, 452, DiskSpace},
        RefusalCase{Step::MailFrom, 552, Storage}, RefusalCase{Step::MailFrom, 550, errorCode(550)},

        RefusalCase{Step::RcptTo, 500, errorCode(500)},
        RefusalCase{Step::RcptTo, 501, errorCode(501)},
        RefusalCase{Step::RcptTo, 503, errorCode(503)}, RefusalCase{Step::RcptTo, 421, Service},
        RefusalCase{Step::RcptTo, 450, Recipients}, RefusalCase{Step::RcptTo, 550, Recipients},
        RefusalCase{Step::RcptTo, 551, Recipients}, RefusalCase{Step::RcptTo, 553, Recipients},
        RefusalCase{Step::RcptTo, 451, Processing}, RefusalCase{Step::RcptTo, 452, DiskSpace},
        RefusalCase{Step::RcptTo, 552, Storage}, RefusalCase{Step::RcptTo, 354, errorCode(354)},

        RefusalCase{Step::RcptCc, 550, Recipients}, RefusalCase{Step::RcptCc, 421, Service},
        RefusalCase{Step::RcptCc, 452, DiskSpace},

        RefusalCase{Step::Data, 500, errorCode(500)}, RefusalCase{Step::Data, 501, errorCode(501)},
        RefusalCase{Step::Data, 503, errorCode(503)}, RefusalCase{Step::Data, 421, Service},
        RefusalCase{Step::Data, 451, Processing}, RefusalCase{Step::Data, 452, DiskSpace},
        RefusalCase{Step::Data, 552, Storage}, RefusalCase{Step::Data, 554, Later},
        // Taken for the answer to the end of the data, which has not been sent.
        RefusalCase{Step::Data, 250, errorCode(250)},

        RefusalCase{Step::EndOfData, 554, Later}, RefusalCase{Step::EndOfData, 451, Processing},
        RefusalCase{Step::EndOfData, 452, DiskSpace}, RefusalCase{Step::EndOfData, 552, Storage},
        RefusalCase{Step::EndOfData, 421, Service},
        RefusalCase{Step::EndOfData, 354, errorCode(354)}));

// ---- Whole dialogues ----------------------------------------------------------

QList<ScriptedReply> goodScript(bool withCopy) {
    // Good replies plus 221 for QUIT. Without a copy, index 3 is the recipient's reply, 4 the 354
    // and 5 the reply after the data; with a copy, 4 is the copy's reply.
    QList<ScriptedReply> script;
    for (const StepScript& s : Steps) {
        if (s.step != Step::RcptCc || withCopy)
            script << reply(s.goodReply);
    }
    script << reply("221 bye");
    return script;
}

// Every command a full dialogue records, ending with QUIT.
QStringList goodCommands(bool withCopy) {
    QStringList commands;
    for (const StepScript& s : Steps) {
        if (!s.command.isEmpty() && (s.step != Step::RcptCc || withCopy))
            commands << s.command;
    }
    return commands << QStringLiteral("QUIT");
}

TEST(SmtpSession, SendsTheMessageAndReportsItOnlyOnceTheServerTookIt) {
    for (bool withCopy : {false, true}) {
        SCOPED_TRACE(withCopy ? "with a copy" : "without a copy");
        ScriptedSmtpServer server(goodScript(withCopy));
        const Dialogue run =
            runSession(server, message(withCopy ? QStringLiteral(" copy@example.com ")
                                                : QStringLiteral("  ")));
        EXPECT_TRUE(run.sent);
        EXPECT_EQ(withNamesHidden(server.received()), goodCommands(withCopy));
        // Sent is reported only after the 250 that follows the data. Only the first five status
        // texts are fixed, and the last two of those are the server's reply lines.
        EXPECT_EQ(run.mailStatuses,
                  (QList<MailStatus>{{QStringLiteral("Connecting To Host"), false, true},
                                     {QStringLiteral("Processing info from host ..."), false, true},
                                     {Sent, true, false}}));
        EXPECT_EQ(
            run.statuses.mid(0, 5),
            (QStringList{QStringLiteral("Looking Up Host Address"),
                         QStringLiteral("Connecting To Host"),
                         QStringLiteral("Receiving Welcome From Host"),
                         QStringLiteral("220 mail.test ready"), QStringLiteral("250 mail.test")}));
    }
}

TEST(SmtpSession, ARecipientTakenWith251GoesOnAsWith250) {
    struct Case {
        const char* name;
        bool withCopy;
        int answered; // the reply of the script that becomes 251
    };
    for (const Case& c :
         {Case{"the recipient, no copy", false, 3}, Case{"the recipient, then the copy", true, 3},
          Case{"the copy", true, 4}}) {
        SCOPED_TRACE(c.name);
        QList<ScriptedReply> script = goodScript(c.withCopy);
        // 251 replaces the recipient's reply at index 3, or the copy's at index 4.
        script[c.answered] = reply("251 user not local; will forward");
        ScriptedSmtpServer server(script);
        const Dialogue run = runSession(
            server, message(c.withCopy ? QStringLiteral("copy@example.com") : QString()));
        EXPECT_TRUE(run.sent);
        EXPECT_EQ(withNamesHidden(server.received()), goodCommands(c.withCopy));
    }
}

TEST(SmtpSession, ReadsMultiLineRepliesWhole) {
    QList<ScriptedReply> script = goodScript(false);
    // The status holds all three lines joined by LF, and the exact command list shows HELO went
    // out once, only after the final line.
    script[0] = reply("220-mail.test first line\r\n220-second line\r\n220 ready");
    script[1] = reply("250-mail.test greets client.test\r\n250 at your service");
    ScriptedSmtpServer server(script);
    const Dialogue run = runSession(server, message());
    EXPECT_TRUE(run.sent);
    EXPECT_EQ(withNamesHidden(server.received()), goodCommands(false));
    EXPECT_TRUE(run.statuses.contains(
        QStringLiteral("220-mail.test first line\n220-second line\n220 ready")));
}

TEST(SmtpSession, ReadsRepliesSplitAcrossPackets) {
    QList<ScriptedReply> script = goodScript(false);
    // The cut at 20 falls between CR and LF. Pieces go out 30 ms apart, so each arrives as its own
    // read.
    script[0] = splitReply("220 mail.test ready\r\n", {1, 4, 20}); // the line end itself split
    script[1] = splitReply("250-mail.test\r\n250 ok\r\n", {8, 15, 17});
    script[2] = splitReply("250 sender ok\r\n", {2});
    script[5] = splitReply("250 queued\r\n", {3});
    ScriptedSmtpServer server(script);
    const Dialogue run = runSession(server, message());
    EXPECT_TRUE(run.sent);
    EXPECT_EQ(withNamesHidden(server.received()), goodCommands(false));
}

// The leading dot is doubled, the 246-character line is cut at 245 and the blank line is kept. The
// body is what follows the first empty data line, which ends the header.
TEST(SmtpSession, WritesTheBodyWithLineEndsCutLinesAndDoubledDots) {
    TMailMessage mail = message();
    mail.body =
        QStringLiteral(".hidden\n") + QString(246, QLatin1Char('x')) + QStringLiteral("\n\nlast");
    ScriptedSmtpServer server(goodScript(false));
    EXPECT_TRUE(runSession(server, mail).sent);
    const QList<QByteArray> lines = server.dataLines();
    EXPECT_EQ(lines.mid(lines.indexOf(QByteArray()) + 1), // after the header
              (QList<QByteArray>{"..hidden", QByteArray(245, 'x'), "x", "", "last"}));
}

TEST(SmtpSession, ANoAfterTheDataIsNoSuccess) {
    QList<ScriptedReply> script = goodScript(false);
    // Index 5 answers the end of the data; after 554 there, received must hold no QUIT, even after
    // runSession's abort.
    script[5] = reply("554 Transaction failed");
    ScriptedSmtpServer server(script);
    const Dialogue run = runSession(server, message());
    EXPECT_FALSE(run.sent);
    EXPECT_EQ(run.last(),
              (MailStatus{Later + QStringLiteral("  The server's reply to the message: 554 "
                                                 "Transaction failed"),
                          true, false}));
    EXPECT_FALSE(server.received().contains(QStringLiteral("QUIT")));
}

TEST(SmtpSession, ASilentServerEndsTheDialogueWhenItsTimeIsUp) {
    struct Case {
        const char* name;
        int repliesGiven;
    };
    for (const Case c :
         {Case{"no greeting", 0}, Case{"no answer to HELO", 1}, Case{"no answer to the data", 5}}) {
        SCOPED_TRACE(c.name);
        // mid keeps only the first repliesGiven replies; after them the server stays silent.
        ScriptedSmtpServer server(goodScript(false).mid(0, c.repliesGiven));
        const Dialogue run = runSession(server, message(), 300);
        EXPECT_FALSE(run.sent);
        EXPECT_EQ(run.last(), (MailStatus{Service, true, false}));
    }
}

TEST(SmtpSession, AServerThatClosesOrDoesNotSpeakSmtpEndsTheDialogue) {
    // After the greeting, a dropped connection and a reply without a code both end with the
    // service message.
    for (const ScriptedReply& answer : {closeConnection(), reply("hello there")}) {
        ScriptedSmtpServer server({reply("220 ready"), answer});
        const Dialogue run = runSession(server, message());
        EXPECT_FALSE(run.sent);
        EXPECT_EQ(run.last(), (MailStatus{Service, true, false}));
    }
}

TEST(SmtpSession, ARefusedConnectionEndsWithItsMessage) {
    // The port is taken and freed when the block ends, so nothing listens on it when the session
    // connects.
    quint16 port = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    const Dialogue run = runSession(Server, port, message());
    EXPECT_FALSE(run.sent);
    EXPECT_EQ(run.last(), (MailStatus{UnableToConnect, true, false}));
}

TEST(SmtpSession, AServerNameThatCannotBeFoundEndsWithItsMessage) {
    // A name with a blank in it cannot be looked up, so the session ends before connecting.
    const Dialogue run = runSession(QStringLiteral("mail server"), 25, message());
    EXPECT_FALSE(run.sent);
    EXPECT_EQ(run.last(), (MailStatus{QStringLiteral("Cannot Find Host Address"), true, false}));
    EXPECT_TRUE(run.statuses.contains(QStringLiteral("Cannot Find Host Address")));
}

// ---- Addresses ---------------------------------------------------------------------

TEST(SmtpSession, AnAddressBeyondAsciiGoesOnlyToAServerThatTakesSmtpUtf8) {
    // An address beyond ASCII makes the session greet with EHLO. SMTPUTF8 among the reply's
    // keywords, in any case, lets MAIL FROM carry SMTPUTF8. A keyword that only starts with it, or
    // a refused EHLO, ends the dialogue after EHLO with a message naming the field.
    const QString jurgen = QStringLiteral("j\u00FCrgen@b\u00FCcher.de");
    TMailMessage mail = message();
    mail.to = jurgen;
    const QString refused = QStringLiteral(
        "Cannot send email.  The address in \"Recipient:\" holds characters beyond ASCII, which "
        "your SMTP server, 127.0.0.1, does not accept.");
    struct Case {
        const char* name;
        QByteArray ehloReply;
        bool sent;
    };
    for (const Case& c :
         {Case{"announced", "250-mail.test\r\n250-8BITMIME\r\n250 smtputf8", true},
          Case{"not announced", "250-mail.test\r\n250-SMTPUTF8X\r\n250 8BITMIME", false},
          Case{"no extensions at all", "502 Command not implemented", false}}) {
        SCOPED_TRACE(c.name);
        QList<ScriptedReply> script = goodScript(false);
        script[1] = reply(c.ehloReply);
        ScriptedSmtpServer server(script);
        const Dialogue run = runSession(server, mail);
        EXPECT_EQ(run.sent, c.sent);
        EXPECT_EQ(server.received().value(0), QStringLiteral("EHLO client.test"));
        if (c.sent) {
            EXPECT_EQ(server.received().mid(1, 2),
                      (QStringList{QStringLiteral("MAIL FROM:<me@example.com> SMTPUTF8"),
                                   QStringLiteral("RCPT TO:<") + jurgen + QLatin1Char('>')}));
            // The records are EHLO, MAIL, RCPT, DATA and then the data block at index 4.
            EXPECT_TRUE(server.received().value(4).startsWith(QStringLiteral("To: ") + jurgen));
        } else {
            EXPECT_EQ(run.last(), (MailStatus{refused, true, false}));
            EXPECT_EQ(server.received(), QStringList{QStringLiteral("EHLO client.test")});
        }
    }
}

// CheckMailAddresses runs before any connection, so the session reports its message and the server
// is never reached.
TEST(SmtpSession, AnAddressThatIsNotOneAddressEndsItBeforeAnythingIsSent) {
    ScriptedSmtpServer server(goodScript(false));
    TMailMessage mail = message();
    mail.from = QStringLiteral("me@example.com> SIZE=1 BODY=8BITMIME");
    const Dialogue run = runSession(server, mail);
    EXPECT_FALSE(run.sent);
    EXPECT_EQ(run.last().text, CheckMailAddresses(mail)->message);
    EXPECT_FALSE(server.connected());
}

TEST(SmtpSession, AServersWordsAreQuotedOnOneLineAndShort) {
    QList<ScriptedReply> script = goodScript(false);
    // The reply holds a right-to-left override, a tab, CR LF and 600 x's.
    script[3] = reply("550-5.1.1 \xE2\x80\xAEresu on\t\r\n550 5.1.1 " + QByteArray(600, 'x'));
    ScriptedSmtpServer server(script);
    const Dialogue run = runSession(server, message());
    const QString prefix =
        Recipients + QStringLiteral("  The server's reply to the recipient address "
                                    "\"you@example.com\": 550-5.1.1 \u202Eresu on  550 5.1.1 ");
    // The server's words go on one line, with CR LF as two blanks and the tab as one.
    EXPECT_TRUE(run.last().text.startsWith(prefix)) << run.last().text.toStdString();
    // The open override is closed with U+202C before " ..." marks the cut.
    EXPECT_TRUE(run.last().text.endsWith(QStringLiteral("\u202C ...")))
        << "the override is closed before the mark of the cut";
    const QString about =
        QStringLiteral("  The server's reply to the recipient address \"you@example.com\": ");
    // The quoted words, including the closing mark and " ...", take exactly 400 characters.
    EXPECT_EQ(run.last().text.size(), Recipients.size() + about.size() + 400);
}

// The wait on received makes sure HELO went out before the abort. After abort no finished signal
// comes, the state is Idle again, and the server recorded nothing past HELO.
TEST(SmtpSession, AbortedByTheUserItSaysNothingMore) {
    ScriptedSmtpServer server({reply("220 ready")});
    TSmtpSession session({Server, server.port(), QStringLiteral("client.test"), NoTimeLimitMs},
                         message());
    bool finished = false;
    QObject::connect(&session, &TSmtpSession::finished, [&finished] { finished = true; });
    session.start();
    waitUntil([&server] { return !server.received().isEmpty(); });
    session.abort();
    waitUntil([&server] { return server.ended(); });
    EXPECT_FALSE(finished);
    EXPECT_EQ(session.state(), TSmtpState::Idle);
    EXPECT_EQ(server.received(), QStringList{QStringLiteral("HELO client.test")});
}

} // namespace

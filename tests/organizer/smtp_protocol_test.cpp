#include "organizer/data/smtp_protocol.h"

#include "qt_print.h"

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Feeds the pieces one by one and collects what the reader hands out.
struct ReaderRun {
    QStringList replies; // "code|text"
    bool malformed = false;
};

ReaderRun readAll(const QList<QByteArray>& pieces) {
    TSmtpReplyReader reader;
    ReaderRun run;
    for (const QByteArray& piece : pieces) {
        reader.append(piece);
        TSmtpReply reply;
        TSmtpReplyReader::Status status;
        while ((status = reader.take(reply)) == TSmtpReplyReader::Status::Complete)
            run.replies << QString::number(reply.code) + QLatin1Char('|') + reply.text;
        run.malformed = status == TSmtpReplyReader::Status::Malformed;
    }
    return run;
}

TEST(SmtpReplyReader, HandsOutWholeReplies) {
    struct Case {
        const char* name;
        QList<QByteArray> pieces;
        QStringList replies;
        bool malformed;
    };
    const QList<Case> cases = {
        {"one line", {"220 ready\r\n"}, {"220|220 ready"}, false},
        {"a bare code", {"250\r\n"}, {"250|250"}, false},
        {"a line end alone", {"250 ok\n"}, {"250|250 ok"}, false},
        {"split everywhere", {"2", "50 o", "k\r", "\n"}, {"250|250 ok"}, false},
        {"not yet ended", {"250 ok"}, {}, false},
        {"multi-line",
         {"250-first\r\n250-second\r\n250 last\r\n"},
         {"250|250-first\n250-second\n250 last"},
         false},
        {"multi-line in pieces",
         {"250-first\r\n", "250 la", "st\r\n"},
         {"250|250-first\n250 last"},
         false},
        {"two replies at once", {"250 one\r\n354 two\r\n"}, {"250|250 one", "354|354 two"}, false},
        {"no code", {"hello\r\n"}, {}, true},
        {"a code too short", {"25 ok\r\n"}, {}, true},
        {"a code run into its text", {"250ok\r\n"}, {}, true},
        {"a continuation with another code", {"250-first\r\n251 last\r\n"}, {}, true},
        {"an endless line", {QByteArray(TSmtpReplyReader::MaxLineBytes + 1, 'x')}, {}, true},
        {"a long line of a reply not yet ended",
         {QByteArray("250-") + QByteArray(1000, 'x') + "\r\n"},
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReaderRun run = readAll(c.pieces);
        EXPECT_EQ(run.replies, c.replies);
        EXPECT_EQ(run.malformed, c.malformed);
    }

    QList<QByteArray> longReply;
    for (int i = 0; i * 1000 <= TSmtpReplyReader::MaxReplyBytes; ++i)
        longReply << QByteArray("250-") + QByteArray(996, 'x') + "\r\n";
    EXPECT_TRUE(readAll(longReply).malformed);
}

TEST(SmtpBodyLines, KeepEveryLineWithinTheLimitAndDoubleALeadingDot) {
    const QString x245(245, QLatin1Char('x'));
    struct Case {
        const char* name;
        QString body;
        QStringList lines;
    };
    const QList<Case> cases = {
        {"empty", QString(), {QString()}},
        {"one line of 245", x245, {x245}},
        {"one line of 246", x245 + QLatin1Char('y'), {x245, QStringLiteral("y")}},
        {"a line of 490", x245 + x245, {x245, x245}},
        {"lines kept apart", QStringLiteral("a\nb\r\nc\rd"), {"a", "b", "c", "d"}},
        {"blank lines kept", QStringLiteral("a\n\nb\n"), {"a", "", "b", ""}},
        {"a leading dot", QStringLiteral(".\n.x\nx."), {"..", "..x", "x."}},
        {"a dot that starts a cut piece", x245 + QStringLiteral(".end"), {x245, "..end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SmtpBodyLines(c.body), c.lines);
    }
}

TEST(SmtpBodyLines, NeverCutACharacterInTwo) {
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const QString body = QString(244, QLatin1Char('x')) + face + QStringLiteral("z");
    const QStringList lines = SmtpBodyLines(body);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), QString(244, QLatin1Char('x')));
    EXPECT_EQ(lines.at(1), face + QStringLiteral("z"));
    EXPECT_EQ(SmtpWireLine(lines.at(1)), QByteArray("\xF0\x9F\x98\x80z\r\n"));
}

TEST(MailLineText, TrimsAndLetsNoTextStartALineOfItsOwn) {
    EXPECT_EQ(MailLineText(QStringLiteral("  you@example.com  ")),
              QStringLiteral("you@example.com"));
    EXPECT_EQ(MailLineText(QStringLiteral("you@example.com>\r\nRCPT TO:<other@example.com")),
              QStringLiteral("you@example.com>  RCPT TO:<other@example.com"));
    EXPECT_EQ(MailLineText(QStringLiteral("a\tb\x7f")), QStringLiteral("a b"));
}

TEST(SmtpHeaderLines, NameRecipientSenderSubjectAndTheProgram) {
    const TMailMessage message{QStringLiteral(" you@example.com"),
                               QStringLiteral("copy@example.com"),
                               QStringLiteral("me@example.com "),
                               QStringLiteral("List\nBcc: other@example.com"), QString()};
    EXPECT_EQ(SmtpHeaderLines(message), (QStringList{"To: you@example.com", "From: me@example.com",
                                                     "Subject: List Bcc: other@example.com",
                                                     "X-Sender: ", "X-Mailer: Mobrivex 1.0", ""}));
}

} // namespace

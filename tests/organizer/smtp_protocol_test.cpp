/*
 * Unit tests for the SMTP text helpers: the reply reader that rebuilds replies from arbitrary
 * chunks, body lines with their length limit, dot doubling and quoted-printable fallback, folded
 * and encoded header fields, the header lines, the date and message-ID stamp, and the address
 * checks. Most tests are case tables run under SCOPED_TRACE, so a failure names its case. Two
 * local helpers decode quoted-printable and check line limits, so the long-line tests can verify
 * round trips instead of fixed output.
 */
#include "organizer/data/smtp_protocol.h"
#include "platform/core/clock.h"

#include "qt_print.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Feeds the pieces one by one and collects what the reader hands out.
struct ReaderRun {
    // Each complete reply as its code, a bar and its text, with continuation lines joined by LF,
    // e.g. "250|250-first\n250 last".
    QStringList replies; // "code|text"
    bool malformed = false;
};

// After each piece, drains every complete reply the reader holds. malformed keeps only the status
// that stopped the drain after the last piece.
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

// The cases cover a lone LF as line end, replies split at any byte and a reply not yet ended,
// which yields nothing and is not malformed. They also cover malformed forms: no code, a short
// code, a code run into its text, a continuation with a different code and a line over
// MaxLineBytes.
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

    // Builds 1000-byte lines (4 + 996 + 2) until the total passes MaxReplyBytes. Each line is well
    // formed, as the 1000-character case above shows, so only the whole-reply limit can make this
    // malformed.
    QList<QByteArray> longReply;
    for (int i = 0; i * 1000 <= TSmtpReplyReader::MaxReplyBytes; ++i)
        longReply << QByteArray("250-") + QByteArray(996, 'x') + "\r\n";
    EXPECT_TRUE(readAll(longReply).malformed);
}

// Lines of up to 245 characters stay whole and longer ones are cut every 245. LF, CR LF and CR
// each end a line. Any line starting with a dot gets a second one, including a piece made by a
// cut. An empty body gives one empty line.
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

// The text of quoted-printable lines.
QString decodedQuotedPrintable(const QStringList& lines) {
    // A trailing "=" is a soft break, joining the next line without a line end. "=XY" is read as a
    // hex byte, and other lines get CR LF except the last. The bytes are read as UTF-8 only at the
    // end, so a character split over a soft break comes back whole.
    QByteArray bytes;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        const bool soft = line.endsWith(QLatin1Char('='));
        if (soft)
            line.chop(1);
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.at(i) == QLatin1Char('=')) {
                bytes += static_cast<char>(line.mid(i + 1, 2).toInt(nullptr, 16));
                i += 2;
            } else {
                bytes += line.at(i).toLatin1();
            }
        }
        if (!soft && n + 1 < lines.size())
            bytes += "\r\n";
    }
    return QString::fromUtf8(bytes);
}

// True when no line is longer than length and every character is below 0x7F; DEL and anything
// beyond ASCII fail.
bool sevenBitWithin(const QStringList& lines, qsizetype length) {
    return std::all_of(lines.cbegin(), lines.cend(), [length](const QString& line) {
        return line.size() <= length &&
               std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() < 0x7F; });
    });
}

// Once a body holds anything beyond plain ASCII text, it is written quoted-printable. Encoded as
// =XY are the UTF-8 bytes beyond ASCII, "=" itself, control characters, and a blank or tab that
// ends a line. Dot doubling still applies, and a character of two UTF-16 units becomes four
// encoded bytes.
TEST(SmtpBodyLines, OtherThanPlainTextGoesQuotedPrintable) {
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    struct Case {
        const char* name;
        QString body;
        QStringList lines;
    };
    const QList<Case> cases = {
        {"letters",
         QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                           "e"),
         {"Gr=C3=BC=C3=9Fe"}},
        {"an equals sign", QString::fromUtf8("\xC3\xA9 a=b"), {"=C3=A9 a=3Db"}},
        {"a blank that ends a line", QString::fromUtf8("\xC3\xA9 \nx\t"), {"=C3=A9=20", "x=09"}},
        {"a control character", QStringLiteral("a\x01z"), {"a=01z"}},
        {"a leading dot", QString::fromUtf8(".\xC3\xA9\n.x"), {"..=C3=A9", "..x"}},
        {"a face", face, {"=F0=9F=98=80"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SmtpBodyLines(c.body), c.lines);
    }
}

// Each input needs more than one encoded line. Every line must stay 7-bit within
// SmtpEncodedLineLength and no =XY triple may be split, or the decoded text would differ. The last
// check shows that the body builder uses the same lines and then adds the doubled dot line.
TEST(SmtpBodyLines, LongQuotedPrintableLinesBreakSoftlyAndDecodeToTheText) {
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    for (const QString& line : {QString(244, QLatin1Char('x')) + face + QStringLiteral("z"),
                                QString(300, QChar(0xE9)), QString(75, QLatin1Char('x')) + face,
                                QString(80, QLatin1Char('=')) + QChar(0xE9) + QLatin1Char(' ')}) {
        SCOPED_TRACE(line.toStdString());
        const QStringList lines = QuotedPrintableLines(line);
        EXPECT_GT(lines.size(), 1);
        EXPECT_TRUE(sevenBitWithin(lines, SmtpEncodedLineLength));
        EXPECT_EQ(decodedQuotedPrintable(lines), line);
        EXPECT_EQ(SmtpBodyLines(line + QStringLiteral("\n.")),
                  lines + QStringList{QStringLiteral("..")});
    }
}

// A long plain subject folds into more than two lines, each within SmtpHeaderLineLength. Joining
// them with nothing between gives back "Subject: " plus the trimmed value, so folding neither
// loses nor adds a blank.
TEST(SmtpHeaderField, FoldsLongValuesAndEncodesWhatIsNotPlainText) {
    const QString words = QStringLiteral("Oil change and tyres for the blue car ").repeated(5);
    const QStringList folded = SmtpHeaderField(QStringLiteral("Subject"), words);
    EXPECT_GT(folded.size(), 2);
    EXPECT_TRUE(sevenBitWithin(folded, SmtpHeaderLineLength));
    EXPECT_EQ(folded.join(QString()), QStringLiteral("Subject: ") + words.trimmed())
        << "unfolding gives the value back";

    const struct {
        const char* name;
        QString value;
    } encoded[] = {
        {"letters", QString::fromUtf8("Wartung f\xC3\xBCr den Wagen")},
        {"many letters", QString(100, QChar(0x20AC))},
        {"a word longer than any line", QString(1200, QLatin1Char('w'))},
    };
    // Values beyond ASCII, or with a word longer than any line, become base64 UTF-8 encoded words.
    // Each line from "=?" on must be one whole word, and each word must decode on its own, so no
    // character is split between words.
    for (const auto& c : encoded) {
        SCOPED_TRACE(c.name);
        const QStringList lines = SmtpHeaderField(QStringLiteral("Subject"), c.value);
        EXPECT_TRUE(sevenBitWithin(lines, SmtpHeaderLineLength));
        QString decoded;
        for (QString line : lines) {
            line.remove(0, line.indexOf(QStringLiteral("=?")));
            ASSERT_TRUE(line.startsWith(QStringLiteral("=?utf-8?B?")) &&
                        line.endsWith(QStringLiteral("?=")))
                << line.toStdString();
            // 10 skips the "=?utf-8?B?" prefix, and size - 12 also drops the closing "?=".
            decoded += QString::fromUtf8(
                QByteArray::fromBase64(line.mid(10, line.size() - 12).toLatin1()));
        }
        EXPECT_EQ(decoded, c.value);
    }
}

// Shared by the header tests, so their Date and Message-ID lines are fixed.
const TMailStamp Stamp{QDateTime(QDate(2025, 3, 15), QTime(9, 5), QTimeZone(3600)),
                       QStringLiteral("<0123@example.com>")};

// Index 9 is the tenth header line, Content-Transfer-Encoding, as the full list below shows.
TEST(SmtpHeaderLines, TellTheBodysEncoding) {
    TMailMessage message{QStringLiteral("you@example.com"), QString(),
                         QStringLiteral("me@example.com"), QStringLiteral("List"),
                         QString::fromUtf8("5/1/25 \xC3\x96lwechsel")};
    EXPECT_EQ(SmtpHeaderLines(message, Stamp).value(9),
              QStringLiteral("Content-Transfer-Encoding: quoted-printable"));
    message.body = QStringLiteral("5/1/25 Oil change");
    EXPECT_EQ(SmtpHeaderLines(message, Stamp).value(9),
              QStringLiteral("Content-Transfer-Encoding: 7bit"));
}

// Blanks at both ends go, CR LF becomes two blanks, a tab one, and DEL is dropped, so a value
// cannot begin a new command or header line.
TEST(MailLineText, TrimsAndLetsNoTextStartALineOfItsOwn) {
    EXPECT_EQ(MailLineText(QStringLiteral("  you@example.com  ")),
              QStringLiteral("you@example.com"));
    EXPECT_EQ(MailLineText(QStringLiteral("you@example.com>\r\nRCPT TO:<other@example.com")),
              QStringLiteral("you@example.com>  RCPT TO:<other@example.com"));
    EXPECT_EQ(MailLineText(QStringLiteral("a\tb\x7f")), QStringLiteral("a b"));
}

// Values are trimmed and their line ends removed, so the Bcc text stays inside the Subject. The
// copy address gets no header line, X-Sender is empty, and an empty line ends the header.
TEST(SmtpHeaderLines, NameRecipientSenderSubjectAndTheProgram) {
    const TMailMessage message{QStringLiteral(" you@example.com"),
                               QStringLiteral("copy@example.com"),
                               QStringLiteral("me@example.com "),
                               QStringLiteral("List\nBcc: other@example.com"), QString()};
    EXPECT_EQ(SmtpHeaderLines(message, Stamp),
              (QStringList{"To: you@example.com", "From: me@example.com",
                           "Subject: List Bcc: other@example.com",
                           "Date: Sat, 15 Mar 2025 09:05:00 +0100",
                           "Message-ID: <0123@example.com>", "X-Sender: ", "X-Mailer: Mobrivex 1.0",
                           "MIME-Version: 1.0", "Content-Type: text/plain; charset=utf-8",
                           "Content-Transfer-Encoding: 7bit", ""}));
}

// English day and month names, the day without a leading zero, and the offset as sign, hours and
// minutes; e.g. -(3*3600 + 1800) seconds gives -0330.
TEST(MailStamp, DatesInEnglishWithTheOffsetAndNamesAtTheSendersDomain) {
    struct DateCase {
        QDateTime moment;
        const char* text;
    };
    for (const DateCase& c :
         {DateCase{QDateTime(QDate(2025, 1, 5), QTime(23, 59, 7), QTimeZone(0)),
                   "Sun, 5 Jan 2025 23:59:07 +0000"},
          DateCase{QDateTime(QDate(2024, 12, 31), QTime(0, 0), QTimeZone(-(3 * 3600 + 1800))),
                   "Tue, 31 Dec 2024 00:00:00 -0330"},
          DateCase{QDateTime(QDate(2026, 7, 1), QTime(12, 30), QTimeZone(5 * 3600 + 2700)),
                   "Wed, 1 Jul 2026 12:30:00 +0545"}})
        EXPECT_EQ(MailDateText(c.moment), QLatin1String(c.text));

    // NewMailStamp reads its date from the clock, which FixedClock pins here. The ID is 32
    // lowercase hex digits at the trimmed sender's domain. It falls back to localhost when there
    // is no "@" or the domain has an underscore or non-ASCII characters.
    const QDateTime now(QDate(2025, 3, 15), QTime(9, 5), QTimeZone(3600));
    const FixedClock clock(now);
    struct IdCase {
        const char* from;
        const char* host;
    };
    QStringList ids;
    for (const IdCase& c :
         {IdCase{" me@mail.example.com ", "mail.example.com"},
          IdCase{"me@example.com", "example.com"}, IdCase{"me", "localhost"},
          IdCase{"me@exa_mple", "localhost"}, IdCase{"m\u00FC@b\u00FCcher.de", "localhost"}}) {
        const TMailStamp stamp = NewMailStamp(QString::fromUtf8(c.from));
        EXPECT_EQ(stamp.date, now);
        static const QRegularExpression form(QStringLiteral("^<[0-9a-f]{32}@([^>]+)>$"));
        const QRegularExpressionMatch match = form.match(stamp.messageId);
        ASSERT_TRUE(match.hasMatch()) << stamp.messageId.toStdString();
        EXPECT_EQ(match.captured(1), QLatin1String(c.host));
        ids << stamp.messageId;
    }
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 5) << "every message has a name of its own";
}

// One address has no blanks, commas, semicolons, angle brackets, control or separator characters
// and no lone surrogates, is not empty, and is at most 254 bytes: 242 + 12 passes, 243 + 12 fails.
// ASCII is checked on its own, so an address beyond ASCII can still be one address.
TEST(MailAddresses, OnlyOneAddressAFieldGoesIntoACommand) {
    struct Case {
        const char* name;
        QString address;
        bool one;
        bool ascii;
    };
    const QList<Case> cases = {
        {"plain", "you@example.com", true, true},
        {"blanks around it", "  you@example.com ", true, true},
        {"a parameter after \">\"", "me@example.com> SIZE=1 BODY=8BITMIME", false, true},
        {"a \">\" alone", "me@example.com>", false, true},
        {"a \"<\"", "<me@example.com", false, true},
        {"two with a comma", "a@example.com,b@example.com", false, true},
        {"two with a semicolon", "a@example.com;b@example.com", false, true},
        {"a blank inside", "a b@example.com", false, true},
        {"a tab", "a\tb@example.com", false, true},
        {"a line end", "a@example.com\r\nRCPT TO:<b@example.com>", false, true},
        {"a line separator", QStringLiteral("a@example.com\u2028b@example.com"), false, false},
        {"a right-to-left override", QStringLiteral("\u202Emoc.elpmaxe@a"), false, false},
        {"a lone surrogate", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("@x.com"), false,
         false},
        {"beyond ASCII", QStringLiteral("j\u00FCrgen@b\u00FCcher.de"), true, false},
        {"254 bytes", QString(242, QLatin1Char('a')) + QStringLiteral("@example.com"), true, true},
        {"255 bytes", QString(243, QLatin1Char('a')) + QStringLiteral("@example.com"), false, true},
        {"empty", "  ", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsOneMailAddress(c.address), c.one);
        EXPECT_EQ(IsAsciiMailAddress(c.address), c.ascii);
    }
}

// Nothing is returned when every field passes, and a blank CC counts as absent. Here both the copy
// and the sender fail, and the copy is the one named.
TEST(MailAddresses, TheFirstFieldThatCannotGoIsNamed) {
    auto message = [](const char* to, const char* cc, const char* from) {
        return TMailMessage{QString::fromUtf8(to), QString::fromUtf8(cc), QString::fromUtf8(from),
                            QStringLiteral("List"), QString()};
    };
    EXPECT_FALSE(CheckMailAddresses(message("you@example.com", " ", "me@example.com")));
    const auto copy = CheckMailAddresses(message("you@example.com", "a@x.com, b@x.com", "me>"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->field, MailField::Copy);
    EXPECT_EQ(copy->message,
              QStringLiteral("Please enter a single address in \"CC:\": an address holds no "
                             "blanks, commas, semicolons, \"<\", \">\" or control characters, "
                             "and at most 254 characters."));
    EXPECT_EQ(CheckMailAddresses(message("you@example.com", "", "me> X=1"))->field,
              MailField::Sender);
    EXPECT_EQ(FieldBeyondAscii(message("you@example.com", "", "m\u00E9@example.com")),
              MailField::Sender);
    EXPECT_FALSE(FieldBeyondAscii(message("you@example.com", "", "me@example.com")));
}

} // namespace

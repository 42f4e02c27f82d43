/*
 * Builds the text of an SMTP exchange for one plain-text message and reads the server's replies.
 * TSmtpReplyReader collects received bytes and hands out one complete reply at a time, checking
 * the code format and size limits. The address checks cover To, CC and From in the dialog's order.
 * SmtpHeaderLines and SmtpBodyLines produce the message's lines: a body of tabs and printable
 * ASCII goes as 7bit in cut pieces, any other as UTF-8 in quoted-printable; header values are
 * folded, and turned into base64 encoded words when needed. SmtpWireLine ends each line with CRLF.
 */
#include "organizer/data/smtp_protocol.h"

#include "platform/core/clock.h"
#include "shell/data/date_helpers.h"
#include "shell/data/program_state.h"

#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <array>
#include <cstdlib>

namespace mobrivex {

namespace {

// "250 text", "250-text" or a bare "250".
bool isReplyLine(const QString& line) {
    if (line.size() < 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (line.at(i) < QLatin1Char('0') || line.at(i) > QLatin1Char('9'))
            return false;
    }
    // The fourth character separates the text; "-" marks a line that more lines of the same reply
    // follow.
    return line.size() == 3 || line.at(3) == QLatin1Char(' ') || line.at(3) == QLatin1Char('-');
}

bool isLastLineOfReply(const QString& line) {
    // Called only on a line isReplyLine accepted, so the length is 3 or more.
    return line.size() == 3 || line.at(3) != QLatin1Char('-');
}

// Pieces of at most SmtpBodyLineLength characters (of plain text, so no
// character is cut in two).
QStringList cutLine(const QString& line) {
    QStringList pieces;
    qsizetype start = 0;
    // The do-while gives an empty line one empty piece, so blank lines survive; a line of twice
    // the length plus one gives three pieces.
    do {
        const qsizetype length = std::min<qsizetype>(SmtpBodyLineLength, line.size() - start);
        pieces << line.mid(start, length);
        start += length;
    } while (start < line.size());
    return pieces;
}

QStringList textLines(const QString& text) {
    // "\r\n" is tried first so a CRLF ends one line, not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

// Tab and the printable ASCII characters.
bool isPlainCharacter(QChar c) {
    return c == QLatin1Char('\t') || (c.unicode() >= 0x20 && c.unicode() < 0x7F);
}

QString dotStuffed(QString line) {
    // A line beginning with "." gets another one, so a line holding only "." is not read as the
    // end of the data.
    if (line.startsWith(QLatin1Char('.')))
        line.prepend(QLatin1Char('.'));
    return line;
}

// The UTF-8 bytes of the text in pieces of at most most bytes, none of
// them splitting a character.
QList<QByteArray> utf8Pieces(const QString& text, qsizetype most) {
    const QByteArray bytes = text.toUtf8();
    QList<QByteArray> pieces;
    qsizetype start = 0;
    while (start < bytes.size()) {
        // end backs off continuation bytes but stays above start + 1, so every piece holds at
        // least one byte and the loop always moves on. Example: with most 39, if byte 39 continues
        // a two-byte character, the piece ends at 38.
        qsizetype end = std::min(start + most, bytes.size());
        // A byte 10xxxxxx continues the character before it.
        while (end < bytes.size() && end > start + 1 && (bytes.at(end) & 0xC0) == 0x80)
            --end;
        pieces << bytes.mid(start, end - start);
        start = end;
    }
    return pieces;
}

// Encoded words short enough that any header's first line keeps them.
QStringList encodedWords(const QString& value) {
    // 39 bytes are 13 groups of three, so 52 base64 characters; with the 12 characters around them
    // a word is 64 long.
    constexpr qsizetype BytesPerWord = 39; // 52 characters of base64
    QStringList words;
    for (const QByteArray& piece : utf8Pieces(value, BytesPerWord))
        words << QStringLiteral("=?utf-8?B?") + QString::fromLatin1(piece.toBase64()) +
                     QStringLiteral("?=");
    return words;
}

// "Name: " and the words, a new line before a word that would pass the
// length; none when a line still passes the protocol's limit.
QStringList foldedLines(const QString& name, const QStringList& words) {
    constexpr qsizetype MaxLineLength = 998;
    QStringList lines{name + QStringLiteral(":")};
    bool first = true;
    for (const QString& word : words) {
        const QString piece = QLatin1Char(' ') + word;
        QString& line = lines.last();
        // The first word always joins "Name:"; an empty word (from two spaces in a row) never
        // starts a line. A new line begins with the word's space, which marks it as a
        // continuation.
        if (!first && !word.isEmpty() && line.size() + piece.size() > SmtpHeaderLineLength)
            lines << piece;
        else
            line += piece;
        first = false;
    }
    for (const QString& line : lines) {
        // Only a single word longer than 998 characters can leave a line too long, since any other
        // word moves to a line of its own.
        if (line.size() > MaxLineLength)
            return {};
    }
    return lines;
}

} // namespace

void TSmtpReplyReader::append(const QByteArray& bytes) {
    pending_ += bytes;
}

TSmtpReplyReader::Status TSmtpReplyReader::take(TSmtpReply& reply) {
    while (!malformed_) {
        // Only whole lines are taken; a partial line waits for more bytes, unless it already
        // passes MaxLineBytes.
        const qsizetype end = pending_.indexOf('\n');
        if (end < 0) {
            malformed_ = pending_.size() > MaxLineBytes;
            break;
        }
        QByteArray bytes = pending_.left(end);
        pending_.remove(0, end + 1);
        // Both CRLF and a bare LF end a line.
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        const QString line = QString::fromUtf8(bytes);
        // replyBytes_ sums the lines of one reply and starts again with the next.
        replyBytes_ += bytes.size();
        if (bytes.size() > MaxLineBytes || replyBytes_ > MaxReplyBytes || !isReplyLine(line) ||
            (!lines_.isEmpty() && !line.startsWith(lines_.first().left(3)))) {
            malformed_ = true;
            break;
        }
        lines_ << line;
        if (isLastLineOfReply(line)) {
            // The code is read from the last line; the text keeps every line, joined with "\n".
            reply.code = line.left(3).toInt();
            reply.text = lines_.join(QLatin1Char('\n'));
            lines_.clear();
            replyBytes_ = 0;
            return Status::Complete;
        }
    }
    // Bytes after a complete reply stay in pending_ for the next take.
    return malformed_ ? Status::Malformed : Status::Incomplete;
}

void TSmtpReplyReader::clear() {
    pending_.clear();
    lines_.clear();
    replyBytes_ = 0;
    malformed_ = false;
}

QString MailFieldLabel(MailField field) {
    switch (field) {
    case MailField::Recipient:
        return QStringLiteral("Recipient:");
    case MailField::Copy:
        return QStringLiteral("CC:");
    case MailField::Sender:
        return QStringLiteral("From Address:");
    }
    return {};
}

QString MailAddressText(const QString& address) {
    return address.trimmed();
}

bool IsOneMailAddress(const QString& address) {
    constexpr qsizetype MostPathBytes = 254;
    const QString text = MailAddressText(address);
    // 254 bytes of UTF-8, not characters, so an address beyond ASCII reaches the limit sooner.
    if (text.isEmpty() || text.toUtf8().size() > MostPathBytes)
        return false;
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        const QChar::Category kind = c.category();
        return c.isSpace() || kind == QChar::Other_Control || kind == QChar::Other_Format ||
               kind == QChar::Other_Surrogate || c == QLatin1Char('<') || c == QLatin1Char('>') ||
               c == QLatin1Char(',') || c == QLatin1Char(';');
    });
}

bool IsAsciiMailAddress(const QString& address) {
    const QString text = MailAddressText(address);
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

namespace {

struct AddressOfField {
    MailField field;
    QString address;
};

// In the order the dialog shows them; a blank copy is no address.
QList<AddressOfField> addressesOf(const TMailMessage& message) {
    // To and From are always checked, so a blank one fails; CC is checked only when something is
    // typed in it.
    QList<AddressOfField> all{{MailField::Recipient, message.to}};
    if (!MailAddressText(message.cc).isEmpty())
        all.append({MailField::Copy, message.cc});
    all.append({MailField::Sender, message.from});
    return all;
}

} // namespace

std::optional<InputCheck<MailField>> CheckMailAddresses(const TMailMessage& message) {
    for (const AddressOfField& a : addressesOf(message)) {
        if (!IsOneMailAddress(a.address))
            return InputCheck<MailField>{
                a.field, QStringLiteral("Please enter a single address in \"") +
                             MailFieldLabel(a.field) +
                             QStringLiteral("\": an address holds no blanks, commas, semicolons, "
                                            "\"<\", \">\" or control characters, and at "
                                            "most 254 characters.")};
    }
    return std::nullopt;
}

std::optional<MailField> FieldBeyondAscii(const TMailMessage& message) {
    for (const AddressOfField& a : addressesOf(message)) {
        if (!IsAsciiMailAddress(a.address))
            return a.field;
    }
    return std::nullopt;
}

QString MailLineText(const QString& text) {
    QString line = text;
    for (QChar& c : line) {
        // CR, LF and tab are control characters, so a value can never break its header line.
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return TrimSpaces(line);
}

bool IsPlainMailText(const QString& text) {
    for (const QString& line : textLines(text)) {
        if (!std::all_of(line.cbegin(), line.cend(), isPlainCharacter))
            return false;
    }
    return true;
}

QStringList SmtpHeaderField(const QString& name, const QString& value) {
    const QString text = MailLineText(value);
    // Plain text folds at its spaces; if a word is still too long, or the text is not plain, it
    // goes as encoded words instead. Empty text gives no words, leaving "Name:" alone.
    if (IsPlainMailText(text)) {
        const QStringList lines = foldedLines(name, text.split(QLatin1Char(' ')));
        if (!lines.isEmpty())
            return lines;
    }
    return foldedLines(name, encodedWords(text));
}

QString MailDateText(const QDateTime& moment) {
    static constexpr std::array<const char*, 7> Days{"Mon", "Tue", "Wed", "Thu",
                                                     "Fri", "Sat", "Sun"};
    static constexpr std::array<const char*, 12> Months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate day = moment.date();
    const QTime time = moment.time();
    // The offset in minutes: UTC-5:30 gives -330, printed as "-0530". dayOfWeek counts Monday as
    // 1, hence the - 1.
    const int offset = moment.offsetFromUtc() / 60;
    const int minutes = std::abs(offset);
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(Days.at(day.dayOfWeek() - 1)))
        .arg(day.day())
        .arg(QLatin1String(Months.at(day.month() - 1)))
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

TMailStamp NewMailStamp(const QString& from) {
    // The sender's domain names where the message comes from, when it is a
    // plain host name; "localhost" stands in for any other.
    static const QRegularExpression plainDomain(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*"
                       "[A-Za-z0-9])?)*$"));
    const QString address = MailAddressText(from);
    // Without "@", lastIndexOf gives -1 and mid takes the whole address, which is why the contains
    // test follows.
    const QString domain = address.mid(address.lastIndexOf(QLatin1Char('@')) + 1);
    const QString host = address.contains(QLatin1Char('@')) && plainDomain.match(domain).hasMatch()
                             ? domain
                             : QStringLiteral("localhost");
    // Id128 gives the 32 hex digits without braces or hyphens.
    const QString unique = QString::fromLatin1(QUuid::createUuid().toByteArray(QUuid::Id128));
    return {Clock::now(), QLatin1Char('<') + unique + QLatin1Char('@') + host + QLatin1Char('>')};
}

QStringList SmtpHeaderLines(const TMailMessage& message, const TMailStamp& stamp) {
    const bool plain = IsPlainMailText(message.body);
    QStringList lines;
    // To and From are not encoded: only their control characters become spaces.
    lines << QStringLiteral("To: ") + MailLineText(message.to)
          << QStringLiteral("From: ") + MailLineText(message.from)
          << SmtpHeaderField(QStringLiteral("Subject"), message.subject)
          << QStringLiteral("Date: ") + MailDateText(stamp.date)
          << QStringLiteral("Message-ID: ") + stamp.messageId << QStringLiteral("X-Sender: ")
          << SmtpHeaderField(QStringLiteral("X-Mailer"),
                             ProductName + QLatin1Char(' ') + ProductVersion)
          << QStringLiteral("MIME-Version: 1.0")
          << QStringLiteral("Content-Type: text/plain; charset=utf-8")
          << QStringLiteral("Content-Transfer-Encoding: ") +
                 (plain ? QStringLiteral("7bit") : QStringLiteral("quoted-printable"))
          << QString();
    return lines;
}

QStringList QuotedPrintableLines(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    // Starts with one empty line, so an empty input still gives one line.
    QStringList lines{QString()};
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<quint8>(bytes.at(i));
        const bool last = i + 1 == bytes.size();
        // Blanks at the end of a line would be lost on the way.
        const bool literal =
            (byte >= 33 && byte <= 126 && byte != '=') || ((byte == ' ' || byte == '\t') && !last);
        const QString piece =
            literal ? QString(QLatin1Char(char(byte)))
                    : QStringLiteral("=%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        // Room for the "=" of a soft line break, unless this is the line's end.
        const qsizetype room = SmtpEncodedLineLength - (last ? 0 : 1);
        // An escape is added whole, so "=XX" is never split across a soft line break.
        if (lines.last().size() + piece.size() > room) {
            lines.last() += QLatin1Char('=');
            lines << QString();
        }
        lines.last() += piece;
    }
    return lines;
}

QStringList SmtpBodyLines(const QString& body) {
    const bool plain = IsPlainMailText(body);
    QStringList lines;
    for (const QString& line : textLines(body)) {
        // The choice is made once for the whole body: one character that is not plain makes every
        // line quoted-printable.
        for (const QString& piece : plain ? cutLine(line) : QuotedPrintableLines(line))
            lines << dotStuffed(piece);
    }
    return lines;
}

QByteArray SmtpWireLine(const QString& line) {
    // The line goes as UTF-8; the lines given here already hold no line ends of their own.
    return line.toUtf8() + "\r\n";
}

} // namespace mobrivex

#include "organizer/data/smtp_protocol.h"

#include "shell/data/date_helpers.h"
#include "shell/data/program_state.h"

#include <QRegularExpression>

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
    return line.size() == 3 || line.at(3) == QLatin1Char(' ') || line.at(3) == QLatin1Char('-');
}

bool isLastLineOfReply(const QString& line) {
    return line.size() == 3 || line.at(3) != QLatin1Char('-');
}

// Pieces of at most SmtpBodyLineLength characters (of plain text, so no
// character is cut in two).
QStringList cutLine(const QString& line) {
    QStringList pieces;
    qsizetype start = 0;
    do {
        const qsizetype length = std::min<qsizetype>(SmtpBodyLineLength, line.size() - start);
        pieces << line.mid(start, length);
        start += length;
    } while (start < line.size());
    return pieces;
}

QStringList textLines(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

// Tab and the printable ASCII characters.
bool isPlainCharacter(QChar c) {
    return c == QLatin1Char('\t') || (c.unicode() >= 0x20 && c.unicode() < 0x7F);
}

QString dotStuffed(QString line) {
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
        if (!first && !word.isEmpty() && line.size() + piece.size() > SmtpHeaderLineLength)
            lines << piece;
        else
            line += piece;
        first = false;
    }
    for (const QString& line : lines) {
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
        const qsizetype end = pending_.indexOf('\n');
        if (end < 0) {
            malformed_ = pending_.size() > MaxLineBytes;
            break;
        }
        QByteArray bytes = pending_.left(end);
        pending_.remove(0, end + 1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        const QString line = QString::fromUtf8(bytes);
        replyBytes_ += bytes.size();
        if (bytes.size() > MaxLineBytes || replyBytes_ > MaxReplyBytes || !isReplyLine(line) ||
            (!lines_.isEmpty() && !line.startsWith(lines_.first().left(3)))) {
            malformed_ = true;
            break;
        }
        lines_ << line;
        if (isLastLineOfReply(line)) {
            reply.code = line.left(3).toInt();
            reply.text = lines_.join(QLatin1Char('\n'));
            lines_.clear();
            replyBytes_ = 0;
            return Status::Complete;
        }
    }
    return malformed_ ? Status::Malformed : Status::Incomplete;
}

void TSmtpReplyReader::clear() {
    pending_.clear();
    lines_.clear();
    replyBytes_ = 0;
    malformed_ = false;
}

QString MailLineText(const QString& text) {
    QString line = text;
    for (QChar& c : line) {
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
    if (IsPlainMailText(text)) {
        const QStringList lines = foldedLines(name, text.split(QLatin1Char(' ')));
        if (!lines.isEmpty())
            return lines;
    }
    return foldedLines(name, encodedWords(text));
}

QStringList SmtpHeaderLines(const TMailMessage& message) {
    const bool plain = IsPlainMailText(message.body);
    QStringList lines;
    lines << SmtpHeaderField(QStringLiteral("To"), message.to)
          << SmtpHeaderField(QStringLiteral("From"), message.from)
          << SmtpHeaderField(QStringLiteral("Subject"), message.subject)
          << QStringLiteral("X-Sender: ")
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
        for (const QString& piece : plain ? cutLine(line) : QuotedPrintableLines(line))
            lines << dotStuffed(piece);
    }
    return lines;
}

QByteArray SmtpWireLine(const QString& line) {
    return line.toUtf8() + "\r\n";
}

} // namespace mobrivex

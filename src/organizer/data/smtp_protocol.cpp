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

// Pieces of at most SmtpBodyLineLength characters; a surrogate pair is
// never split between two pieces.
QStringList cutLine(const QString& line) {
    QStringList pieces;
    qsizetype start = 0;
    do {
        qsizetype length = std::min<qsizetype>(SmtpBodyLineLength, line.size() - start);
        if (start + length < line.size() && line.at(start + length - 1).isHighSurrogate())
            --length;
        pieces << line.mid(start, length);
        start += length;
    } while (start < line.size());
    return pieces;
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

QStringList SmtpHeaderLines(const TMailMessage& message) {
    return {QStringLiteral("To: ") + MailLineText(message.to),
            QStringLiteral("From: ") + MailLineText(message.from),
            QStringLiteral("Subject: ") + MailLineText(message.subject),
            QStringLiteral("X-Sender: "),
            QStringLiteral("X-Mailer: ") + ProductName + QLatin1Char(' ') + ProductVersion,
            QString()};
}

QStringList SmtpBodyLines(const QString& body) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString& line : body.split(lineEnd)) {
        for (QString piece : cutLine(line)) {
            if (piece.startsWith(QLatin1Char('.')))
                piece.prepend(QLatin1Char('.'));
            lines << piece;
        }
    }
    return lines;
}

QByteArray SmtpWireLine(const QString& line) {
    return line.toUtf8() + "\r\n";
}

} // namespace mobrivex

#pragma once

#include "platform/core/input_checks.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace mobrivex {

// What the to-do list mail holds: the addresses, the subject and the body
// (lines separated by "\n"), as the user typed them.
struct TMailMessage {
    QString to;
    QString cc; // blank: no copy recipient
    QString from;
    QString subject;
    QString body;
};

// One reply of the server: its code and its whole text, every line of a
// multi-line reply included (joined with "\n").
struct TSmtpReply {
    int code = 0;
    QString text;
};

// Collects what the server sends and hands out whole replies: a reply is
// complete with its last line ("250 ok" after any "250-..." lines). A line
// that does not start with a three-digit code, a continuation with another
// code, or a line or reply longer than any server sends make the stream
// malformed: the peer does not speak SMTP.
class TSmtpReplyReader {
public:
    static constexpr int MaxLineBytes = 8192;
    static constexpr int MaxReplyBytes = 65536;

    enum class Status { Incomplete, Complete, Malformed };

    void append(const QByteArray& bytes);
    // Takes the next complete reply into reply when there is one.
    Status take(TSmtpReply& reply);
    void clear();

private:
    QByteArray pending_;
    QStringList lines_; // the lines of the reply read so far
    qsizetype replyBytes_ = 0;
    bool malformed_ = false;
};

// The fields of the mail dialog that hold an address.
enum class MailField { Recipient, Copy, Sender };
// The field's label as the dialog shows it ("Recipient:", "CC:", "From Address:").
QString MailFieldLabel(MailField field);

// An address as it goes into a command: without the blanks around it.
QString MailAddressText(const QString& address);
// One address a server can take between "<" and ">": not longer than a path
// may be (254 bytes), and without a blank, a comma or semicolon (a second
// address), "<" or ">" (which would end the path and add parameters of
// their own), or a control or format character. Beyond ASCII it may go only
// to a server that announces SMTPUTF8, which the dialogue finds out.
bool IsOneMailAddress(const QString& address);
bool IsAsciiMailAddress(const QString& address);
// The first address of the message that cannot go as typed, naming its
// field; the copy may be left blank.
std::optional<InputCheck<MailField>> CheckMailAddresses(const TMailMessage& message);
// The first field whose address is beyond ASCII.
std::optional<MailField> FieldBeyondAscii(const TMailMessage& message);

// An address or a header value as it goes on the wire: control characters
// (a typed or pasted line end among them) become blanks, so no text can
// start a command or header of its own; then blanks are trimmed.
QString MailLineText(const QString& text);

// The message goes 7-bit clean, as plain text in UTF-8: a body of printable
// ASCII as it stands, any other as quoted-printable; header values of
// printable ASCII folded at blanks, any other as encoded words.
bool IsPlainMailText(const QString& text);

// A header entry as lines on the wire: "Name: value" folded before a blank
// so that its lines stay within SmtpHeaderLineLength where the words allow;
// a value that is not plain text (or holds a word too long for any line) is
// written as UTF-8 encoded words, one a line.
constexpr int SmtpHeaderLineLength = 78;
QStringList SmtpHeaderField(const QString& name, const QString& value);

// When the message was written and its name, unique the world over: its
// Date: and Message-ID: headers.
struct TMailStamp {
    QDateTime date;
    QString messageId; // "<...@...>"
};
// A stamp for a message from the sender, written at the clock's now; the
// name is random, at the sender's domain when it is a plain one.
TMailStamp NewMailStamp(const QString& from);
// The moment as a Date: header gives it ("Sat, 15 Mar 2025 09:05:00 +0100"),
// in English whatever the user's language.
QString MailDateText(const QDateTime& moment);

// The header of the message, one wire line an entry, ending with the empty
// line that separates it from the body. The addresses go as they are: one
// beyond ASCII only reaches here for a server that takes it so.
QStringList SmtpHeaderLines(const TMailMessage& message, const TMailStamp& stamp);

// The body as lines to send. Plain text: every line of the text cut into
// pieces of at most SmtpBodyLineLength characters, so no line on the wire
// passes the protocol's limit. Any other text: quoted-printable, its lines
// within SmtpEncodedLineLength. Either way a line that starts with "." gets a
// second one, so no line of the text can end the data.
constexpr int SmtpBodyLineLength = 245;
constexpr int SmtpEncodedLineLength = 76;
QStringList SmtpBodyLines(const QString& body);

// A line of text as quoted-printable lines (soft line breaks between them).
QStringList QuotedPrintableLines(const QString& line);

// A line as sent: UTF-8 text and CR LF.
QByteArray SmtpWireLine(const QString& line);

} // namespace mobrivex

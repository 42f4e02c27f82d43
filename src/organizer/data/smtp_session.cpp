/*
 * Sends one mail over SMTP as a state machine driven by Qt signals: start() checks the addresses
 * and begins a host lookup, the lookup result opens the socket, and each complete reply from
 * TSmtpReplyReader goes through handleReply to the handler for state_, which sends the next
 * command through advance(). One single-shot timer covers every wait and is restarted by
 * waitForPeer() at each step. Every failure goes through fail(), which drops the connection and
 * reports once, guarded by over_. After the server accepts the data, only QUIT and closing remain,
 * and socket errors or timeouts then just close the connection.
 */
#include "organizer/data/smtp_session.h"

#include "platform/core/text_cuts.h"

#include <QHostInfo>
#include <algorithm>
#include <iterator>

namespace mobrivex {

namespace {

const QString SentText = QStringLiteral("Your to-do list has been sent.");
const QString NoHostAddressText = QStringLiteral("Cannot Find Host Address");

// Why the server refused a step, by the message the user reads.
enum class Refusal {
    // Each value picks one user message in refusalText; ErrorCode is the fallback that shows the
    // raw code.
    ErrorCode,
    NotSupported,
    Service,
    Recipients,
    Processing,
    DiskSpace,
    Storage,
    Later
};

// One row of the table: a refusal with this code, received in this state, shows this message.
struct RefusalRule {
    TSmtpState state;
    int code;
    Refusal refusal;
};

// The replies that have a message of their own; any other refusal (500, 501
// and 503 among them) shows its code.
constexpr RefusalRule RefusalRules[] = {
    {TSmtpState::Greeting, 421, Refusal::Service},

    {TSmtpState::Helo, 504, Refusal::NotSupported},
    {TSmtpState::Helo, 421, Refusal::Service},

    {TSmtpState::MailFrom, 421, Refusal::Service},
    {TSmtpState::MailFrom, 451, Refusal::Processing},
    {TSmtpState::MailFrom, 452, Refusal::DiskSpace},
    {TSmtpState::MailFrom, 552, Refusal::Storage},

    {TSmtpState::RcptTo, 421, Refusal::Service},
    {TSmtpState::RcptTo, 450, Refusal::Recipients},
    {TSmtpState::RcptTo, 550, Refusal::Recipients},
    {TSmtpState::RcptTo, 551, Refusal::Recipients},
    {TSmtpState::RcptTo, 553, Refusal::Recipients},
    {TSmtpState::RcptTo, 451, Refusal::Processing},
    {TSmtpState::RcptTo, 452, Refusal::DiskSpace},
    {TSmtpState::RcptTo, 552, Refusal::Storage},

    {TSmtpState::Data, 421, Refusal::Service},
    {TSmtpState::Data, 451, Refusal::Processing},
    {TSmtpState::Data, 452, Refusal::DiskSpace},
    {TSmtpState::Data, 552, Refusal::Storage},
    {TSmtpState::Data, 554, Refusal::Later},
};

// Looks up the (state, code) row linearly. For example, RcptCc with 550 is looked up as RcptTo and
// gives Recipients, while 500 in Helo has no row and gives ErrorCode.
Refusal refusalOf(TSmtpState state, int code) {
    // The copy recipient is refused for the reasons the recipient is.
    const TSmtpState row = state == TSmtpState::RcptCc ? TSmtpState::RcptTo : state;
    const auto* rule = std::find_if(
        std::begin(RefusalRules), std::end(RefusalRules),
        [row, code](const RefusalRule& r) { return r.state == row && r.code == code; });
    return rule == std::end(RefusalRules) ? Refusal::ErrorCode : rule->refusal;
}

QString serviceText(const QString& server) {
    return QStringLiteral("Cannot send email.  Service is currently not available from your "
                          "SMTP server, ") +
           server +
           QStringLiteral(". Please make sure you have the correct SMTP server name and try again "
                          "later.  You may need to contact your internet service provider if "
                          "repeated attempts fail.");
}

QString unableToConnectText(const QString& server) {
    return QStringLiteral("Unable to connect to your SMTP (mail) server, ") + server +
           QStringLiteral(".  Please make sure that you have the correct SMTP server and try "
                          "again.  You may have to connect your internet service provider if "
                          "repeated attempts fail.");
}

QString refusalText(Refusal refusal, int code, const QString& server) {
    switch (refusal) {
    case Refusal::ErrorCode:
        return QStringLiteral("An email error occurred.  Please contact Ostrelle Software Corp.  "
                              "with the following error code: ") +
               QString::number(code) + QLatin1Char('.');
    case Refusal::NotSupported:
        return QStringLiteral("Unable to send email.  Your SMTP server, ") + server +
               QStringLiteral(", does not fully support email.");
    case Refusal::Service:
        return serviceText(server);
    case Refusal::Recipients:
        return QStringLiteral(
            "Cannot send email.  Please verify the correctness of the recipients and try again.");
    case Refusal::Processing:
        return QStringLiteral("Cannot send email.  Processing error encountered.  Please try "
                              "again.");
    case Refusal::DiskSpace:
        return QStringLiteral("Cannot send email.  There is not sufficient disk space to do so.");
    case Refusal::Storage:
        return QStringLiteral(
            "Cannot send email.  Process aborted because of lack of storage allocation.");
    case Refusal::Later:
        return QStringLiteral("Cannot send email.  Please again later.  You may need to contact "
                              "your internet service provider if repeated attempts fail.");
    }
    return {};
}

// How much of a server's reply a message quotes.
constexpr qsizetype QuotedReplyLength = 400;

// The server's own words, as one line that ends what it is put into.
QString quotedReply(const TSmtpReply& reply) {
    // MailLineText turns the "\n" between lines of a multi-line reply into blanks, so the quote
    // stays on one line before it is cut to 400 characters.
    return closedDirections(shortenedText(MailLineText(reply.text), QuotedReplyLength));
}

// Whether the reply to EHLO names SMTPUTF8 among the extensions, one a line
// after the first.
bool announcesSmtpUtf8(const TSmtpReply& reply) {
    // The first line is skipped because it is the server's greeting and not an extension.
    const QStringList lines = reply.text.split(QLatin1Char('\n'));
    return std::any_of(lines.cbegin() + 1, lines.cend(), [](const QString& line) {
        // mid(4) drops the code and its separator ("250-" or "250 "), and the first word is
        // compared without regard to case. So "250-SMTPUTF8" matches, and "250 SIZE 1000" is
        // compared as "SIZE".
        return line.mid(4)
                   .section(QLatin1Char(' '), 0, 0)
                   .compare(QLatin1String("SMTPUTF8"), Qt::CaseInsensitive) == 0;
    });
}

QString beyondAsciiText(MailField field, const QString& server) {
    return QStringLiteral("Cannot send email.  The address in \"") + MailFieldLabel(field) +
           QStringLiteral("\" holds characters beyond ASCII, which your SMTP server, ") + server +
           QStringLiteral(", does not accept.");
}

// The address to connect to: the first IPv4 one, else the first of any kind.
QHostAddress firstAddress(const QHostInfo& info) {
    // If the list is empty, the result is a null address, which ProcessHostLookup treats as a
    // failed lookup.
    const QList<QHostAddress> all = info.addresses();
    const auto v4 = std::find_if(all.cbegin(), all.cend(), [](const QHostAddress& a) {
        return a.protocol() == QAbstractSocket::IPv4Protocol;
    });
    if (v4 != all.cend())
        return *v4;
    return all.isEmpty() ? QHostAddress() : all.first();
}

} // namespace

// Socket errors without their own text fall to the default message.
QString SocketErrorText(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("The connection was refused.");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("The connection was reset by the remote host.");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("The Authoritative Answer Host isn't available.");
    case QAbstractSocket::SocketResourceError:
        return QStringLiteral("No buffer space is available.");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("A connection attempt timed out; no connection was established.");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("The network can't be reached.");
    case QAbstractSocket::AddressInUseError:
        return QStringLiteral("The address given is already in use.");
    case QAbstractSocket::SocketAddressNotAvailableError:
        return QStringLiteral("The address isn't available from this machine.");
    case QAbstractSocket::UnsupportedSocketOperationError:
        return QStringLiteral("This protocol isn't supported.");
    default:
        return QStringLiteral("Unknown Error Occurred.");
    }
}

TSmtpSession::TSmtpSession(TSmtpEndpoint endpoint, TMailMessage message, QObject* parent)
    : QObject(parent), endpoint_(std::move(endpoint)), message_(std::move(message)) {
    // Single-shot, because waitForPeer() restarts it for each wait, and handleReply stops it once
    // a reply has arrived.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TSmtpSession::timedOut);
    connect(&socket_, &QTcpSocket::connected, this, &TSmtpSession::ProcessHostConnect);
    connect(&socket_, &QTcpSocket::readyRead, this, &TSmtpSession::ProcessHostReceive);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &TSmtpSession::socketFailed);
}

TSmtpSession::~TSmtpSession() {
    // A lookup still running is aborted so its result is not delivered after the session is gone.
    if (lookupId_ >= 0)
        QHostInfo::abortHostLookup(lookupId_);
}

void TSmtpSession::start() {
    // A second call does nothing, so a session runs its dialogue at most once.
    if (started_)
        return;
    started_ = true;
    // State Greeting covers the lookup and connection phases. Idle here would make a reply loop or
    // the timeout treat the session as ended.
    state_ = TSmtpState::Greeting;
    // Nothing that is not one address goes into a command.
    if (const std::optional<InputCheck<MailField>> problem = CheckMailAddresses(message_)) {
        // fail() aborts and reports. Nothing has been looked up or sent at this point.
        fail(problem->message);
        return;
    }
    beyondAscii_ = FieldBeyondAscii(message_);
    emit statusChanged(QStringLiteral("Looking Up Host Address"));
    // The timer starts before the lookup is issued. lookupId_ is set just after, so a timeout
    // during the lookup finds lookupId_ >= 0 and reports the missing host address.
    waitForPeer();
    lookupId_ = QHostInfo::lookupHost(server(), this, &TSmtpSession::ProcessHostLookup);
}

void TSmtpSession::abort() {
    // In Quit the outcome is already reported and over_ is set, so only the connection is closed
    // and no state is reset.
    if (state_ == TSmtpState::Quit) {
        // The message is taken; the "QUIT" already written still goes.
        CloseConnection();
        return;
    }
    // over_ makes any later lookup result, connection or failure a no-op.
    over_ = true;
    timer_.stop();
    if (lookupId_ >= 0)
        QHostInfo::abortHostLookup(lookupId_);
    lookupId_ = -1;
    state_ = TSmtpState::Idle;
    socket_.abort();
}

void TSmtpSession::ProcessHostLookup(const QHostInfo& info) {
    // Cleared first so the destructor and timedOut() no longer treat the lookup as pending.
    lookupId_ = -1;
    // A lookup finished after abort() can still be delivered. It is ignored here.
    if (over_)
        return;
    emit statusChanged(QStringLiteral("Connecting To Host"));
    emit mailStatus(QStringLiteral("Connecting To Host"), false, true);
    const QHostAddress address = firstAddress(info);
    if (info.error() != QHostInfo::NoError || address.isNull()) {
        emit statusChanged(NoHostAddressText);
        fail(NoHostAddressText);
        return;
    }
    waitForPeer();
    socket_.connectToHost(address, endpoint_.port);
}

void TSmtpSession::ProcessHostConnect() {
    if (over_)
        return;
    emit statusChanged(QStringLiteral("Receiving Welcome From Host"));
    emit mailStatus(QStringLiteral("Processing info from host ..."), false, true);
    // Each connection starts from the greeting with an empty reader, so no bytes from before can
    // be read as a reply.
    state_ = TSmtpState::Greeting;
    reader_.clear();
    waitForPeer();
}

void TSmtpSession::ProcessHostReceive() {
    reader_.append(socket_.readAll());
    TSmtpReply reply;
    // Several replies may arrive in one read. They are handled in order until the buffer runs out
    // or a handler ends the dialogue, which fail() and CloseConnection() do by setting state_ to
    // Idle.
    while (state_ != TSmtpState::Idle) {
        const TSmtpReplyReader::Status status = reader_.take(reply);
        if (status == TSmtpReplyReader::Status::Incomplete)
            return;
        if (status == TSmtpReplyReader::Status::Malformed) {
            // Whatever answers there does not speak SMTP.
            fail(serviceText(server()));
            return;
        }
        handleReply(reply);
    }
}

void TSmtpSession::handleReply(const TSmtpReply& reply) {
    timer_.stop();
    // Every reply's text goes to statusChanged before the state decides what it means.
    emit statusChanged(reply.text);
    switch (state_) {
    case TSmtpState::Greeting:
        ProcessHostWelcome(reply);
        break;
    case TSmtpState::Helo:
        ProcessHostHelo(reply);
        break;
    case TSmtpState::MailFrom:
        ProcessHostMailFrom(reply);
        break;
    case TSmtpState::RcptTo:
    case TSmtpState::RcptCc:
        ProcessHostRcptTo(reply);
        break;
    case TSmtpState::Data:
        ProcessHostData(reply);
        break;
    case TSmtpState::Quit:
        ProcessHostQuit();
        break;
    case TSmtpState::Idle:
        break;
    }
}

void TSmtpSession::ProcessHostWelcome(const TSmtpReply& reply) {
    // EHLO is sent only when an address is beyond ASCII, since only then must the server's
    // extensions be read.
    if (reply.code == 220)
        advance(TSmtpState::Helo,
                (beyondAscii_ ? QStringLiteral("EHLO ") : QStringLiteral("HELO ")) + heloName());
    else
        refuse(reply);
}

void TSmtpSession::ProcessHostHelo(const TSmtpReply& reply) {
    // A server that does not know EHLO knows no SMTPUTF8 either.
    const bool noExtensions = reply.code == 500 || reply.code == 502 || reply.code == 504;
    // Without beyondAscii_, a 250 reply is taken as it stands and its extension lines are never
    // read.
    if (beyondAscii_ && (noExtensions || (reply.code == 250 && !announcesSmtpUtf8(reply)))) {
        fail(beyondAsciiText(*beyondAscii_, server()));
        return;
    }
    if (reply.code == 250)
        advance(TSmtpState::MailFrom, QStringLiteral("MAIL FROM:<") + MailLineText(message_.from) +
                                          QLatin1Char('>') +
                                          (beyondAscii_ ? QStringLiteral(" SMTPUTF8") : QString()));
    else
        refuse(reply);
}

void TSmtpSession::ProcessHostMailFrom(const TSmtpReply& reply) {
    if (reply.code == 250)
        advance(TSmtpState::RcptTo,
                QStringLiteral("RCPT TO:<") + MailLineText(message_.to) + QLatin1Char('>'));
    else
        refuse(reply);
}

void TSmtpSession::ProcessHostRcptTo(const TSmtpReply& reply) {
    // 251 (forwarded) counts as accepted, like 250.
    if (reply.code != 250 && reply.code != 251) {
        refuse(reply);
        return;
    }
    const QString cc = MailLineText(message_.cc);
    // The copy recipient is asked for only after the first recipient. A blank copy, or the reply
    // to the copy itself, leads straight to DATA.
    if (state_ == TSmtpState::RcptTo && !cc.isEmpty())
        advance(TSmtpState::RcptCc, QStringLiteral("RCPT TO:<") + cc + QLatin1Char('>'));
    else
        advance(TSmtpState::Data, QStringLiteral("DATA"));
}

void TSmtpSession::ProcessHostData(const TSmtpReply& reply) {
    // Both the 354 invitation and the final reply arrive in state Data. bodySent_ tells them
    // apart, so a 250 before the body has been sent counts as a refusal.
    if (!bodySent_ && reply.code == 354) {
        SendMessageHeader();
        return;
    }
    if (bodySent_ && reply.code == 250) {
        // Only now has the server taken the message.
        over_ = true;
        advance(TSmtpState::Quit, QStringLiteral("QUIT"));
        emit mailStatus(SentText, true, false);
        emit finished(true);
        return;
    }
    refuse(reply);
}

void TSmtpSession::ProcessHostQuit() {
    CloseConnection();
}

void TSmtpSession::SendMessageHeader() {
    // The stamp is taken at sending time. The header lines end with an empty line, so the body
    // lines follow directly.
    for (const QString& line : SmtpHeaderLines(message_, NewMailStamp(message_.from)))
        SendLine(line);
    SendMessageText();
}

void TSmtpSession::SendMessageText() {
    for (const QString& line : SmtpBodyLines(message_.body))
        SendLine(line);
    // The lone "." ends the data. SmtpBodyLines doubles a leading dot, so no body line can end the
    // data early.
    SendLine(QStringLiteral("."));
    bodySent_ = true;
    // The wait for the final reply starts only after all lines are queued.
    waitForPeer();
}

void TSmtpSession::SendLine(const QString& text) {
    socket_.write(SmtpWireLine(text));
}

void TSmtpSession::CloseConnection() {
    timer_.stop();
    state_ = TSmtpState::Idle;
    // Pushes out buffered lines, such as QUIT, before the disconnect is requested.
    socket_.flush();
    socket_.disconnectFromHost();
}

void TSmtpSession::advance(TSmtpState next, const QString& line) {
    // state_ changes before sending, so the reply is dispatched to the handler of the step just
    // begun.
    state_ = next;
    SendLine(line);
    waitForPeer();
}

// A permanent refusal adds the server's own words and what they answer, so
// the user can tell a refused address from a refused message.
void TSmtpSession::refuse(const TSmtpReply& reply) {
    QString text = refusalText(refusalOf(state_, reply.code), reply.code, server());
    // Only permanent (5xx) codes quote the server. For example, 550 to the copy recipient adds
    // "The server's reply to the copy address "x": ..." after the recipients message.
    if (reply.code >= 500)
        text += QStringLiteral("  The server's reply to ") + replyAbout() + QStringLiteral(": ") +
                quotedReply(reply);
    fail(text);
}

QString TSmtpSession::replyAbout() const {
    // MailAddressText removes the blanks around the address, as it appears in the command.
    const auto address = [](const char* what, const QString& text) {
        return QLatin1String(what) + QStringLiteral(" \"") + MailAddressText(text) +
               QLatin1Char('"');
    };
    switch (state_) {
    case TSmtpState::MailFrom:
        return address("the sender address", message_.from);
    case TSmtpState::RcptTo:
        return address("the recipient address", message_.to);
    case TSmtpState::RcptCc:
        return address("the copy address", message_.cc);
    case TSmtpState::Data:
        return QStringLiteral("the message");
    default:
        return QStringLiteral("the connection");
    }
}

void TSmtpSession::fail(const QString& text) {
    // over_ makes the first outcome final, so finished is emitted only once.
    if (over_)
        return;
    // abort() runs before the signals, so the connection is dropped and state_ is Idle by the time
    // listeners react.
    abort();
    emit mailStatus(text, true, false);
    emit finished(false);
}

void TSmtpSession::socketFailed(QAbstractSocket::SocketError error) {
    // Once the message has been accepted, no socket error changes the outcome.
    if (state_ == TSmtpState::Quit || over_) {
        // After the message was taken, how the connection ends does not matter.
        CloseConnection();
        return;
    }
    // Before connecting, any error except a reset means the server could not be reached. A reset,
    // connected or not, is reported as the service being unavailable. For example,
    // ConnectionRefusedError while connecting gives the unable-to-connect text.
    if (socket_.state() != QAbstractSocket::ConnectedState &&
        error != QAbstractSocket::RemoteHostClosedError)
        fail(unableToConnectText(server()));
    else if (error == QAbstractSocket::RemoteHostClosedError)
        fail(serviceText(server()));
    else
        fail(SocketErrorText(error));
}

void TSmtpSession::timedOut() {
    // The order of checks matters. In Quit the outcome is known and only the connection is closed;
    // a pending lookup means no address was found; a socket not yet connected means the connection
    // failed; otherwise the server went silent.
    if (state_ == TSmtpState::Quit) {
        CloseConnection();
    } else if (lookupId_ >= 0) {
        emit statusChanged(NoHostAddressText);
        fail(NoHostAddressText);
    } else if (socket_.state() != QAbstractSocket::ConnectedState) {
        fail(unableToConnectText(server()));
    } else {
        fail(serviceText(server()));
    }
}

void TSmtpSession::waitForPeer() {
    timer_.start(endpoint_.timeoutMs);
}

QString TSmtpSession::server() const {
    // The trimmed host is used both for the lookup and in every message that names the server.
    return endpoint_.host.trimmed();
}

QString TSmtpSession::heloName() const {
    // The configured name overrides the machine's name.
    if (!endpoint_.localName.isEmpty())
        return endpoint_.localName;
    const QString name = QHostInfo::localHostName();
    if (!name.isEmpty())
        return name;
    // An address literal names a machine without a name.
    const QHostAddress local = socket_.localAddress();
    return local.protocol() == QAbstractSocket::IPv6Protocol
               ? QStringLiteral("[IPv6:") + local.toString() + QLatin1Char(']')
               : QLatin1Char('[') + local.toString() + QLatin1Char(']');
}

} // namespace mobrivex

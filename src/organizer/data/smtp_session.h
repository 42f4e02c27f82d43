#pragma once

#include "organizer/data/smtp_protocol.h"

#include <QAbstractSocket>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <optional>

class QHostInfo;

namespace mobrivex {

// Where the dialogue goes; the dialog gives the host, tests the rest.
struct TSmtpEndpoint {
    QString host;
    quint16 port = 25;
    QString localName;     // given with HELO; empty: this machine's name
    int timeoutMs = 60000; // the longest wait for the lookup, the connection or a reply
};

// The states of the dialogue, each named by what was last sent.
enum class TSmtpState : int {
    Idle = 0,     // nothing expected (also after it ended)
    Greeting = 1, // host lookup, connection, then waiting for the greeting
    Helo = 2,
    MailFrom = 3,
    RcptTo = 4, // the recipient
    RcptCc = 5, // the copy recipient
    Data = 6,   // "DATA", then the message and the end of the data
    Quit = 15,
};

// The texts of a socket failure.
QString SocketErrorText(QAbstractSocket::SocketError error);

// Sends one message over SMTP without a window: looks the host up, connects,
// speaks the dialogue one reply at a time and tells what it does through its
// signals. The message counts as sent only once the server has accepted it
// after the end of the data; a failed lookup, a failed connection, a silent
// server and every reply that refuses or is not understood end the dialogue
// with a message (a permanent refusal with the server's own words). An
// address that is not one address ends it before anything is sent; one
// beyond ASCII is greeted with EHLO and goes only to a server that announces
// SMTPUTF8. Runs at most once.
class TSmtpSession : public QObject {
    Q_OBJECT
public:
    TSmtpSession(TSmtpEndpoint endpoint, TMailMessage message, QObject* parent = nullptr);
    ~TSmtpSession() override;

    void start();
    // The user gave up: the connection is dropped, nothing more is said.
    void abort();

    TSmtpState state() const { return state_; }

signals:
    // Each step and each reply of the server.
    void statusChanged(const QString& text);
    // What the user reads, and whether OK and Cancel of the progress can be used.
    void mailStatus(const QString& text, bool okEnabled, bool cancelEnabled);
    // Once, when the outcome is known.
    void finished(bool sent);

private:
    void ProcessHostLookup(const QHostInfo& info);
    void ProcessHostConnect();
    void ProcessHostReceive();
    void ProcessHostWelcome(const TSmtpReply& reply);
    void ProcessHostHelo(const TSmtpReply& reply);
    void ProcessHostMailFrom(const TSmtpReply& reply);
    void ProcessHostRcptTo(const TSmtpReply& reply);
    void ProcessHostData(const TSmtpReply& reply);
    void ProcessHostQuit();
    void SendMessageHeader();
    void SendMessageText();
    void SendLine(const QString& text);
    void CloseConnection();

    void handleReply(const TSmtpReply& reply);
    void advance(TSmtpState next, const QString& line);
    void refuse(const TSmtpReply& reply);
    QString replyAbout() const;
    void fail(const QString& text);
    void socketFailed(QAbstractSocket::SocketError error);
    void timedOut();
    void waitForPeer();
    QString server() const;
    QString heloName() const;

    TSmtpEndpoint endpoint_;
    TMailMessage message_;
    QTcpSocket socket_;
    QTimer timer_;
    TSmtpReplyReader reader_;
    TSmtpState state_ = TSmtpState::Idle;
    int lookupId_ = -1;
    bool started_ = false;
    bool bodySent_ = false;
    // An address beyond ASCII: the greeting is EHLO and the server must take SMTPUTF8.
    std::optional<MailField> beyondAscii_;
    bool over_ = false; // the outcome is known
};

} // namespace mobrivex

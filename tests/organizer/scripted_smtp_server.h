#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

namespace mobrivex::test {

// One answer of the scripted server: the bytes it writes, in pieces that go
// out one after another with a pause between them, or the connection closed.
struct ScriptedReply {
    QList<QByteArray> pieces;
    bool close = false;
};

// "250 OK" with its line end, in one piece.
ScriptedReply reply(const QByteArray& line);
// The same bytes cut into pieces at the given offsets.
ScriptedReply splitReply(const QByteArray& bytes, const QList<int>& cuts);
ScriptedReply closeConnection();

// An SMTP server on 127.0.0.1 that follows a script: the first reply is the
// greeting, then one reply per command line, and one after the data (which
// starts once it answered 354 and ends with the line "."). With the script
// spent it stays silent. Records every line it received.
class ScriptedSmtpServer : public QObject {
    Q_OBJECT
public:
    explicit ScriptedSmtpServer(QList<ScriptedReply> script);
    quint16 port() const { return server_.serverPort(); }
    // The command lines, the data as one entry of its lines joined with CR LF.
    const QStringList& received() const { return received_; }
    // The lines of the data as they came over the wire.
    const QList<QByteArray>& dataLines() const { return dataLines_; }
    bool connected() const { return socket_ != nullptr; }
    // The client's connection has ended, and all it sent has been read.
    bool ended() const { return ended_; }

private:
    void accept();
    void readLines();
    void answer();

    QTcpServer server_;
    QTcpSocket* socket_ = nullptr;
    QList<ScriptedReply> script_;
    QByteArray pending_;
    QStringList received_;
    QList<QByteArray> dataLines_;
    bool inData_ = false;
    bool ended_ = false;
};

} // namespace mobrivex::test

/*
 * Plays a fixed list of SMTP replies to the one client that connects. accept stores the socket and
 * sends the first reply as the greeting. readLines splits incoming bytes at CR LF and calls answer
 * once per command line, or once per finished data block. answer pops the next reply; if its
 * joined pieces begin with 354, readLines collects data lines until a lone ".". The pieces of a
 * reply are written on timers spaced apart, so the client sees them as separate reads.
 */
#include "scripted_smtp_server.h"

#include <QTcpSocket>
#include <QTimer>

namespace mobrivex::test {

namespace {
// Spacing between timed writes: piece i is written at i * 30 ms, so a three-piece reply ends 60 ms
// after its first piece.
constexpr int PauseBetweenPiecesMs = 30;
}

ScriptedReply reply(const QByteArray& line) {
    return {{line + "\r\n"}, false};
}

// Cuts are absolute offsets, not lengths: cuts {1, 4} on "220 ok\r\n" give "2", "20 " and
// "ok\r\n".
ScriptedReply splitReply(const QByteArray& bytes, const QList<int>& cuts) {
    ScriptedReply r;
    int from = 0;
    for (int cut : cuts) {
        r.pieces << bytes.mid(from, cut - from);
        from = cut;
    }
    r.pieces << bytes.mid(from);
    return r;
}

ScriptedReply closeConnection() {
    return {{}, true};
}

ScriptedSmtpServer::ScriptedSmtpServer(QList<ScriptedReply> script) : script_(std::move(script)) {
    connect(&server_, &QTcpServer::newConnection, this, &ScriptedSmtpServer::accept);
    server_.listen(QHostAddress::LocalHost);
}

void ScriptedSmtpServer::accept() {
    socket_ = server_.nextPendingConnection();
    connect(socket_, &QTcpSocket::readyRead, this, &ScriptedSmtpServer::readLines);
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        readLines();
        ended_ = true;
    });
    answer();
}

void ScriptedSmtpServer::readLines() {
    pending_ += socket_->readAll();
    qsizetype end;
    while ((end = pending_.indexOf("\r\n")) >= 0) {
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 2);
        if (!inData_) {
            received_ << QString::fromUtf8(line);
            answer();
        } else if (line == ".") {
            inData_ = false;
            received_ << QString::fromUtf8(dataLines_.join("\r\n"));
            answer();
        } else {
            dataLines_ << line;
        }
    }
}

void ScriptedSmtpServer::answer() {
    if (script_.isEmpty() || !socket_)
        return;
    const ScriptedReply next = script_.takeFirst();
    if (next.close) {
        socket_->disconnectFromHost();
        return;
    }
    inData_ = next.pieces.join().startsWith("354");
    for (int i = 0; i < next.pieces.size(); ++i) {
        QTimer::singleShot(i * PauseBetweenPiecesMs, socket_,
                           [socket = socket_, piece = next.pieces.at(i)] {
                               socket->write(piece);
                               socket->flush();
                           });
    }
}

} // namespace mobrivex::test

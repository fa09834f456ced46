#pragma once

// A web server on 127.0.0.1 for the tests of the feedback posts: it keeps
// every request as received, byte for byte, answers each with the next of
// its answers and closes the connection. Helpers split a multipart body.

#include "editor/project/editor_addresses.h"
#include "editor/project/editor_paths.h"
#include "engine/io/ini.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tk::test {

// The Content-Length the head declares.
inline qsizetype DeclaredLength(const QByteArray& head) {
    const QByteArray lower = head.toLower();
    const qsizetype at = lower.indexOf("content-length:");
    if (at < 0) return -1;
    qsizetype end = lower.indexOf("\r\n", at);
    if (end < 0) end = lower.size();
    return lower.mid(at + 15, end - at - 15).trimmed().toLongLong();
}

class LoopbackServer {
public:
    // The answers' bodies, one per request; the last one repeats.
    explicit LoopbackServer(std::vector<QByteArray> answers) : answers_(std::move(answers)) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) Serve(socket);
        });
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    const std::vector<QByteArray>& Requests() const { return requests_; }
    // Writes the server into the editor settings file, under the name.
    void Configure(const QString& name = QStringLiteral("Maker")) const { ConfigureServer(Address(), name); }
    static void ConfigureServer(const QString& address, const QString& name) {
        ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Addresses"),
                                   AddressKey(EditorAddress::FeedbackServer), address));
        ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Addresses"),
                                   AddressKey(EditorAddress::FeedbackServerName), name));
    }
    // The address of a port nothing listens on.
    static QString RefusingAddress() {
        QTcpServer closed;
        EXPECT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        return QStringLiteral("http://127.0.0.1:%1").arg(port);
    }

private:
    void Serve(QTcpSocket* socket) {
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            *received += socket->readAll();
            const qsizetype headEnd = received->indexOf("\r\n\r\n");
            if (headEnd < 0) return;
            const qsizetype length = std::max<qsizetype>(DeclaredLength(received->left(headEnd)), 0);
            if (received->size() < headEnd + 4 + length) return;
            requests_.push_back(*received);
            const QByteArray body = answers_[std::min(requests_.size(), answers_.size()) - 1];
            socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer server_;
    std::vector<QByteArray> answers_;
    std::vector<QByteArray> requests_;
};

// A message box a window showed or asked, as the test's answer recorded it.
struct ShownBox {
    QMessageBox::Icon Icon;
    QString Title;
    QString Text;
};

// Runs the event loop until the condition holds or the time (ms) passed.
inline bool WaitFor(const std::function<bool()>& condition, int64_t timeout = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// One part of a multipart body: its header lines and its content.
struct Part {
    QByteArray Head;
    QByteArray Body;
};

// The request's head, and its body split at the boundary that its
// Content-Type names.
struct MultipartRequest {
    QByteArray Head;
    QByteArray Body;
    std::vector<Part> Parts;
    QByteArray Value(const QByteArray& name) const {
        for (const Part& part : Parts)
            if (part.Head.contains("name=\"" + name + "\"")) return part.Body;
        ADD_FAILURE() << "no part " << name.toStdString();
        return {};
    }
};

inline MultipartRequest SplitMultipart(const QByteArray& request) {
    MultipartRequest split;
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    split.Head = request.left(headEnd);
    split.Body = request.mid(headEnd + 4);
    const qsizetype at = split.Head.indexOf("boundary=");
    EXPECT_GE(at, 0);
    QByteArray boundary = split.Head.mid(at + 9, split.Head.indexOf("\r\n", at) - at - 9).trimmed();
    if (boundary.startsWith('"')) boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    qsizetype from = split.Body.indexOf(delimiter);
    while (from >= 0) {
        from += delimiter.size();
        if (split.Body.mid(from, 2) == "--") break;
        const qsizetype next = split.Body.indexOf("\r\n" + delimiter, from);
        if (next < 0) break;
        const QByteArray whole = split.Body.mid(from + 2, next - from - 2);
        const qsizetype partHead = whole.indexOf("\r\n\r\n");
        split.Parts.push_back({whole.left(partHead), whole.mid(partHead + 4)});
        from = next + 2;
    }
    return split;
}

}  // namespace tk::test

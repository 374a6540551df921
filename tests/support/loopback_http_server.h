#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for download tests: answers GET and HEAD from a table of paths,
// 404 for the rest, and can drop the connection half-way through a body. It is bounded: it stops
// listening after `max_requests` requests or `lifetime_ms`, whichever comes first, and with the object.
#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <map>

class LoopbackHttpServer {
  public:
    struct Resource {
        QByteArray body;
        // Announces the whole body, sends half of it, then closes the connection.
        bool drop_mid_body = false;
    };

    // Path on the server -> what it serves.
    using Resources = std::map<QString, Resource>;

    explicit LoopbackHttpServer(Resources resources, int max_requests = 16, int lifetime_ms = 30000)
        : resources_(std::move(resources)), requests_left_(max_requests) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
        lifetime_.setSingleShot(true);
        QObject::connect(&lifetime_, &QTimer::timeout, [this] { server_.close(); });
        lifetime_.start(lifetime_ms);
    }

    bool listening() const { return server_.isListening(); }
    // The address of a folder on this server, e.g. url("/corvex/explorer").
    QUrl url(const QString& path) const {
        return QUrl(QString("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }

  private:
    void accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        }
    }

    void answer(QTcpSocket* socket) {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) return;
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        pending_.erase(socket);
        if (--requests_left_ <= 0) server_.close();
        const bool head = words.value(0) == "HEAD";
        const auto found = resources_.find(QString::fromUtf8(words.value(1)));
        if (found == resources_.end()) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\n");
            if (!head) socket->write("Not found");
        } else {
            const Resource& resource = found->second;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: " +
                          QByteArray::number(resource.body.size()) + "\r\nConnection: close\r\n\r\n");
            if (!head)
                socket->write(resource.drop_mid_body ? resource.body.left(resource.body.size() / 2)
                                                     : resource.body);
        }
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QTimer lifetime_;
    Resources resources_;
    std::map<QTcpSocket*, QByteArray> pending_;
    int requests_left_;
};

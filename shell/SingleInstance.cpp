// SPDX-License-Identifier: MIT
#include "shell/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <memory>

namespace soldaon {

namespace {

constexpr int kTimeoutMs = 1000;

QByteArray Encode(const QStringList& arguments) {
    QByteArray bytes;
    for (const QString& argument : arguments) {
        bytes += argument.toUtf8();
        bytes += '\0';
    }
    return bytes;
}

QStringList Decode(const QByteArray& bytes) {
    QStringList arguments;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\0') continue;
        arguments << QString::fromUtf8(bytes.mid(start, i - start));
        start = i + 1;
    }
    return arguments;
}

}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultName() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("LOGNAME");
    // One program per user and display: the same user's sessions on other displays have
    // their own windows.
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
    QString name = QStringLiteral("soldaon-") + (user.isEmpty() ? QStringLiteral("user") : user);
    if (!display.isEmpty()) name += QLatin1Char('-') + display;
    // A socket's name is a file name.
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char(':'), QLatin1Char('_'));
    return name;
}

bool SingleInstance::HandOver(const QStringList& arguments) const {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kTimeoutMs)) return false;
    socket.write(Encode(arguments));
    if (!socket.waitForBytesWritten(kTimeoutMs)) return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kTimeoutMs);
    return true;
}

bool SingleInstance::Listen() {
    if (server_ != nullptr) return server_->isListening();
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
    if (server_->listen(name_)) return true;
    // Nobody answered HandOver, so the name is a leftover of a program that has ended.
    QLocalServer::removeServer(name_);
    return server_->listen(name_);
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket,
                [socket, buffer] { *buffer += socket->readAll(); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            socket->deleteLater();
            emit argumentsReceived(Decode(*buffer));
        });
    }
}

QString LookUpArgument(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--scale")) {
            ++i;
            continue;
        }
        if (argument.startsWith(QLatin1Char('-'))) continue;
        return argument;
    }
    return QString();
}

}  // namespace soldaon

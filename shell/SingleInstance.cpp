// SPDX-License-Identifier: MIT
#include "shell/SingleInstance.h"

#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace soldaon {

namespace {

// Carries a start's arguments to the program already running, over a local socket. HandOver
// encodes and sends them; on the listening side incoming_ wakes OnConnection, which gives each
// accepted connection a notifier and a buffer of its own. OnReadable gathers bytes over as many
// wake-ups as it takes, until the sender's close marks the end, and then emits the decoded list.
// After Listen all of this runs from the event loop, and destroying a connection's notifier is
// what closes the connection and frees its buffer.
constexpr std::chrono::milliseconds kTimeout{1000};

// The zero byte ends an argument rather than separating two, so an empty argument is one lone zero
// and an empty list is no bytes at all.
QByteArray Encode(const QStringList& arguments) {
    QByteArray bytes;
    for (const QString& argument : arguments) {
        bytes += argument.toUtf8();
        bytes += '\0';
    }
    return bytes;
}

// Bytes after the last zero are an unfinished argument and are left out.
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

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent) {
    // Without a private folder there is no socket: every program runs on its own.
    const std::string folder = LocalSocketFolder();
    if (!folder.empty()) path_ = folder + '/' + name.toStdString();
}

SingleInstance::~SingleInstance() {
    // The notifier goes before the descriptor it watches.
    delete incoming_;
}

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
    // With no user name set, no Wayland display and DISPLAY at :0, this is soldaon-user-_0.
    return name;
}

bool SingleInstance::HandOver(const QStringList& arguments) const {
    const QByteArray message = Encode(arguments);
    return SendToLocalListener(
        path_, std::string_view(message.constData(), static_cast<size_t>(message.size())),
        kTimeout);
}

bool SingleInstance::Listen() {
    // A repeated call keeps the notifier it has instead of making a second one.
    if (listener_.IsListening()) return true;
    if (!listener_.Listen(path_)) return false;
    incoming_ = new QSocketNotifier(listener_.Descriptor(), QSocketNotifier::Read, this);
    connect(incoming_, &QSocketNotifier::activated, this, &SingleInstance::OnConnection);
    return true;
}

void SingleInstance::OnConnection() {
    // One wake-up may stand for several waiting connections, so it accepts until Accept gives a
    // negative value.
    for (int connection = listener_.Accept(); connection >= 0; connection = listener_.Accept()) {
        // The notifier owns the message and closes the connection when it goes.
        auto* notifier = new QSocketNotifier(connection, QSocketNotifier::Read, this);
        auto* message = new QByteArray;
        // Connected without a context object and without capturing this, so it also runs when the
        // notifier is destroyed as a child of this object.
        connect(notifier, &QObject::destroyed, [connection, message] {
            ::close(connection);
            delete message;
        });
        connect(notifier, &QSocketNotifier::activated, this, [this, connection, notifier, message] {
            OnReadable(connection, notifier, message);
        });
    }
}

void SingleInstance::OnReadable(int connection, QSocketNotifier* notifier, QByteArray* message) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(connection, buffer, sizeof buffer);
        // A read that would pass the limit drops through to the end below with n above 0, so
        // nothing is emitted.
        if (n > 0 && message->size() + n <= kMaxMessageBytes) {
            message->append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // more to come
        // The end of the message, a failed read, or a message too long for one.
        notifier->setEnabled(false);
        const bool whole = n == 0;
        const QStringList arguments = whole ? Decode(*message) : QStringList();
        // Deleted later because this runs inside the notifier's own signal; message goes with it,
        // so it is decoded first.
        notifier->deleteLater();
        if (whole) emit argumentsReceived(arguments);
        return;
    }
}

QString LookUpArgument(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--scale") || argument == QStringLiteral("--read")) {
            ++i;
            continue;
        }
        if (argument.startsWith(QLatin1Char('-'))) continue;
        return argument;
    }
    return QString();
}

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#include "shell/picture/ScreenshotPortal.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>
#include <QUrl>

namespace soldaon {
namespace {

// Asks the desktop portal for a screenshot over D-Bus and turns its answer into one of the class's
// signals. Take subscribes to the request's Response signal, sends the call without blocking, and
// starts the timer once the portal has accepted it. request_ ties the steps together: it is
// non-empty only while an answer is awaited, and Response, GiveUp and the call's reply handler
// each return at once when it is empty. Whichever ends the wait first clears it through
// StopListening.
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

}  // namespace

ScreenshotPortal::ScreenshotPortal(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    patience_.setSingleShot(true);
    // Five minutes, 300000 ms: in interactive mode the user may be busy in the portal's dialog for
    // a while.
    patience_.setInterval(5 * 60 * 1000);
    connect(&patience_, &QTimer::timeout, this, &ScreenshotPortal::GiveUp);
}

bool ScreenshotPortal::Present() const {
    if (!bus_.isConnected() || bus_.interface() == nullptr) return false;
    const QString service = QString::fromLatin1(kService);
    // A running portal is already registered; one that the bus would start on demand shows up only
    // among the activatable names.
    if (bus_.interface()->isServiceRegistered(service).value()) return true;
    return bus_.interface()->activatableServiceNames().value().contains(service);
}

// Holds one subscription at a time: the former one is dropped first, and request_ is set only when
// the new one succeeded. After a failure nothing is awaited.
bool ScreenshotPortal::Listen(const QString& path) {
    StopListening();
    if (!bus_.connect(QString::fromLatin1(kService), path, kRequest, QStringLiteral("Response"),
                      this, SLOT(Response(uint, QVariantMap)))) {
        return false;
    }
    request_ = path;
    return true;
}

void ScreenshotPortal::StopListening() {
    if (request_.isEmpty()) return;
    bus_.disconnect(QString::fromLatin1(kService), request_, kRequest, QStringLiteral("Response"),
                    this, SLOT(Response(uint, QVariantMap)));
    request_.clear();
}

void ScreenshotPortal::Take(const QString& parentWindow, bool interactive) {
    if (!bus_.isConnected()) {
        emit unavailable(tr("세션 버스가 없습니다"));
        return;
    }
    // The request's path: the bus name without its colon, dots made underscores, and the token.
    const QString token = QStringLiteral("soldaon%1").arg(QRandomGenerator::global()->generate());
    QString sender = bus_.baseService();
    // A bus name of ":1.42" becomes "1_42", so the path ends in "/request/1_42/" and the token.
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0)
        .replace(QLatin1Char('.'), QLatin1Char('_'));
    if (!Listen(kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token)) {
        emit unavailable(tr("포털의 응답을 받을 수 없습니다"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), kPath,
                                                       kScreenshot, QStringLiteral("Screenshot"));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("interactive"), interactive},
                              {QStringLiteral("modal"), true}};
    call << parentWindow << options;
    // Numbers this call, so that a reply to an earlier Take is told apart and cannot disturb the
    // request now awaited.
    const quint64 serial = ++serial_;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, serial](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                // The Response signal may be handled before the call's own reply; request_ is then
                // empty, and going on would subscribe or start the timer for a finished request.
                if (serial != serial_ || request_.isEmpty()) return;  // answered already
                const QDBusPendingReply<QDBusObjectPath> reply = *w;
                if (reply.isError()) {
                    StopListening();
                    emit unavailable(reply.error().message());
                    return;
                }
                // Portals before the handle token answered on a path of their own choosing.
                const QString path = reply.value().path();
                if (path != request_ && !Listen(path)) {
                    emit unavailable(tr("포털의 응답을 받을 수 없습니다"));
                    return;
                }
                patience_.start();
            });
}

void ScreenshotPortal::Response(uint code, const QVariantMap& results) {
    if (request_.isEmpty()) return;
    StopListening();
    patience_.stop();
    if (code == 1) {
        emit cancelled();
        return;
    }
    if (code != 0) {
        emit unavailable(tr("포털이 화면을 가져오지 못했습니다"));
        return;
    }
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    // Only a file URI is loaded. Anything else, a missing "uri" included, leaves a null image and
    // ends as unavailable.
    const QImage still = uri.isLocalFile() ? QImage(uri.toLocalFile()) : QImage();
    if (still.isNull()) {
        emit unavailable(tr("포털이 준 그림을 읽을 수 없습니다: %1").arg(uri.toString()));
        return;
    }
    emit taken(still);
}

void ScreenshotPortal::GiveUp() {
    if (request_.isEmpty()) return;
    // Close goes to the request's own path, so it is sent before StopListening clears request_.
    // NoBlock keeps the interface from waiting for an answer that isn't used.
    bus_.call(QDBusMessage::createMethodCall(QString::fromLatin1(kService), request_, kRequest,
                                             QStringLiteral("Close")),
              QDBus::NoBlock);
    StopListening();
    emit cancelled();
}

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

// A screenshot from the desktop portal (org.freedesktop.portal.Screenshot on the session
// bus), the one way a sandboxed program or a Wayland desktop gives a still of the screen.
//
// The portal answers a call with the object path of a request and later sends the request's
// Response signal: a code (0 done, 1 cancelled by the user, 2 failed) and, when done, the
// URI of the picture it wrote. The path is known before the call (it is made of the bus
// name and the handle token given), so the signal is listened for before the call is sent
// and cannot be missed; a portal that answers with another path is followed there.
//
// Exactly one of taken, cancelled or unavailable follows each Take. unavailable means this
// way gave nothing (no portal, no screenshot in it, a failure, an unreadable picture) and
// another way may be tried.
namespace soldaon {

class ScreenshotPortal : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* kService = "org.freedesktop.portal.Desktop";

    explicit ScreenshotPortal(QDBusConnection bus, QObject* parent = nullptr);

    // Whether the bus has a portal, running or to be started by the bus.
    bool Present() const;
    // Asks for a still of the screen. interactive lets the portal ask the user (and there
    // choose a window or a region); parentWindow identifies the window asking ("x11:1a00003"),
    // or is empty.
    void Take(const QString& parentWindow, bool interactive);
    // How long an answer is waited for before the request is closed and taken as cancelled.
    void SetPatience(int milliseconds) { patience_.setInterval(milliseconds); }

  signals:
    void taken(const QImage& still);
    void cancelled();
    void unavailable(const QString& why);

  private slots:
    void Response(uint code, const QVariantMap& results);

  private:
    bool Listen(const QString& path);
    void StopListening();
    void GiveUp();

    QDBusConnection bus_;
    QString request_;  // the request's object path while an answer is awaited
    QTimer patience_;
    quint64 serial_ = 0;
};

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include "shell/picture/ScreenRegionPicker.h"

class QScreen;

// "화면에서 가져오기": a region of the screen, chosen with the mouse. The still comes from the
// desktop portal where the session bus has one (ScreenshotPortal, interactive), and from the
// X server directly otherwise; where neither gives one (Wayland without a portal) failed says
// so. A still of the whole screen is shown for the region to be dragged on it
// (ScreenRegionPicker); a smaller one is a window or region the user already chose in the
// portal's own dialog, and is taken as it is.
//
// One capture at a time; exactly one of picked, cancelled or failed follows each Start.
namespace soldaon {

class ScreenshotPortal;

class ScreenCapture : public QObject {
    Q_OBJECT

  public:
    // x11: whether the X server may be asked directly (X11Session() in the program).
    ScreenCapture(QDBusConnection bus, bool x11, QObject* parent = nullptr);

    // Whether the program runs on an X server (the xcb platform).
    static bool X11Session();

    void Start();
    bool Busy() const { return busy_; }
    // The picker shown while the region is chosen, or null.
    ScreenRegionPicker* Picker() const { return picker_; }
    ScreenshotPortal* Portal() const { return portal_; }

  signals:
    void picked(const QImage& region);
    void cancelled();
    void failed(const QString& message);

  private:
    void FromX11(const QString& portalTrouble);
    void ChooseOn(const QImage& still, QScreen* screen);
    void Finish();

    ScreenshotPortal* portal_;
    bool x11_;
    bool busy_ = false;
    QPointer<ScreenRegionPicker> picker_;
};

}  // namespace soldaon

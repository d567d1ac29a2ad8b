// SPDX-License-Identifier: MIT
#include "shell/picture/ScreenCapture.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "shell/picture/ScreenRegionPicker.h"
#include "shell/picture/ScreenshotPortal.h"

namespace soldaon {
namespace {

// Whether a picture of size pixels shows the rectangle of points, at the screen's scale.
bool Covers(QSize size, QSize points, qreal scale) {
    // One pixel either way is allowed, since a fractional scale may be rounded otherwise: 1366
    // points at 1.25 are 1707.5, here 1708, elsewhere perhaps 1707.
    const int w = static_cast<int>(std::lround(points.width() * scale));
    const int h = static_cast<int>(std::lround(points.height() * scale));
    return std::abs(size.width() - w) <= 1 && std::abs(size.height() - h) <= 1;
}

}  // namespace

// Wires the three ends of a portal request: a still goes on to the picker or straight out, a
// cancel is passed on, and an unavailable portal falls back to FromX11.
ScreenCapture::ScreenCapture(QDBusConnection bus, bool x11, QObject* parent)
    : QObject(parent), portal_(new ScreenshotPortal(std::move(bus), this)), x11_(x11) {
    connect(portal_, &ScreenshotPortal::taken, this, [this](const QImage& still) {
        QScreen* screen = ScreenRegionPicker::ScreenUnderPointer();
        if (screen == nullptr) {
            Finish();
            emit picked(still);
            return;
        }
        const qreal scale = screen->devicePixelRatio();
        const QRect desktop = screen->virtualGeometry();
        const QRect mine = screen->geometry();
        // With a single screen both sizes are alike, so this test comes first and nothing is cut.
        if (Covers(still.size(), mine.size(), scale)) {
            ChooseOn(still, screen);
        } else if (Covers(still.size(), desktop.size(), scale)) {
            // The whole desktop: the part of the screen under the pointer, to choose on.
            const QRectF part(QPointF(mine.topLeft() - desktop.topLeft()) * scale,
                              QSizeF(mine.size()) * scale);
            // For a second screen at (1920, 0) of a 3840 x 1080 desktop at scale 1, the cut is
            // 1920 x 1080 from (1920, 0).
            ChooseOn(still.copy(part.toRect()), screen);
        } else {
            // A still of another size cannot be matched to a screen and goes out whole. Finish
            // comes before the signal, so a receiver may call Start again at once.
            Finish();
            emit picked(still);
        }
    });
    connect(portal_, &ScreenshotPortal::cancelled, this, [this] {
        Finish();
        emit cancelled();
    });
    connect(portal_, &ScreenshotPortal::unavailable, this, &ScreenCapture::FromX11);
}

bool ScreenCapture::X11Session() {
    // xcb is the name of Qt's platform plugin for X11.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void ScreenCapture::Start() {
    // busy_ holds until Finish, through the portal and the picker, so a second call meanwhile does
    // nothing.
    if (busy_) return;
    busy_ = true;
    if (portal_->Present()) {
        portal_->Take(QString(), true);
    } else {
        FromX11(QString());
    }
}

void ScreenCapture::FromX11(const QString& portalTrouble) {
    QScreen* screen = ScreenRegionPicker::ScreenUnderPointer();
    const QImage still = x11_ ? ScreenRegionPicker::GrabScreen(screen) : QImage();
    if (still.isNull()) {
        Finish();
        QString message =
            tr("이 데스크톱은 화면을 가져오게 하지 않습니다. 화면을 찍어 붙여 넣거나 "
               "그림 파일로 여세요.");
        if (!portalTrouble.isEmpty()) message += QLatin1Char('\n') + portalTrouble;
        emit failed(message);
        return;
    }
    ChooseOn(still, screen);
}

void ScreenCapture::ChooseOn(const QImage& still, QScreen* screen) {
    picker_ = ScreenRegionPicker::Pick(still, screen);
    connect(picker_, &ScreenRegionPicker::picked, this, [this](const QImage& region) {
        Finish();
        emit picked(region);
    });
    connect(picker_, &ScreenRegionPicker::cancelled, this, [this] {
        Finish();
        emit cancelled();
    });
}

void ScreenCapture::Finish() {
    busy_ = false;
    // Only forgets the picker; it is not deleted here.
    picker_ = nullptr;
}

}  // namespace soldaon

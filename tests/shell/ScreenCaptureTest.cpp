// SPDX-License-Identifier: MIT
// "화면에서 가져오기" on a virtual X display with a session bus of its own
// (tests/support/with-x-session.sh): the still from a stand-in for the desktop portal
// (tests/support/fake-screenshot-portal.py) where one is on the bus, the X server's where there
// is none or it gives nothing, and a message where neither works; the region dragged with real
// mouse events on the still; and the reading window reading what was taken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "core/app/Settings.h"
#include "platform/SettingsStore.h"
#include "shell/picture/PicturePane.h"
#include "shell/picture/ScreenCapture.h"
#include "shell/picture/ScreenRegionPicker.h"
#include "shell/reader/ReaderWindow.h"
#include "shell/reader/RubyTextView.h"
#include "tests/support/TempDir.h"
#include "tools/builder/DictionaryBuild.h"

namespace soldaon {
namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

bool PortalOnBus() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kPortal).value();
}

// Whether every pixel of image has colour.
bool AllOf(const QImage& image, QColor colour) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixelColor(x, y) != colour) return false;
    return !rgb.isNull();
}

class ScreenCaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb") ||
            !QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "runs under tests/support/with-x-session.sh";
        }
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                              {QStringLiteral("-c"), QStringLiteral("import dbus, gi")}) != 0) {
            GTEST_SKIP() << "python3-dbus and python3-gi are not installed";
        }
        ASSERT_TRUE(folder_.ok());
        ASSERT_FALSE(PortalOnBus()) << "a portal is on the test's own bus";
    }
    void TearDown() override {
        if (portal_ != nullptr) {
            portal_->kill();
            portal_->waitForFinished();
            QTRY_VERIFY_WITH_TIMEOUT(!PortalOnBus(), 5000);
        }
    }

    // Puts the stand-in portal on the bus, giving answer and the picture at png.
    void StartPortal(const char* answer, const QString& png = QString()) {
        portal_ = std::make_unique<QProcess>();
        portal_->setProcessChannelMode(QProcess::ForwardedChannels);
        portal_->start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(SOLDAON_SOURCE_DIR "/tests/support/fake-screenshot-portal.py"),
             QString::fromLatin1(answer), png, Log()});
        ASSERT_TRUE(portal_->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(PortalOnBus(), 10000);
    }
    QString Log() const { return QString::fromStdString(folder_.File("portal.log")); }
    // The options of the portal's last call.
    QJsonObject LastCall() const {
        QFile log(Log());
        if (!log.open(QIODevice::ReadOnly)) return {};
        const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
        return QJsonDocument::fromJson(lines.back()).object();
    }
    // A picture written to the folder, as the portal writes its screenshots.
    QString Save(const QImage& image, const char* name) {
        const QString path = QString::fromStdString(folder_.File(name));
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    static void Drag(QWidget* widget, QPoint from, QPoint to) {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        QTest::mouseMove(widget, (from + to) / 2);
        QTest::mouseMove(widget, to);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    }

    test::TempDir folder_;
    std::unique_ptr<QProcess> portal_;
};

// The portal's still of the whole screen is shown to choose on; the region dragged on it is
// cut from the portal's picture (not the X server's black screen), and the portal was asked
// interactively with a handle token.
TEST_F(ScreenCaptureTest, APortalStillOfTheScreenIsCutWhereTheMouseDrags) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const qreal scale = screen->devicePixelRatio();
    QImage still(screen->geometry().size() * scale, QImage::Format_RGB32);
    still.fill(Qt::white);
    QPainter(&still).fillRect(QRectF(300 * scale, 200 * scale, 400 * scale, 100 * scale), Qt::red);
    StartPortal("done", Save(still, "screen.png"));

    ScreenCapture capture(QDBusConnection::sessionBus(), true);
    QSignalSpy picked(&capture, &ScreenCapture::picked);
    capture.Start();
    QTRY_VERIFY_WITH_TIMEOUT(capture.Picker() != nullptr && capture.Picker()->isVisible(), 5000);
    ScreenRegionPicker* picker = capture.Picker();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    EXPECT_EQ(picker->Still().convertToFormat(QImage::Format_RGB32), still);
    Drag(picker, QPoint(300, 200), QPoint(700, 300));
    ASSERT_EQ(picked.count(), 1);
    const QImage region = picked.front().front().value<QImage>();
    EXPECT_EQ(region.size(), QSize(400, 100) * scale);
    EXPECT_TRUE(AllOf(region, Qt::red));
    EXPECT_FALSE(capture.Busy());

    const QJsonObject call = LastCall();
    EXPECT_EQ(call[QStringLiteral("options")][QStringLiteral("interactive")], true);
    EXPECT_FALSE(
        call[QStringLiteral("options")][QStringLiteral("handle_token")].toString().isEmpty());
}

// A portal's picture smaller than the screen is the window or region the user chose in the
// portal's own dialog: taken as it is, with nothing more to choose, also from a portal that
// answers on a request path of its own. A cancel in the portal cancels, without falling back
// to the X server.
TEST_F(ScreenCaptureTest, APortalRegionIsTakenAsItIsAndACancelCancels) {
    QImage small(120, 40, QImage::Format_RGB32);
    small.fill(Qt::blue);
    const QString png = Save(small, "region.png");
    for (const char* answer : {"done", "done-own-path"}) {
        SCOPED_TRACE(answer);
        StartPortal(answer, png);
        ScreenCapture capture(QDBusConnection::sessionBus(), true);
        QSignalSpy picked(&capture, &ScreenCapture::picked);
        capture.Start();
        QTRY_COMPARE_WITH_TIMEOUT(picked.count(), 1, 5000);
        EXPECT_EQ(picked.front().front().value<QImage>().convertToFormat(QImage::Format_RGB32),
                  small);
        EXPECT_EQ(capture.Picker(), nullptr);
        TearDown();
        portal_.reset();
    }

    StartPortal("cancel");
    ScreenCapture capture(QDBusConnection::sessionBus(), true);
    QSignalSpy cancelled(&capture, &ScreenCapture::cancelled);
    QSignalSpy picked(&capture, &ScreenCapture::picked);
    capture.Start();
    QTRY_COMPARE_WITH_TIMEOUT(cancelled.count(), 1, 5000);
    QTest::qWait(200);
    EXPECT_EQ(capture.Picker(), nullptr) << "no still of the X server after a cancel";
    EXPECT_EQ(picked.count(), 0);
    EXPECT_FALSE(capture.Busy());
}

// Without a portal, with one that has no screenshot, or with one that fails, the still comes
// from the X server; where the X server may not be asked either (Wayland), a message says so.
TEST_F(ScreenCaptureTest, WithoutAWorkingPortalTheXServerGivesTheStillOrAMessageSaysSo) {
    QWidget green;
    green.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    green.setAutoFillBackground(true);
    QPalette palette = green.palette();
    palette.setColor(QPalette::Window, Qt::green);
    green.setPalette(palette);
    green.setGeometry(100, 120, 200, 150);
    green.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&green));
    // Painted on the X server, not only mapped, before any still is taken.
    QTRY_VERIFY_WITH_TIMEOUT(AllOf(ScreenRegionPicker::GrabScreen(QGuiApplication::primaryScreen())
                                       .copy(110, 130, 180, 130),
                                   Qt::green),
                             5000);

    for (const char* portal : {"absent", "none", "fail"}) {
        SCOPED_TRACE(portal);
        if (std::string(portal) != "absent") StartPortal(portal);
        {
            ScreenCapture capture(QDBusConnection::sessionBus(), true);
            QSignalSpy picked(&capture, &ScreenCapture::picked);
            capture.Start();
            QTRY_VERIFY_WITH_TIMEOUT(capture.Picker() != nullptr, 5000);
            ScreenRegionPicker* picker = capture.Picker();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
            Drag(picker, QPoint(110, 130), QPoint(290, 260));
            ASSERT_EQ(picked.count(), 1);
            const QImage region = picked.front().front().value<QImage>();
            EXPECT_FALSE(region.isNull());
            EXPECT_TRUE(AllOf(region, Qt::green)) << "the X server's still, where the window is";
        }
        ScreenCapture capture(QDBusConnection::sessionBus(), false);
        QSignalSpy failed(&capture, &ScreenCapture::failed);
        capture.Start();
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 5000);
        const QString message = failed.front().front().toString();
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("이 데스크톱은 화면을 가져오게 하지 않습니다.")))
            << message.toStdString();
        EXPECT_EQ(capture.Picker(), nullptr);
        TearDown();
        portal_.reset();
    }
}

// The reading window's "화면에서 가져오기", clicked: its windows step aside, the portal's
// picture (a line of mixed text) is read, and the window comes back with the text read.
TEST_F(ScreenCaptureTest, TheReadingWindowReadsWhatThePortalTook) {
    ASSERT_EQ(builder::BuildDictionaries(folder_.File("dict"), {}), 0);
    const std::string dir = folder_.File("dict");
    ASSERT_TRUE(WriteSetting(u"InstallDir", std::u16string(dir.begin(), dir.end())));
    StartPortal("done", QStringLiteral(SOLDAON_SOURCE_DIR "/tests/data/ocr/line-clean.png"));

    ReaderWindow reader({}, nullptr);
    reader.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reader));
    QTest::mouseClick(reader.FromScreenButton(), Qt::LeftButton);
    EXPECT_FALSE(reader.isVisible()) << "the window steps aside for the still";
    QTRY_VERIFY_WITH_TIMEOUT(reader.isVisible() && reader.Pictures()->isVisible(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!reader.Pictures()->IsReading(), 30000);
    EXPECT_EQ(reader.View()->Text(),
              u"學校에서 敎育을 받는 學生들은 靑年의 情熱로 産業을 일으켰다.");
    RemoveSetting(u"InstallDir");
}

}  // namespace
}  // namespace soldaon

// SPDX-License-Identifier: MIT
// The main of the interface tests: Qt's offscreen platform, the device fonts installed, and
// the settings store and the device root pointed at a temporary folder of the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QSettings>
#include <cstdlib>

#include "platform/SettingsStore.h"
#include "tests/support/TempDir.h"
#include "widgets/DeviceFonts.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    soldaon::test::TempDir root;
    setenv("SOLDAON_DEVICE_ROOT", (root.path() + "/device").c_str(), 1);
    soldaon::test::MakeDir(root.path() + "/device");
    soldaon::SetSettingsFolder(root.path() + "/settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(root.path() + "/settings"));
    QApplication app(argc, argv);
    soldaon::InstallDeviceFonts();
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

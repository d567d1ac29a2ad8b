// SPDX-License-Identifier: MIT
#include "shell/DisplayScale.h"

#include <QByteArray>
#include <QSettings>
#include <cmath>
#include <cstring>

#include "platform/SettingsStore.h"
#include "shell/ScreenProbe.h"

namespace soldaon {

namespace {

// The sheet's height in logical pixels: the 255-pixel page, its tab bar and a window frame.
constexpr double kSheetHeight = 310;
// The share is applied to the available height before it is divided by the sheet's height, so the
// result is a factor rather than a size.
constexpr double kScreenShare = 2.0 / 3.0;

std::optional<double> Valid(double f) {
    if (std::isfinite(f) && f >= kMinScale && f <= kMaxScale) return f;
    return std::nullopt;
}

std::optional<double> Parse(const char* text) {
    bool ok = false;
    const double f = QByteArray(text).toDouble(&ok);
    return ok ? Valid(f) : std::nullopt;
}

}  // namespace

// Starts at 1 to skip the program's name. The last option wins even when it is invalid: "--scale 2
// --scale=9" gives no value, because 9 exceeds kMaxScale and replaces the 2. A final "--scale"
// with nothing after it is passed over.
std::optional<double> ScaleFromArguments(int argc, const char* const* argv) {
    std::optional<double> scale;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            scale = Parse(argv[++i]);
        } else if (std::strncmp(argv[i], "--scale=", 8) == 0) {
            scale = Parse(argv[i] + 8);
        }
    }
    return scale;
}

std::optional<double> ScaleFromSetting() {
    // The one settings file, which also holds InstallDir.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLatin1(kSettingsOrganisation),
                       QString::fromLatin1(kSettingsApplication));
    const QVariant value = settings.value(QStringLiteral("Scale"));
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const double f = value.toDouble(&ok);
    return ok ? Valid(f) : std::nullopt;
}

// Rounds down to a half step. A height of 1080 gives 720 / 310 = 2.32, doubled 4.64, floored 4, so
// 2.0; a height of 600 gives 1.29 and so 1.0.
double DefaultScale(QSize available) {
    if (available.height() <= 0) return 1.0;
    const double fit = available.height() * kScreenShare / kSheetHeight;
    return std::max(1.0, std::min(kMaxScale, std::floor(fit * 2.0) / 2.0));
}

double ApplyDisplayScale(int argc, char** argv) {
    std::optional<double> scale = ScaleFromArguments(argc, argv);
    if (!scale && qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    }
    if (!scale) scale = ScaleFromSetting();
    // An unknown screen becomes QSize(), whose height is -1, and DefaultScale answers 1 for that.
    if (!scale) scale = DefaultScale(AvailableScreenSize().value_or(QSize()));
    qputenv("QT_SCALE_FACTOR", QByteArray::number(*scale));
    return *scale;
}

}  // namespace soldaon

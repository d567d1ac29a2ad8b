// SPDX-License-Identifier: MIT
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/SettingsStore.h"
#include "tests/support/TempDir.h"
#include "widgets/DeviceFonts.h"

namespace soldaon::bench {

// The main of a benchmark of windows: offscreen unless QT_QPA_PLATFORM says otherwise, the
// settings in a temporary folder named after settingsName (so that no run reads or writes the
// user's), the application and the device fonts made, then the benchmarks run.
inline int RunQtBenchmarks(int argc, char** argv, const char* settingsName) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    test::TempDir settings(settingsName);
    SetSettingsFolder(settings.path());
    QApplication app(argc, argv);
    InstallDeviceFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace soldaon::bench

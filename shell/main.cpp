// SPDX-License-Identifier: MIT
// 솔다온: the hanja dictionary's program.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "core/app/Notices.h"
#include "core/hanja/HanjaResults.h"
#include "hanja/RadicalTable.h"
#include "platform/ui/FaceFont.h"
#include "platform/ui/InformationBox.h"
#include "shell/DictionaryApp.h"
#include "shell/DisplayScale.h"
#include "shell/QtTranslations.h"
#include "shell/SingleInstance.h"
#include "widgets/DeviceFonts.h"

namespace {

// Starts the program or, when one is already running, passes it the arguments and exits. The help
// and version options are answered first; then the display scale, the Qt application and the
// single instance are set up in that order, and last the fonts, the notice sink and the dictionary
// application, whose Run gives the exit code.
constexpr char kHelp[] =
    "Usage: soldaon [--scale FACTOR] [--read FILE] [TEXT]\n"
    "솔다온 2.0, the hanja dictionary. TEXT, when given, is looked up; a program already\n"
    "running takes it and comes to the front.\n"
    "\n"
    "  --scale FACTOR, --scale=FACTOR  scale the window by FACTOR (0.5 to 8) for this run\n"
    "  --read FILE                     open FILE (UTF-8 text) in the reading window\n"
    "  --help                          show this help and exit\n"
    "  --version                       show the version and exit\n"
    "\n"
    "Without --scale the environment's QT_SCALE_FACTOR, else the setting Scale of\n"
    "~/.config/Norvik/Taviresk.conf, else a factor fitted to the screen is used. The\n"
    "dictionaries are those of the folder named by InstallDir in the same file, else the\n"
    "user's folder ~/.local/share/soldaon/dict, made from the installed data at the first\n"
    "start.\n";

}  // namespace

int main(int argc, char** argv) {
    // Looked at before any Qt object exists, so both options work without a display. The whole
    // line is scanned: --read a.txt --help prints the help too.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("soldaon " SOLDAON_VERSION "\n", stdout);
            return 0;
        }
    }
    // Must precede QApplication, since Qt reads its scale settings while that object is built.
    soldaon::ApplyDisplayScale(argc, argv);
    QApplication qtApp(argc, argv);
    // A second start hands its arguments to the running program and ends.
    soldaon::SingleInstance instance;
    if (instance.HandOver(QApplication::arguments())) return 0;
    instance.Listen();
    soldaon::InstallQtTranslations();

    // The program-wide objects, in the order the program builds them: the result list, the
    // radical names (constant data), then the application.
    soldaon::HanjaResults().clear();
    (void)soldaon::RadicalName(0);

    soldaon::InstallDeviceFonts();
    QFont font = soldaon::ui::FaceFont(QStringLiteral("Tahoma"));
    // In device-independent pixels, so the text grows with the scale factor.
    font.setPixelSize(12);
    QApplication::setFont(font);
    soldaon::SetNoticeSink(soldaon::ui::ShowInformationBox);

    // Declared last, so it is destroyed first, while qtApp and instance still live.
    soldaon::DictionaryApp app;
    return app.Run(QApplication::arguments(), &instance);
}

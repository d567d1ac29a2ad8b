// SPDX-License-Identifier: MIT
#include "shell/DictionaryApp.h"

#include <QApplication>

#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "platform/File.h"
#include "platform/ui/ResourceImages.h"
#include "resources/ResourceIds.h"
#include "shell/FindBar.h"
#include "shell/FirstFrame.h"
#include "shell/HandwritingPad.h"
#include "shell/HelpGuide.h"
#include "shell/MainWindow.h"
#include "shell/SelectionPopup.h"
#include "shell/SingleInstance.h"
#include "shell/reader/ReaderWindow.h"
#include "widgets/DeviceFonts.h"

namespace soldaon {

bool DictionaryApp::CheckHanjaFont(bool (*installedFontHasHanja)()) {
    File font;
    if (!font.OpenReadOnly(kHanjaFontFile)) return false;
    const int64_t length = font.Length();
    (void)font.Close();  // read-only: there is nothing to lose in closing
    if (length >= kHanjaFontMinLength || installedFontHasHanja()) return false;
    ShowNoticeText(msg::kNoHanjaFont);
    return true;
}

int DictionaryApp::Run(const QStringList& arguments, SingleInstance* instance) {
    CheckHanjaFont();
    MainWindow window;
    FindBar& bar = *FindBar::Install(window);
    HandwritingPad::Install(window, bar);
    SelectionPopup::Install(window, bar);
    ReaderWindow::Install(window, bar);
    HelpGuide::Install(window);
    // soldaon --read FILE: the file in the reading window.
    auto read = [&window, &bar](const QStringList& args) {
        const QString file = ReaderWindow::ReadArgument(args);
        if (file.isEmpty()) return;
        ReaderWindow* reader = ReaderWindow::Of(window, bar);
        reader->OpenFile(file);
        reader->show();
    };
    window.show();
    // Every window's icon, set once the main window is on the screen: decoding it would delay
    // the first frame, which does not show it.
    AfterFirstFrame(window,
                    [] { QApplication::setWindowIcon(ui::LoadIconResource(res::kAppIcon)); });
    if (!arguments.isEmpty()) window.FollowArguments(arguments);
    read(arguments);
    if (instance != nullptr) {
        QObject::connect(instance, &SingleInstance::argumentsReceived, &window,
                         &MainWindow::FollowArguments);
        QObject::connect(instance, &SingleInstance::argumentsReceived, &window, read);
    }
    return QApplication::exec();
}

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include "widgets/DeviceFonts.h"

// The application: at its start it checks the hanja font file, then shows the main window
// around the sheet and runs the event loop until the user closes the window.
namespace soldaon {

class SingleInstance;

class DictionaryApp {
  public:
    // The length below which "\Velmot.ttf" counts as a font without the hanja glyphs.
    static constexpr long long kHanjaFontMinLength = ::soldaon::kHanjaFontMinLength;

    // Shows the warning (ShowNoticeText) when "\Velmot.ttf" opens and is shorter than
    // kHanjaFontMinLength and no installed font has the hanja either (the pages then draw
    // them with that font, InstalledFontHasHanja); a missing file or a long enough one shows
    // nothing. Returns whether it warned.
    // installedFontHasHanja is asked only for a short file.
    static bool CheckHanjaFont(bool (*installedFontHasHanja)() = InstalledFontHasHanja);

    // The instance initialisation: the font check, then the window, which follows the
    // program's arguments (a text to look up) and those that later starts hand to instance.
    // Returns the program's exit code when the window is closed.
    int Run(const QStringList& arguments = {}, SingleInstance* instance = nullptr);
};

}  // namespace soldaon

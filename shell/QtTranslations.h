// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>

// Qt's own texts (the buttons of message boxes, the edit fields' context menus) in the
// language of the system's locale, from Qt's installed translations; where Qt has none for
// that locale, in Korean, the language of the program's own texts.
namespace soldaon {

// Loads and installs the translation for locale into the application (made once, owned by
// the application object). Returns whether one was installed.
bool InstallQtTranslations(const QLocale& locale = QLocale::system());

}  // namespace soldaon

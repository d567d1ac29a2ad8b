// SPDX-License-Identifier: MIT
#include "shell/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace soldaon {

bool InstallQtTranslations(const QLocale& locale) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return false;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(app);
    // English is Qt's own language: nothing to load, and then the program's Korean goes on.
    const bool loaded =
        (locale.language() != QLocale::English && locale.language() != QLocale::C &&
         translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) ||
        translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"),
                         QStringLiteral("_"), folder);
    if (!loaded || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace soldaon

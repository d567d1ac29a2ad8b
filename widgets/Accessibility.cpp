// SPDX-License-Identifier: MIT
#include "widgets/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "widgets/CGridCtrl.h"
#include "widgets/GlyphPanel.h"
#include "widgets/GridAccessible.h"

namespace soldaon {

namespace {

// Supplies Qt with accessible interfaces for two widget classes, matched by class name and
// confirmed by a cast; a null result leaves Qt to look elsewhere.
QAccessibleInterface* MakeInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("soldaon::CGridCtrl")) {
        if (auto* grid = qobject_cast<CGridCtrl*>(object)) return new GridAccessible(grid);
    } else if (className == QLatin1String("soldaon::GlyphPanel")) {
        if (auto* panel = qobject_cast<GlyphPanel*>(object)) {
            return new QAccessibleWidget(panel, QAccessible::Graphic);
        }
    }
    return nullptr;
}

}  // namespace

void InstallWidgetAccessibility() {
    // A function-local static is initialised on the first call alone, so later calls do not
    // install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&MakeInterface);
        return true;
    }();
    (void)installed;
}

}  // namespace soldaon

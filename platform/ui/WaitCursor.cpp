// SPDX-License-Identifier: MIT
#include "platform/ui/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace soldaon::ui {

// Pushes an entry on Qt's override cursor stack; the destructor pops one, so the two stay paired.
WaitCursor::WaitCursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace soldaon::ui

// SPDX-License-Identifier: MIT
#include "shell/ButtonKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

#include "widgets/ColorButton.h"

namespace soldaon {

// Turns an unmodified Return or Enter press on a focused, enabled button into a click by filtering
// the application's events before their receivers see them; a second Install finds the first
// filter among the application's children and adds nothing.
void ButtonKeys::Install() {
    if (qApp == nullptr || qApp->findChild<ButtonKeys*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new ButtonKeys(qApp));
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the keypad carries KeypadModifier, so that one modifier is masked out; Ctrl+Return
    // still passes through, and so do a held key's repeats.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) || key->isAutoRepeat()) {
        return false;
    }
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr || !button->hasFocus() || !button->isEnabled() ||
        qobject_cast<ColorButton*>(button) != nullptr) {
        return false;
    }
    if (qobject_cast<QPushButton*>(button) != nullptr &&
        qobject_cast<QDialog*>(button->window()) != nullptr) {
        return false;
    }
    button->click();
    return true;
}

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

// The keyboard's way through a window, for the tests that check that every control can be
// reached with Tab: the controls a user operates under a widget, and the widgets Tab visits.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

namespace soldaon::test {

// The controls under root as a user sees them: visible, enabled buttons, edits, lists, grids,
// text areas, combo boxes and spin boxes. A part of another control (a combo box's edit, a
// scroll area's scroll bars and viewport) is not one of its own; nor is a scroll bar, which
// the keys of the list it pages move.
inline QList<QWidget*> Controls(QWidget* root) {
    QList<QWidget*> controls;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || !w->isEnabled() || w->isWindow()) continue;
        const bool control = qobject_cast<QAbstractButton*>(w) != nullptr ||
                             qobject_cast<QLineEdit*>(w) != nullptr ||
                             qobject_cast<QAbstractScrollArea*>(w) != nullptr ||
                             qobject_cast<QComboBox*>(w) != nullptr ||
                             qobject_cast<QAbstractSpinBox*>(w) != nullptr;
        if (!control) continue;
        bool part = false;
        for (QWidget* up = w->parentWidget(); up != nullptr && up != root;
             up = up->parentWidget()) {
            part = part || qobject_cast<QComboBox*>(up) != nullptr ||
                   qobject_cast<QAbstractScrollArea*>(up) != nullptr ||
                   qobject_cast<QAbstractSpinBox*>(up) != nullptr;
        }
        if (!part) controls << w;
    }
    return controls;
}

// The widgets that hold the focus as Tab is pressed again and again from the focus widget,
// until the focus comes back to one it had (at most `most` presses); closed says whether it
// came back. A press that leaves the focus where it was ends the walk unclosed: that widget
// keeps Tab for itself, and the keyboard is trapped there.
struct TabWalk {
    QList<QWidget*> chain;
    bool closed = false;
};

inline TabWalk TabChain(int most = 80) {
    TabWalk walk;
    QWidget* at = QApplication::focusWidget();
    if (at == nullptr) return walk;
    walk.chain << at;
    for (int i = 0; i < most; ++i) {
        QTest::keyClick(at, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        if (next == nullptr || next == at) break;
        if (walk.chain.contains(next)) {
            walk.closed = true;
            break;
        }
        walk.chain << next;
        at = next;
    }
    return walk;
}

// The controls of root that the chain does not reach, by class and accessible name.
inline QStringList Unreached(QWidget* root, const QList<QWidget*>& chain) {
    QStringList missing;
    for (QWidget* control : Controls(root)) {
        bool reached = chain.contains(control);
        // A control reached through its focus proxy (a combo box through its edit) counts.
        for (QWidget* w : chain)
            reached = reached || w->focusProxy() == control || control->focusProxy() == w ||
                      control->isAncestorOf(w);
        if (!reached) {
            missing << QString::fromLatin1(control->metaObject()->className()) + u' ' +
                           control->accessibleName() +
                           (qobject_cast<QAbstractButton*>(control) != nullptr
                                ? u' ' + qobject_cast<QAbstractButton*>(control)->text()
                                : QString());
        }
    }
    return missing;
}

}  // namespace soldaon::test

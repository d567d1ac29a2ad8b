// SPDX-License-Identifier: MIT
#include "widgets/EnterClicks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace soldaon {

// Lets Return or Enter in a field run an action. The button form of Install wraps a click in an
// Action and passes it to this form, which creates a filter owned by the field; eventFilter then
// screens the keys and returns the action's result. ChainTabOrder stands apart and only sets the
// focus order.
void EnterClicks::Install(QWidget* field, Action action) {
    if (field == nullptr || !action) return;
    new EnterClicks(field, std::move(action));
}

void EnterClicks::Install(QWidget* field, QAbstractButton* button) {
    if (button == nullptr) return;
    // The field may outlive the button; the QPointer then turns null and the key is left to the
    // field.
    QPointer<QAbstractButton> target(button);
    Install(field, [target] {
        if (target == nullptr || !target->isEnabled()) return false;
        target->click();
        return true;
    });
}

EnterClicks::EnterClicks(QWidget* field, Action action)
    : QObject(field), action_(std::move(action)) {
    field->installEventFilter(this);
    // A combo box that is not editable has no line edit. The check is made once, so an edit set
    // later is not watched.
    if (auto* combo = qobject_cast<QComboBox*>(field); combo != nullptr && combo->lineEdit()) {
        combo->lineEdit()->installEventFilter(this);
    }
}

bool EnterClicks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the number pad carries KeypadModifier, which is masked out; Shift, Ctrl or Alt with
    // the key leaves it to the field.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier)) {
        return QObject::eventFilter(watched, event);
    }
    // The parent is the field itself, even when the event was caught on the combo box's inner
    // edit.
    auto* combo = qobject_cast<QComboBox*>(parent());
    if (combo != nullptr && combo->view() != nullptr && combo->view()->isVisible()) return false;
    return action_();
}

void ChainTabOrder(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        // A null entry does not break the chain: for A, null, B the order set is A to B.
        if (w == nullptr) continue;
        if (previous != nullptr) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}  // namespace soldaon

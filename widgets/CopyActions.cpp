// SPDX-License-Identifier: MIT
#include "widgets/CopyActions.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>
#include <optional>

#include "widgets/SheetPage.h"

namespace soldaon {

namespace {

// Offers one copy operation, SheetPage::Copy, through both a context menu and the keyboard. The
// constructor makes the two actions as children of the page; Attach then adds them to a widget and
// installs this object as that widget's event filter. A menu choice reaches the page through the
// triggered connections, while a key press reaches it straight from eventFilter, which uses CopyOf
// to pick the detail.
const QKeySequence kChosenKeys(Qt::CTRL | Qt::Key_C);
const QKeySequence kDetailsKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_C);

// The copy a key press asks for, if any.
std::optional<CopyDetail> CopyOf(const QKeyEvent& key) {
    const QKeyCombination combination = key.keyCombination();
    // The whole combination must match, so Ctrl+Shift+C is not taken for Ctrl+C, and a chord with
    // Alt added gives no copy.
    if (QKeySequence(combination) == kChosenKeys) return CopyDetail::kChosen;
    if (QKeySequence(combination) == kDetailsKeys) return CopyDetail::kWithDetails;
    return std::nullopt;
}

}  // namespace

CopyActions::CopyActions(SheetPage* page, const QString& chosenCaption,
                         const QString& detailsCaption)
    : QObject(page),
      chosen_(new QAction(chosenCaption, page)),
      details_(new QAction(detailsCaption, page)),
      page_(page) {
    // The keys are shown in the menu and handled by the filter, so that they never compete
    // with the window's own shortcuts.
    chosen_->setShortcut(kChosenKeys);
    details_->setShortcut(kDetailsKeys);
    for (QAction* action : {chosen_, details_}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
    connect(chosen_, &QAction::triggered, this, [this] { page_->Copy(CopyDetail::kChosen); });
    connect(details_, &QAction::triggered, this, [this] { page_->Copy(CopyDetail::kWithDetails); });
}

void CopyActions::Attach(QWidget* widget) {
    // A null widget is ignored. The same two actions can be attached to several widgets, since the
    // page owns them and not the widget.
    if (widget == nullptr) return;
    widget->addAction(chosen_);
    widget->addAction(details_);
    widget->setContextMenuPolicy(Qt::ActionsContextMenu);
    widget->installEventFilter(this);
}

bool CopyActions::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes the
    // key come back as an ordinary KeyPress, and only that second event copies, so the pair of
    // events yields one copy.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        if (const auto copy = CopyOf(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            if (event->type() == QEvent::KeyPress) page_->Copy(*copy);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#include "shell/SearchResultList.h"

#include <QAccessible>
#include <QScrollBar>
#include <algorithm>

namespace soldaon {

SearchResultList::SearchResultList(QWidget* field) : QListView(field) {
    // A tool-tip window is never given the keyboard, by the window system or by Qt.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAccessibleName(QStringLiteral("찾은 항목"));
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit chosen(index.row()); });
}

void SearchResultList::ShowUnder(const QRect& below, int rows) {
    const int count = model() != nullptr ? model()->rowCount() : 0;
    const int shown = std::clamp(count, 1, std::max(1, rows));
    const int rowHeight = std::max(1, sizeHintForRow(0));
    const int frame = 2 * frameWidth();
    setGeometry(below.left(), below.bottom() + 1, below.width(), shown * rowHeight + frame);
    if (!isVisible()) show();
    raise();
}

void SearchResultList::MoveCurrent(int steps) {
    const int count = model() != nullptr ? model()->rowCount() : 0;
    if (count == 0 || steps == 0) return;
    const int row = CurrentRow();
    int next = 0;
    if (row < 0) {
        next = steps > 0 ? std::min(steps, count) - 1 : std::max(0, count + steps);
    } else {
        next = std::clamp(row + steps, 0, count - 1);
    }
    const QModelIndex index = model()->index(next, 0);
    setCurrentIndex(index);
    scrollTo(index);
    // The list never has the keyboard, so Qt tells assistive technology nothing of the move;
    // the row reached is announced as a screen reader expects of a search box's list.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(next);
        QAccessible::updateAccessibility(&event);
    }
}

int SearchResultList::CurrentRow() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

}  // namespace soldaon

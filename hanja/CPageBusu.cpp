// SPDX-License-Identifier: MIT
#include "hanja/CPageBusu.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <string>

#include "core/app/Notices.h"
#include "core/app/StringIds.h"
#include "core/hanja/HanjaDictionary.h"
#include "hanja/RadicalArtwork.h"
#include "hanja/RadicalStrip.h"
#include "hanja/RadicalTable.h"
#include "platform/ui/InputPanel.h"
#include "resources/ControlIds.h"
#include "resources/ResourceIds.h"
#include "widgets/ColorButton.h"
#include "widgets/EnterClicks.h"

namespace soldaon {

namespace {

using namespace ctl::lookup;
using namespace ctl::radical;
// Runs a page that finds hanja by radical and remaining strokes. picker_ holds the chosen group,
// page and cell; a choice changes it first, and the page buttons, the painted strip and the
// remaining-stroke list are then brought in line with it. Search reads the picker and that list
// and hands the answer of FindHanja to the base page, which shows it.
constexpr int kNoCharacters = string_id::kNoHanjaOfRadical;

// Everything the strip paints, its frame at x 62 included.
QRect StripPaintArea() {
    // Moves the left edge out by one pixel and leaves the right edge where it is.
    return RadicalStripRect().adjusted(-1, 0, 0, 0);
}

}  // namespace

CPageBusu::CPageBusu(QWidget* parent) : HanjaLookupPage(res::kRadicalPage, kGrid, parent) {}

QComboBox* CPageBusu::Groups() const {
    return ItemAs<QComboBox>(kGroupList);
}
QComboBox* CPageBusu::Remaining() const {
    return ItemAs<QComboBox>(kRemainingList);
}

void CPageBusu::Initialize() {
    InitializeResults();
    for (int id : {kPreviousButton, kNextButton}) {
        auto* button = ItemAs<ColorButton>(id);
        if (button == nullptr) continue;
        SetPadColors(*button);
        // Captured by value below, since the loop's id is gone by the time the button is clicked.
        const bool forward = id == kNextButton;
        connect(button, &QAbstractButton::clicked, this, [this, forward] { TurnPage(forward); });
    }
    // Only the user's choices count: the page's own changes of the lists start nothing.
    if (QComboBox* groups = Groups()) {
        connect(groups, &QComboBox::activated, this, &CPageBusu::ChooseGroup);
    }
    if (QComboBox* remaining = Remaining()) {
        // A new count is not searched here; Search reads it from the list when it runs.
        connect(remaining, &QComboBox::activated, this, [this] { update(RadicalStripRect()); });
    }
    if (auto* search = ItemAs<ColorButton>(kSearchButton)) {
        connect(search, &QAbstractButton::clicked, this, &CPageBusu::Search);
        EnterClicks::Install(Groups(), search);
        EnterClicks::Install(Remaining(), search);
    }
    // The stroke group, its pages of radicals, the remaining strokes, the search, the results.
    ChainResultsTabOrder(
        {Groups(), Item(kPreviousButton), Item(kNextButton), Remaining(), SearchButton()}, {});
    Reset();
    // The update() calls in Reset only queue a paint, so the flag is set before the strip is first
    // drawn.
    firstPaint_ = true;
}

void CPageBusu::Deactivate() {
    Reset();
}

// The picker is reset before the buttons and the remaining strokes, which are both worked out from
// it. Setting the lists' indexes from code does not emit activated, so ChooseGroup does not run in
// between.
void CPageBusu::Reset() {
    ResetResults();
    if (QComboBox* groups = Groups()) groups->setCurrentIndex(0);
    if (QComboBox* remaining = Remaining()) remaining->setCurrentIndex(0);
    picker_.Reset();
    ShowPageButtons();
    update(StripPaintArea());
    RefillRemainingStrokes();
}

// group is the item's position in the list, counted from 0. When the picker answers false, the
// strip and the remaining strokes stay as they are.
void CPageBusu::ChooseGroup(int group) {
    if (!picker_.ChooseGroup(group)) return;
    StripChanged();
}

void CPageBusu::TurnPage(bool forward) {
    if (!(forward ? picker_.NextPage() : picker_.PreviousPage())) return;
    StripChanged();
}

void CPageBusu::StripChanged() {
    ShowPageButtons();
    update(RadicalStripRect());
    RefillRemainingStrokes();
}

void CPageBusu::ShowPageButtons() {
    if (QWidget* previous = Item(kPreviousButton)) previous->setVisible(picker_.HasPreviousPage());
    if (QWidget* next = Item(kNextButton)) next->setVisible(picker_.HasNextPage());
}

// Rebuilds the list from the picker, so it must run after the picker has changed. With no counts
// it raises a notice, whoever the caller is, and the list stays empty.
void CPageBusu::RefillRemainingStrokes() {
    QComboBox* remaining = Remaining();
    if (remaining == nullptr) return;
    while (remaining->count() > 0) remaining->removeItem(remaining->count() - 1);
    const std::vector<int> counts = RemainingStrokes(picker_.RadicalIndex());
    for (size_t i = 0; i < counts.size() && i < static_cast<size_t>(kMaxRemainingStrokes); ++i) {
        remaining->addItem(QString::number(counts[i]));
    }
    if (remaining->count() == 0) {
        ShowNotice(kNoCharacters);
    } else {
        // Selects the first count, so that a search has one without a further choice.
        remaining->setCurrentIndex(0);
    }
}

void CPageBusu::paintEvent(QPaintEvent* event) {
    HanjaLookupPage::paintEvent(event);
    // Paints of other parts of the page (under a repainted control) leave the strip alone.
    if (!event->region().intersects(StripPaintArea())) return;
    // The page is first shown without a highlight, although entry 0 is chosen.
    const bool highlight = !firstPaint_;
    // Cleared after the early return, so a paint that misses the strip does not use up the first
    // one.
    firstPaint_ = false;
    QPainter painter(this);
    PaintRadicalStrip(painter, picker_, TheRadicalArtwork().Strip(), highlight);
}

void CPageBusu::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const std::optional<int> cell = RadicalStripCellAt(event->position().toPoint());
        if (cell && picker_.PickCell(*cell)) {
            // Picking a cell does not turn the page, so the page buttons are not refreshed as they
            // are in StripChanged.
            update(RadicalStripRect());
            RefillRemainingStrokes();
        }
    }
    HanjaLookupPage::mousePressEvent(event);
}

bool CPageBusu::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<int> cell = RadicalStripCellAt(help->pos());
        // A page may hold fewer entries than the strip has cells, and an empty cell has no radical
        // to name.
        if (cell && *cell < picker_.EntriesOnPage()) {
            // With 20 as the first entry on the page, cell 3 names radical 23.
            const std::u16string_view name = RadicalName(picker_.FirstOnPage() + *cell);
            QToolTip::showText(help->globalPos(),
                               QString::fromStdU16String(std::u16string(name) + u"부"), this);
        } else {
            QToolTip::hideText();
            // An ignored tooltip event can go on to the parent widget, although this method
            // returns true.
            event->ignore();
        }
        return true;
    }
    return HanjaLookupPage::event(event);
}

// The order matters: the picker is set first, StripChanged then refills the list for the new
// radical, and only after that can remaining be looked up in it. A radical the picker refuses
// changes nothing and starts no search.
void CPageBusu::ShowRadical(int r, int remaining) {
    if (!picker_.ChooseRadical(r)) return;
    if (QComboBox* groups = Groups()) groups->setCurrentIndex(picker_.Group());
    StripChanged();
    if (QComboBox* list = Remaining()) {
        // findText compares whole items, so 1 does not match "11"; a count not in the list leaves
        // the first one selected.
        const int at = list->findText(QString::number(remaining));
        if (at >= 0) list->setCurrentIndex(at);
    }
    Search();
}

void CPageBusu::Search() {
    ClearDisplay();
    ui::InputPanel::Hide();
    QComboBox* remaining = Remaining();
    // The radical is passed as decimal text, index 37 as "37"; strokes is empty when the list is
    // missing or has no items.
    const std::u16string radical = QString::number(picker_.RadicalIndex()).toStdU16String();
    const std::u16string strokes =
        remaining != nullptr ? remaining->currentText().toStdU16String() : std::u16string();
    ShowFound(FindHanja(kByRadical, radical, strokes));
}

}  // namespace soldaon

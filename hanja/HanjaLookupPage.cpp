// SPDX-License-Identifier: MIT
#include "hanja/HanjaLookupPage.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

#include "core/app/Notices.h"
#include "core/app/StringIds.h"
#include "core/hanja/HanjaResults.h"
#include "core/hanja/UnifiedIdeograph.h"
#include "hanja/RadicalArtwork.h"
#include "hanja/RadicalTable.h"
#include "resources/ControlIds.h"
#include "widgets/CGridCtrl.h"
#include "widgets/ColorButton.h"
#include "widgets/CopyActions.h"
#include "widgets/EnterClicks.h"
#include "widgets/GlyphPanel.h"
#include "widgets/HanjaDetail.h"
#include "widgets/HanjaGrid.h"
#include "widgets/ShellControls.h"
#include "widgets/WholeTextDialog.h"

namespace soldaon {

namespace {

using namespace ctl::lookup;

// Gives the lookup pages their common results part: it wires the grid, the glyph panel and the
// detail field, and shows, clears, copies and chooses what a search found. The list behind
// HanjaResults() is the state they work from, with its entry 0 in grid row 1. A page calls
// InitializeResults at set-up, ClearDisplay before a search, ShowFound with its answer and
// ResetResults to go back to the empty state. FollowChoice has to run after the list or the
// selection changes, or the accessible texts and the tooltip describe an earlier choice.
constexpr int kNothingFound = string_id::kNoHanjaFound;

// Text passes through UnifiedIdeographs on its way to the screen or the clipboard, the same form
// in which ChooseHanja compares.
QString ToQ(const std::u16string& s) {
    return QString::fromStdU16String(UnifiedIdeographs(s));
}

// The radical index of a result's radical part (leading decimal digits), or -1.
int RadicalIndexOf(const std::u16string& text) {
    // -1 tells "no digits" from the number 0. "85" gives 8, then 85, and "12a" gives 12.
    int value = -1;
    for (char16_t c : text) {
        // Taking no further digit once the value is above kRadicalCount keeps a long run of digits
        // from overflowing; the value reached is still returned.
        if (c < u'0' || c > u'9' || value > kRadicalCount) break;
        value = (value < 0 ? 0 : value * 10) + (c - u'0');
    }
    return value;
}

// A tooltip that wraps: rich text of the plain explanation.
QString WrappedTip(const QString& text) {
    // An empty text must stay empty, because a bare paragraph tag would count as a tooltip to
    // show.
    if (text.isEmpty()) return QString();
    // Escaping makes a "<" in the explanation appear as written, and pre-wrap keeps its spaces and
    // line breaks.
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

}  // namespace

// The derived page supplies the grid's id; the panel, the detail field and the search button are
// found by fixed ids.
HanjaLookupPage::HanjaLookupPage(int templateId, int gridId, QWidget* parent)
    : SheetPage(templateId, parent), gridId_(gridId) {}

CGridCtrl* HanjaLookupPage::Grid() const {
    return ItemAs<CGridCtrl>(gridId_);
}
GlyphPanel* HanjaLookupPage::Panel() const {
    return ItemAs<GlyphPanel>(kPanel);
}
QLineEdit* HanjaLookupPage::Detail() const {
    return ItemAs<QLineEdit>(kDetail);
}
QWidget* HanjaLookupPage::SearchButton() const {
    return Item(kSearchButton);
}

// Links before, the three results controls and after into one chain. Missing controls are passed
// over without breaking it: A, null, B links A to B.
void HanjaLookupPage::ChainResultsTabOrder(std::initializer_list<QWidget*> before,
                                           std::initializer_list<QWidget*> after) {
    std::vector<QWidget*> order(before);
    for (QWidget* w : {static_cast<QWidget*>(Grid()), static_cast<QWidget*>(Panel()),
                       static_cast<QWidget*>(Detail())}) {
        order.push_back(w);
    }
    order.insert(order.end(), after);
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (w == nullptr) continue;
        if (previous != nullptr) setTabOrder(previous, w);
        previous = w;
    }
}

// Splits the result line of the selected row; empty when no result is chosen. Callers test for
// emptiness alone and then read indexes up to 6, so they rely on a split line having at least
// seven parts.
std::vector<std::u16string> HanjaLookupPage::ChosenResult() const {
    const CGridCtrl* grid = Grid();
    const std::vector<std::u16string>& results = HanjaResults();
    if (grid == nullptr || results.empty()) return {};
    // Row 0 holds no result, so row 3 is results[2]; a row past the last result fails the range
    // check below.
    const int index = grid->FirstSelectedRow() - 1;
    if (index < 0 || index >= static_cast<int>(results.size())) return {};
    return SplitResultLine(results[static_cast<size_t>(index)]);
}

QString HanjaLookupPage::CopyText(CopyDetail detail) const {
    const std::vector<std::u16string> parts = ChosenResult();
    if (parts.empty()) return QString();
    if (detail == CopyDetail::kChosen) return ToQ(parts[0]);
    QString text = ToQ(parts[0] + u" " + parts[3] + u" " + parts[2]);
    const std::u16string_view name = RadicalName(RadicalIndexOf(parts[5]));
    text += QStringLiteral(" — ");
    // A radical without a name is left out, and the stroke counts still follow the dash.
    if (!name.empty()) text += ToQ(std::u16string(name) + u"부 ");
    // With parts[4] "3" and parts[1] "7" this adds "3획(총:7획)".
    text += ToQ(parts[4] + u"획(총:" + parts[1] + u"획)");
    return text;
}

bool HanjaLookupPage::ChooseHanja(const QString& hanja) {
    CGridCtrl* grid = Grid();
    const std::u16string wanted = UnifiedIdeographs(hanja.toStdU16String());
    const std::vector<std::u16string>& results = HanjaResults();
    if (grid == nullptr || wanted.empty()) return false;
    for (size_t i = 0; i < results.size(); ++i) {
        // Both sides are unified before the comparison, so a variant code of the same character
        // matches too. The first match wins.
        if (UnifiedIdeographs(SplitResultLine(results[i])[0]) != wanted) continue;
        grid->ChooseRow(static_cast<int>(i) + 1);
        return true;
    }
    return false;
}

// Blocks until the window is closed. The result tells eventFilter whether there was an explanation
// to show.
bool HanjaLookupPage::ShowWholeExplanation() {
    const std::vector<std::u16string> parts = ChosenResult();
    if (parts.empty()) return false;
    WholeTextDialog dialog(ToQ(parts[0] + u" " + parts[3] + u" " + parts[2]), ToQ(parts[6]), this);
    dialog.exec();
    return true;
}

// Without a chosen result the panel gets its general name back and the detail field loses its
// tooltip and description, so nothing of an earlier choice remains.
void HanjaLookupPage::FollowChoice() {
    const std::vector<std::u16string> parts = ChosenResult();
    if (GlyphPanel* panel = Panel()) {
        panel->setAccessibleName(parts.empty() ? QStringLiteral("한자")
                                               : ToQ(parts[0] + u" " + parts[3] + u" " + parts[2]));
    }
    if (QLineEdit* detail = Detail()) {
        detail->setToolTip(parts.empty() ? QString() : WrappedTip(ToQ(parts[6])));
        detail->setAccessibleDescription(parts.empty() ? QString() : ToQ(parts[6]));
    }
}

bool HanjaLookupPage::eventFilter(QObject* watched, QEvent* event) {
    if (QLineEdit* detail = Detail(); detail != nullptr && watched == detail) {
        // The key is read only after the type is known to be KeyPress, which makes the cast valid.
        // Key_Enter is the one on the keypad.
        const bool opens = event->type() == QEvent::MouseButtonDblClick ||
                           (event->type() == QEvent::KeyPress &&
                            (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter));
        // The event is swallowed only when the window was opened; otherwise the field handles it
        // as usual.
        if (opens && ShowWholeExplanation()) return true;
    }
    return SheetPage::eventFilter(watched, event);
}

// Needs the page's controls to exist, since it looks them up, and is meant to run once: a second
// run would connect the signals again.
void HanjaLookupPage::InitializeResults() {
    if (auto* search = ItemAs<ColorButton>(kSearchButton)) SetSearchColors(*search);
    auto* copy =
        new CopyActions(this, QStringLiteral("한자 복사"), QStringLiteral("한자 훈 음 복사"));
    if (QLineEdit* detail = Detail()) {
        SetBlueOnWhite(*detail);
        detail->setAccessibleName(QStringLiteral("설명"));
        // Routes the field's double clicks and Enter keys through eventFilter.
        detail->installEventFilter(this);
        detail->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(detail, &QWidget::customContextMenuRequested, this, [this, detail](QPoint at) {
            // createStandardContextMenu hands over a new menu that the caller must delete. exec
            // returns once the menu has closed, so the delete comes after it.
            QMenu* menu = detail->createStandardContextMenu();
            menu->addSeparator();
            QAction* whole = menu->addAction(QStringLiteral("설명 전체 보기"));
            // Checked each time the menu opens, as the choice may have changed since.
            whole->setEnabled(!ChosenResult().empty());
            connect(whole, &QAction::triggered, this, [this] { ShowWholeExplanation(); });
            menu->exec(detail->mapToGlobal(at));
            delete menu;
        });
    }
    if (CGridCtrl* grid = Grid()) {
        connect(grid, &CGridCtrl::gridClick, this, &HanjaLookupPage::OnGridClick);
        LayoutHanjaGrid(*grid, 1);
        grid->setAccessibleName(QStringLiteral("찾은 한자"));
        copy->Attach(grid);
    }
    if (GlyphPanel* panel = Panel()) {
        connect(panel, &GlyphPanel::drawItem, this, &HanjaLookupPage::DrawPanel);
        copy->Attach(panel);
    }
    FollowChoice();
}

void HanjaLookupPage::ResetResults() {
    if (QLineEdit* detail = Detail()) detail->clear();
    if (CGridCtrl* grid = Grid()) ClearHanjaGrid(*grid);
    HanjaResults().clear();
    // Drops the selection, so that the row chosen before does not pick a line out of the next
    // results.
    if (CGridCtrl* grid = Grid()) grid->SetSelectedRange(-1, -1, -1, -1);
    FollowChoice();
}

void HanjaLookupPage::ClearDisplay() {
    if (QLineEdit* detail = Detail()) detail->clear();
    if (CGridCtrl* grid = Grid()) {
        ClearHanjaGrid(*grid);
        grid->SetSelectedRange(-1, -1, -1, -1);
    }
    // The grid no longer shows the previous results, so the list no longer holds them: a
    // tap on an empty row must not bring one of them back into the panel.
    HanjaResults().clear();
    // Only queues the repaint: DrawPanel runs once events are processed again and draws from the
    // list and selection as they are then.
    if (GlyphPanel* panel = Panel()) panel->update();
    FollowChoice();
}

void HanjaLookupPage::ShowFound(const HanjaLookup& search) {
    // The search shows nothing itself: the page tells of a file it could not use.
    if (const char16_t* message = HanjaLookupMessage(search)) ShowNoticeText(message);
    // The list and the grid must agree afterwards: the grid is filled when something was found,
    // and in the other cases the list is emptied to match the grid that ClearDisplay left blank.
    switch (search.status) {
        case HanjaStatus::kFound:
            // No row is selected yet, so the choice begins with the user's click or with
            // ChooseHanja.
            if (CGridCtrl* grid = Grid()) FillHanjaGrid(*grid);
            break;
        case HanjaStatus::kNothingFound:
        case HanjaStatus::kNoInstallDir:  // its message is shown; then nothing is found
            ShowNotice(kNothingFound);
            if (QLineEdit* detail = Detail()) detail->clear();
            HanjaResults().clear();
            break;
        default:
            // The search has said which file it could not use. One that failed part way keeps
            // the lines it made; the grid shows none of them.
            HanjaResults().clear();
            break;
    }
}

// Reacts to the press of the left button alone, and ignores it while there are no results.
void HanjaLookupPage::OnGridClick(int, int wParam, int) {
    if (wParam != CGridCtrl::kLeftButtonDown || HanjaResults().empty()) return;
    CGridCtrl* grid = Grid();
    GlyphPanel* panel = Panel();
    if (grid == nullptr || panel == nullptr) return;
    const int row = grid->FirstSelectedRow();
    // With 3 results, rows 1 to 3 repaint the panel, and row 0 or 4 does not.
    if (row > 0 && row <= static_cast<int>(HanjaResults().size())) panel->update();
    FollowChoice();
}

// Runs while the panel paints itself, so a click reaches it by way of panel->update(). The detail
// field is handed on along with the grid and the panel, which is why a missing control of the
// three stops the drawing.
void HanjaLookupPage::DrawPanel(QPainter* painter) {
    CGridCtrl* grid = Grid();
    GlyphPanel* panel = Panel();
    QLineEdit* detail = Detail();
    if (painter == nullptr || grid == nullptr || panel == nullptr || detail == nullptr) return;
    DrawHanjaDetail(*painter, *grid, *panel, *detail, TheRadicalArtwork());
}

}  // namespace soldaon

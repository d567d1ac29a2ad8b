// SPDX-License-Identifier: MIT
#include "words/HanjaConvertDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <optional>

#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "core/app/Settings.h"
#include "core/app/StringIds.h"
#include "core/hanja/ReadingCandidates.h"
#include "platform/ui/DialogPage.h"
#include "resources/ControlIds.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"
#include "widgets/CGridCtrl.h"
#include "widgets/DeviceFonts.h"
#include "widgets/GlyphPanel.h"
#include "widgets/ShellControls.h"
#include "words/HanjaFormBox.h"

namespace soldaon {

namespace {

using namespace ctl::convert;

constexpr int kColumns = 2;
constexpr int kHanjaColumnWidth = 50;
constexpr int kGlossColumnWidth = 158;
// This one height sets the grid rows, the constructor's growth of the dialog and the
// PageUp/PageDown step, so a change here moves all three together.
constexpr int kRowHeight = 21;
constexpr int kHanjaCellHeight = 22;
constexpr int kResultCellHeight = 24;
constexpr int kGlossCellHeight = 16;
constexpr int kNotFoundString = string_id::kNoWordFound;

const QColor kSyllableText(255, 0, 0);
const QColor kSyllableBackground(255, 255, 181);
const QColor kResultText(64, 0, 128);

// Returns the dialog's layout, or an empty one with the same caption when the template table has
// no entry. The fallback is static because callers keep only a reference.
const ui::DialogTemplate& ConvertTemplate() {
    static const ui::DialogTemplate kEmpty{0, u"한자변환", 77, 65, u"Tahoma", 16, {}};
    const ui::DialogTemplate* t = ui::FindDialogTemplate(res::kConvertDialog);
    return t != nullptr ? *t : kEmpty;
}

}  // namespace

HanjaConvertDialog::HanjaConvertDialog(QWidget* parent)
    : QDialog(parent), page_(new ui::DialogPage(ConvertTemplate(), this)) {
    setWindowTitle(QString::fromUtf16(ConvertTemplate().caption));
    page_->Build(MakeShellControl);
    // qobject_cast gives null when the item is absent or of another class, so the three pointers
    // may each be null and are tested before they are used.
    resultBox_ = qobject_cast<GlyphPanel*>(page_->Item(kResultBox));
    syllable_ = qobject_cast<QLabel*>(page_->Item(kSyllable));
    grid_ = qobject_cast<CGridCtrl*>(page_->Item(kGrid));

    QSize size = page_->sizeHint();
    if (grid_ != nullptr) {
        // The template's 40 units fall a few pixels short of six rows of 21 pixels in the
        // dialog's font; the grid and the dialog grow by that much, so that six candidates
        // show without a scroll bar.
        const int needed = kMinRows * kRowHeight + 2 * grid_->frameWidth();
        // Growth never goes below zero, so a grid that is already tall enough keeps its size. With
        // a frame of 1 pixel, six rows need 6 * 21 + 2 = 128 pixels; a grid of 120 grows by 8, and
        // so does the dialog.
        const int growth = std::max(0, needed - grid_->height());
        grid_->resize(grid_->width(), grid_->height() + growth);
        size.rheight() += growth;
    }
    page_->setGeometry(QRect(QPoint(0, 0), size));
    setFixedSize(size);

    if (syllable_ != nullptr) {
        // Red on light yellow inside the static's black frame.
        syllable_->setStyleSheet(
            QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid black; }")
                .arg(kSyllableText.name(), kSyllableBackground.name()));
    }
    if (grid_ != nullptr) {
        // The glosses in a font that fits the 21-pixel rows; the dialog's own 16-point font
        // is for the syllable and the result.
        grid_->setFont(DeviceFont(QStringLiteral("Tahoma"), kGlossCellHeight));
        // The filter sees the grid's keys before the grid does, which lets eventFilter replace its
        // own key handling.
        grid_->installEventFilter(this);
        setFocusProxy(grid_);
    }
    if (resultBox_ != nullptr) {
        connect(resultBox_, &GlyphPanel::drawItem, this, &HanjaConvertDialog::DrawResult);
    }
    loadTimer_.setSingleShot(true);
    loadTimer_.setInterval(kLoadDelayMs);
    connect(&loadTimer_, &QTimer::timeout, this, [this] {
        loadTimer_.stop();
        LoadCandidates();
    });
}

HanjaConvertDialog::~HanjaConvertDialog() = default;

// Must run before the dialog is first shown, because showing it starts the work on word_. result_
// begins as a copy of the word and has its syllables replaced in place, so both strings keep the
// same length and current_ indexes either one. The target is kept as a plain pointer and has to
// outlive the conversion; null is accepted and means nobody receives the result.
void HanjaConvertDialog::Start(HanjaFormTarget* target, const std::u16string& word) {
    target_ = target;
    word_ = word;
    result_ = word;
    current_ = 0;
    candidateCount_ = 0;
}

QWidget* HanjaConvertDialog::Item(int id) const {
    return page_->Item(id);
}

// Esc and the window's close button arrive here. Stopping the timer keeps a pending first load
// from running after the dialog has closed, and the target receives nothing, even if some
// syllables were already chosen.
void HanjaConvertDialog::reject() {
    loadTimer_.stop();
    done(kClosed);
}

void HanjaConvertDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event comes again each time the dialog is shown. A second run would connect gridClick
    // twice, and one click would then choose for two syllables.
    if (initialised_) return;
    initialised_ = true;
    Initialise();
}

// When the installation directory can't be read, this stops before the grid is connected and the
// timer started. The dialog stays open with candidateCount_ at 0, so the keys choose nothing.
bool HanjaConvertDialog::Initialise() {
    const std::optional<std::u16string> dir = ReadInstallDir();
    if (!dir) {
        ShowNoticeText(msg::kBadInstall);
        return false;
    }
    installDir_ = *dir;
    if (grid_ != nullptr) {
        connect(grid_, &CGridCtrl::gridClick, this, &HanjaConvertDialog::Choose);
    }
    LayoutGrid(kMinRows);
    ShowSyllable();
    // The first load waits for the timer because LoadCandidates may call done(), which would
    // otherwise close the dialog from inside its own show event.
    loadTimer_.start();
    return true;
}

// Sets up the whole grid again for the given number of rows and blanks every cell, so it has to
// run before candidates are written.
void HanjaConvertDialog::LayoutGrid(int rows) {
    if (grid_ == nullptr) return;
    grid_->SetListMode(true);
    grid_->SetSingleRowSelection(true);
    grid_->SetRowCount(rows);
    grid_->SetColumnCount(kColumns);
    grid_->SetColumnWidth(0, kHanjaColumnWidth);
    grid_->SetColumnWidth(1, kGlossColumnWidth);
    const QFont hanja = HanjaFont(kHanjaCellHeight);
    for (int r = 0; r < rows; ++r) {
        grid_->SetRowFormat(r, Qt::AlignCenter);
        grid_->SetRowHeight(r, kRowHeight);
        grid_->SetItemFont(r, 0, hanja);
        grid_->SetItemText(r, 0, QString());
        grid_->SetItemText(r, 1, QString());
    }
}

void HanjaConvertDialog::ShowSyllable() {
    // The test also covers an empty word, for which there is no syllable to show.
    if (syllable_ == nullptr || current_ >= static_cast<int>(word_.size())) return;
    syllable_->setText(QString::fromStdU16String(word_.substr(static_cast<size_t>(current_), 1)));
}

// Fills the grid for the syllable at current_. The timer calls it for the first syllable and
// Choose for each later one. It can end the dialog itself when the syllable has no hanja.
void HanjaConvertDialog::LoadCandidates() {
    if (grid_ == nullptr || current_ >= static_cast<int>(word_.size())) return;
    for (int r = 0; r < grid_->RowCount(); ++r) {
        for (int c = 0; c < kColumns; ++c) grid_->SetItemText(r, c, QString());
    }
    grid_->SetSelectedRange(-1, -1, -1, -1);
    // Taps count only on the rows of this load; after a file error there are none.
    candidateCount_ = 0;

    std::vector<HanjaCandidate> candidates;
    const HanjaLookup search = FindReadingCandidates(
        installDir_, std::u16string_view(word_).substr(static_cast<size_t>(current_), 1),
        candidates);
    if (const char16_t* message = HanjaLookupMessage(search)) ShowNoticeText(message);
    // A failed lookup becomes -1 to keep it apart from a search that found nothing: after a
    // failure the dialog stays open, while 0 closes it.
    const int found = search.Failed() ? -1 : search.matches;
    if (found == 0) {
        ShowNotice(kNotFoundString);
        // The target still gets the syllables converted so far, with the rest left in hangul, but
        // EnableRegister is not called.
        if (target_ != nullptr) target_->SetHanjaText(result_);
        done(kNoHanja);
        return;
    }
    const int count = static_cast<int>(candidates.size());
    // A failure's -1 loses to kMinRows here, so the grid has at least that many rows. Rows beyond
    // the candidates stay blank, and Choose rejects them by candidateCount_.
    LayoutGrid(std::max({found, count, kMinRows}));
    for (const HanjaCandidate& candidate : candidates) {
        grid_->SetItemText(candidateCount_, 0, QString::fromStdU16String(candidate.hanja));
        grid_->SetItemText(candidateCount_, 1, QString::fromStdU16String(candidate.gloss));
        ++candidateCount_;
    }
    // The grid may still be scrolled down from the previous syllable's choice.
    grid_->verticalScrollBar()->setValue(0);
    // The keyboard starts on the first candidate: Enter takes it, the arrows move from it.
    if (candidateCount_ > 0) grid_->SetSelectedRange(0, 0, 0, kColumns - 1);
    grid_->setFocus(Qt::OtherFocusReason);
    grid_->viewport()->update();
}

bool HanjaConvertDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grid_ || event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the numeric keypad carries KeypadModifier, so that one is let through. Keys with
    // Ctrl, Shift or Alt go on to the grid.
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
        key->key() == Qt::Key_Space) {
        // Takes the same path as a left click; Choose reads the row from the grid's selection, not
        // from these arguments.
        Choose(CGridCtrl::kGridClickMessage, CGridCtrl::kLeftButtonDown, 0);
        return true;
    }
    // The grid's own keys choose as they move (a tap's notification); here they only move.
    int steps = 0;
    // A page is one row less than fits, so one row stays in view as context: 126 pixels hold 6
    // rows and give a step of 5. It is at least 1, so the keys move even in a very low grid.
    const int page = std::max(1, grid_->viewport()->height() / kRowHeight - 1);
    switch (key->key()) {
        case Qt::Key_Up:
            steps = -1;
            break;
        case Qt::Key_Down:
            steps = 1;
            break;
        case Qt::Key_PageUp:
            steps = -page;
            break;
        case Qt::Key_PageDown:
            steps = page;
            break;
        case Qt::Key_Home:
            // Home and End step by the full count and leave the clamp to stop them. From row 3 of
            // 8, Home gives -5 and lands on 0, End gives 11 and lands on 7.
            steps = -candidateCount_;
            break;
        case Qt::Key_End:
            steps = candidateCount_;
            break;
        default:
            return false;
    }
    // std::clamp below needs an upper bound no lower than 0. The key is still consumed, so the
    // grid doesn't act on it.
    if (candidateCount_ <= 0) return true;
    const int current = grid_->FirstSelectedRow();
    const int from = current >= 0 && current < candidateCount_ ? current : 0;
    const int row = std::clamp(from + steps, 0, candidateCount_ - 1);
    grid_->SetSelectedRange(row, 0, row, kColumns - 1);
    grid_->EnsureRowVisible(row);
    return true;
}

// Puts the selected candidate in place of the current syllable, then either finishes or moves to
// the next one. For 낙원, choosing 樂 makes result_ 樂원, and choosing 園 then makes 樂園 and closes the
// dialog with kConverted.
void HanjaConvertDialog::Choose(int, int wParam, int) {
    if (wParam != CGridCtrl::kLeftButtonDown || candidateCount_ <= 0) return;
    const int row = grid_->FirstSelectedRow();
    if (row < 0 || row >= candidateCount_) return;
    const QString hanja = grid_->ItemText(row, 0);
    if (hanja.isEmpty() || current_ >= static_cast<int>(result_.size())) return;
    // Takes one UTF-16 unit, which keeps result_ as long as word_.
    result_[static_cast<size_t>(current_)] = hanja.at(0).unicode();
    if (resultBox_ != nullptr) resultBox_->update();

    if (current_ + 1 >= static_cast<int>(word_.size())) {
        if (target_ != nullptr) {
            // The text is handed over before EnableRegister, and both before done(), so the target
            // is complete when the dialog's result is reported.
            target_->SetHanjaText(result_);
            target_->EnableRegister();
        }
        done(kConverted);
        return;
    }
    ++current_;
    ShowSyllable();
    LoadCandidates();
}

// Runs when the result panel asks for its contents, which Choose triggers through update(). It is
// connected only if resultBox_ exists, so the pointer needs no test here.
void HanjaConvertDialog::DrawResult(QPainter* painter) {
    DrawHanjaFormBox(*painter, resultBox_->rect(), HanjaFont(kResultCellHeight), kResultText,
                     QString::fromStdU16String(result_));
}

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#include "words/CPageWord.h"

#include <QAbstractSlider>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <optional>

#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "core/app/Settings.h"
#include "core/app/StringIds.h"
#include "core/hanja/HanjaCodes.h"
#include "core/words/WordCheck.h"
#include "platform/ui/InputPanel.h"
#include "platform/ui/WaitCursor.h"
#include "resources/ControlIds.h"
#include "resources/ResourceIds.h"
#include "widgets/CGridCtrl.h"
#include "widgets/ColorButton.h"
#include "widgets/CopyActions.h"
#include "widgets/DeviceFonts.h"
#include "widgets/EnterClicks.h"
#include "widgets/ShellControls.h"
#include "words/RepairOffer.h"

namespace soldaon {

namespace {

using namespace ctl::word;

constexpr int kColumnWidth = 220;
constexpr int kRowHeight = 42;
constexpr int kFormCellHeight = 32;
const QColor kCellBackground(255, 255, 181);
constexpr int kNotFoundString = string_id::kNoWordFound;

// Typed text that starts with a Hangul letter not yet composed into a syllable (or a symbol
// of that range) does not move the list.
constexpr char16_t kFirstLetter = 0x3131;
constexpr char16_t kLastLetter = 0x33DD;

// Shown when the word selected in the list is not the word whose forms the grid shows (the
// user typed another word after the search): the grid's form belongs to another word.
constexpr char16_t kSearchSelectedWord[] =
    u"단어 리스트에서 선택한 단어와 아래 한자단어 리스트의 단어가 다릅니다. "
    u"찾기를 누른 뒤 삭제할 한자단어를 선택하세요.";

// Shown when the entry at the searched position is no longer the one the grid shows.
constexpr char16_t kChangedSinceSearch[] =
    u"단어사전이 그 사이에 바뀌었습니다. 삭제하지 않았습니다. 다시 찾은 뒤 삭제하세요.";

constexpr WordDictionary::Access kRead = WordDictionary::Access::kRead;
constexpr WordDictionary::Access kChange = WordDictionary::Access::kChange;
constexpr WordDictionary::Texts kWithTexts = WordDictionary::Texts::kWith;
constexpr WordDictionary::Texts kWithoutTexts = WordDictionary::Texts::kWithout;

// The edit breaks lines at "\n"; the dictionary keeps "\r\n".
QString DisplayedText(const std::u16string& stored) {
    return QString::fromStdU16String(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The number of list pages for a word count: ceil(count / 5).
int32_t PageCount(int32_t wordCount) {
    return wordCount <= 0 ? 0 : (wordCount - 1) / CPageWord::kWordsPerPage + 1;
}

// True when the entry at position is still word with that text.
bool IsStillEntry(WordDictionary& words, int32_t position, const std::u16string& word,
                  const WordEntry& entry) {
    std::u16string atWord;
    WordEntry atEntry;
    return words.WordAt(position, atWord) == WordStatus::kOk && atWord == word &&
           words.EntryAt(position, atEntry) == WordStatus::kOk && atEntry.form == entry.form &&
           atEntry.explanation == entry.explanation;
}

}  // namespace

CPageWord::CPageWord(QWidget* parent) : SheetPage(res::kWordPage, parent) {}

void CPageWord::Initialize() {
    wordEdit_ = ItemAs<QLineEdit>(kWordEdit);
    searchButton_ = ItemAs<ColorButton>(kSearchButton);
    deleteButton_ = ItemAs<ColorButton>(kDeleteButton);
    list_ = ItemAs<QListWidget>(kWordList);
    scrollBar_ = ItemAs<QScrollBar>(kScrollBar);
    explanationEdit_ = ItemAs<QPlainTextEdit>(kExplanation);
    grid_ = ItemAs<CGridCtrl>(kGrid);
    if (wordEdit_ == nullptr || searchButton_ == nullptr || deleteButton_ == nullptr ||
        list_ == nullptr || scrollBar_ == nullptr || explanationEdit_ == nullptr ||
        grid_ == nullptr) {
        wordEdit_ = nullptr;  // not this page's template: the page stays inert
        return;
    }

    // What the page answers whatever the installation: the field's colours and the controls'
    // notifications.
    SetBlueOnWhite(*explanationEdit_);
    ui::InputPanel::FollowFocus(*wordEdit_);
    connect(searchButton_, &QAbstractButton::clicked, this, [this] { Search(true); });
    connect(deleteButton_, &QAbstractButton::clicked, this, &CPageWord::Delete);
    connect(wordEdit_, &QLineEdit::textChanged, this, &CPageWord::FollowTyping);
    connect(scrollBar_, &QAbstractSlider::actionTriggered, this, &CPageWord::OnScrollAction);
    // A tap on a word chooses it, also when it is the selected one; the keyboard chooses as it
    // moves the selection. Selections the page makes itself notify nothing.
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->viewport()->installEventFilter(this);
    connect(list_, &QAbstractItemView::clicked, this, &CPageWord::ChooseFromList);
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!listMouseDown_) ChooseFromList();
    });
    list_->installEventFilter(this);
    grid_->installEventFilter(this);
    EnterClicks::Install(wordEdit_, searchButton_);
    auto* copy =
        new CopyActions(this, QStringLiteral("단어 복사"), QStringLiteral("단어와 뜻 복사"));
    copy->Attach(grid_);
    list_->setAccessibleName(QStringLiteral("단어 목록"));
    grid_->setAccessibleName(QStringLiteral("한자 단어"));
    explanationEdit_->setAccessibleName(QStringLiteral("뜻"));
    scrollBar_->setAccessibleName(QStringLiteral("단어 목록 페이지"));
    setTabOrder(wordEdit_, searchButton_);
    setTabOrder(searchButton_, list_);
    setTabOrder(list_, grid_);
    setTabOrder(grid_, explanationEdit_);
    setTabOrder(explanationEdit_, deleteButton_);
    setTabOrder(deleteButton_, scrollBar_);

    const std::optional<std::u16string> dir = ReadInstallDir();
    if (!dir) {
        ShowNoticeText(msg::kBadInstall);
        return;
    }
    paths_ = WordDictionaryPaths::In(*dir);
    SetSearchColors(*searchButton_);
    SetSearchColors(*deleteButton_);
    connect(grid_, &CGridCtrl::gridClick, this, &CPageWord::ShowExplanation);
    LayoutGrid();
    FirstFill();
}

void CPageWord::Deactivate() {
    if (wordEdit_ != nullptr) Reset(false);
}

bool CPageWord::eventFilter(QObject* watched, QEvent* event) {
    if (list_ != nullptr && (watched == list_ || watched == grid_) &&
        event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            AskAndDelete();
            return true;
        }
        if (watched == list_ && key->modifiers() == Qt::NoModifier && MoveAcrossPages(key->key())) {
            return true;
        }
    }
    if (list_ != nullptr && watched == list_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            listMouseDown_ = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            listMouseDown_ = false;
        }
    }
    return SheetPage::eventFilter(watched, event);
}

void CPageWord::LayoutGrid() {
    Reset(true);
    grid_->SetListMode(true);
    grid_->SetSingleRowSelection(true);
    grid_->SetRowCount(kGridRows);
    grid_->SetColumnCount(1);
    grid_->SetColumnWidth(0, kColumnWidth);
    const QFont form = HanjaFont(kFormCellHeight);
    for (int r = 0; r < kGridRows; ++r) {
        grid_->SetRowFormat(r, Qt::AlignCenter);
        grid_->SetRowHeight(r, kRowHeight);
        grid_->SetItemFont(r, 0, form);
        grid_->SetItemBkColour(r, 0, kCellBackground);
        grid_->SetItemText(r, 0, QString());
    }
}

void CPageWord::SetScrollRange(int32_t wordCount) {
    scrollBar_->setRange(0, std::max(0, PageCount(wordCount) - 1));
    scrollBar_->setPageStep(1);
    scrollBar_->setSingleStep(1);
}

void CPageWord::FirstFill() {
    WordDictionary words(paths_);
    if (words.Open(kRead, kWithoutTexts) != WordStatus::kOk) return;
    wordCount_ = words.WordCount();
    SetScrollRange(wordCount_);
    scrollBar_->setValue(0);
    initialFillDone_ = true;
    const QSignalBlocker quiet(list_);
    for (int32_t p = 0; p < kWordsPerPage && p < wordCount_; ++p) {
        std::u16string word;
        if (words.WordAt(p, word) != WordStatus::kOk) break;
        list_->addItem(QString::fromStdU16String(word));
    }
}

void CPageWord::FillList(int32_t page) {
    const QSignalBlocker quiet(list_);
    list_->clear();
    WordDictionary words(paths_);
    if (words.Open(kRead, kWithoutTexts) != WordStatus::kOk) return;
    // Words registered since the range was last set (by this program or another) are
    // reachable with the bar as soon as a page of the list is filled again.
    wordCount_ = words.WordCount();
    SetScrollRange(wordCount_);
    page = std::min(page, LastPage());
    const QString typed = wordEdit_->text();
    int remembered = -1;
    for (int32_t i = 0; i < kWordsPerPage; ++i) {
        const int64_t position = int64_t{page} * kWordsPerPage + i;
        if (position >= wordCount_) break;
        std::u16string word;
        if (words.WordAt(static_cast<int32_t>(position), word) != WordStatus::kOk) break;
        const QString shown = QString::fromStdU16String(word);
        list_->addItem(shown);
        if (shown == typed) remembered = i;
    }
    if (remembered >= 0) list_->setCurrentRow(remembered);
}

void CPageWord::OnScrollAction(int action) {
    ScrollCode code = ScrollCode::kEndScroll;
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            code = ScrollCode::kLineUp;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            code = ScrollCode::kLineDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = ScrollCode::kPageUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = ScrollCode::kPageDown;
            break;
        case QAbstractSlider::SliderMove:
            code = ScrollCode::kThumbTrack;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = ScrollCode::kTop;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = ScrollCode::kBottom;
            break;
        default:
            break;
    }
    // The bar has moved its slider already; the position it carries is the one for a thumb
    // move, and the bar's value is still the page shown.
    Scroll(code, scrollBar_->sliderPosition());
}

void CPageWord::Scroll(ScrollCode code, int carried) {
    const int minimum = scrollBar_->minimum();
    const int limit = scrollBar_->maximum();
    const int p = scrollBar_->value();
    const int pageSize = scrollBar_->pageStep();
    int next = p;
    switch (code) {
        case ScrollCode::kLineUp:
            if (p > minimum) next = p - 1;
            break;
        case ScrollCode::kLineDown:
            if (p < limit) next = p + 1;
            break;
        case ScrollCode::kPageUp:
            if (p > minimum) next = std::max(minimum, p - pageSize);
            break;
        case ScrollCode::kPageDown:
            if (p < limit) next = std::min(limit, p + pageSize);
            break;
        case ScrollCode::kThumbTrack:
            next = carried;
            break;
        case ScrollCode::kTop:
            next = minimum;
            break;
        case ScrollCode::kBottom:
            next = limit;
            break;
        case ScrollCode::kEndScroll:
            break;
    }
    // The bar takes the new position when the action completes.
    scrollBar_->setSliderPosition(next);
    FillList(next);
}

void CPageWord::FollowTyping() {
    const QString text = wordEdit_->text();
    if (text.isEmpty()) return;
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (!selected.isEmpty() && selected.first()->text() == text) return;
    const char16_t first = text.at(0).unicode();
    if (first >= kFirstLetter && first <= kLastLetter) return;

    int32_t nearest = -1;
    {
        WordDictionary words(paths_);
        if (words.Open(kRead, kWithoutTexts) != WordStatus::kOk) return;
        nearest = words.NearestPosition(text.toStdU16String());
    }
    // -1 gives page 0; a word after the last one shows the last page, which holds the
    // nearest words (a count that is a multiple of 5 would otherwise name an empty page).
    const int32_t page = std::min(nearest / kWordsPerPage, LastPage());
    scrollBar_->setValue(page);
    FillList(page);
}

int32_t CPageWord::LastPage() const {
    return std::max(0, PageCount(wordCount_) - 1);
}

void CPageWord::showEvent(QShowEvent* event) {
    SheetPage::showEvent(event);
    // Coming back to the tab after registrations: the bar's range and the page shown follow
    // the dictionary as it is now.
    if (wordEdit_ != nullptr && initialFillDone_) FillList(scrollBar_->value());
}

bool CPageWord::HasListSelection() const {
    return !list_->selectedItems().isEmpty();
}

void CPageWord::ChooseFromList() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    wordEdit_->setText(selected.first()->text());
    Search(true);
}

void CPageWord::ClearGrid() {
    for (int r = 0; r < kGridRows; ++r) grid_->SetItemText(r, 0, QString());
    grid_->SetSelectedRange(-1, -1, -1, -1);
}

void CPageWord::ShowExplanationText() {
    explanationEdit_->setPlainText(DisplayedText(explanationText_));
}

void CPageWord::Search(bool reportMiss) {
    wordText_ = wordEdit_->text().toStdU16String();
    ui::InputPanel::Hide();
    explanationText_.clear();
    ShowExplanationText();
    firstHit_ = -1;
    // The explanations go with the rows: an emptied grid has none to show.
    found_.clear();
    ClearGrid();

    if (const char16_t* message = WordCheckMessage(wordText_)) {
        ShowNoticeText(message);
        return;
    }
    WordDictionary words(paths_);
    WordResult opened = words.Open(kRead, kWithTexts);
    // A dictionary that cannot be read without a repair is offered it, and searched once more
    // when it was repaired.
    if (opened == WordStatus::kDamaged && RepairOffer::Ask(this, paths_)) {
        opened = words.Open(kRead, kWithTexts);
    }
    if (opened != WordStatus::kOk) {
        if (opened != WordStatus::kDamaged) ShowWordStatus(opened);
        return;
    }
    int32_t first = -1;
    int32_t last = -1;
    if (const WordStatus found = words.FindWord(wordText_, first, last); found != WordStatus::kOk) {
        ShowWordStatus(found);
        return;
    }
    if (first < 0) {
        if (reportMiss) ShowNotice(kNotFoundString);
        return;
    }
    for (int32_t j = 0; j <= last - first; ++j) {
        WordEntry entry;
        // A text without "@" ends the search: the rows set so far stay, nothing is chosen.
        if (words.EntryAt(first + j, entry) != WordStatus::kOk) return;
        grid_->SetItemText(j, 0, QString::fromStdU16String(entry.form));  // rows 0 to 19 only
        found_.push_back(std::move(entry));
    }
    words.Close();
    firstHit_ = first;
    searchedWord_ = wordText_;
    grid_->SetSelectedRange(0, 0, 0, 0);
    explanationText_ = found_.front().explanation;
    ShowExplanationText();
    grid_->viewport()->update();
}

void CPageWord::ShowExplanation(int, int wParam, int) {
    if (wParam != CGridCtrl::kLeftButtonDown || found_.empty()) return;
    const int row = grid_->FirstSelectedRow();
    if (row < 0 || row >= static_cast<int>(found_.size())) return;
    explanationText_ = found_[static_cast<size_t>(row)].explanation;
    ShowExplanationText();
}

void CPageWord::Delete() {
    if (!HasListSelection()) {
        ShowNoticeText(msg::kSelectWordInList);
        return;
    }
    // Only the form chosen in the grid of the word chosen in the list is deleted: when the
    // list has moved on to another word since the search, the grid's forms are not its forms.
    if (!found_.empty() &&
        list_->selectedItems().first()->text().toStdU16String() != searchedWord_) {
        ShowNoticeText(kSearchSelectedWord);
        return;
    }
    const int row = grid_->FirstSelectedRow();
    if (row < 0 || row >= static_cast<int>(found_.size())) {
        ShowNoticeText(msg::kSelectFormInGrid);
        return;
    }
    if (firstHit_ == -1) return;

    ui::WaitCursor wait;
    deleteButton_->setEnabled(false);
    const int32_t position = firstHit_ + row;
    int32_t remaining = 0;
    {
        WordDictionary words(paths_);
        if (const WordResult opened = words.Open(kChange, kWithTexts); opened != WordStatus::kOk) {
            if (opened == WordStatus::kDamaged) {
                // Repaired or not, nothing is deleted now: the list may have changed.
                RepairOffer::Ask(this, paths_);
            } else {
                ShowWordStatus(opened);
            }
            deleteButton_->setEnabled(true);
            return;
        }
        if (!IsStillEntry(words, position, searchedWord_, found_[static_cast<size_t>(row)])) {
            ShowNoticeText(kChangedSinceSearch);
        } else if (const WordResult deleted = words.DeleteEntry(position);
                   deleted != WordStatus::kOk) {
            ShowWordStatus(deleted);
        } else {
            const WordEntry& gone = found_[static_cast<size_t>(row)];
            emit entryDeleted(QString::fromStdU16String(searchedWord_),
                              QString::fromStdU16String(gone.form),
                              QString::fromStdU16String(gone.explanation));
        }
        remaining = words.WordCount();
    }

    Search(false);
    int32_t shown = firstHit_ >= 0 ? firstHit_ : position;
    if (shown > 0) --shown;
    scrollBar_->setValue(shown / kWordsPerPage);
    FillList(shown / kWordsPerPage);
    wordCount_ = remaining;
    SetScrollRange(wordCount_);
    deleteButton_->setEnabled(true);
}

void CPageWord::AskAndDelete() {
    const int row = grid_->FirstSelectedRow();
    // Without a form to delete, "삭제" says what is missing.
    if (!HasListSelection() || firstHit_ == -1 || row < 0 ||
        row >= static_cast<int>(found_.size())) {
        Delete();
        return;
    }
    const QString entry = QString::fromStdU16String(
        searchedWord_ + u" " + UnifiedText(found_[static_cast<size_t>(row)].form));
    QMessageBox box(QMessageBox::Question, QStringLiteral("알림"),
                    QStringLiteral("‘%1’을(를) 단어사전에서 삭제할까요?").arg(entry),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    if (box.exec() == QMessageBox::Yes) Delete();
}

bool CPageWord::MoveAcrossPages(int key) {
    const int page = scrollBar_->value();
    const int row = list_->currentRow();
    const int last = list_->count() - 1;
    switch (key) {
        case Qt::Key_Down:
            if (row < last || page >= LastPage()) return false;
            ShowPageAndChoose(page + 1, 0);
            return true;
        case Qt::Key_Up:
            if (row > 0 || page <= 0) return false;
            ShowPageAndChoose(page - 1, kWordsPerPage - 1);
            return true;
        case Qt::Key_PageDown:
            if (page < LastPage()) ShowPageAndChoose(page + 1, std::max(0, row));
            return true;
        case Qt::Key_PageUp:
            if (page > 0) ShowPageAndChoose(page - 1, std::max(0, row));
            return true;
        case Qt::Key_Home:
            ShowPageAndChoose(0, 0);
            return true;
        case Qt::Key_End:
            ShowPageAndChoose(LastPage(), kWordsPerPage - 1);
            return true;
        default:
            return false;
    }
}

void CPageWord::ShowPageAndChoose(int32_t page, int row) {
    scrollBar_->setValue(page);
    FillList(page);
    if (list_->count() == 0) return;
    // Choosing the word is what the keyboard's move in the list does.
    list_->setCurrentRow(std::min(row, list_->count() - 1));
}

void CPageWord::LookUp(const QString& word, bool reportMiss) {
    if (wordEdit_ == nullptr) return;
    wordEdit_->setText(word);
    // The dictionary may have changed under the list (an undone deletion puts the word back
    // while the field already holds it, so typing follows nothing): the list is filled again
    // at the word's page, the word selected there when the dictionary holds it.
    ShowListAt(word);
    Search(reportMiss);
}

void CPageWord::ShowListAt(const QString& word) {
    int32_t nearest = -1;
    {
        WordDictionary words(paths_);
        if (words.Open(kRead, kWithoutTexts) != WordStatus::kOk) return;
        wordCount_ = words.WordCount();
        nearest = words.NearestPosition(word.toStdU16String());
    }
    SetScrollRange(wordCount_);
    const int32_t page = std::min(std::max(nearest, 0) / kWordsPerPage, LastPage());
    scrollBar_->setValue(page);
    FillList(page);
}

QString CPageWord::CopyText(CopyDetail detail) const {
    if (grid_ == nullptr || found_.empty()) return QString();
    const int row = grid_->FirstSelectedRow();
    if (row < 0 || row >= static_cast<int>(found_.size())) return QString();
    const WordEntry& entry = found_[static_cast<size_t>(row)];
    QString text = QString::fromStdU16String(searchedWord_ + u" " + entry.form);
    if (detail == CopyDetail::kWithDetails && !entry.explanation.empty()) {
        text += QStringLiteral("\n") + DisplayedText(entry.explanation);
    }
    return text;
}

void CPageWord::Reset(bool keepWord) {
    if (!keepWord) wordText_.clear();
    explanationText_.clear();
    wordEdit_->setText(QString::fromStdU16String(wordText_));
    ShowExplanationText();
    found_.clear();
    ClearGrid();
    firstHit_ = -1;
}

}  // namespace soldaon

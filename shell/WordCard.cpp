// SPDX-License-Identifier: MIT
#include "shell/WordCard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/hanja/HanjaCodes.h"
#include "core/words/WordDictionary.h"
#include "core/words/WordRank.h"
#include "shell/LookupData.h"
#include "shell/LookupNavigator.h"
#include "widgets/DeviceFonts.h"

namespace soldaon {

namespace {

constexpr int kFormPixels = 44;

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// The stored explanation of the entry of word whose form is form (at any code), or nothing.
std::u16string StoredExplanation(const std::u16string& folder, const std::u16string& word,
                                 const std::u16string& form) {
    // Opened for reading for each word shown, with the texts, since the explanation is what is
    // wanted. Every failure below ends as an empty string, which ShowWord treats like an entry
    // without an explanation.
    WordDictionary words(WordDictionaryPaths::In(folder));
    if (words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) !=
        WordStatus::kOk) {
        return {};
    }
    int32_t first = -1;
    int32_t last = -1;
    if (words.FindWord(word, first, last) != WordStatus::kOk) return {};
    // Words written alike in Hangul share the range first to last, both included, so the form has
    // to tell them apart. A first of -1 skips the loop.
    for (int32_t p = first; p >= 0 && p <= last; ++p) {
        WordEntry entry;
        if (words.EntryAt(p, entry) != WordStatus::kOk) break;
        // Both sides are unified, so a form stored with a compatibility code matches the same
        // characters at their ordinary codes. The first match wins, even if its explanation is
        // empty.
        if (UnifiedText(entry.form) == UnifiedText(form)) return entry.explanation;
    }
    return {};
}

}  // namespace

// The navigator is kept by reference and used by the slots below, so it must outlive the card.
// Qt::Window makes the card a window of its own even when it has a parent.
WordCard::WordCard(LookupData& lookupData, LookupNavigator& navigator, QWidget* parent)
    : QWidget(parent, Qt::Window),
      data_(lookupData),
      navigator_(navigator),
      form_(new QLabel(this)),
      word_(new QLabel(this)),
      star_(new QToolButton(this)),
      characters_(new QListWidget(this)),
      explanation_(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("단어 카드"));
    QFont big = HanjaFont(kFormPixels);
    // Set again on the returned font, so the form is drawn at exactly this pixel size whatever
    // size HanjaFont chose.
    big.setPixelSize(kFormPixels);
    form_->setFont(big);
    form_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form_->setAccessibleName(QStringLiteral("한자 표기"));
    word_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    star_->setCheckable(true);
    star_->setAutoRaise(true);
    star_->setToolTip(QStringLiteral("즐겨찾기"));
    star_->setAccessibleName(QStringLiteral("즐겨찾기"));
    characters_->setAccessibleName(QStringLiteral("글자별 풀이"));
    explanation_->setReadOnly(true);
    // Tab moves on to the next widget, so keyboard users do not get stuck in the text.
    explanation_->setTabChangesFocus(true);
    explanation_->setAccessibleName(QStringLiteral("뜻풀이"));

    auto* top = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    names->addWidget(form_);
    names->addWidget(word_);
    top->addLayout(names, 1);
    top->addWidget(star_, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("글자별 풀이 (한자사전에서)"), this));
    layout->addWidget(characters_, 1);
    layout->addWidget(new QLabel(QStringLiteral("뜻풀이 (단어사전)"), this));
    layout->addWidget(explanation_, 1);
    resize(300, 360);

    auto* copy = new QAction(QStringLiteral("단어 복사"), this);
    copy->setShortcut(QKeySequence::Copy);
    // Limits the shortcut to the card and its children, so a card placed inside another window
    // does not take the copy key from the rest of it.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(copy);
    // Copies the form at its unified codes, which other programs can search and compare; form16_
    // itself keeps the codes it came with.
    connect(copy, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(Q(UnifiedText(form16_))); });
    // Connected to clicked and not to toggled, because ShowStar calls setChecked and would
    // otherwise toggle the favourite again. The click has already flipped the button, so ShowStar
    // sets it back to what the navigator really holds.
    connect(star_, &QToolButton::clicked, this, [this] {
        navigator_.ToggleFavourite(Current());
        ShowStar();
    });
    connect(characters_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = characters_->row(item);
        // Rows and read_ run in parallel, as ShowWord adds one item for each element in order; the
        // row is therefore the index of the character.
        if (row < 0 || row >= static_cast<int>(read_.size())) return;
        emit characterChosen({Lookup::Kind::kHanja, read_[static_cast<size_t>(row)].hanja, u""});
    });
    // Keeps the star right when the favourite is changed from elsewhere while the card is open.
    connect(&navigator_, &LookupNavigator::changed, this, &WordCard::ShowStar);
}

void WordCard::ShowWord(const QString& form, const QString& word) {
    // Both are set first, since the character reading, the stored explanation and Current() all
    // work from them.
    form16_ = form.toStdU16String();
    word16_ = word.toStdU16String();
    const CharacterTable& table = data_.Table();
    read_ = ReadByCharacter(table, word16_, form16_);
    form_->setText(form);
    // A screen reader reads the form with its Hangul: "學校 학교".
    form_->setAccessibleName(Q(UnifiedText(form16_)) + u' ' + word);
    // A spelling against the initial-sound rule that the dictionary keeps says so (녀성미).
    const bool nonStandard = WordRank::Shared(data_.Folder())->IsNonStandard(form16_, word16_);
    word_->setText(nonStandard ? QStringLiteral("%1  (비표준 표기)").arg(word) : word);
    characters_->clear();
    for (const WordCharacter& wc : read_) {
        // All three values go into one arg() call, so a percent sign with a digit inside a gloss
        // is not taken for a placeholder.
        characters_->addItem(
            QStringLiteral("%1  %2 %3").arg(Q(wc.hanja), Q(wc.gloss), Q(wc.reading)));
    }
    // A current row lets the arrow keys and Enter work at once; a word without characters leaves
    // the list empty.
    if (characters_->count() > 0) characters_->setCurrentRow(0);
    // Takes the focus only as a window of its own; a card shown inside another window leaves it
    // where the user is working.
    if (isWindow()) characters_->setFocus(Qt::OtherFocusReason);
    const std::u16string stored = StoredExplanation(data_.Folder(), word16_, form16_);
    // Without an explanation of its own the word is explained by its characters:
    // "學 배울 학 · 校 학교 교".
    QStringList byCharacter;
    for (const WordCharacter& wc : read_) {
        byCharacter << QStringLiteral("%1 %2 %3").arg(Q(wc.hanja), Q(wc.gloss), Q(wc.reading));
    }
    // Three choices in order: the stored explanation, the characters joined, and the fixed notice,
    // which appears only when read_ is empty as well.
    explanation_->setPlainText(!stored.empty() ? Q(stored)
                               : !byCharacter.isEmpty()
                                   ? byCharacter.join(QStringLiteral(" · "))
                                   : QStringLiteral("(단어사전에 풀이가 없습니다)"));
    setWindowTitle(QStringLiteral("단어 카드 — %1 %2").arg(form, word));
    ShowStar();
}

Lookup WordCard::Current() const {
    // The same value serves for asking and for toggling, so both mean the same favourite. It
    // carries the form as given, not unified.
    return {Lookup::Kind::kWord, form16_, word16_};
}

void WordCard::ShowStar() {
    // Before the first ShowWord the form is empty, and a change signal may already arrive; the
    // star then stays hollow without asking the navigator.
    const bool favourite = !form16_.empty() && navigator_.IsFavourite(Current());
    star_->setChecked(favourite);
    star_->setText(favourite ? QStringLiteral("★") : QStringLiteral("☆"));
}

}  // namespace soldaon

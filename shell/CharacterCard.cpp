// SPDX-License-Identifier: MIT
#include "shell/CharacterCard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/handwriting/StrokeMedians.h"
#include "core/hanja/HanjaCodes.h"
#include "core/hanja/NameCharacters.h"
#include "hanja/RadicalArtwork.h"
#include "shell/LookupData.h"
#include "shell/LookupNavigator.h"
#include "shell/WordUseModel.h"
#include "widgets/DeviceFonts.h"
#include "widgets/StrokeOrderView.h"

namespace soldaon {

namespace {

// Builds the card's widgets once and refills them on each ShowCharacter call. The given string is
// resolved against the character table into info_, from which the labels, the stroke drawing, the
// radical button and the word list are filled; the copy actions, the radical signal and ChooseWord
// read the same info_ later. While the word index is pending, the card starts the worker and shows
// the character again on its ready signal. The star takes its state from the navigator, after a
// click and on each changed signal.
constexpr int kCharacterPixels = 72;
constexpr int kRadicalIconPixels = 32;

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

}  // namespace

// Qt::Window makes the card a window of its own even when a parent is given. A host such as
// CardPane resets the flags to embed it, and ShowCharacter tells the two cases apart with
// isWindow().
CharacterCard::CharacterCard(LookupData& lookupData, LookupNavigator& navigator, QWidget* parent)
    : QWidget(parent, Qt::Window),
      data_(lookupData),
      navigator_(navigator),
      character_(new QLabel(this)),
      strokeOrder_(new StrokeOrderView(this)),
      star_(new QToolButton(this)),
      readings_(new QLabel(this)),
      radical_(new QPushButton(this)),
      strokes_(new QLabel(this)),
      levels_(new QLabel(this)),
      english_(new QLabel(this)),
      explanation_(new QPlainTextEdit(this)),
      wordsTitle_(new QLabel(this)),
      words_(new QListView(this)),
      wordModel_(new WordUseModel(this)) {
    setWindowTitle(QStringLiteral("한자 카드"));
    QFont big = HanjaFont(kCharacterPixels);
    // Fixes the size in pixels whatever size HanjaFont returned; the stroke view beside the glyph
    // is measured from the same constant.
    big.setPixelSize(kCharacterPixels);
    character_->setFont(big);
    character_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    character_->setAccessibleName(QStringLiteral("한자"));
    star_->setCheckable(true);
    star_->setAutoRaise(true);
    star_->setToolTip(QStringLiteral("즐겨찾기"));
    star_->setAccessibleName(QStringLiteral("즐겨찾기"));
    auto* copyCard = new QPushButton(QStringLiteral("카드 복사"), this);
    readings_->setWordWrap(true);
    readings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    radical_->setFlat(true);
    radical_->setIconSize(QSize(kRadicalIconPixels, kRadicalIconPixels));
    radical_->setToolTip(QStringLiteral("부수 페이지에서 보기"));
    english_->setWordWrap(true);
    english_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    explanation_->setReadOnly(true);
    explanation_->setTabChangesFocus(true);
    explanation_->setAccessibleName(QStringLiteral("풀이"));
    explanation_->setMaximumHeight(90);
    words_->setAccessibleName(QStringLiteral("이 한자를 쓰는 단어"));
    // Rows of one height: the view lays out and draws only those it shows.
    words_->setUniformItemSizes(true);
    words_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    words_->setModel(wordModel_);

    auto* top = new QHBoxLayout;
    top->addWidget(character_);
    // Room enough for the numbers of a character of twenty strokes and more.
    strokeOrder_->setFixedSize(kCharacterPixels * 2, kCharacterPixels * 2 + 30);
    top->addWidget(strokeOrder_);
    auto* side = new QVBoxLayout;
    side->addWidget(readings_);
    side->addWidget(radical_, 0, Qt::AlignLeft);
    side->addWidget(strokes_);
    side->addWidget(levels_);
    top->addLayout(side, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(star_);
    buttons->addWidget(copyCard);
    buttons->addStretch();
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(english_);
    layout->addWidget(explanation_);
    layout->addWidget(wordsTitle_);
    layout->addWidget(words_, 1);
    resize(320, 430);

    auto* copy = new QAction(QStringLiteral("한자 복사"), this);
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut works only while the focus is on the card or one of its children, so it does
    // not claim Ctrl+C elsewhere in the window that hosts the card.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(copy);
    connect(copy, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(Q(UnifiedText(info_.character))); });
    connect(copyCard, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(Q(UnifiedText(CardText().toStdU16String())));
    });
    connect(star_, &QToolButton::clicked, this, [this] {
        // The click has already flipped the checkable button by itself; ShowStar then sets the
        // check state and the glyph from the navigator's answer, so the two agree.
        navigator_.ToggleFavourite(Current());
        ShowStar();
    });
    connect(radical_, &QPushButton::clicked, this,
            [this] { emit radicalChosen(info_.radical, info_.remaining); });
    connect(words_, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { ChooseWord(index.row()); });
    connect(&navigator_, &LookupNavigator::changed, this, &CharacterCard::ShowStar);
    // The words come once the index is made: the card of the same character is shown again.
    connect(&data_.Worker(), &WordIndexWorker::ready, this, [this](bool made) {
        if (!info_.wordsPending) return;
        if (made) {
            // Q makes a new string, so the argument stays valid while ShowCharacter replaces
            // info_.
            ShowCharacter(Q(info_.character));
        } else {
            // With the flag cleared, later ready signals are ignored until a ShowCharacter call
            // finds the words pending again.
            info_.wordsPending = false;
            wordsTitle_->setText(QStringLiteral("단어사전을 읽을 수 없습니다."));
        }
    });
}

bool CharacterCard::ShowCharacter(const QString& c) {
    // The length test below counts code points, not UTF-16 units: a hanja outside the basic plane
    // takes two units and still passes as one character, while an empty string or two hanja are
    // refused.
    const std::u32string points = CodePoints(c.toStdU16String());
    const CharacterTable& table = data_.Table();
    // Filled as a local first, so that a character the table does not hold leaves info_ and the
    // widgets as they were.
    CharacterInfo info;
    if (points.size() != 1 || !DescribeCharacter(table, points[0], data_.Words(), info)) {
        return false;
    }
    info_ = std::move(info);
    character_->setText(Q(info_.character));
    // A screen reader reads the glyph as a dictionary writes it: "學 배울 학".
    std::u16string spoken = info_.character;
    // A character without readings is announced alone, and a reading without a gloss follows the
    // character directly, as in "學 학".
    if (!info_.readings.empty()) {
        const CharacterReading& first = info_.readings.front();
        if (!first.gloss.empty()) spoken += u' ' + first.gloss;
        spoken += u' ' + first.reading;
    }
    character_->setAccessibleName(Q(spoken));
    strokeOrder_->SetStrokes(StrokeMedians::Installed().Find(info_.character));
    readings_->setText(Q(info_.ReadingsText()));
    const RadicalArtwork& art = TheRadicalArtwork();
    radical_->setIcon(QIcon(QPixmap::fromImage(art.Glyph(info_.radical))));
    radical_->setText(QStringLiteral("부수 %1").arg(Q(art.Name(info_.radical))));
    // With 13 strokes remaining and 16 in total this reads "나머지 13획 · 총 16획".
    strokes_->setText(
        QStringLiteral("나머지 %1획 · 총 %2획").arg(info_.remaining).arg(info_.total));
    QStringList marks;
    if (info_.educationList != 0) marks << QStringLiteral("교육용 기초 한자");
    const std::u16string names = NameListText(info_.educationList, info_.nameList);
    if (!names.empty()) marks << Q(names);
    levels_->setText(marks.join(QStringLiteral(" · ")));
    // With neither mark the label is hidden and takes no room in the layout; CardText tests its
    // text and leaves the line out too.
    levels_->setVisible(!marks.isEmpty());
    english_->setText(Q(info_.english));
    english_->setVisible(!info_.english.empty());
    explanation_->setPlainText(Q(info_.explanation));
    wordModel_->SetWords(info_.words);
    // Available words are tested first, so a count of 0 is shown as a count and not as a failure;
    // the error text is left for words neither available nor pending.
    wordsTitle_->setText(info_.wordsAvailable
                             ? QStringLiteral("이 한자를 쓰는 단어 %1개").arg(info_.words.size())
                         : info_.wordsPending ? QStringLiteral("단어를 찾고 있습니다…")
                                              : QStringLiteral("단어사전을 읽을 수 없습니다."));
    if (info_.wordsPending) data_.Worker().Start(data_.Folder());
    // SetWords has just replaced the rows, so the first one is made current to give the arrows and
    // Enter a starting point; an empty list has no row to choose.
    if (wordModel_->rowCount() > 0) words_->setCurrentIndex(wordModel_->index(0, 0));
    // In a window of its own the keys go to the words at once: the arrows scroll them, Enter
    // opens one. In the pane beside the sheet the keyboard stays where the user is.
    if (isWindow()) words_->setFocus(Qt::OtherFocusReason);
    setWindowTitle(QStringLiteral("한자 카드 — %1").arg(Q(info_.character)));
    ShowStar();
    return true;
}

QString CharacterCard::CardText() const {
    // These lines are read back from the widgets, so the copy matches what the card shows. The
    // marks and the English definition are added only when present, which avoids blank lines in
    // their place.
    QString text = Q(info_.character) + u'\n' + readings_->text() + u'\n' + radical_->text() +
                   u'\n' + strokes_->text() + u'\n';
    if (!levels_->text().isEmpty()) text += levels_->text() + u'\n';
    if (!info_.english.empty()) text += Q(info_.english) + u'\n';
    text += Q(info_.explanation) + u'\n';
    return text;
}

void CharacterCard::ChooseWord(int row) {
    // A row is used directly as an index into info_.words, so the model must keep the order it was
    // given. A row outside the list, such as the -1 of an invalid index, is ignored.
    if (row < 0 || row >= static_cast<int>(info_.words.size())) return;
    const WordUse& w = info_.words[static_cast<size_t>(row)];
    emit wordChosen({Lookup::Kind::kWord, w.form, w.word});
}

Lookup CharacterCard::Current() const {
    // The word part is empty for a character. Toggling and querying the favourite both go through
    // this one form, so they name the same entry.
    return {Lookup::Kind::kHanja, info_.character, u""};
}

void CharacterCard::ShowStar() {
    // The navigator's changed signal can arrive before any character is shown; info_ is empty then
    // and the star stays hollow.
    const bool favourite = !info_.character.empty() && navigator_.IsFavourite(Current());
    star_->setChecked(favourite);
    star_->setText(favourite ? QStringLiteral("★") : QStringLiteral("☆"));
}

}  // namespace soldaon

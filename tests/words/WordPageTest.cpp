// SPDX-License-Identifier: MIT
// The word lookup page "단어" on fixture dictionaries, driven by taps, keys and the scroll bar.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <filesystem>

#include "core/app/Messages.h"
#include "core/app/StringIds.h"
#include "core/words/WordSchema.h"
#include "platform/ByteOrder.h"
#include "platform/FileLock.h"
#include "resources/ControlIds.h"
#include "tests/words/WordPagesFixture.h"
#include "widgets/ColorButton.h"
#include "words/CPageWord.h"
#include "words/RepairOffer.h"

namespace soldaon {
namespace {

using test::ListTexts;
using test::StoredEntry;
using test::TapItem;
using test::TapRow;
using test::Type;
using test::WordRecord;

// The k-th of a run of distinct two-syllable words in index order: 가가, 개가, 갸가, …
std::u16string WordNo(int k) {
    // Hangul syllables start at U+AC00 in groups of 28 that differ only in the final consonant, so
    // steps of 28 give the syllables without one: k = 0 is 가 (U+AC00) and k = 1 is 개 (U+AC1C). The
    // rising code points keep the words in index order. There are 399 such groups, so k has to
    // stay below 399.
    return {static_cast<char16_t>(0xAC00 + 28 * k), u'가'};
}
// The form is 漢字 in every record, but the explanation repeats the word, so a test can tell from
// the explanation which entry is shown.
std::vector<WordRecord> Words(int count) {
    std::vector<WordRecord> records;
    for (int k = 0; k < count; ++k) records.push_back({WordNo(k), u"漢字@풀이 " + WordNo(k)});
    return records;
}
// last is included: WordTexts(10, 14) gives five words, a full page of the list.
QStringList WordTexts(int first, int last) {
    QStringList texts;
    for (int k = first; k <= last; ++k) texts << QString::fromStdU16String(WordNo(k));
    return texts;
}

// This class writes no dictionary itself. A test first writes its words and then calls Show(),
// which sets the pointers that the other helpers use.
class WordPageTest : public test::WordPagesFixture {
  protected:
    // Creates the page on the dictionary as written so far.
    void Show() {
        // A second Show() replaces the page of the first one, as the test that runs through
        // several dictionaries does. The old controls go with the old page, so the pointers have
        // to be looked up again each time.
        page_ = std::make_unique<CPageWord>();
        page_->show();
        page_->Create();
        edit_ = page_->ItemAs<QLineEdit>(ctl::word::kWordEdit);
        list_ = page_->ItemAs<QListWidget>(ctl::word::kWordList);
        bar_ = page_->ItemAs<QScrollBar>(ctl::word::kScrollBar);
        explanation_ = page_->ItemAs<QPlainTextEdit>(ctl::word::kExplanation);
        grid_ = page_->ItemAs<CGridCtrl>(ctl::word::kGrid);
        ASSERT_TRUE(edit_ && list_ && bar_ && explanation_ && grid_);
    }
    // Clears the edit first, because Type() adds to the text already there. Typing only moves the
    // list; it is the press on the button that searches.
    void Search(const std::u16string& word) {
        edit_->clear();
        Type(edit_, word);
        Click(ctl::word::kSearchButton);
    }
    void Click(int id) { QTest::mouseClick(page_->Item(id), Qt::LeftButton); }
    // The grid has its 20 rows however many forms were found, so the first empty row marks the
    // end. An empty list means that no form is shown.
    QStringList Forms() const {
        QStringList forms;
        for (int r = 0; r < grid_->RowCount() && !grid_->ItemText(r, 0).isEmpty(); ++r) {
            forms << grid_->ItemText(r, 0);
        }
        return forms;
    }
    // An empty string means that no word is selected.
    QString Selected() const {
        const auto items = list_->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    }

    // The page owns the controls that the pointers below refer to, so they are valid only as long
    // as this page lives.
    std::unique_ptr<CPageWord> page_;
    QLineEdit* edit_ = nullptr;
    QListWidget* list_ = nullptr;
    QScrollBar* bar_ = nullptr;
    QPlainTextEdit* explanation_ = nullptr;
    CGridCtrl* grid_ = nullptr;
};

// The bar counts pages and not words. Twelve words make the pages 0 to 2 with 5, 5 and 2 words, so
// the maximum is 2 and a page step is 1.
TEST_F(WordPageTest, OpensOnTheFirstFiveWordsWithAPageOfTheScrollBarPerFiveWords) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(12)));
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_EQ(ListTexts(list_), WordTexts(0, 4));
    EXPECT_EQ(bar_->minimum(), 0);
    EXPECT_EQ(bar_->maximum(), 2);
    EXPECT_EQ(bar_->pageStep(), 1);
    EXPECT_EQ(bar_->value(), 0);
    EXPECT_EQ(page_->WordCount(), 12);
    EXPECT_TRUE(Notices().empty());
    // The grid: 20 rows of one 220-pixel column, 42 pixels high, light yellow.
    EXPECT_EQ(grid_->RowCount(), 20);
    EXPECT_EQ(grid_->ColumnCount(), 1);
    EXPECT_EQ(grid_->ColumnWidth(0), 220);
    EXPECT_EQ(grid_->RowHeight(19), 42);
    EXPECT_TRUE(grid_->ListMode());
    EXPECT_EQ(explanation_->palette().color(QPalette::Text), QColor(0, 0, 255));
}

// Three words fit on page 0, so there is nowhere to scroll and the maximum is 0.
TEST_F(WordPageTest, ADictionaryOfFewerThanFiveWordsShowsOnlyThose) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(3)));
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_EQ(ListTexts(list_), WordTexts(0, 2));
    EXPECT_EQ(bar_->maximum(), 0);
}

TEST_F(WordPageTest, TheWordIsCheckedBeforeAnythingIsSearched) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(3)));
    ASSERT_NO_FATAL_FAILURE(Show());
    struct Case {
        std::u16string word;
        const char16_t* message;
    };
    // One syllable is too short and eight are too many. ab and 가ㄱ have an allowed length but are
    // not made of full syllables: ㄱ is a single letter.
    const Case cases[] = {
        {u"가", msg::kWordLength},       {u"가나다라마바사아", msg::kWordLength},
        {u"abcdefgh", msg::kWordLength},  // the length comes before the characters
        {u"ab", msg::kHangulOnly},       {u"가ㄱ", msg::kHangulOnly},
        {u"", msg::kWordLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.word).toStdString());
        notices_.clear();
        Search(c.word);
        EXPECT_EQ(Notices(), std::vector<std::u16string>{c.message});
        // -1 means that the page holds no search result.
        EXPECT_EQ(page_->FirstHit(), -1);
        EXPECT_EQ(Forms(), QStringList());
    }
}

// 국어 is written first and last with 가가 between, but the index puts 가가 at position 0 and brings the
// two entries of 국어 together at 1 and 2.
TEST_F(WordPageTest, SearchShowsEveryFormAndTheChosenOnesExplanation) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(
        {{u"국어", u"國語@나라의 말\r\n둘째 줄"}, {u"가가", u"家家@"}, {u"국어", u"國漁@"}}));
    ASSERT_NO_FATAL_FAILURE(Show());
    // Shown by hand, so that the check after the search proves that searching hides it.
    ui::InputPanel::Show();
    Search(u"국어");
    EXPECT_FALSE(ui::InputPanel::IsShown());
    EXPECT_TRUE(Notices().empty());
    // The test does not assume which entry of the same word comes first; it takes the expected
    // order from the stored entries.
    const std::vector<StoredEntry> stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(page_->FirstHit(), 1);
    EXPECT_EQ(Forms(), (QStringList{QString::fromStdU16String(stored[1].form),
                                    QString::fromStdU16String(stored[2].form)}));
    EXPECT_EQ(grid_->FirstSelectedRow(), 0);
    // The files keep line ends as CR LF, while toPlainText() returns a plain LF, so the stored
    // text is converted before it is compared.
    const auto shown = [&](const StoredEntry& e) {
        return QString::fromStdU16String(e.explanation).replace(QStringLiteral("\r\n"), "\n");
    };
    EXPECT_EQ(explanation_->toPlainText(), shown(stored[1]));
    TapRow(grid_, 1);
    EXPECT_EQ(explanation_->toPlainText(), shown(stored[2]));
    TapRow(grid_, 0);
    EXPECT_EQ(explanation_->toPlainText(), shown(stored[0 + 1]));
    // An empty row shows nothing new.
    TapRow(grid_, 5);
    EXPECT_EQ(explanation_->toPlainText(), shown(stored[1]));
}

// A free chain that runs into a record, with no index in step to tell them apart: the search
// offers the repair, "취소" leaves the files alone, and "복구" keeps every word and searches
// again.
TEST_F(WordPageTest, ADictionaryThatCannotBeReadWithoutARepairIsOfferedIt) {
    ASSERT_NO_FATAL_FAILURE(
        WriteWords({{u"가나", u"歌那@"}, {u"학교", u"學校@배우는 곳"}, {u"한자", u"漢字@"}}));
    {
        // The block ends the life of this dictionary object before the files are changed by hand
        // below.
        WordDictionary words(WordDictionaryPaths::In(folder_.dir()));
        ASSERT_EQ(words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith),
                  WordStatus::kOk);
        // Position 0 is 가나, the first word in index order. Deleting it puts its record into the
        // free chain.
        ASSERT_EQ(words.DeleteEntry(0), WordStatus::kOk);
    }
    test::Bytes table = test::ReadBytes(File("WordDic.dat"));
    // The first four bytes of the table hold the offset of the first free record.
    const int32_t freed = LoadI32(table.data());
    // One of the three records is free, so either of the first two that is not the freed one is in
    // use. If the freed record stands right behind the header, the second one is taken, otherwise
    // the first.
    const int32_t live = freed == DbTable::kHeaderSize
                             ? DbTable::kHeaderSize + WordSchema::kRecord.RecordSize()
                             : DbTable::kHeaderSize;
    // A free record begins with the offset of the next free one. Writing the offset of a used
    // record there makes the chain run into it.
    StoreI32(table.data() + freed, live);
    test::WriteBytes(File("WordDic.dat"), table);
    std::filesystem::remove(File("WordDic.idx"));
    // No answer is prepared here, because creating the page asks nothing. The question comes with
    // the search.
    ASSERT_NO_FATAL_FAILURE(Show());
    const test::Bytes broken = WordFiles();

    // "취소" goes first because it leaves the damage in place for the second round. After "복구" the
    // page repeats the search by itself, so the forms checked behind the loop come from that same
    // press.
    for (const char16_t* answer : {RepairOffer::kCancel, RepairOffer::kRepair}) {
        SCOPED_TRACE(QString::fromUtf16(answer).toStdString());
        QString question;
        test::ModalAnswer reply(test::TapButtonOfBox(answer, &question));
        notices_.clear();
        Search(u"한자");
        EXPECT_EQ(question, QString::fromUtf16(RepairOffer::kQuestion));
        if (answer == RepairOffer::kCancel) {
            EXPECT_EQ(WordFiles(), broken);
            EXPECT_TRUE(Forms().isEmpty());
        }
    }
    EXPECT_EQ(Forms(), QStringList{QStringLiteral("漢字")});
    EXPECT_TRUE(std::filesystem::exists(File("WordDic-broken.dat")));
    std::vector<std::u16string> words;
    for (const StoredEntry& e : Stored()) words.push_back(e.word);
    // 가나 was deleted before the damage was done, and the repair does not bring it back.
    EXPECT_EQ(words, (std::vector<std::u16string>{u"학교", u"한자"}));
}

// The button reports a missing word, while typing one just moves the list and says nothing.
TEST_F(WordPageTest, AWordNotInTheDictionaryIsReportedByTheButton) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(3)));
    ASSERT_NO_FATAL_FAILURE(Show());
    Search(u"한자");
    EXPECT_EQ(Notices(), std::vector<std::u16string>{LoadString(string_id::kNoWordFound)});
    EXPECT_EQ(page_->FirstHit(), -1);
    EXPECT_TRUE(Forms().isEmpty());
}

TEST_F(WordPageTest, ChoosingAWordInTheListSearchesIt) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(7)));
    ASSERT_NO_FATAL_FAILURE(Show());
    TapItem(list_, 3);
    EXPECT_EQ(edit_->text(), QString::fromStdU16String(WordNo(3)));
    EXPECT_EQ(Forms(), QStringList{QStringLiteral("漢字")});
    EXPECT_EQ(explanation_->toPlainText(), QString::fromStdU16String(u"풀이 " + WordNo(3)));
    EXPECT_EQ(page_->FirstHit(), 3);
    // A second tap on the chosen word searches again.
    TapRow(grid_, 4);
    TapItem(list_, 3);
    // Row 4 is empty and was chosen by the tap before. The selection is back on row 0 only because
    // the search ran again, although the tapped word was already the chosen one.
    EXPECT_EQ(grid_->FirstSelectedRow(), 0);
    EXPECT_TRUE(Notices().empty());
}

// Word 12 is on page 12 / 5 = 2, which holds the words 10 to 14. Seventeen words make the pages 0
// to 3.
TEST_F(WordPageTest, TypingMovesTheListToTheWordsPageAndSelectsItWithoutSearching) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(17)));
    ASSERT_NO_FATAL_FAILURE(Show());
    Type(edit_, WordNo(12));
    EXPECT_EQ(bar_->value(), 2);
    EXPECT_EQ(ListTexts(list_), WordTexts(10, 14));
    EXPECT_EQ(Selected(), QString::fromStdU16String(WordNo(12)));
    EXPECT_TRUE(Forms().isEmpty());
    EXPECT_EQ(page_->FirstHit(), -1);
    EXPECT_TRUE(Notices().empty());

    // A word that is not there: the page of the first word after it, nothing selected.
    edit_->clear();
    // 각 sorts right after 가, so this word would stand between the words 6 and 7. The first word
    // after it is 7, on page 7 / 5 = 1.
    Type(edit_, std::u16string{WordNo(6)[0], u'각'});
    EXPECT_EQ(bar_->value(), 1);
    EXPECT_EQ(ListTexts(list_), WordTexts(5, 9));
    EXPECT_EQ(Selected(), QString());
    // Past every word: the last page.
    edit_->clear();
    // 힣 is the last of the Hangul syllables, so no word in the dictionary sorts after this one.
    // Page 3 holds the last two words, 15 and 16.
    Type(edit_, u"힣힣");
    EXPECT_EQ(bar_->value(), 3);
    EXPECT_EQ(ListTexts(list_), WordTexts(15, 16));
}

TEST_F(WordPageTest, TypingPastTheLastWordShowsTheLastPageAlsoWhenItIsFull) {
    // Ten words: the position after the last word would be page 2, which holds none.
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(10)));
    ASSERT_NO_FATAL_FAILURE(Show());
    Type(edit_, u"힣힣");
    EXPECT_EQ(bar_->value(), 1);
    EXPECT_EQ(ListTexts(list_), WordTexts(5, 9));
    EXPECT_EQ(Selected(), QString());
}

// A syllable being typed starts as a bare letter, which names no place in the index yet. The list
// therefore stays on page 2 instead of jumping away and back.
TEST_F(WordPageTest, ABareHangulLetterDoesNotMoveTheList) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(17)));
    ASSERT_NO_FATAL_FAILURE(Show());
    Type(edit_, WordNo(12));
    ASSERT_EQ(bar_->value(), 2);
    edit_->clear();
    Type(edit_, u"ㄱ");
    EXPECT_EQ(bar_->value(), 2);
    EXPECT_EQ(ListTexts(list_), WordTexts(10, 14));
    // The same with an input method's commit.
    edit_->clear();
    // An input method hands over its text in an event of its own and not as key presses.
    // sendEvent() delivers it at once, so the checks can follow directly.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ㅎ"));
    QCoreApplication::sendEvent(edit_, &commit);
    EXPECT_EQ(edit_->text(), QStringLiteral("ㅎ"));
    EXPECT_EQ(bar_->value(), 2);
}

// Real events on the scroll bar's parts: the arrows, the groove on either side of the thumb,
// the thumb dragged, Home and End.
class ScrollBarUser {
  public:
    explicit ScrollBarUser(QScrollBar* bar) : bar_(bar) {}

    // QScrollBar fills its own style option in a protected method, so the option is built here
    // from the bar's present state. The rectangles change as the thumb moves, so a part has to be
    // asked for again before each use.
    QRect Part(QStyle::SubControl part) const {
        QStyleOptionSlider option;
        option.initFrom(bar_);
        option.subControls = QStyle::SC_All;
        option.orientation = bar_->orientation();
        option.minimum = bar_->minimum();
        option.maximum = bar_->maximum();
        option.sliderPosition = bar_->sliderPosition();
        option.sliderValue = bar_->value();
        option.singleStep = bar_->singleStep();
        option.pageStep = bar_->pageStep();
        return bar_->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar_);
    }
    void Tap(QStyle::SubControl part) {
        QTest::mouseClick(bar_, Qt::LeftButton, {}, Part(part).center());
    }
    // Drags the thumb to the place of position.
    void Drag(int position) {
        const QRect groove = Part(QStyle::SC_ScrollBarGroove);
        const QRect thumb = Part(QStyle::SC_ScrollBarSlider);
        // The pixels that the thumb can travel: the groove less the thumb's own height.
        const int span = groove.height() - thumb.height();
        // The computation below divides by this, so the bar needs at least two positions.
        const int range = bar_->maximum() - bar_->minimum();
        const QPoint from = thumb.center();
        // The thumb is held at its centre, so half its height is added to the place wanted for its
        // top. Adding range / 2 rounds to the nearest pixel: with a span of 90 and pages 0 to 9,
        // page 7 gives (630 + 4) / 9 = 70 pixels below the top of the groove.
        const QPoint to(from.x(), groove.top() + thumb.height() / 2 +
                                      (span * (position - bar_->minimum()) + range / 2) / range);
        QTest::mousePress(bar_, Qt::LeftButton, {}, from);
        // The event says that the left button is held down, without which the bar would not take
        // the move for a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), bar_->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar_, &move);
        QTest::mouseRelease(bar_, Qt::LeftButton, {}, to);
    }

  private:
    // Not owned. The bar belongs to the page, which has to outlive this object.
    QScrollBar* bar_;
};

// The steps run in order on one bar, each from the page where the one before it ended, so they
// cannot be reordered without new page numbers.
TEST_F(WordPageTest, EveryScrollCodeMovesTheListAsTheBarSays) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(48)));  // pages 0 to 9
    ASSERT_NO_FATAL_FAILURE(Show());
    ScrollBarUser user(bar_);
    bar_->resize(bar_->width(), 200);  // room for a thumb to drag
    struct Step {
        const char* what;
        std::function<void()> act;
        int page;
    };
    // A page step is 1 here, so a tap on the groove moves as far as a tap on an arrow: one page.
    // At either end the position has to stay where it is.
    const Step steps[] = {
        {"line up at the top", [&] { user.Tap(QStyle::SC_ScrollBarSubLine); }, 0},
        {"line down", [&] { user.Tap(QStyle::SC_ScrollBarAddLine); }, 1},
        {"page down", [&] { user.Tap(QStyle::SC_ScrollBarAddPage); }, 2},
        {"thumb dragged", [&] { user.Drag(7); }, 7},
        {"page up", [&] { user.Tap(QStyle::SC_ScrollBarSubPage); }, 6},
        {"line up", [&] { user.Tap(QStyle::SC_ScrollBarSubLine); }, 5},
        {"bottom", [&] { QTest::keyClick(bar_, Qt::Key_End); }, 9},
        {"line down at the bottom", [&] { user.Tap(QStyle::SC_ScrollBarAddLine); }, 9},
        {"page down at the bottom", [&] { user.Tap(QStyle::SC_ScrollBarAddPage); }, 9},
        {"top", [&] { QTest::keyClick(bar_, Qt::Key_Home); }, 0},
        {"page up at the top", [&] { user.Tap(QStyle::SC_ScrollBarSubPage); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(bar_->value(), step.page);
        // Page 9 would run from word 45 to 49, but 47 is the last word, so the expected range is
        // cut there.
        EXPECT_EQ(ListTexts(list_), WordTexts(5 * step.page, std::min(47, 5 * step.page + 4)));
    }
}

TEST_F(WordPageTest, FillingAPageSelectsTheTypedWordThere) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(12)));
    ASSERT_NO_FATAL_FAILURE(Show());
    Type(edit_, WordNo(7));
    ScrollBarUser user(bar_);
    // Word 7 is on page 1. One step back shows the words 0 to 4, where there is nothing to select;
    // the step forward fills page 1 again and selects the typed word there.
    user.Tap(QStyle::SC_ScrollBarSubLine);
    EXPECT_EQ(Selected(), QString());
    user.Tap(QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(Selected(), QString::fromStdU16String(WordNo(7)));
    EXPECT_TRUE(Forms().isEmpty());  // selecting it searched nothing
}

TEST_F(WordPageTest, DeletingOneOfTwoFormsLeavesTheOtherShownAtTheSamePosition) {
    // Positions 0 to 11 are other words, 12 and 13 the two forms of the word, 14 to 16 after.
    std::vector<WordRecord> records = Words(12);
    // This word begins with the syllable of word 12 but ends in 각, so it sorts after word 11 and
    // before word 13. That puts its two forms at the positions 12 and 13.
    const std::u16string word = {static_cast<char16_t>(0xAC00 + 28 * 12), u'각'};
    records.push_back({word, u"漢字@첫째"});
    records.push_back({word, u"韓字@둘째"});
    for (int k = 13; k < 16; ++k) records.push_back({WordNo(k), u"後日@"});
    ASSERT_NO_FATAL_FAILURE(WriteWords(records));
    ASSERT_NO_FATAL_FAILURE(Show());
    // Read back, because the test does not fix which of the two forms comes first.
    const std::vector<StoredEntry> before = Stored();
    ASSERT_EQ(before[12].word, word);
    ASSERT_EQ(before[13].word, word);

    Type(edit_, word);
    ASSERT_EQ(Selected(), QString::fromStdU16String(word));
    Click(ctl::word::kSearchButton);
    ASSERT_EQ(page_->FirstHit(), 12);
    Click(ctl::word::kDeleteButton);  // row 0 is chosen: the entry at position 12
    std::vector<StoredEntry> after = before;
    after.erase(after.begin() + 12);
    EXPECT_EQ(Stored(), after);
    EXPECT_EQ(Forms(), QStringList{QString::fromStdU16String(before[13].form)});
    EXPECT_EQ(explanation_->toPlainText(), QString::fromStdU16String(before[13].explanation));
    // The form left over has moved up from position 13 to 12, and the repeated search finds it
    // there.
    EXPECT_EQ(page_->FirstHit(), 12);
    EXPECT_EQ(bar_->value(), 2);  // the page of position 11
    // Only the first two words of the page are compared, because the third is the one ending in 각,
    // which WordNo() cannot make.
    EXPECT_EQ(ListTexts(list_).mid(0, 2), WordTexts(10, 11));
    EXPECT_EQ(Selected(), QString::fromStdU16String(word));

    Click(ctl::word::kDeleteButton);  // the remaining one, now at position 12
    after.erase(after.begin() + 12);
    EXPECT_EQ(Stored(), after);
    EXPECT_TRUE(Forms().isEmpty());
    EXPECT_TRUE(Notices().empty());
}

// After a deletion the list goes to the page of the position before the deleted one. Word 10 was
// the first on page 2, so the list shows page 9 / 5 = 1, although two more words are left on page
// 2.
TEST_F(WordPageTest, DeletingTheLastFormEmptiesTheGridAndShowsThePageBeforeIt) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(13)));
    ASSERT_NO_FATAL_FAILURE(Show());
    Type(edit_, WordNo(10));
    Click(ctl::word::kSearchButton);
    ASSERT_EQ(page_->FirstHit(), 10);
    Click(ctl::word::kDeleteButton);
    // No message for the word the repeated search no longer finds.
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(Forms().isEmpty());
    EXPECT_EQ(page_->FirstHit(), -1);
    EXPECT_EQ(explanation_->toPlainText(), QString());
    EXPECT_EQ(bar_->value(), 1);  // position 9
    EXPECT_EQ(ListTexts(list_), QStringList(WordTexts(5, 9)));
    EXPECT_EQ(Stored().size(), 12u);

    // Nothing more is deleted until a search finds entries again.
    const test::Bytes files = WordFiles();
    Click(ctl::word::kDeleteButton);
    EXPECT_EQ(WordFiles(), files);
    TapItem(list_, 0);
    // Tapping the list has searched a word with a single form, so row 3 is empty and choosing it
    // gives nothing to delete.
    TapRow(grid_, 3);
    Click(ctl::word::kDeleteButton);
    EXPECT_EQ(WordFiles(), files);
    // The first press had no word chosen and the second had a word but no form. Both notices are
    // here because nothing was cleared in between.
    EXPECT_EQ(Notices(),
              std::vector<std::u16string>({msg::kSelectWordInList, msg::kSelectFormInGrid}));
}

// Position 0 has none before it, so the list has to stay on page 0, where the words 1 to 5 now
// move up.
TEST_F(WordPageTest, DeletingTheFirstWordKeepsTheListOnTheFirstPage) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(6)));
    ASSERT_NO_FATAL_FAILURE(Show());
    TapItem(list_, 0);
    Click(ctl::word::kDeleteButton);
    EXPECT_EQ(bar_->value(), 0);
    EXPECT_EQ(ListTexts(list_), WordTexts(1, 5));
}

TEST_F(WordPageTest, TheScrollRangeShrinksWhenTheCountFallsToAMultipleOfFive) {
    struct Case {
        int words;
        int maximumAfter;
    };
    // From 11 words 10 are left, which just fill the pages 0 and 1, so the maximum falls from 2 to
    // 1. From 12 words 11 are left, and the last one still needs page 2. The case of one word ends
    // with an empty dictionary.
    for (const Case& c : {Case{11, 1}, Case{12, 2}, Case{6, 0}, Case{1, 0}}) {
        SCOPED_TRACE(c.words);
        // Each round writes a new dictionary over the one before and creates a new page on it.
        ASSERT_NO_FATAL_FAILURE(WriteWords(Words(c.words)));
        ASSERT_NO_FATAL_FAILURE(Show());
        TapItem(list_, 0);
        Click(ctl::word::kDeleteButton);
        EXPECT_EQ(page_->WordCount(), c.words - 1);
        EXPECT_EQ(bar_->maximum(), c.maximumAfter);
        // The deletion must also leave files in which the check finds no fault, down to the empty
        // dictionary.
        EXPECT_EQ(WordFaults(), std::vector<std::string>{});
    }
}

TEST_F(WordPageTest, DeleteAsksForAWordAndAFormFirst) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(6)));
    ASSERT_NO_FATAL_FAILURE(Show());
    const test::Bytes files = WordFiles();
    // With neither a word nor a form chosen, the word is asked for first.
    Click(ctl::word::kDeleteButton);
    EXPECT_EQ(Notices(), std::vector<std::u16string>{msg::kSelectWordInList});
    // A word chosen and found, but an empty row of the grid chosen.
    TapItem(list_, 2);
    TapRow(grid_, 5);
    notices_.clear();
    Click(ctl::word::kDeleteButton);
    EXPECT_EQ(Notices(), std::vector<std::u16string>{msg::kSelectFormInGrid});
    EXPECT_EQ(WordFiles(), files);
}

TEST_F(WordPageTest, AWordWithMoreThanTwentyFormsShowsTheFirstTwenty) {
    // 23 forms of 가가: 家 followed by each of these.
    const std::u16string second = u"佳可加價假街歌架國語韓漢字大民萬歲一二三四五六";
    std::vector<WordRecord> records;
    // The number k becomes the explanation, so each entry has its own and the tests below can tell
    // which one is shown and which one is gone.
    for (size_t k = 0; k < second.size(); ++k) {
        records.push_back({u"가가", std::u16string{u'家', second[k]} + u"@" +
                                        QString::number(k).toStdU16String()});
    }
    ASSERT_NO_FATAL_FAILURE(WriteWords(records));
    ASSERT_NO_FATAL_FAILURE(Show());
    Search(u"가가");
    const std::vector<StoredEntry> stored = Stored();
    // The search keeps all 23 entries, although the grid has rows for only 20 of them.
    ASSERT_EQ(page_->Found().size(), 23u);
    QStringList first20;
    for (int k = 0; k < 20; ++k) first20 << QString::fromStdU16String(stored[size_t(k)].form);
    EXPECT_EQ(Forms(), first20);
    TapRow(grid_, 19);
    EXPECT_EQ(explanation_->toPlainText(), QString::fromStdU16String(stored[19].explanation));
    // Deleting the twentieth removes that one.
    Click(ctl::word::kDeleteButton);
    std::vector<StoredEntry> after = stored;
    // No other word is in the dictionary, so the hits start at position 0 and row 19 of the grid
    // is also position 19.
    after.erase(after.begin() + 19);
    EXPECT_EQ(Stored(), after);
    EXPECT_EQ(page_->Found().size(), 22u);
}

// Word 8 is on page 1, and the list stays there when the rest is cleared.
TEST_F(WordPageTest, LosingTheTabClearsTheWordTheGridAndTheExplanationButNotTheList) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(12)));
    ASSERT_NO_FATAL_FAILURE(Show());
    Type(edit_, WordNo(8));
    Click(ctl::word::kSearchButton);
    ASSERT_FALSE(Forms().isEmpty());
    page_->LoseActive();
    EXPECT_EQ(edit_->text(), QString());
    EXPECT_EQ(explanation_->toPlainText(), QString());
    EXPECT_TRUE(Forms().isEmpty());
    // FirstSelectedRow() gives the number of rows when no row is selected.
    EXPECT_EQ(grid_->FirstSelectedRow(), grid_->RowCount());
    EXPECT_EQ(page_->FirstHit(), -1);
    EXPECT_TRUE(page_->Found().empty());
    EXPECT_EQ(bar_->value(), 1);
    EXPECT_EQ(ListTexts(list_), WordTexts(5, 9));
}

TEST_F(WordPageTest, TheWordEditShowsTheInputPanelWhileItHasTheFocus) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(3)));
    ASSERT_NO_FATAL_FAILURE(Show());
    // Qt gives the keyboard focus only within the active window, and the panel follows the focus
    // of the edit.
    page_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page_.get()));
    QTest::mouseClick(edit_, Qt::LeftButton);
    EXPECT_TRUE(ui::InputPanel::IsShown());
    list_->setFocus();
    EXPECT_FALSE(ui::InputPanel::IsShown());
}

TEST_F(WordPageTest, WordsAddedElsewhereAreReachableWithTheBarOnceAPageIsFilledOrTheTabShown) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(10)));
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_EQ(bar_->maximum(), 1);
    // Opens the dictionary separately from the page, as another program would, and lets go of it
    // on return. A failed ASSERT leaves only the lambda, which is why the calls are wrapped.
    auto add = [this](int k) {
        WordDictionary words(WordDictionaryPaths::In(folder_.dir()));
        ASSERT_EQ(words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith),
                  WordStatus::kOk);
        ASSERT_EQ(words.AddEntry(WordNo(k), u"新字", u""), WordStatus::kOk);
    };
    ASSERT_NO_FATAL_FAILURE(add(10));
    // Typing fills a page of the list, and that takes up the new count: 11 words need the pages 0
    // to 2, with word 10 alone on the last.
    Type(edit_, WordNo(10));
    EXPECT_EQ(ListTexts(list_), WordTexts(10, 10));
    EXPECT_EQ(bar_->maximum(), 2);
    EXPECT_EQ(bar_->value(), 2);
    EXPECT_EQ(page_->WordCount(), 11);

    // Registered while the page is away (on the registration tab): shown again, the bar
    // reaches the new page.
    edit_->clear();
    page_->hide();
    // Five more words make 16, so the pages go from 0 to 3 and the last holds word 15 alone.
    for (int k = 11; k < 16; ++k) ASSERT_NO_FATAL_FAILURE(add(k));
    page_->show();
    EXPECT_EQ(bar_->maximum(), 3);
    bar_->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(ListTexts(list_), WordTexts(15, 15));

    // And a deletion keeps it true as before.
    Type(edit_, WordNo(15));
    Click(ctl::word::kSearchButton);
    Click(ctl::word::kDeleteButton);
    // Fifteen words just fill the pages 0 to 2.
    EXPECT_EQ(bar_->maximum(), 2);
    EXPECT_EQ(page_->WordCount(), 15);
}

// The grid keeps the result of the last search while the list follows the typing, so the two can
// be about different words. A deletion is allowed only when they agree.
TEST_F(WordPageTest, DeleteTakesOnlyAFormOfTheWordChosenInTheList) {
    std::vector<WordRecord> records = Words(3);  // 가가 개가 갸가
    records[0].text = u"歌歌@";
    ASSERT_NO_FATAL_FAILURE(WriteWords(records));
    ASSERT_NO_FATAL_FAILURE(Show());
    Search(WordNo(0));
    ASSERT_EQ(Forms(), QStringList{u"歌歌"_qs});
    // Typing another word moves the list to it and selects it, but the grid still shows the
    // forms of the word searched: nothing of either word may go.
    edit_->clear();
    Type(edit_, WordNo(2));
    ASSERT_EQ(Selected(), QString::fromStdU16String(WordNo(2)));
    ASSERT_EQ(Forms(), QStringList{u"歌歌"_qs});
    const test::Bytes files = WordFiles();
    Click(ctl::word::kDeleteButton);
    EXPECT_EQ(WordFiles(), files);
    ASSERT_EQ(Notices().size(), 1u);
    // Only the word 찾기 is looked for, so the rest of the notice may be reworded.
    EXPECT_NE(Notices()[0].find(u"찾기"), std::u16string::npos);

    // Searched, the word chosen in the list is the word shown: its form goes.
    Click(ctl::word::kSearchButton);
    Click(ctl::word::kDeleteButton);
    // Word 2 was searched and chosen, so it is the one that went; the words 0 and 1 are left.
    ASSERT_EQ(Stored().size(), 2u);
    EXPECT_EQ(Stored()[1].word, WordNo(1));
    // This is still the notice of the refused press. The successful deletion added none.
    EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(WordPageTest, AnEntryChangedByAnotherProgramSinceTheSearchIsNotDeleted) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(6)));
    ASSERT_NO_FATAL_FAILURE(Show());
    TapItem(list_, 3);
    ASSERT_EQ(page_->FirstHit(), 3);
    {
        // Another program puts a word before it: position 3 now holds another entry.
        WordDictionary words(WordDictionaryPaths::In(folder_.dir()));
        ASSERT_EQ(words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith),
                  WordStatus::kOk);
        // 가각 sorts between the words 0 and 1, so each word from 1 on moves up by one and word 3
        // goes from position 3 to 4.
        ASSERT_EQ(words.AddEntry(u"가각", u"他字", u""), WordStatus::kOk);
    }
    const std::vector<StoredEntry> before = Stored();
    Click(ctl::word::kDeleteButton);
    // The page has to notice that position 3 no longer holds the entry it found; deleting by
    // position alone would take the wrong word.
    EXPECT_EQ(Stored(), before);
    ASSERT_EQ(Notices().size(), 1u);
    // The repeated search shows the word where it now is; a second press deletes it.
    EXPECT_EQ(page_->FirstHit(), 4);
    notices_.clear();
    Click(ctl::word::kDeleteButton);
    EXPECT_EQ(Stored().size(), before.size() - 1);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(WordPageTest, FilesThatCannotBeOpenedAreReportedAndNothingChanges) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(6)));
    ASSERT_NO_FATAL_FAILURE(Show());
    TapItem(list_, 2);
    ASSERT_EQ(page_->FirstHit(), 2);
    // The memo file is kept to be put back later, the table to show that the failed deletion did
    // not touch it.
    const test::Bytes memo = test::ReadBytes(File("WordDic.mem"));
    const test::Bytes table = test::ReadBytes(File("WordDic.dat"));
    std::filesystem::remove(File("WordDic.mem"));
    notices_.clear();
    Click(ctl::word::kDeleteButton);
    EXPECT_EQ(Notices(), std::vector<std::u16string>{
                             test::NotOpened(msg::kWordMemoError, File("WordDic.mem"))});
    EXPECT_EQ(test::ReadBytes(File("WordDic.dat")), table);
    EXPECT_TRUE(page_->Item(ctl::word::kDeleteButton)->isEnabled());
    // The failed deletion also has to restore the normal cursor. A null pointer means that no
    // override cursor is left.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    notices_.clear();
    // The press on the button needs the memo file for a search too, so it reports the same file.
    Search(WordNo(2));
    EXPECT_EQ(Notices(), std::vector<std::u16string>{
                             test::NotOpened(msg::kWordMemoError, File("WordDic.mem"))});
    test::WriteBytes(File("WordDic.mem"), memo);

    // The memo file is back, so the table is now the only one missing and the notice has to name
    // it.
    std::filesystem::remove(File("WordDic.dat"));
    notices_.clear();
    Search(WordNo(2));
    EXPECT_EQ(Notices(), std::vector<std::u16string>{
                             test::NotOpened(msg::kWordDataError, File("WordDic.dat"))});
    // Filling the list says nothing and leaves it empty.
    notices_.clear();
    ScrollBarUser(bar_).Tap(QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(list_->count(), 0);
    EXPECT_TRUE(Notices().empty());
    wrote_ = false;  // the dictionary is gone
}

TEST_F(WordPageTest, ABusyDictionaryIsReportedAndNothingIsDeleted) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(6)));
    ASSERT_NO_FATAL_FAILURE(Show());
    TapItem(list_, 2);
    const test::Bytes files = WordFiles();
    // This lock plays another program at work in the dictionary, so the deletion cannot get at the
    // files until it is released.
    FileLock other;
    ASSERT_EQ(other.Acquire(File("WordDic.dat"), FileLock::Mode::kExclusive,
                            std::chrono::milliseconds(0)),
              FileLock::Result::kLocked);
    notices_.clear();
    Click(ctl::word::kDeleteButton);
    EXPECT_EQ(Notices(), std::vector<std::u16string>{WordStatusText(WordStatus::kBusy)});
    EXPECT_EQ(WordFiles(), files);
    // A busy dictionary does not cost the user the search result, so the second press below
    // deletes without a new search.
    EXPECT_EQ(page_->FirstHit(), 2);
    other.Release();
    Click(ctl::word::kDeleteButton);
    EXPECT_EQ(Stored().size(), 5u);
}

TEST_F(WordPageTest, WithoutInstallDirThePageSaysSoAndEverySearchFailsToOpen) {
    ASSERT_NO_FATAL_FAILURE(WriteWords(Words(6)));
    // The dictionary was written and is on the disk, but without this setting the page cannot find
    // it. It has to be removed before Show(), since the page reports it while being created.
    RemoveSetting(u"InstallDir");
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_EQ(Notices(), std::vector<std::u16string>{msg::kBadInstall});
    EXPECT_EQ(list_->count(), 0);
    notices_.clear();
    Search(WordNo(1));
    EXPECT_EQ(Notices(), std::vector<std::u16string>{test::NotOpened(msg::kWordDataError, "")});
}

}  // namespace
}  // namespace soldaon

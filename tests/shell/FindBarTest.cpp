// SPDX-License-Identifier: MIT
// The search field and the cards driven through real events (key presses with their text,
// a paste, clicks) on the shipped dictionaries, built once for the suite from the installed
// sources.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "core/handwriting/StrokeMedians.h"
#include "core/hanja/HanjaCodes.h"
#include "core/words/HanjaWordIndex.h"
#include "hanja/CPageBusu.h"
#include "hanja/RadicalArtwork.h"
#include "platform/SettingsStore.h"
#include "resources/ControlIds.h"
#include "shell/ButtonKeys.h"
#include "shell/CSheetMain.h"
#include "shell/CardPane.h"
#include "shell/CharacterCard.h"
#include "shell/FindBar.h"
#include "shell/HandwritingPad.h"
#include "shell/InkCanvas.h"
#include "shell/LookupNavigator.h"
#include "shell/MainWindow.h"
#include "shell/SearchField.h"
#include "shell/SearchResultList.h"
#include "shell/SearchResultModel.h"
#include "shell/SheetView.h"
#include "shell/WordCard.h"
#include "shell/WordUseModel.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/TabChain.h"
#include "tools/builder/DictionaryBuild.h"
#include "widgets/CGridCtrl.h"
#include "widgets/SheetPage.h"
#include "widgets/StrokeOrderView.h"

namespace soldaon {
namespace {

class FindBarTest : public ::testing::Test {
  protected:
    // Runs once, before the first test. A failure here does not stop the suite by itself: it is
    // kept in built_, and SetUp() then fails each test at its first line instead of letting it run
    // on missing data.
    static void SetUpTestSuite() {
        // The handwriting model and the stroke medians of the build, before any card reads them.
        qputenv("SOLDAON_HANDWRITING_MODEL", SOLDAON_HANDWRITING_MODEL);
        qputenv("SOLDAON_STROKE_MEDIANS",
                SOLDAON_SOURCE_DIR "/data/handwriting/stroke-medians.txt");
        folder_ = new test::TempDir();
        // The chain stops at the first step that fails, and its order matters: the index is
        // rebuilt from the folder that the dictionary build has just filled.
        built_ = folder_->ok() && builder::BuildDictionaries(folder_->File("dict"), {}) == 0 &&
                 HanjaWordIndex(Dir()).Rebuild() == HanjaWordIndex::Status::kOk;
    }
    static void TearDownTestSuite() { delete folder_; }
    // Widens the path byte by byte, one UTF-16 unit for each char, so the temporary path has to be
    // plain ASCII to come through unchanged.
    static std::u16string Dir() {
        const std::string path = folder_->File("dict");
        return std::u16string(path.begin(), path.end());
    }

    // The setting is written and the two files are removed before Start() constructs the widgets,
    // so no test begins with the cards or stars of the one before. Removing a file that is not
    // there is no error.
    void SetUp() override {
        ASSERT_TRUE(built_);
        ASSERT_TRUE(WriteSetting(u"InstallDir", Dir()));
        std::filesystem::remove(History());
        std::filesystem::remove(FavouritesFile());
        Start();
    }
    // Same order as in Start(): the bar goes before the sheet it points to. The setting is taken
    // away too, so that it does not outlive the folder it names.
    void TearDown() override {
        bar_.reset();
        sheet_.reset();
        RemoveSetting(u"InstallDir");
    }
    // Both files lie in the suite's folder, so they outlast a second Start() within a test and go
    // away in the next SetUp().
    static std::string History() { return folder_->File("history.tsv"); }
    static std::string FavouritesFile() { return folder_->File("favourites.tsv"); }

    // The sheet and the bar above it, as the program shows them.
    void Start() {
        // A second call has to drop the old bar before the assignment below destroys the old
        // sheet. Only the widgets are new then; the files stay, which is how a test plays a
        // restart.
        bar_.reset();
        sheet_ = std::make_unique<CSheetMain>();
        sheet_->show();
        bar_ = std::make_unique<FindBar>(sheet_.get(), nullptr, History(), FavouritesFile());
        bar_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar_.get()));
        bar_->activateWindow();
        bar_->FocusField();
    }

    // The widget that gets the keys: the field keeps them while its list is open.
    static QWidget* KeyTarget(QWidget* fallback) { return fallback; }
    // Key presses with their text, as a keyboard (or an input method's commits) gives them.
    void Type(const QString& text) {
        for (const QChar c : text) {
            QWidget* target = KeyTarget(bar_->Field());
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(KeyTarget(bar_->Field()), key, modifiers);
    }
    void Paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keySequence(bar_->Field(), QKeySequence::Paste);
    }
    QStringList Rows() const {
        QStringList rows;
        const SearchResultModel* model = bar_->Field()->Results();
        for (int i = 0; i < model->rowCount(); ++i) rows << model->RowText(i);
        return rows;
    }
    // The first row holding part, whichever code of a hanja either writes.
    static int RowWith(const QStringList& rows, const QString& part) {
        const QString unified = QString::fromStdU16String(UnifiedText(part.toStdU16String()));
        for (int i = 0; i < rows.size(); ++i) {
            if (QString::fromStdU16String(UnifiedText(rows[i].toStdU16String()))
                    .contains(unified)) {
                return i;
            }
        }
        return -1;
    }
    bool ListShown() const { return bar_->Field()->ListShown(); }

    // Static because the suite-level functions of GoogleTest are static; one folder and one build
    // serve all the tests.
    static test::TempDir* folder_;
    static bool built_;
    // Declared before bar_ so that it is destroyed after it, as members go in reverse order.
    std::unique_ptr<CSheetMain> sheet_;
    std::unique_ptr<FindBar> bar_;
};

test::TempDir* FindBarTest::folder_ = nullptr;
bool FindBarTest::built_ = false;

TEST_F(FindBarTest, PastingAHanjaShowsItAndEnterOpensItsCard) {
    Paste(QStringLiteral("學"));
    ASSERT_TRUE(ListShown());
    const QStringList rows = Rows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0], QStringLiteral("한자  學  배울 학 · 16획 · 아들자"));  // 子
    Key(Qt::Key_Return);
    CharacterCard* card = bar_->Card();
    ASSERT_TRUE(card->isVisible());
    EXPECT_EQ(card->CharacterLabel()->text(), QStringLiteral("學"));
    EXPECT_TRUE(card->ReadingsLabel()->text().startsWith(QStringLiteral("배울 학")));
    EXPECT_EQ(card->StrokesLabel()->text(), QStringLiteral("나머지 13획 · 총 16획"));
    EXPECT_TRUE(card->LevelsLabel()->text().contains(QStringLiteral("교육용 기초 한자")));
    const int radical = card->Info().radical;
    EXPECT_EQ(TheRadicalArtwork().Name(radical), u"아들자");  // 子
    EXPECT_TRUE(card->RadicalButton()->text().contains(QStringLiteral("아들자")));
    EXPECT_FALSE(card->RadicalButton()->icon().isNull());

    // Ctrl+C on the card copies the character.
    QApplication::clipboard()->clear();
    QApplication::processEvents();  // the closing list hands the activation back first
    card->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_EQ(focused->window(), card);
    QTest::keySequence(focused, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("學"));
}

// A pasted sentence is a text to read: its first row offers the reader, and Enter asks for it
// with the whole text; a hanja word alone is looked up as before.
TEST_F(FindBarTest, APastedSentenceOffersTheReaderFirst) {
    QSignalSpy asked(bar_->Field(), &SearchField::readAsked);
    const QString sentence = QStringLiteral("大韓民國의 主權은 國民에게 있고");
    Paste(sentence);
    ASSERT_TRUE(ListShown());
    QStringList rows = Rows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0], QStringLiteral("글 읽기로 열기"));
    Key(Qt::Key_Return);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked[0][0].toString(), sentence);
    EXPECT_FALSE(bar_->Card()->isVisible());

    bar_->Field()->clear();
    Paste(QStringLiteral("大韓民國"));
    ASSERT_TRUE(ListShown());
    rows = Rows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_NE(rows[0], QStringLiteral("글 읽기로 열기"));
}

// 학교 as an input method types it (keys g k r r y): each key changes the syllable being
// composed, and the syllable before goes in when the next one starts. The hits follow the
// composed text at every step, the field keeps the focus, and the text ends as composed.
TEST_F(FindBarTest, TheSyllableBeingComposedIsSearchedWithoutTakingItAway) {
    SearchField* field = bar_->Field();
    ASSERT_TRUE(QTest::qWaitForWindowActive(bar_.get()));
    struct Step {
        const char16_t* preedit;
        const char16_t* commit;
        const char16_t* text;   // the field's text after the step
        const char16_t* query;  // what the list was found for
    };
    const Step steps[] = {
        {u"ㅎ", u"", u"", u"ㅎ"},     {u"하", u"", u"", u"하"},
        {u"학", u"", u"", u"학"},     {u"ㄱ", u"학", u"학", u"학ㄱ"},
        {u"교", u"", u"학", u"학교"}, {u"", u"교", u"학교", u"학교"},
    };
    for (const Step& step : steps) {
        const QString preedit = QString::fromUtf16(step.preedit);
        QList<QInputMethodEvent::Attribute> attributes;
        if (!preedit.isEmpty()) {
            QTextCharFormat underline;
            underline.setFontUnderline(true);
            attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0,
                                                       static_cast<int>(preedit.size()), underline)
                       << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor,
                                                       static_cast<int>(preedit.size()), 1);
        }
        QInputMethodEvent event(preedit, attributes);
        event.setCommitString(QString::fromUtf16(step.commit));
        QApplication::sendEvent(field, &event);
        const std::string after = QString::fromUtf16(step.query).toStdString();
        EXPECT_EQ(field->text(), QString::fromUtf16(step.text)) << after;
        EXPECT_EQ(field->Results()->Query(), QString::fromUtf16(step.query));
        EXPECT_EQ(QApplication::focusWidget(), field) << after;
    }
    EXPECT_TRUE(ListShown());
    EXPECT_GE(RowWith(Rows(), QStringLiteral("學校")), 0) << Rows().join(u'\n').toStdString();
    // The open list is a window that the window system never gives the keyboard.
    QWidget* list = bar_->Field()->List();
    EXPECT_TRUE(list->isWindow());
    EXPECT_TRUE(list->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);
    // The arrows then move in the list, and Enter opens the row moved to.
    const int row = RowWith(Rows(), QStringLiteral("學校"));
    for (int i = 0; i <= row; ++i) Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    ASSERT_TRUE(bar_->WordWindow()->isVisible());
    EXPECT_EQ(bar_->WordWindow()->FormLabel()->text(), QStringLiteral("學校"));
}

// A spelling against the initial-sound rule that the dictionary keeps (no standard spelling
// of its form beside it) says so on the card; a standard one does not.
TEST_F(FindBarTest, TheWordCardMarksANonStandardSpelling) {
    WordCard* card = bar_->WordWindow();
    card->ShowWord(QStringLiteral("女家"), QStringLiteral("녀가"));
    EXPECT_EQ(card->WordLabel()->text(), QStringLiteral("녀가  (비표준 표기)"));
    card->ShowWord(QStringLiteral("\uF914園"), QStringLiteral("낙원"));
    EXPECT_EQ(card->WordLabel()->text(), QStringLiteral("낙원"));
}

// A form the word dictionary stores with a compatibility ideograph is copied at its unified
// code: 樂園 as U+6A02 U+5712.
TEST_F(FindBarTest, TheWordCardCopiesUnifiedIdeographs) {
    WordCard* card = bar_->WordWindow();
    card->ShowWord(QStringLiteral("\uF914園"), QStringLiteral("낙원"));
    card->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(card));
    QApplication::setActiveWindow(card);
    card->CharacterList()->setFocus();
    QApplication::clipboard()->clear();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_EQ(focused->window(), card) << focused->metaObject()->className();
    QTest::keySequence(focused, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\u6A02\u5712"));
}

// Each card window: Tab goes through every control and comes back, Return presses the star as
// Space does, and Esc or Ctrl+W closes the window.
TEST_F(FindBarTest, TheCardWindowsAreWalkedWithTabAndClosedWithEscOrCtrlW) {
    ButtonKeys::Install();
    const Lookup lookups[] = {{Lookup::Kind::kHanja, u"學", u""},
                              {Lookup::Kind::kWord, u"學校", u"학교"}};
    for (const Lookup& lookup : lookups) {
        bar_->Open(lookup);
        QWidget* card = lookup.kind == Lookup::Kind::kHanja ? static_cast<QWidget*>(bar_->Card())
                                                            : bar_->WordWindow();
        QToolButton* star = lookup.kind == Lookup::Kind::kHanja ? bar_->Card()->StarButton()
                                                                : bar_->WordWindow()->StarButton();
        const std::string name = QString::fromStdU16String(lookup.text).toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(card));
        QApplication::setActiveWindow(card);
        test::Controls(card).front()->setFocus(Qt::TabFocusReason);
        const test::TabWalk walk = test::TabChain();
        EXPECT_TRUE(walk.closed) << name;
        EXPECT_TRUE(test::Unreached(card, walk.chain).isEmpty())
            << name << ": " << test::Unreached(card, walk.chain).join(u", ").toStdString();

        star->setFocus(Qt::TabFocusReason);
        QTest::keyClick(star, Qt::Key_Return);
        EXPECT_EQ(star->text(), QStringLiteral("★")) << name;
        QTest::keyClick(star, Qt::Key_Space);
        EXPECT_EQ(star->text(), QStringLiteral("☆")) << name;

        for (const QKeySequence& keys :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            bar_->Open(lookup);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(card));
            QApplication::setActiveWindow(card);
            star->setFocus();
            QTest::keySequence(QApplication::focusWidget(), keys);
            EXPECT_FALSE(card->isVisible()) << name << " " << keys.toString().toStdString();
        }
    }
}

TEST_F(FindBarTest, TheCardOfAHanjaOfFourReadingsListsThemAll) {
    Type(QStringLiteral("樂"));
    Key(Qt::Key_Return);
    ASSERT_TRUE(bar_->Card()->isVisible());
    const QString readings = bar_->Card()->ReadingsLabel()->text();
    EXPECT_EQ(readings.split(QStringLiteral(", ")).size(), 4) << readings.toStdString();
    for (const char16_t* r : {u"풍류 악", u"즐길 락", u"즐길 낙", u"좋아할 요"}) {
        EXPECT_TRUE(readings.contains(QString::fromUtf16(r))) << readings.toStdString();
    }
}

TEST_F(FindBarTest, AWordTypedWithTheOtherInitialSoundIsFoundAndOpened) {
    Type(QStringLiteral("리론"));
    ASSERT_TRUE(ListShown());
    const QStringList rows = Rows();
    const int row = RowWith(rows, QStringLiteral("論  이론"));
    ASSERT_GE(row, 0) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows[row].startsWith(QStringLiteral("단어  ")));
    EXPECT_TRUE(rows[row].contains(QStringLiteral("다스릴 이 · 論 ")));  // read by character
    for (int i = 0; i <= row; ++i) Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    WordCard* card = bar_->WordWindow();
    ASSERT_TRUE(card->isVisible());
    EXPECT_EQ(UnifiedText(card->FormLabel()->text().toStdU16String()).substr(1), u"論");
    EXPECT_EQ(card->CharacterList()->count(), 2);
    // The dictionary has no explanation of 理論: its characters explain it.
    EXPECT_EQ(UnifiedText(card->Explanation()->toPlainText().toStdU16String()),
              u"理 다스릴 이 · 論 논할 론");
    // Each character opens its card.
    card->activateWindow();
    card->CharacterList()->setFocus();
    card->CharacterList()->setCurrentRow(1);
    QTest::keyClick(card->CharacterList(), Qt::Key_Return);
    EXPECT_EQ(bar_->Card()->CharacterLabel()->text(), QStringLiteral("論"));
}

TEST_F(FindBarTest, AGlossAndAnEnglishMeaningFindTheCharacter) {
    Type(QStringLiteral("즐길"));
    // The double spaces on both sides tie the match to the column that holds a single character; a
    // word with 樂 inside it has other characters next to it.
    const int glossRow = RowWith(Rows(), QStringLiteral("  樂  "));
    ASSERT_GE(glossRow, 0);
    // Being found is not enough for a gloss: the character has to be among the first five rows, 0
    // to 4.
    EXPECT_LT(glossRow, 5);
    bar_->FocusField();
    Type(QStringLiteral("music"));
    EXPECT_GE(RowWith(Rows(), QStringLiteral("  樂  ")), 0);
    EXPECT_TRUE(ListShown());
    // The list is open, so KeyTarget() sends Escape to the popup and not to the field.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(ListShown());
}

TEST_F(FindBarTest, TheCardListsTheWordsThatUseTheCharacterAndOpensThem) {
    Type(QStringLiteral("校"));
    Key(Qt::Key_Return);
    QListView* words = bar_->Card()->WordList();
    const WordUseModel* model = bar_->Card()->Words();
    ASSERT_GT(model->rowCount(), 100);
    const int found = model->RowOf(QStringLiteral("學校  학교"));
    ASSERT_GE(found, 0);
    // Reachable by scrolling: the arrows walk the list to it, and Enter opens the word.
    bar_->Card()->activateWindow();
    words->setFocus();
    for (int i = 0; i < found; ++i) QTest::keyClick(words, Qt::Key_Down);
    EXPECT_EQ(words->currentIndex().row(), found);
    // Only the rows in view were laid out and drawn: the one reached is in view.
    EXPECT_TRUE(words->viewport()->rect().intersects(words->visualRect(words->currentIndex())));
    QTest::keyClick(words, Qt::Key_Return);
    ASSERT_TRUE(bar_->WordWindow()->isVisible());
    EXPECT_EQ(bar_->WordWindow()->FormLabel()->text(), QStringLiteral("學校"));
    EXPECT_EQ(bar_->WordWindow()->CharacterList()->item(0)->text(), QStringLiteral("學  배울 학"));
}

// A registration reaches the card at once, through the index's log; an index that is missing
// is made on a worker while the card shows the rest, and the words follow when it is made.
TEST_F(FindBarTest, TheCardFollowsAChangeAtOnceAndGetsItsWordsFromAWorkerWhenTheIndexIsMissing) {
    {
        WordDictionary words(WordDictionaryPaths::In(Dir()));
        ASSERT_EQ(words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith),
                  WordStatus::kOk);
        ASSERT_EQ(words.AddEntry(u"교교", u"校校", u"시험"), WordStatus::kOk);
    }
    Type(QStringLiteral("校"));
    Key(Qt::Key_Return);
    CharacterCard* card = bar_->Card();
    EXPECT_FALSE(card->Info().wordsPending);
    EXPECT_GE(card->Words()->RowOf(QStringLiteral("校校  교교")), 0);
    const int count = card->Words()->rowCount();
    {
        WordDictionary words(WordDictionaryPaths::In(Dir()));
        ASSERT_EQ(words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith),
                  WordStatus::kOk);
        int32_t first = -1;
        int32_t last = -1;
        ASSERT_EQ(words.FindWord(u"교교", first, last), WordStatus::kOk);
        ASSERT_EQ(words.DeleteEntry(first), WordStatus::kOk);
    }

    std::filesystem::remove(folder_->File("dict/WordHanja.cur"));
    ASSERT_TRUE(card->ShowCharacter(QStringLiteral("校")));
    EXPECT_TRUE(card->Info().wordsPending);
    EXPECT_EQ(card->CharacterLabel()->text(), QStringLiteral("校"));
    EXPECT_EQ(card->Words()->rowCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!card->Info().wordsPending, 60000);
    EXPECT_EQ(card->Words()->rowCount(), count - 1);
    EXPECT_TRUE(std::filesystem::exists(folder_->File("dict/WordHanja.cur")));
}

TEST_F(FindBarTest, ClickingTheRadicalShowsTheRadicalPage) {
    Paste(QStringLiteral("學"));
    Key(Qt::Key_Return);
    // Taken before the click, so that the page is compared with what the card held when its button
    // was pressed.
    const int radical = bar_->Card()->Info().radical;
    QTest::mouseClick(bar_->Card()->RadicalButton(), Qt::LeftButton);
    EXPECT_EQ(sheet_->Tabs()->currentIndex(), 1);
    auto* page = qobject_cast<CPageBusu*>(sheet_->Page(1));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->RadicalIndex(), radical);
}

TEST_F(FindBarTest, HistoryAndFavouritesSurviveARestart) {
    Paste(QStringLiteral("學"));
    Key(Qt::Key_Return);
    QTest::mouseClick(bar_->Card()->StarButton(), Qt::LeftButton);
    EXPECT_EQ(bar_->Card()->StarButton()->text(), QStringLiteral("★"));
    bar_->FocusField();
    Paste(QStringLiteral("校"));
    Key(Qt::Key_Return);
    EXPECT_EQ(bar_->Card()->CharacterLabel()->text(), QStringLiteral("校"));

    // SetUp() is not run again, so the new bar reads the history and favourites files that the old
    // one left behind.
    Start();  // a new run
    ASSERT_FALSE(bar_->RecentMenu()->actions().isEmpty());
    // The newest entry comes first: 校 was opened after 學.
    EXPECT_EQ(bar_->RecentMenu()->actions()[0]->text(), QStringLiteral("校"));
    // No card has been opened since the restart, yet the position in the history is at its newest
    // entry, 校, so one step back gives 學.
    QTest::keyClick(bar_->Field(), Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(bar_->Card()->isVisible());
    EXPECT_EQ(bar_->Card()->CharacterLabel()->text(), QStringLiteral("學"));
    EXPECT_EQ(bar_->Card()->StarButton()->text(), QStringLiteral("★"));
    // Sent to the card and not to the field: the card has to answer the same navigation keys.
    QTest::keyClick(bar_->Card(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(bar_->Card()->CharacterLabel()->text(), QStringLiteral("校"));
    EXPECT_TRUE(bar_->FavouritesMenu()->actions()[0]->text().contains(QStringLiteral("學")));
}

TEST_F(FindBarTest, EnterOnAGridRowOfAHanjaPageOpensTheCardOfItsHanja) {
    // The reading page, searched for its first reading (가).
    SheetPage* page = sheet_->Page(0);
    ASSERT_NE(page, nullptr);
    // The search fills the grid and leaves a row selected, which the code below relies on.
    QTest::mouseClick(page->Item(ctl::lookup::kSearchButton), Qt::LeftButton);
    auto* grid = page->findChild<CGridCtrl*>();
    ASSERT_NE(grid, nullptr);
    const int row = grid->FirstSelectedRow();
    const QString hanja = grid->ItemText(row, 0);
    ASSERT_FALSE(hanja.isEmpty());
    sheet_->activateWindow();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(bar_->Card()->isVisible());
    // The grid may hold a hanja under a compatibility code while the card shows the unified one,
    // so the expected text is converted first.
    EXPECT_EQ(bar_->Card()->CharacterLabel()->text().toStdU16String(),
              UnifiedText(hanja.toStdU16String()));
}

TEST_F(FindBarTest, EnterOnAFormOfTheWordPageOpensTheWordReadByCharacter) {
    sheet_->Tabs()->setCurrentIndex(3);
    SheetPage* page = sheet_->Page(3);
    ASSERT_NE(page, nullptr);
    auto* list = page->findChild<QListWidget*>();
    auto* grid = page->findChild<CGridCtrl*>();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(list->count(), 0);
    // An item view takes its mouse events on the viewport, and visualItemRect() is in viewport
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    // value(0) gives a null pointer for an empty selection, so a click that selected nothing ends
    // in the failed assertion below and not in a crash.
    const QString word = list->selectedItems().value(0) != nullptr
                             ? list->selectedItems().value(0)->text()
                             : QString();
    const QString form = grid->ItemText(grid->FirstSelectedRow(), 0);
    ASSERT_FALSE(word.isEmpty());
    ASSERT_FALSE(form.isEmpty());
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(bar_->WordWindow()->isVisible());
    EXPECT_EQ(bar_->WordWindow()->FormLabel()->text(), form);
    // A Hangul syllable is one UTF-16 unit, so word.size() counts syllables, and each has one
    // hanja: a word of two syllables must list two characters.
    EXPECT_EQ(bar_->WordWindow()->CharacterList()->count(), word.size());
}

TEST_F(FindBarTest, TheMainWindowFindsFromItsMenuAndKeys) {
    bar_.reset();
    sheet_.reset();
    MainWindow window;
    FindBar* bar = FindBar::Install(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(window.MenuOf(MainWindow::Menu::kEdit)->actions().contains(bar->FindAction()));
    EXPECT_TRUE(window.MenuOf(MainWindow::Menu::kView)->actions().contains(bar->BackAction()));
    window.View()->setFocus();
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_L)}) {
        window.View()->setFocus();
        ASSERT_FALSE(bar->Field()->hasFocus());
        QTest::keySequence(&window, keys);
        EXPECT_TRUE(bar->Field()->hasFocus()) << keys.toString().toStdString();
    }
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("學"));
    QApplication::sendEvent(bar->Field(), &press);
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    // The card shows in the pane beside the sheet, not in a window of its own.
    ASSERT_NE(bar->Pane(), nullptr);
    EXPECT_EQ(bar->Pane()->ShownCard(), bar->Pane()->Character());
    EXPECT_EQ(bar->Pane()->Character()->CharacterLabel()->text(), QStringLiteral("學"));
    EXPECT_FALSE(bar->Card()->isVisible());
}

// The main window on a large screen: the sheet at its own size, the card pane filling the rest
// and showing the card of what the keys select (a grid row, a row of the search list); back
// goes through the pane's history; 새 창으로 열기 opens the card in a window of its own; the
// size and the split come back with the next window.
TEST_F(FindBarTest, TheCardPaneFillsTheWindowAndFollowsTheSelection) {
    bar_.reset();
    sheet_.reset();
    RemoveSetting(u"Window");
    RemoveSetting(u"Split");
    auto window = std::make_unique<MainWindow>();
    FindBar* bar = FindBar::Install(*window);
    window->resize(1900, 1000);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    CardPane* pane = bar->Pane();
    ASSERT_NE(pane, nullptr);
    const auto shown = [pane] {
        return pane->ShownCard() == pane->Character() ? pane->Character()->CharacterLabel()->text()
               : pane->ShownCard() == pane->Word()    ? pane->Word()->FormLabel()->text()
                                                      : QString();
    };
    // The sheet keeps its zoom's size; the pane takes every other pixel across.
    QTRY_COMPARE(window->View()->width(), window->View()->RoomFor(window->Zoom()).width() +
                                              2 * window->View()->frameWidth());
    EXPECT_EQ(window->Splitter()->orientation(), Qt::Horizontal);
    const QRect paneArea(pane->mapTo(window.get(), QPoint()), pane->size());
    EXPECT_GT(paneArea.width(), 1900 - window->View()->width() - 20);
    EXPECT_GE(paneArea.right(), window->width() - 2);

    // The reading page, searched: its chosen row shows, and Down moves the card with it.
    SheetPage* page = window->Sheet()->Page(0);
    QTest::mouseClick(page->Item(ctl::lookup::kSearchButton), Qt::LeftButton);
    auto* grid = page->findChild<CGridCtrl*>();
    ASSERT_NE(grid, nullptr);
    const int row = grid->FirstSelectedRow();
    ASSERT_GE(row, 0);
    QTRY_COMPARE(shown(),
                 QString::fromStdU16String(UnifiedText(grid->ItemText(row, 0).toStdU16String())));
    grid->setFocus();
    QTest::keyClick(window->View(), Qt::Key_Down);
    ASSERT_EQ(grid->FirstSelectedRow(), row + 1);
    EXPECT_EQ(shown(),
              QString::fromStdU16String(UnifiedText(grid->ItemText(row + 1, 0).toStdU16String())));

    // The search list: the row moved to shows, the field keeps the keys.
    bar->FocusField();
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("물"));
    QApplication::sendEvent(bar->Field(), &press);
    ASSERT_TRUE(bar->Field()->ListShown());
    QTest::keyClick(bar->Field(), Qt::Key_Down);
    const SearchHit* first = bar->Field()->Results()->HitAt(0);
    ASSERT_NE(first, nullptr);
    const QString firstShown = shown();
    EXPECT_FALSE(firstShown.isEmpty());
    QTest::keyClick(bar->Field(), Qt::Key_Down);
    EXPECT_NE(shown(), firstShown);
    EXPECT_TRUE(bar->Field()->hasFocus());

    // Chosen lookups go into the history, which the pane follows back.
    bar->Open({Lookup::Kind::kHanja, u"學", u""});
    bar->Open({Lookup::Kind::kWord, u"學校", u"학교"});
    EXPECT_EQ(shown(), QStringLiteral("學校"));
    bar->BackAction()->trigger();
    EXPECT_EQ(shown(), QStringLiteral("學"));
    QTest::mouseClick(pane->OpenInWindowButton(), Qt::LeftButton);
    ASSERT_TRUE(bar->Card()->isVisible());
    EXPECT_EQ(bar->Card()->CharacterLabel()->text(), QStringLiteral("學"));
    bar->Card()->close();

    // A new window comes back at the size and split this one closed with.
    window->Splitter()->setSizes({700, 1100});
    const QList<int> split = window->Splitter()->sizes();
    const QSize size = window->size();
    window->close();
    window = std::make_unique<MainWindow>();
    FindBar::Install(*window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->size(), size);
    QTRY_COMPARE(window->Splitter()->sizes(), split);
}

// 편집 → 필기 인식 shows the pad; 永 drawn on it with the mouse comes first with its reading,
// and its first candidate clicked opens the card of 永 with its five strokes in order.
TEST_F(FindBarTest, ADrawnCharacterChosenOnThePadOpensItsCardWithItsStrokeOrder) {
    MainWindow window;
    HandwritingPad::Install(window, *bar_);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAction* open = nullptr;
    for (QAction* a : window.MenuOf(MainWindow::Menu::kEdit)->actions()) {
        if (a->text().startsWith(QStringLiteral("필기 인식"))) open = a;
    }
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    open->trigger();
    auto* pad = window.findChild<HandwritingPad*>();
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pad));

    const Ink* strokes = StrokeMedians::Installed().Find(u"永");
    ASSERT_NE(strokes, nullptr);
    InkCanvas* canvas = pad->Canvas();
    for (const InkStroke& stroke : strokes->strokes) {
        const auto at = [canvas](InkPoint p) { return canvas->ToWidget(p).toPoint(); };
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(stroke.front()));
        for (size_t i = 1; i < stroke.size(); ++i) QTest::mouseMove(canvas, at(stroke[i]));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(stroke.back()));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!pad->Waiting() && pad->Candidates().size() > 0, 5000);
    ASSERT_EQ(pad->Candidates().value(0), QStringLiteral("永"));
    QListWidget* list = pad->CandidateList();
    // The candidate says its 훈 and reading from the dictionary.
    EXPECT_TRUE(list->item(0)->toolTip().contains(QStringLiteral("영")))
        << list->item(0)->toolTip().toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    ASSERT_TRUE(bar_->Card()->isVisible());
    EXPECT_EQ(bar_->Card()->CharacterLabel()->text(), QStringLiteral("永"));
    EXPECT_EQ(bar_->Card()->StrokeOrder()->StrokeCount(), 5);
    bar_->Card()->close();
}

}  // namespace
}  // namespace soldaon

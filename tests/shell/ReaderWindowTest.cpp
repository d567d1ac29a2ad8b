// SPDX-License-Identifier: MIT
// The reading window on the shipped dictionaries (built once for the suite), driven by real
// key and mouse events: a pasted text, a click on a word and on a character, another reading
// chosen from the right-click menu, the copies, the arrows, favourites, and the last text
// shown again after a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <memory>

#include "core/app/Settings.h"
#include "core/handwriting/StrokeMedians.h"
#include "core/reading/TextReading.h"
#include "platform/SettingsStore.h"
#include "shell/CSheetMain.h"
#include "shell/FindBar.h"
#include "shell/HandwritingPad.h"
#include "shell/InkCanvas.h"
#include "shell/LookupNavigator.h"
#include "shell/WordCard.h"
#include "shell/picture/PicturePane.h"
#include "shell/picture/PictureView.h"
#include "shell/reader/ReaderWindow.h"
#include "shell/reader/RubyTextView.h"
#include "tests/support/TempDir.h"
#include "tools/builder/DictionaryBuild.h"

namespace soldaon {
namespace {

class ReaderWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new test::TempDir();
        built_ = folder_->ok() && builder::BuildDictionaries(folder_->File("dict"), {}) == 0;
    }
    static void TearDownTestSuite() { delete folder_; }
    static std::u16string Dir() {
        const std::string path = folder_->File("dict");
        return std::u16string(path.begin(), path.end());
    }
    void SetUp() override {
        ASSERT_TRUE(built_);
        ASSERT_TRUE(WriteSetting(u"InstallDir", Dir()));
        std::filesystem::remove(Kept());
        std::filesystem::remove(folder_->File("favourites.tsv"));
        sheet_ = std::make_unique<CSheetMain>();
        bar_ = std::make_unique<FindBar>(sheet_.get(), nullptr, folder_->File("history.tsv"),
                                         folder_->File("favourites.tsv"));
        Start();
    }
    void TearDown() override {
        reader_.reset();
        bar_.reset();
        sheet_.reset();
        RemoveSetting(u"InstallDir");
    }
    static std::string Kept() { return folder_->File("last-reading.txt"); }
    void Start() {
        reader_ = std::make_unique<ReaderWindow>(Kept(), bar_->Navigator());
        QObject::connect(reader_.get(), &ReaderWindow::wordActivated, bar_.get(),
                         [this](const QString& form, const QString& word) {
                             bar_->Open(Lookup{Lookup::Kind::kWord, form.toStdU16String(),
                                               word.toStdU16String()});
                         });
        reader_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(reader_.get()));
        reader_->activateWindow();
    }
    void Paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keySequence(reader_.get(), QKeySequence::Paste);
    }
    // The place of the first word of the text written form, or -1.
    int WordIndex(const char16_t* form) const {
        const auto& words = reader_->View()->Words();
        for (size_t i = 0; i < words.size(); ++i) {
            if (words[i].form == form) return static_cast<int>(i);
        }
        return -1;
    }
    QPoint Centre(int w) const { return reader_->View()->WordRect(w).center(); }

    static test::TempDir* folder_;
    static bool built_;
    std::unique_ptr<CSheetMain> sheet_;
    std::unique_ptr<FindBar> bar_;
    std::unique_ptr<ReaderWindow> reader_;
};
test::TempDir* ReaderWindowTest::folder_ = nullptr;
bool ReaderWindowTest::built_ = false;

TEST_F(ReaderWindowTest, PastedTextOpensCardsAndTakesAnotherReading) {
    Paste(QStringLiteral("大韓民國의 主權은 國民에게 있고 行列과 樂\n行列을 배운다"));
    RubyTextView* view = reader_->View();
    ASSERT_EQ(view->Words().size(), 6u);
    EXPECT_EQ(view->Words()[0].reading, u"대한민국");

    // A click on a word opens its word card; on a single character, its character card.
    QSignalSpy words(reader_.get(), &ReaderWindow::wordActivated);
    QSignalSpy characters(reader_.get(), &ReaderWindow::characterActivated);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, Centre(WordIndex(u"主權")));
    ASSERT_EQ(words.count(), 1);
    EXPECT_EQ(words[0][0].toString(), QStringLiteral("主權"));
    EXPECT_EQ(words[0][1].toString(), QStringLiteral("주권"));
    ASSERT_NE(bar_->WordWindow(), nullptr);
    EXPECT_TRUE(bar_->WordWindow()->FormLabel()->text().contains(QStringLiteral("主權")));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, Centre(WordIndex(u"樂")));
    ASSERT_EQ(characters.count(), 1);
    EXPECT_EQ(characters[0][0].toString(), QStringLiteral("樂"));

    // The right-click menu's first entry is the other reading of 行列; it stands for the rest.
    const int first = WordIndex(u"行列");
    ASSERT_FALSE(view->Words()[static_cast<size_t>(first)].others.empty());
    const std::u16string other = view->Words()[static_cast<size_t>(first)].others[0];
    QTimer::singleShot(50, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, Centre(first));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, Centre(first),
                                view->viewport()->mapToGlobal(Centre(first)));
    QApplication::sendEvent(view->viewport(), &menuEvent);
    for (const ReadWord& w : view->Words()) {
        if (w.form == u"行列") {
            EXPECT_EQ(w.reading, other);
        }
    }

    // Copies of the whole text, with the chosen reading.
    QTest::mouseClick(reader_->CopyHangulHanjaButton(), Qt::LeftButton);
    const QString otherText = QString::fromStdU16String(other);
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        QStringLiteral("대한민국(大韓民國)의 주권(主權)은 국민(國民)에게 있고 %1(行列)과 악(樂)\n"
                       "%1(行列)을 배운다")
            .arg(otherText));
    QTest::mouseClick(reader_->CopyHangulButton(), Qt::LeftButton);
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        QStringLiteral("대한민국의 주권은 국민에게 있고 %1과 악\n%1을 배운다").arg(otherText));
}

TEST_F(ReaderWindowTest, ArrowsEnterFavouritesAndTheLastText) {
    Paste(QStringLiteral("大韓民國의 主權은\n國民에게 있다"));
    RubyTextView* view = reader_->View();
    ASSERT_EQ(view->Current(), 0);
    QSignalSpy words(reader_.get(), &ReaderWindow::wordActivated);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(view->Current(), 1);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->Current(), 2);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(words.count(), 1);
    EXPECT_EQ(words[0][0].toString(), QStringLiteral("國民"));
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(view->Current(), 1);

    // The list of distinct words, with 훈; all of them into the favourites in one action.
    ASSERT_EQ(reader_->WordList()->topLevelItemCount(), 3);
    EXPECT_FALSE(reader_->WordList()->topLevelItem(0)->text(2).isEmpty());
    QTest::mouseClick(reader_->FavouritesButton(), Qt::LeftButton);
    EXPECT_TRUE(bar_->Navigator()->IsFavourite(Lookup{Lookup::Kind::kWord, u"國民", u"국민"}));
    EXPECT_EQ(bar_->Navigator()->FavouriteItems().size(), 3u);

    // A new window shows the last text again.
    reader_.reset();
    Start();
    ASSERT_EQ(reader_->View()->Words().size(), 3u);
    EXPECT_EQ(reader_->View()->Text(), u"大韓民國의 主權은\n國民에게 있다");
}

// The word the arrows reach names the text for a screen reader; Esc and Ctrl+W close the
// window.
TEST_F(ReaderWindowTest, TheCurrentWordNamesTheTextAndEscOrCtrlWCloses) {
    Paste(QStringLiteral("大韓民國의 主權은 國民에게 있다"));
    RubyTextView* view = reader_->View();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(view->accessibleName(), QStringLiteral("大韓民國 대한민국"));
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(view->accessibleName(), QStringLiteral("主權 주권"));
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        reader_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(reader_.get()));
        reader_->activateWindow();
        view->setFocus();
        QTest::keySequence(view, keys);
        EXPECT_FALSE(reader_->isVisible()) << keys.toString().toStdString();
    }
}

// A picture pasted into the window is read on the worker and shown beside its text; a click on
// a hanja's box offers the other characters seen there, and the one chosen reads again at once.
TEST_F(ReaderWindowTest, APastedPictureIsReadAndItsHanjaCorrected) {
    const QImage picture(QStringLiteral(SOLDAON_SOURCE_DIR "/tests/data/ocr/line-clean.png"));
    ASSERT_FALSE(picture.isNull());
    const QRect screen = reader_->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(reader_->frameGeometry())) << "the window fits the screen";
    const int listWidth = reader_->WordList()->width();
    QApplication::clipboard()->setImage(picture);
    QTest::keySequence(reader_.get(), QKeySequence::Paste);
    PicturePane* pane = reader_->Pictures();
    ASSERT_TRUE(pane->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!pane->IsReading(), 30000);
    // The picture comes in beside the text without squeezing the word list, and the window,
    // grown for it, stays on the screen.
    EXPECT_GE(reader_->WordList()->width(), listWidth - 4);  // rounding of the splitter
    EXPECT_TRUE(screen.contains(reader_->frameGeometry()));
    ASSERT_NE(pane->Text(), nullptr);
    for (QProgressDialog* progress : pane->findChildren<QProgressDialog*>())
        EXPECT_FALSE(progress->isVisible()) << "the progress window goes once the picture is read";
    EXPECT_EQ(reader_->View()->Text(),
              u"學校에서 敎育을 받는 學生들은 靑年의 情熱로 産業을 일으켰다.");
    const int school = WordIndex(u"學校");
    ASSERT_GE(school, 0);
    EXPECT_EQ(reader_->View()->Words()[static_cast<size_t>(school)].reading, u"학교");

    // 校 (the second glyph) corrected from the menu its box opens, to the first other
    // character offered.
    const PictureGlyph& glyph = pane->Text()->lines[0].glyphs[1];
    ASSERT_EQ(glyph.character, U'校');
    QString chosen;
    QTimer::singleShot(200, [&chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (!action->text().endsWith(QStringLiteral("(으)로 고치기"))) continue;
            chosen = action->text().left(1);
            action->trigger();
            break;
        }
        menu->close();
    });
    QTest::mouseClick(pane->View(), Qt::LeftButton, {}, pane->View()->GlyphRect(0, 1).center());
    ASSERT_FALSE(chosen.isEmpty()) << "the menu offers another character";
    EXPECT_EQ(pane->Text()->lines[0].glyphs[1].character, chosen.toStdU32String().front());
    EXPECT_EQ(reader_->View()->Text().substr(0, 2), u"學" + chosen.toStdU16String());
    EXPECT_LT(WordIndex(u"學校"), 0) << "the text was read again";
}

// A hanja of the picture corrected by drawing it, from the keyboard up to the pad: Right
// chooses the box of 校, Enter opens its menu, whose 손으로 쓰기... opens the handwriting pad;
// 生 drawn there with the mouse and clicked among the candidates replaces the glyph, and the
// text is read again at once (學生 학생).
TEST_F(ReaderWindowTest, APictureHanjaIsCorrectedByDrawingItOnThePad) {
    StrokeMedians medians;
    std::string error;
    ASSERT_TRUE(medians.Load(SOLDAON_SOURCE_DIR "/data/handwriting/stroke-medians.txt", &error))
        << error;
    const QImage picture(QStringLiteral(SOLDAON_SOURCE_DIR "/tests/data/ocr/line-clean.png"));
    ASSERT_FALSE(picture.isNull());
    PicturePane* pane = reader_->Pictures();
    pane->UseHandwritingModel(SOLDAON_HANDWRITING_MODEL);
    QApplication::clipboard()->setImage(picture);
    QTest::keySequence(reader_.get(), QKeySequence::Paste);
    QTRY_VERIFY_WITH_TIMEOUT(!pane->IsReading(), 30000);
    ASSERT_NE(pane->Text(), nullptr);
    ASSERT_EQ(pane->Text()->lines[0].glyphs[1].character, U'校');

    PictureView* view = pane->View();
    view->setFocus();
    ASSERT_EQ(view->Current(), qMakePair(0, 0)) << "the first hanja is chosen";
    QTest::keyClick(view, Qt::Key_Right);
    ASSERT_EQ(view->Current(), qMakePair(0, 1));
    QStringList offered;
    QTimer::singleShot(200, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) offered << action->text();
        for (qsizetype i = 0; i < offered.size(); ++i) {
            QTest::keyClick(menu, Qt::Key_Down);
            if (menu->activeAction() != nullptr &&
                menu->activeAction()->text() == QStringLiteral("손으로 쓰기...")) {
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    });
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(offered.contains(QStringLiteral("손으로 쓰기...")))
        << offered.join(' ').toStdString();
    EXPECT_EQ(offered.back(), QStringLiteral("직접 입력..."));

    HandwritingPad* pad = pane->Pad();
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pad));
    InkCanvas* canvas = pad->Canvas();
    const Ink* life = medians.Find(u"生");
    ASSERT_NE(life, nullptr);
    const auto at = [canvas](InkPoint p) { return canvas->ToWidget(p).toPoint(); };
    for (const InkStroke& stroke : life->strokes) {
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(stroke.front()));
        for (size_t i = 1; i < stroke.size(); ++i) QTest::mouseMove(canvas, at(stroke[i]));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(stroke.back()));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!pad->Waiting() && !pad->Candidates().isEmpty(), 10000);
    const qsizetype found = pad->Candidates().indexOf(QStringLiteral("生"));
    ASSERT_GE(found, 0) << pad->Candidates().join(' ').toStdString();
    QListWidget* list = pad->CandidateList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(static_cast<int>(found))).center());

    EXPECT_FALSE(pad->isVisible()) << "the pad goes once a character is chosen";
    EXPECT_EQ(pane->Text()->lines[0].glyphs[1].character, U'生');
    EXPECT_EQ(reader_->View()->Text().substr(0, 4), u"學生에서");
    const int student = WordIndex(u"學生");
    ASSERT_GE(student, 0) << "the text was read again";
    EXPECT_EQ(reader_->View()->Words()[static_cast<size_t>(student)].reading, u"학생");
}

// A still of a screen scaled by 1.5 carries that scale (devicePixelRatio); it is read pixel
// for pixel, as the same picture without it, its boxes where its glyphs are.
TEST_F(ReaderWindowTest, AStillOfAScaledScreenIsReadAtItsFullSize) {
    QImage picture(QStringLiteral(SOLDAON_SOURCE_DIR "/tests/data/ocr/line-clean.png"));
    ASSERT_FALSE(picture.isNull());
    PicturePane* pane = reader_->Pictures();
    std::vector<PictureBox> boxes[2];
    for (int scaled = 0; scaled < 2; ++scaled) {
        picture.setDevicePixelRatio(scaled ? 1.5 : 1.0);
        reader_->ReadPicture(picture);
        QTRY_VERIFY_WITH_TIMEOUT(!pane->IsReading(), 30000);
        ASSERT_NE(pane->Text(), nullptr);
        EXPECT_EQ(reader_->View()->Text(),
                  u"學校에서 敎育을 받는 學生들은 靑年의 情熱로 産業을 일으켰다.");
        for (const PictureGlyph& glyph : pane->Text()->lines[0].glyphs)
            boxes[scaled].push_back(glyph.box);
    }
    ASSERT_EQ(boxes[0].size(), boxes[1].size());
    for (size_t g = 0; g < boxes[0].size(); ++g) {
        EXPECT_EQ(boxes[1][g].x, boxes[0][g].x) << "glyph " << g;
        EXPECT_EQ(boxes[1][g].y, boxes[0][g].y) << "glyph " << g;
        EXPECT_EQ(boxes[1][g].width, boxes[0][g].width) << "glyph " << g;
    }
}

}  // namespace
}  // namespace soldaon

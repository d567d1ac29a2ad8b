// SPDX-License-Identifier: MIT
// The drawing pad with the shipped model: characters drawn with real mouse events, stroke by
// stroke, and the candidates that follow; undo, clear, and choosing a candidate.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <fstream>
#include <iterator>
#include <string>

#include "core/handwriting/StrokeMedians.h"
#include "shell/HandwritingPad.h"
#include "shell/InkCanvas.h"
#include "tests/support/TempDir.h"

namespace soldaon {
namespace {

// The medians are read once, on the first call, and shared by every test after it. The check
// inside the lambda is an EXPECT because a gtest ASSERT returns without a value, which a function
// returning StrokeMedians does not allow.
const StrokeMedians& Medians() {
    static const StrokeMedians medians = [] {
        StrokeMedians m;
        std::string error;
        EXPECT_TRUE(m.Load(SOLDAON_SOURCE_DIR "/data/handwriting/stroke-medians.txt", &error))
            << error;
        return m;
    }();
    return medians;
}

// gtest builds a new fixture for each test, so each one starts with its own pad and an empty
// canvas.
class HandwritingPadTest : public testing::Test {
  protected:
    void SetUp() override {
        pad_.resize(360, 520);
        pad_.show();
        // A fatal failure in SetUp keeps the test body from running, so no test sends mouse events
        // to a pad that is not shown and active.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pad_));
        pad_.activateWindow();
        QApplication::setActiveWindow(&pad_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&pad_));
    }

    // One stroke with the left button: press at the first point, a move to every further
    // point, release at the last. The points are in the Ink box; the canvas maps them.
    void DrawStroke(const InkStroke& stroke) {
        InkCanvas* canvas = pad_.Canvas();
        // toPoint rounds to whole pixels, so the stroke the canvas records can differ slightly
        // from the medians. The stroke must hold at least one point, as front() and back() are
        // read unchecked; a single point gives a press and a release with no move.
        const auto at = [canvas](InkPoint p) { return canvas->ToWidget(p).toPoint(); };
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(stroke.front()));
        for (size_t i = 1; i < stroke.size(); ++i) QTest::mouseMove(canvas, at(stroke[i]));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(stroke.back()));
    }

    // Draws the character stroke by stroke; after every stroke the candidates must come.
    void Draw(const char16_t* character) {
        // An ASSERT here leaves only Draw, not the test that called it, which is why callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        const Ink* ink = Medians().Find(character);
        ASSERT_NE(ink, nullptr);
        for (const InkStroke& stroke : ink->strokes) {
            // Counting from the strokes already there checks that each drawing adds exactly one:
            // for 木 the count before goes 0, 1, 2, 3.
            const size_t before = pad_.Canvas()->ink().strokes.size();
            DrawStroke(stroke);
            ASSERT_EQ(pad_.Canvas()->ink().strokes.size(), before + 1);
            // The wait keeps the event loop running until the pad has its answer; candidates read
            // earlier could belong to the ink before this stroke.
            QTRY_VERIFY_WITH_TIMEOUT(!pad_.Waiting(), 5000);
            EXPECT_FALSE(pad_.Candidates().isEmpty());
        }
    }

    // Buttons are found by their exact visible text, so a changed label must be changed in the
    // tests too. A missing button is a non-fatal failure, and the test goes on.
    void ClickButton(const QString& text) {
        for (QPushButton* button : pad_.findChildren<QPushButton*>()) {
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
    }

    HandwritingPad pad_{SOLDAON_HANDWRITING_MODEL};
};

TEST_F(HandwritingPadTest, CharactersDrawnWithTheMouseAreAmongTheCandidates) {
    for (const char16_t* character : {u"永", u"木", u"漢", u"語"}) {
        SCOPED_TRACE(QString::fromUtf16(character).toStdString());
        ASSERT_NO_FATAL_FAILURE(Draw(character));
        const QStringList candidates = pad_.Candidates();
        EXPECT_EQ(candidates.size(), HandwritingPad::kCandidates);
        // value(0) gives an empty string for an empty list, so a missing answer fails the
        // comparison instead of reading out of range.
        EXPECT_EQ(candidates.value(0), QString::fromUtf16(character))
            << candidates.join(' ').toStdString();
        // One pad serves all four characters; without clearing, the strokes of the next would join
        // those of the last.
        ClickButton(QStringLiteral("모두 지우기"));
        QTRY_VERIFY(pad_.Candidates().isEmpty());
        EXPECT_TRUE(pad_.Canvas()->ink().strokes.empty());
    }
}

TEST_F(HandwritingPadTest, AFingerDrawsAsTheMouseDoes) {
    // The touch device is created once and kept for the whole run, since it is static.
    static QPointingDevice* finger = QTest::createTouchDevice();
    InkCanvas* canvas = pad_.Canvas();
    const Ink* tree = Medians().Find(u"木");
    ASSERT_NE(tree, nullptr);
    for (const InkStroke& stroke : tree->strokes) {
        const auto at = [canvas](InkPoint p) { return canvas->ToWidget(p).toPoint(); };
        // Each touchEvent statement sends its event when its temporary is destroyed, so press,
        // moves and release arrive one by one. They share the touch id 0, which makes them one
        // finger.
        QTest::touchEvent(canvas, finger).press(0, at(stroke.front()));
        for (size_t i = 1; i < stroke.size(); ++i)
            QTest::touchEvent(canvas, finger).move(0, at(stroke[i]));
        QTest::touchEvent(canvas, finger).release(0, at(stroke.back()));
    }
    EXPECT_EQ(canvas->ink().strokes.size(), tree->strokes.size());
    // Strokes follow each other here without a wait between them, unlike in Draw, so only the
    // answer to the whole character is checked.
    QTRY_VERIFY(!pad_.Waiting());
    EXPECT_EQ(pad_.Candidates().value(0), QStringLiteral("木"));
}

TEST_F(HandwritingPadTest, UndoTakesBackTheLastStrokeAndAsksAgain) {
    ASSERT_NO_FATAL_FAILURE(Draw(u"木"));
    const QStringList whole = pad_.Candidates();
    ASSERT_EQ(whole.value(0), QStringLiteral("木"));
    ClickButton(QStringLiteral("획 지우기"));
    // 木 has four strokes, so one undo leaves three.
    EXPECT_EQ(pad_.Canvas()->ink().strokes.size(), 3u);
    QTRY_VERIFY(!pad_.Waiting());
    // The candidates of three strokes.
    EXPECT_NE(pad_.Candidates(), whole);
    // The last stroke drawn again gives the first answer again.
    DrawStroke(Medians().Find(u"木")->strokes.back());
    QTRY_VERIFY(!pad_.Waiting());
    // The same points on a canvas of the same size give the same ink, so the whole list is
    // compared, not just its first entry.
    EXPECT_EQ(pad_.Candidates(), whole);
}

TEST_F(HandwritingPadTest, ClickingACandidateChoosesIt) {
    ASSERT_NO_FATAL_FAILURE(Draw(u"永"));
    // The spy is attached after the drawing, so it counts only what the click emits.
    QSignalSpy chosen(&pad_, &HandwritingPad::candidateChosen);
    QListWidget* list = pad_.CandidateList();
    ASSERT_GE(list->count(), 2);
    const QRect second = list->visualItemRect(list->item(1));
    // An item view takes its mouse events on the viewport, and visualItemRect is in the viewport's
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), list->item(1)->text());
}

// A model whose header is whole and whose body is damaged leaves the pad without candidates,
// saying so, instead of bringing the program down.
TEST(HandwritingPadModelTest, ADamagedModelDisablesThePadInsteadOfEndingTheProgram) {
    test::TempDir dir;
    std::ifstream in(SOLDAON_HANDWRITING_MODEL, std::ios::binary);
    std::string model((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The replacement below starts at byte 1000, and std::string throws if that lies past the end.
    ASSERT_GT(model.size(), 1000u);
    // Everything from byte 1000 on is overwritten and the length is kept: of 5000 bytes, the first
    // 1000 stay and 4000 change.
    model.replace(1000, std::string::npos, model.size() - 1000, '\x11');
    const std::string path = dir.path() + "/damaged.model";
    test::WriteFile(path, model);

    HandwritingPad pad(path);
    pad.show();
    // The canvas being disabled is the sign that the model was refused; it is waited for, as it
    // need not have happened when the constructor returns.
    QTRY_VERIFY_WITH_TIMEOUT(!pad.Canvas()->isEnabled(), 5000);
    EXPECT_TRUE(pad.Candidates().isEmpty());
}

// Presses on the margin beside the drawing square make no stroke; the describer's text is in
// each candidate's tooltip.
TEST_F(HandwritingPadTest, ClicksBesideTheSquareDrawNothingAndCandidatesSayTheirReadings) {
    InkCanvas* canvas = pad_.Canvas();
    const QPoint topLeft = canvas->ToWidget({0, 0}).toPoint();
    const QPoint bottomRight = canvas->ToWidget({kInkBox - 1, kInkBox - 1}).toPoint();
    std::vector<QPoint> outside;
    // Each point lies 3 pixels outside the square, and is added only where the margin keeps it
    // inside the canvas: a top edge at y = 40 gives y = 37, one at y = 3 gives none.
    if (topLeft.y() > 3) outside.push_back({canvas->width() / 2, topLeft.y() - 3});
    if (bottomRight.y() < canvas->height() - 4)
        outside.push_back({canvas->width() / 2, bottomRight.y() + 3});
    if (topLeft.x() > 3) outside.push_back({topLeft.x() - 3, canvas->height() / 2});
    ASSERT_FALSE(outside.empty()) << "the canvas is square";
    for (const QPoint p : outside) {
        QTest::mouseClick(canvas, Qt::LeftButton, {}, p);
        // A drag that starts in the margin and moves to ink point (500, 500) must leave no stroke
        // either: where the press falls decides.
        QTest::mousePress(canvas, Qt::LeftButton, {}, p);
        QTest::mouseMove(canvas, canvas->ToWidget({500, 500}).toPoint());
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, canvas->ToWidget({500, 500}).toPoint());
    }
    EXPECT_TRUE(canvas->ink().strokes.empty());
    EXPECT_FALSE(pad_.Waiting());

    // Only 木 gets a description; the empty string for the others brings out the shorter tooltip
    // checked last.
    pad_.SetDescriber([](const QString& c) {
        return c == QStringLiteral("木") ? QStringLiteral("나무 목") : QString();
    });
    ASSERT_NO_FATAL_FAILURE(Draw(u"木"));
    QListWidget* list = pad_.CandidateList();
    ASSERT_EQ(list->item(0)->text(), QStringLiteral("木"));
    EXPECT_EQ(list->item(0)->toolTip(), QStringLiteral("木 나무 목 (눌러서 열기)"));
    EXPECT_EQ(list->item(1)->toolTip(), list->item(1)->text() + QStringLiteral(" 열기"));
}

}  // namespace
}  // namespace soldaon

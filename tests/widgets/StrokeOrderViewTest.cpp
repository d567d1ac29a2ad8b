// SPDX-License-Identifier: MIT
// The stroke order: strokes drawn one after another, the replay, and a character without data.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "widgets/StrokeOrderView.h"

namespace soldaon {
namespace {

// A fixture of two strokes far apart (a dot at the top left, a bar at the
// bottom right), so that each one's middle is clear of the other.
const Ink kTwoStrokes{{{{150, 150}, {250, 250}}, {{500, 800}, {900, 800}}}};

bool DarkAt(const QImage& image, QPointF p) {
    return qGray(image.pixel(p.toPoint())) < 128;
}

class StrokeOrderViewTest : public testing::Test {
  protected:
    void SetUp() override {
        view_.resize(240, 270);
        view_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    }
    QPointF At(InkPoint p) const { return view_.ToWidget(p); }
    StrokeOrderView view_;
};

TEST_F(StrokeOrderViewTest, StrokesAreDrawnOneAfterAnotherAndAgainOnReplay) {
    view_.SetStrokes(&kTwoStrokes);
    EXPECT_TRUE(view_.Playing());
    EXPECT_EQ(view_.StrokesShown(), 0);
    const QPointF first = At({200, 200});
    const QPointF second = At({700, 800});
    // Both faint at the start.
    QImage image = view_.grab().toImage();
    EXPECT_FALSE(DarkAt(image, first));
    EXPECT_FALSE(DarkAt(image, second));
    // The first stroke stands while the second is still to come.
    QTRY_COMPARE_WITH_TIMEOUT(view_.StrokesShown(), 1, 3000);
    image = view_.grab().toImage();
    EXPECT_TRUE(DarkAt(image, first));
    EXPECT_FALSE(DarkAt(image, second));
    QSignalSpy finished(&view_, &StrokeOrderView::finished);
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(view_.Playing());
    EXPECT_EQ(view_.StrokesShown(), 2);
    image = view_.grab().toImage();
    EXPECT_TRUE(DarkAt(image, first));
    EXPECT_TRUE(DarkAt(image, second));

    ASSERT_TRUE(view_.ReplayButton()->isVisible());
    QTest::mouseClick(view_.ReplayButton(), Qt::LeftButton);
    EXPECT_TRUE(view_.Playing());
    EXPECT_EQ(view_.StrokesShown(), 0);
    EXPECT_FALSE(DarkAt(view_.grab().toImage(), second));
}

TEST_F(StrokeOrderViewTest, ACharacterWithoutDataSaysSo) {
    view_.SetStrokes(&kTwoStrokes);
    view_.SetStrokes(nullptr);
    EXPECT_FALSE(view_.Playing());
    EXPECT_FALSE(view_.ReplayButton()->isVisible());
    EXPECT_EQ(view_.accessibleDescription(), QStringLiteral("획순 자료가 없습니다"));
    // The words are drawn in the middle of the square.
    const QImage image = view_.grab().toImage();
    int dark = 0;
    for (int x = 0; x < image.width(); ++x) dark += DarkAt(image, QPointF(x, At({500, 500}).y()));
    EXPECT_GT(dark, 0);
}

// A character of many strokes in a small view, as the card shows it: its strokes set before
// the view is shown (the replay button not yet visible), sixteen of them starting at one
// point near the top edge and one at the bottom corner. The square stays above the button,
// every number lies inside the square, and no number covers another.
TEST(StrokeOrderViewLayoutTest, ManyNumbersStayInsideTheSquareAndApart) {
    Ink fan;
    for (int i = 0; i < 16; ++i) fan.strokes.push_back({{500, 20}, {60 * i + 40, 900}});
    fan.strokes.push_back({{990, 990}, {900, 990}});
    QWidget card;
    auto* view = new StrokeOrderView(&card);
    view->setFixedSize(144, 174);
    view->SetStrokes(&fan);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    view->Finish();
    const QRectF square = view->Square();
    EXPECT_LE(square.bottom(), view->ReplayButton()->geometry().top());
    const qreal r = view->NumberRadius();
    for (int i = 0; i < view->StrokeCount(); ++i) {
        const QPointF c = view->NumberCentre(i);
        EXPECT_TRUE(square.contains(QRectF(c - QPointF(r, r), QSizeF(2 * r, 2 * r)))) << i;
        for (int j = 0; j < i; ++j) {
            EXPECT_GE(QLineF(c, view->NumberCentre(j)).length(), 2 * r - 0.5) << i << " " << j;
        }
    }
    // The first number sits at its stroke's start; every stroke is drawn inside the square.
    EXPECT_LT(QLineF(view->NumberCentre(0), view->ToWidget({500, 20})).length(), 0.5 + r);
    EXPECT_TRUE(square.contains(view->ToWidget({0, 0})));
    EXPECT_TRUE(square.contains(view->ToWidget({999, 999})));
}

}  // namespace
}  // namespace soldaon

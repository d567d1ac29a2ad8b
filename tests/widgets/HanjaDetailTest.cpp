// SPDX-License-Identifier: MIT
// The detail panel's pixels: frame, radical picture from the strip, texts.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "core/hanja/HanjaResults.h"
#include "hanja/RadicalArtwork.h"
#include "tests/core/ResultLines.h"
#include "widgets/CGridCtrl.h"
#include "widgets/GlyphPanel.h"
#include "widgets/HanjaDetail.h"
#include "widgets/HanjaGrid.h"

namespace soldaon {
namespace {

using test::ResultLine;

// A strip whose every square is different: the square's index in binary along its top row,
// and a diagonal shifted by the index.
QImage MakeTestStrip() {
    // 160 by 384 pixels hold 10 squares of 16 across and 24 down, so indices 0 to 239 all have a
    // square.
    QImage strip(160, 384, QImage::Format_Mono);
    // In a mono image a pixel value is an index into this table: 0 is black and 1 is white, so
    // fill(1) below gives a white ground.
    strip.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    strip.fill(1);
    for (int r = 0; r < 240; ++r) {
        // Squares run left to right, then down: index 233 is column 3 of row 23, which puts its
        // corner at (48, 368).
        const int x0 = 16 * (r % 10), y0 = 16 * (r / 10);
        for (int bit = 0; bit < 8; ++bit) {
            // Bit n blackens pixel 2n of the top row. Index 40 is 32 + 8, so pixels 10 and 6 are
            // black. Eight bits suffice for indices below 240.
            if (r & (1 << bit)) strip.setPixel(x0 + 2 * bit, y0, 0);
        }
        // Starts at 1 to leave the top row to the index. The modulo keeps the diagonal inside its
        // own square, but its shift repeats every 16 indices, so only the top row makes all
        // squares differ.
        for (int i = 1; i < 16; ++i) strip.setPixel(x0 + (i + r) % 16, y0 + i, 0);
    }
    return strip;
}

// The bounds are inclusive, as QRect's bottom() and right() are. One pixel that is off-white, such
// as a smoothed text edge, is enough to return false.
bool AllWhite(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != Qt::white) return false;
        }
    }
    return true;
}

// The page's arrangement: grid, panel (the 91 × 28 template button: 159 × 49 pixels) and
// detail field, the panel drawn by DrawHanjaDetail.
class DetailFixture : public testing::Test {
  protected:
    void SetUp() override {
        // The result list is shared by the whole test program, so leftovers go first. Grid row n
        // shows entry n - 1, because row 0 is the heading.
        HanjaResults().clear();
        HanjaResults().push_back(ResultLine({u"一", u"1", u"일", u"한", u"0", u"0", u"하나"}));
        HanjaResults().push_back(
            ResultLine({u"龠", u"17", u"약", u"피리", u"0", u"233", u"피리 약"}));
        HanjaResults().push_back(ResultLine({u"家", u"10", u"가", u"집", u"7", u"40", u""}));
        // The sixth part is the radical's index. 250 lies beyond the radicals, for the test of an
        // unknown radical.
        HanjaResults().push_back(ResultLine({u"?", u"8", u"가", u"", u"5", u"250", u"x"}));
        grid.resize(233, 126);
        // The grid is laid out but never filled here: the drawing needs only its selected row and
        // takes the texts from the result list.
        LayoutHanjaGrid(grid, 1);
        panel.resize(159, 49);
        // A marker: while the field still reads "before", no drawing has touched it.
        detail.setText(QStringLiteral("before"));
        // Drawing also writes the explanation into the detail field, so a test must paint the
        // panel before it looks at the field.
        QObject::connect(&panel, &GlyphPanel::drawItem, [this](QPainter* painter) {
            DrawHanjaDetail(*painter, grid, panel, detail, art);
        });
        grid.show();
    }
    void TearDown() override { HanjaResults().clear(); }

    // grab() paints at once, through the drawItem connection, so on return both the picture and
    // the detail field belong to this row.
    QImage PanelFor(int row) {
        grid.SetSelectedRange(row, 0, row, 3);
        return panel.grab().toImage();
    }

    // The text as the panel draws it in its own font, on white, in an image of the panel.
    QImage Reference(const QRect& rect, const QString& text) {
        // Starts white because smoothed glyph edges blend with their background; another ground
        // would give other pixels than the panel's.
        QImage image(panel.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(panel.font());
        painter.setPen(panel.palette().color(QPalette::WindowText));
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, text);
        return image;
    }

    // Images of different formats never compare equal, so both are converted first. Cutting out
    // the area keeps the frame and neighbouring texts out of the comparison.
    static bool SameIn(const QImage& a, const QImage& b, const QRect& area) {
        return a.convertToFormat(QImage::Format_RGB32).copy(area) ==
               b.convertToFormat(QImage::Format_RGB32).copy(area);
    }

    CGridCtrl grid;
    GlyphPanel panel;
    QLineEdit detail;
    // Must stay declared before art, which is built from it: members are initialised in the order
    // of their declaration.
    const QImage strip = MakeTestStrip();
    RadicalArtwork art{strip};
};

TEST_F(DetailFixture, WithoutResultsOnlyTheWhiteFramedPanel) {
    HanjaResults().clear();
    const QImage image = PanelFor(1);
    EXPECT_EQ(image.pixelColor(0, 0), Qt::black);
    // The panel is 159 by 49, so this is its last pixel. The one-pixel frame leaves an inside of
    // 157 by 47 starting at (1, 1).
    EXPECT_EQ(image.pixelColor(158, 48), Qt::black);
    EXPECT_EQ(image.pixelColor(80, 0), Qt::black);
    EXPECT_TRUE(AllWhite(image, QRect(1, 1, 157, 47)));
    EXPECT_EQ(detail.text(), QStringLiteral("before"));
}

// The program scales its whole interface, often by a fraction (1.5 on a 700-pixel screen),
// so a panel may start half-way into a device pixel and be clipped there: the frame must
// still show on all four sides. The panel is painted as the window paints it, moved to its
// place and clipped to its rectangle; the outermost painted pixels of each side are black.
TEST_F(DetailFixture, TheFrameShowsOnEverySideAtAFractionalScale) {
    HanjaResults().clear();
    for (const qreal scale : {1.0, 1.5, 2.0}) {
        // At scale 1.5 the second place starts at device pixel (112.5, 67.5), the half-way case;
        // at 1 and 2 it falls on whole pixels.
        for (const QPoint place : {QPoint(0, 0), QPoint(75, 45)}) {
            SCOPED_TRACE(testing::Message() << scale << " at " << place.x() << "," << place.y());
            QImage image(QSize(480, 300), QImage::Format_RGB32);
            image.setDevicePixelRatio(scale);
            // Red is a colour the empty panel does not use, so any pixel that is no longer red was
            // painted.
            image.fill(Qt::red);
            {
                // The inner block ends the painter before the pixels are read.
                QPainter painter(&image);
                painter.translate(place);
                // Set after the translation, so the clip moves with the panel.
                painter.setClipRect(panel.rect());
                DrawHanjaDetail(painter, grid, panel, detail, art);
            }
            QRect painted;  // in device pixels
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // Uniting with a null rectangle gives the other one, so painted grows from
                    // nothing to the bounding box of all painted pixels.
                    if (image.pixelColor(x, y) != Qt::red) painted |= QRect(x, y, 1, 1);
                }
            }
            ASSERT_FALSE(painted.isEmpty());
            const QPoint mid = painted.center();
            EXPECT_EQ(image.pixelColor(mid.x(), painted.top()), Qt::black);
            EXPECT_EQ(image.pixelColor(mid.x(), painted.bottom()), Qt::black);
            EXPECT_EQ(image.pixelColor(painted.left(), mid.y()), Qt::black);
            EXPECT_EQ(image.pixelColor(painted.right(), mid.y()), Qt::black);
            EXPECT_EQ(image.pixelColor(mid), Qt::white);
        }
    }
}

TEST_F(DetailFixture, HeadingOrNoSelectionLeavesThePanelWhite) {
    // The list still has its four entries here, so the panel stays white because of the selection
    // alone.
    EXPECT_TRUE(AllWhite(PanelFor(0), QRect(1, 1, 157, 47)));
    grid.SetSelectedRange(-1, -1, -1, -1);
    EXPECT_TRUE(AllWhite(panel.grab().toImage(), QRect(1, 1, 157, 47)));
    EXPECT_TRUE(AllWhite(PanelFor(6), QRect(1, 1, 157, 47)));  // row past the results
    EXPECT_EQ(detail.text(), QStringLiteral("before"));
}

TEST_F(DetailFixture, RadicalPictureIsCopiedFromItsSquareOfTheStrip) {
    struct Case {
        int row;
        QPoint corner;
    };
    // The corners follow from radicals 0, 233 and 40: the last is column 0 of row 4, so (0, 64).
    for (const Case c : {Case{1, {0, 0}}, Case{2, {48, 368}}, Case{3, {0, 64}}}) {
        SCOPED_TRACE(c.row);
        const QImage image = PanelFor(c.row).convertToFormat(QImage::Format_RGB32);
        const QImage expected =
            strip.copy(QRect(c.corner, QSize(16, 16))).convertToFormat(QImage::Format_RGB32);
        // The picture's place in the panel is (50, 2), copied pixel for pixel without scaling.
        EXPECT_EQ(image.copy(50, 2, 16, 16), expected);
    }
}

TEST_F(DetailFixture, DrawsHanjaNameAndStrokesAndSetsTheExplanation) {
    const QImage image = PanelFor(3);     // 家: radical 40 "갓머리", 7 remaining, 10 total
    EXPECT_EQ(detail.text(), QString());  // an empty explanation empties the field
    EXPECT_FALSE(AllWhite(image, QRect(5, 2, 45, 46)));  // the hanja
    // A QRect made from two points includes both, so this one runs past the panel's right and
    // bottom edges. The areas compared below stop at x 157 and y 47, inside the frame.
    const QRect strokes(QPoint(66, 27), QPoint(179, 56));
    EXPECT_TRUE(
        SameIn(image, Reference(strokes, QStringLiteral("7획(총:10획)")), QRect(66, 27, 92, 21)));
    // The counter-check: one different digit must show, or the match above would prove nothing.
    EXPECT_FALSE(
        SameIn(image, Reference(strokes, QStringLiteral("7획(총:11획)")), QRect(66, 27, 92, 21)));
    const QRect name(QPoint(70, 2), QPoint(179, 26));
    EXPECT_TRUE(SameIn(image, Reference(name, QStringLiteral("갓머리부")), QRect(70, 2, 88, 25)));

    PanelFor(1);
    EXPECT_EQ(detail.text(), QStringLiteral("하나"));
}

TEST_F(DetailFixture, ALongExplanationShowsFromItsBeginning) {
    const QString longText = QStringLiteral("집 가 / house, home, residence; family").repeated(3);
    HanjaResults()[0] =
        ResultLine({u"家", u"10", u"가", u"집", u"7", u"40", longText.toStdU16String()});
    detail.resize(233, 21);
    detail.show();
    PanelFor(1);
    EXPECT_EQ(detail.text(), longText);
    // setText leaves the cursor at the end and a line edit scrolls to its cursor, so a text wider
    // than the field would show its tail unless the cursor is moved back.
    EXPECT_EQ(detail.cursorPosition(), 0);
}

TEST_F(DetailFixture, RadicalOutsideTheTableDrawsNeitherPictureNorName) {
    const QImage image = PanelFor(4);
    // Covers both the picture's place and the name's, down to y 25, just above the strokes.
    EXPECT_TRUE(AllWhite(image, QRect(50, 2, 108, 24)));
    EXPECT_FALSE(AllWhite(image, QRect(66, 27, 92, 21)));  // the strokes still show
    EXPECT_EQ(detail.text(), QStringLiteral("x"));
}

TEST_F(DetailFixture, TappingARowRedrawsThePanelForIt) {
    // The empty qOverload picks update() without arguments; the click's three values are dropped.
    QObject::connect(&grid, &CGridCtrl::gridClick, &panel, qOverload<>(&QWidget::update));
    panel.show();
    // Rows are 21 pixels high, so y 52 falls in row 2, which spans 42 to 62. The press alone
    // selects, with no release.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(10, 21 * 2 + 10));
    EXPECT_EQ(grid.FirstSelectedRow(), 2);
    const QImage image = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.copy(50, 2, 16, 16),
              strip.copy(48, 368, 16, 16).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(detail.text(), QStringLiteral("피리 약"));
}

}  // namespace
}  // namespace soldaon

namespace soldaon {
namespace {

int BlackPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Counts exact black only; the comparison adds 1 or 0.
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == Qt::black;
    }
    return n;
}

TEST(RadicalStrip, Bitmap111IsCompiledInAndThePanelDrawsFromIt) {
    const RadicalArtwork& art = TheRadicalArtwork();
    ASSERT_EQ(art.Strip().size(), QSize(160, 384));
    // The first square, both sides of the step from the first strip row to the second, and the
    // last radical.
    for (int r : {0, 9, 10, 233}) {
        const QImage glyph = art.Glyph(r);
        ASSERT_EQ(glyph.size(), QSize(16, 16)) << r;
        EXPECT_GT(BlackPixels(glyph), 4) << r;
        EXPECT_EQ(glyph, art.Strip().copy(16 * (r % 10), 16 * (r / 10), 16, 16)) << r;
    }
    // The squares after the last entry hold no radical.
    EXPECT_EQ(BlackPixels(art.Strip().copy(64, 368, 96, 16)), 0);
    // Index 233 is the last one with a picture. Past it Glyph gives a null image, although the
    // strip has room for 240 squares.
    EXPECT_TRUE(art.Glyph(234).isNull());

    HanjaResults().clear();
    HanjaResults().push_back(test::ResultLine({u"龠", u"17", u"약", u"피리", u"0", u"233", u""}));
    CGridCtrl grid;
    grid.resize(233, 126);
    LayoutHanjaGrid(grid, 1);
    // Filling also selects the first result, so the panel has a row to draw without a
    // SetSelectedRange call.
    FillHanjaGrid(grid);
    GlyphPanel panel;
    panel.resize(159, 49);
    QLineEdit detail;
    QObject::connect(&panel, &GlyphPanel::drawItem, [&](QPainter* painter) {
        DrawHanjaDetail(*painter, grid, panel, detail, art);
    });
    const QImage image = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.copy(50, 2, 16, 16), art.Glyph(233).convertToFormat(QImage::Format_RGB32));
    // There is no fixture to tidy up after this test, so it empties the shared list itself.
    HanjaResults().clear();
}

}  // namespace
}  // namespace soldaon

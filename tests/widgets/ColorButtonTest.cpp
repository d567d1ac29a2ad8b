// SPDX-License-Identifier: MIT
// The colour button's face and caption in its states, pressed by real mouse events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>

#include "widgets/ColorButton.h"

namespace soldaon {
namespace {

const QColor kNormalText(255, 255, 255), kNormalFace(72, 148, 232);
const QColor kPressedText(255, 255, 0), kPressedFace(14, 62, 110);

class ColorButtonFixture : public testing::Test {
  protected:
    void SetUp() override {
        button.resize(60, 24);
        SetPadColors(button);
        button.show();
    }
    QImage Image() { return button.grab().toImage(); }

    static int Distance(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    }

    // How many pixels inside the frame are nearer to ink than to face: the caption's pixels
    // when the caption is drawn in ink on that face (the caption is antialiased).
    int Count(const QImage& image, const QColor& ink, const QColor& face) {
        int n = 0;
        for (int y = 2; y < image.height() - 2; ++y) {
            for (int x = 2; x < image.width() - 2; ++x) {
                const QColor p = image.pixelColor(x, y);
                n += Distance(p, ink) < Distance(p, face);
            }
        }
        return n;
    }

    ColorButton button{QStringLiteral("CLR")};
};

TEST_F(ColorButtonFixture, NormalFaceAndCaption) {
    const QImage image = Image();
    EXPECT_EQ(image.pixelColor(4, 4), kNormalFace);
    EXPECT_GT(Count(image, kNormalText, kNormalFace), 20);
}

TEST_F(ColorButtonFixture, PressedBetweenStylusDownAndUp) {
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_TRUE(button.IsPressed());
    QImage image = Image();
    EXPECT_EQ(image.pixelColor(4, 4), kPressedFace);
    EXPECT_GT(Count(image, kPressedText, kPressedFace), 20);
    // Yellow, not white: no pixel leans to white more than to yellow.
    EXPECT_EQ(Count(image, kNormalText, kPressedText), 0);

    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicked.count(), 1);
    image = Image();
    EXPECT_EQ(image.pixelColor(4, 4), kNormalFace);
}

TEST_F(ColorButtonFixture, DisabledIsGreyWithTheNormalCaptionColour) {
    button.setEnabled(false);
    const QImage image = Image();
    EXPECT_EQ(image.pixelColor(4, 4), QColor(128, 128, 128));
    EXPECT_GT(Count(image, kNormalText, QColor(128, 128, 128)), 20);
}

TEST_F(ColorButtonFixture, SearchColoursAndTheFrameOutsideTheFace) {
    SetSearchColors(button);
    const QImage image = Image();
    EXPECT_EQ(image.pixelColor(4, 4), QColor(128, 128, 255));
    // The two-pixel button frame is not face.
    EXPECT_NE(image.pixelColor(0, 12), QColor(128, 128, 255));
    EXPECT_NE(image.pixelColor(59, 12), QColor(128, 128, 255));
}

}  // namespace
}  // namespace soldaon

namespace soldaon {
namespace {

// Return in a field of the sheet (a dialog) must not press a colour button that happens to
// come next in the focus chain.
TEST_F(ColorButtonFixture, WithTheFocusItShowsAFrameAndTheKeysPressIt) {
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    const QImage unfocused = Image();
    QApplication::setActiveWindow(&button);
    button.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button.hasFocus());
    // The dotted frame in the caption colour adds caption-coloured pixels to the face.
    EXPECT_GT(Count(Image(), kNormalText, kNormalFace), Count(unfocused, kNormalText, kNormalFace));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        QTest::keyClick(&button, key);
    }
    EXPECT_EQ(clicks.count(), 3);
    QTest::keyClick(&button, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks.count(), 3);
}

TEST(ColorButtonInADialog, ReturnInAFieldPressesNoButton) {
    QDialog dialog;
    auto* field = new QLineEdit(&dialog);
    auto* button = new ColorButton(QStringLiteral("ㄱ"), &dialog);
    button->move(0, 30);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
}  // namespace soldaon

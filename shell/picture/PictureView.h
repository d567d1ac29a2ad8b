// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

#include "core/ocr/PictureReader.h"

// A picture and what was read in it: the picture scaled to the widget (its shape kept), a box
// around every hanja that was read, the chosen one drawn stronger. A click on a box, or Enter
// on the chosen one, asks for it to be corrected (glyphActivated); Left and Right choose the
// previous and next hanja. The view only shows; the text it shows is set by its owner.
namespace soldaon {

class PictureView : public QWidget {
    Q_OBJECT

  public:
    explicit PictureView(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture, std::shared_ptr<const PictureText> text);
    // The same picture with a corrected text; the chosen glyph stays chosen.
    void UpdateText(std::shared_ptr<const PictureText> text);
    const QImage& Picture() const { return picture_; }
    // The glyph chosen, as (line, glyph), or (-1, -1).
    QPair<int, int> Current() const { return current_; }
    // The rectangle of a glyph in the widget's coordinates (empty when there is none).
    QRect GlyphRect(int line, int glyph) const;

    QSize sizeHint() const override;

  signals:
    void glyphActivated(int line, int glyph, const QPoint& globalPos);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QRectF Target() const;  // where the picture is drawn
    void Step(int by);

    QImage picture_;
    std::shared_ptr<const PictureText> text_;
    QPair<int, int> current_{-1, -1};
};

}  // namespace soldaon

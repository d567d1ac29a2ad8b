// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>
#include <QPolygonF>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include "core/handwriting/Ink.h"

class QPainter;
class QPen;
class QToolButton;

// A character's stroke order: its strokes drawn one after another, each along the way the pen
// goes, numbered at the point where it starts; the strokes still to come show faintly. When
// the drawing has finished, every stroke stands with its number; 다시 보기 draws it again.
// Strokes and numbers stay inside the square; a number whose place is taken by an earlier one
// moves along its stroke or beside its start.
// A character without stroke data shows "획순 자료가 없습니다".
//
// Each tick of the drawing paints only the stroke being drawn over a picture of the rest,
// which is made once per stroke.
//
// The strokes are the stroke medians (core/handwriting/StrokeMedians.h) in the Ink box, which the
// view maps onto the largest centred square it holds. The view owns its timer and its button.
namespace soldaon {

class StrokeOrderView : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kStrokeMilliseconds = 450;  // to draw one stroke
    static constexpr int kPauseMilliseconds = 150;   // between two strokes

    explicit StrokeOrderView(QWidget* parent = nullptr);

    // The strokes to show (copied), or null for a character without stroke data. Starts the
    // drawing from its first stroke.
    void SetStrokes(const Ink* strokes);

    bool HasStrokes() const { return !strokes_.strokes.empty(); }
    int StrokeCount() const { return static_cast<int>(strokes_.strokes.size()); }
    // Strokes drawn whole so far (all of them once the drawing has finished).
    int StrokesShown() const { return shown_; }
    bool Playing() const { return timer_.isActive(); }
    QToolButton* ReplayButton() const { return replay_; }
    // The widget point of a box point.
    QPointF ToWidget(InkPoint p) const;
    // The square the strokes are drawn in, and where a stroke's number goes (its circle's
    // centre and radius).
    QRectF Square() const;
    QPointF NumberCentre(int stroke) const;
    qreal NumberRadius() const;

    QSize sizeHint() const override { return {200, 200}; }

  public slots:
    void Replay();
    // Shows every stroke at once and stops the drawing.
    void Finish();

  signals:
    void finished();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The strokes and their numbers in widget points, for the present size.
    void Place();
    QPolygonF ToWidget(const InkStroke& stroke) const;
    void Step();
    QPen StrokePen(const QRectF& square, const QColor& color) const;
    // The square with the strokes to come, the strokes drawn and their numbers.
    void DrawSteady(QPainter& painter, const QRectF& square) const;
    void DrawNumber(QPainter& painter, const QRectF& square, int stroke) const;

    Ink strokes_;
    QVector<QPolygonF> whole_;  // strokes_ in widget points, remade on resize
    QVector<QPointF> numbers_;  // the centre of each stroke's number, remade with whole_
    int shown_ = 0;             // strokes drawn whole
    int elapsed_ = 0;           // milliseconds into the present stroke and its pause
    QPolygonF partial_;         // the part of the present stroke drawn so far
    QTimer timer_;
    QToolButton* replay_;
    // DrawSteady's picture, made again when a stroke is finished, at a new size or palette.
    QPixmap layer_;
    int layerShown_ = -1;
    qint64 layerPalette_ = 0;
};

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

#include <QGraphicsView>

class QGraphicsProxyWidget;

// The view that shows the main sheet zoomed: the sheet (a top-level widget without parent)
// is embedded whole in a scene of its own and drawn at Zoom() times its size, centred in the
// view; scroll bars appear only while the zoomed sheet is larger than the view. Keyboard,
// mouse and input-method events reach the sheet's widgets through the view.
//
// Assistive technology sees the sheet as the view's one child, and the view as the sheet's
// parent, as if the sheet were an ordinary child widget (a widget in a scene has no
// accessible parent of its own); the program's windows, as assistive technology lists them,
// leave out the hidden window Qt makes for the embedded sheet, so that it is seen once.
//
// The view owns the scene and the proxy; the sheet belongs to the proxy from Embed on.
namespace soldaon {

// The zoom steps of the window, smallest first; 1 is the sheet's own size.
inline constexpr double kZoomSteps[] = {0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25,
                                        1.5, 1.75, 2.0,  2.5, 3.0, 3.5, 4.0};
inline constexpr double kMinZoom = 0.5;
inline constexpr double kMaxZoom = 4.0;

// The step after (or before) zoom.
double NextZoomStep(double zoom);
double PreviousZoomStep(double zoom);

class SheetView : public QGraphicsView {
    Q_OBJECT

  public:
    explicit SheetView(QWidget* parent = nullptr);

    // Embeds sheet; it must have no parent. Only the first call does anything.
    void Embed(QWidget* sheet);
    QWidget* Sheet() const;

    double Zoom() const { return zoom_; }
    // Clamped to kMinZoom..kMaxZoom.
    void SetZoom(double zoom);
    // The room the view gives the sheet: its size inside the frame, scroll bars included.
    QSize Room() const;
    // The zoom at which the whole sheet fills the room.
    double FitZoom() const;
    // The room that shows the sheet whole at zoom.
    QSize RoomFor(double zoom) const;

    QSize sizeHint() const override;

  signals:
    // The room changed size (the window was resized); scroll bars coming or going do not
    // count.
    void roomResized();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QSize SheetSize() const;

    QGraphicsProxyWidget* proxy_ = nullptr;
    double zoom_ = 1.0;
    QSize room_;
};

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#include "shell/SheetView.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace soldaon {

namespace {

// The view, with the embedded sheet as its only child.
class ViewAccessible : public QAccessibleWidget {
  public:
    explicit ViewAccessible(SheetView* view) : QAccessibleWidget(view, QAccessible::Pane) {}
    int childCount() const override { return Sheet() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        // The same test as in childCount keeps the two in step: before Embed there are 0 children
        // and index 0 gives null, afterwards exactly index 0 is valid.
        return index == 0 && Sheet() != nullptr ? QAccessible::queryAccessibleInterface(Sheet())
                                                : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && Sheet() != nullptr && child->object() == Sheet() ? 0 : -1;
    }

  private:
    // The cast holds because the constructor takes nothing but a SheetView. The sheet is asked for
    // anew on each call, so an interface made before Embed still finds it later.
    QWidget* Sheet() const { return static_cast<SheetView*>(widget())->Sheet(); }
};

// An embedded sheet, whose parent is the view that shows it.
class EmbeddedAccessible : public QAccessibleWidget {
  public:
    EmbeddedAccessible(QWidget* sheet, SheetView* view)
        : QAccessibleWidget(sheet, QAccessible::Client), view_(view) {}
    QAccessibleInterface* parent() const override {
        // view_ is a QPointer, so it turns null when the view is destroyed; an interface that
        // outlives the view then falls back to Qt's own answer.
        return view_ != nullptr ? QAccessible::queryAccessibleInterface(view_.data())
                                : QAccessibleWidget::parent();
    }

  private:
    QPointer<SheetView> view_;
};

// The view of an embedded widget, if it is one.
SheetView* ViewOf(QWidget* widget) {
    // Qt sets the proxy on the embedded top-level widget only, so a widget inside the sheet has
    // none and gives nullptr here.
    const QGraphicsProxyWidget* proxy = widget->graphicsProxyWidget();
    if (proxy == nullptr || proxy->scene() == nullptr) return nullptr;
    for (QGraphicsView* view : proxy->scene()->views()) {
        if (auto* sheetView = qobject_cast<SheetView*>(view)) return sheetView;
    }
    return nullptr;
}

// The program as assistive technology sees it: its windows, each once. A sheet embedded in a
// view has a window of its own for Qt (hidden, never on the screen); it is the view's child
// and no window of the program.
class ApplicationAccessible : public QAccessibleObject {
  public:
    explicit ApplicationAccessible(QApplication* app) : QAccessibleObject(app) {}

    QAccessibleInterface* parent() const override { return nullptr; }
    int childCount() const override { return static_cast<int>(Windows().size()); }
    QAccessibleInterface* child(int index) const override {
        // The list is built afresh on each call since windows come and go; the bounds check covers
        // an index taken from an earlier, longer list.
        const QObjectList windows = Windows();
        return index >= 0 && index < windows.size()
                   ? QAccessible::queryAccessibleInterface(windows[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr ? static_cast<int>(Windows().indexOf(child->object())) : -1;
    }
    QAccessibleInterface* focusChild() const override {
        QWidget* active = QApplication::activeWindow();
        return active != nullptr ? QAccessible::queryAccessibleInterface(active) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QCoreApplication::applicationName() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Application; }
    QAccessible::State state() const override { return {}; }

  private:
    static QObjectList Windows();
};

// The view of an embedded widget, if it is one.
SheetView* ViewOf(QWidget* widget);

QObjectList ApplicationAccessible::Windows() {
    QObjectList windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // Menus and drop-down lists are popups that come and go with the window that opened them,
        // so they are not counted as windows of the program.
        if (window->type() == Qt::Popup || window->type() == Qt::Desktop) continue;
        QAccessibleInterface* root = window->accessibleRoot();
        QObject* object = root != nullptr ? root->object() : nullptr;
        if (object == nullptr) continue;
        auto* widget = qobject_cast<QWidget*>(object);
        // Leaves out the hidden window of an embedded sheet. It is reached through
        // ViewAccessible::child instead; listed here too, it would be met twice.
        if (widget != nullptr && ViewOf(widget) != nullptr) continue;
        windows << object;
    }
    return windows;
}

// Qt asks this factory for each object that needs an interface. A null result hands the object on
// to Qt's other factories, so ordinary widgets keep their usual interfaces.
QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
    if (auto* app = qobject_cast<QApplication*>(object)) return new ApplicationAccessible(app);
    if (auto* view = qobject_cast<SheetView*>(object)) return new ViewAccessible(view);
    auto* widget = qobject_cast<QWidget*>(object);
    // An embedded sheet has no parent widget and so still counts as a window; the test spares
    // ordinary child widgets the search for a view. A window that is not embedded gets null from
    // ViewOf and falls through.
    if (widget != nullptr && widget->isWindow()) {
        if (SheetView* view = ViewOf(widget)) return new EmbeddedAccessible(widget, view);
    }
    return nullptr;
}

}  // namespace

// The margin of 0.005 makes a zoom that is almost a step count as that step: from 0.997 the answer
// is 1.1, not 1.0, which would hardly change the picture. At or above the last step it stays at
// kMaxZoom.
double NextZoomStep(double zoom) {
    for (double step : kZoomSteps) {
        if (step > zoom + 0.005) return step;
    }
    return kMaxZoom;
}

// Keeps the last step clearly below zoom: from 1.3 it passes 1.25, stops at 1.5 and returns 1.25;
// from 1.003 it stops at 1.0 and returns 0.9. At the smallest step the loop ends at once and
// kMinZoom is returned.
double PreviousZoomStep(double zoom) {
    double previous = kMinZoom;
    for (double step : kZoomSteps) {
        if (step >= zoom - 0.005) break;
        previous = step;
    }
    return previous;
}

SheetView::SheetView(QWidget* parent) : QGraphicsView(parent) {
    // The factory serves the whole process, so the static makes the first view install it and
    // later views skip it.
    static const bool accessible = [] {
        QAccessible::installFactory(&MakeInterface);
        return true;
    }();
    (void)accessible;
    setScene(new QGraphicsScene(this));
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    // Both anchors hold the point at the middle of the view in place, so zooming or resizing does
    // not make a scrolled sheet jump.
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setFocusPolicy(Qt::StrongFocus);
}

void SheetView::Embed(QWidget* sheet) {
    if (proxy_ != nullptr || sheet == nullptr) return;
    // The proxy takes over the sheet and deletes it with itself; the scene deletes the proxy, and
    // the view the scene.
    proxy_ = scene()->addWidget(sheet);
    proxy_->setFocus();
    // A scene left to work out its own rectangle only ever grows. Setting it here and at each
    // geometry change lets the scroll range shrink with the sheet. The proxy stays at the scene's
    // origin, so its own bounds serve as scene coordinates.
    setSceneRect(proxy_->boundingRect());
    connect(proxy_, &QGraphicsWidget::geometryChanged, this,
            [this] { setSceneRect(proxy_->boundingRect()); });
}

QWidget* SheetView::Sheet() const {
    return proxy_ != nullptr ? proxy_->widget() : nullptr;
}

QSize SheetView::SheetSize() const {
    // The size of 1 by 1 before Embed is not empty, so FitZoom and RoomFor have something to
    // calculate with.
    return proxy_ != nullptr ? proxy_->size().toSize() : QSize(1, 1);
}

void SheetView::SetZoom(double zoom) {
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Replaces the transform instead of multiplying it, so setting 1.5 twice still gives 1.5.
    setTransform(QTransform::fromScale(zoom_, zoom_));
    // sizeHint depends on zoom_, so a surrounding layout has to be told to ask again.
    updateGeometry();
}

QSize SheetView::Room() const {
    // Measured on the view and not on its viewport, so a scroll bar appearing does not alter the
    // room and a fitted zoom cannot set off its own recalculation.
    return contentsRect().size();
}

double SheetView::FitZoom() const {
    const QSize sheet = SheetSize();
    const QSize room = Room();
    if (sheet.isEmpty() || room.isEmpty()) return zoom_;
    // The tighter direction decides: a sheet of 400 by 300 in a room of 800 by 450 gives the
    // smaller of 2.0 and 1.5, so 1.5. The result is not clamped here; SetZoom does that.
    return std::min(static_cast<double>(room.width()) / sheet.width(),
                    static_cast<double>(room.height()) / sheet.height());
}

QSize SheetView::RoomFor(double zoom) const {
    const QSize sheet = SheetSize();
    // Rounded up so that the last partial pixel fits: a width of 333 at 1.1 is 366.3 and needs
    // 367, where 366 would bring up a scroll bar.
    return QSize(static_cast<int>(std::ceil(sheet.width() * zoom)),
                 static_cast<int>(std::ceil(sheet.height() * zoom)));
}

QSize SheetView::sizeHint() const {
    return RoomFor(zoom_) + (size() - contentsRect().size());
}

void SheetView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    // The viewport's resizes arrive here too (scroll bars shown or hidden); only the view's
    // own count.
    if (Room() == room_) return;
    // Stored before the signal, so a slot that resizes the view again is compared with the new
    // room. room_ starts as an invalid size, so the first resize counts as a change.
    room_ = Room();
    emit roomResized();
}

}  // namespace soldaon

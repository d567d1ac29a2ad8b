// SPDX-License-Identifier: MIT
#include "shell/FirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace soldaon {

namespace {

// Watches the native window for its first exposure. An event filter runs before the window
// paints for the event, so the task is posted: it runs once that paint is done.
class FirstExposureWatcher : public QObject {
  public:
    FirstExposureWatcher(QWindow* window, std::function<void()> task)
        : QObject(window), task_(std::move(task)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window->isExposed()) {
            window->removeEventFilter(this);
            QTimer::singleShot(0, window, std::move(task_));
            deleteLater();
        }
        return false;
    }

  private:
    std::function<void()> task_;
};

}  // namespace

void AfterFirstFrame(QWidget& window, std::function<void()> task) {
    QWindow* native = window.windowHandle();
    if (native == nullptr) {
        QTimer::singleShot(0, &window, std::move(task));
        return;
    }
    new FirstExposureWatcher(native, std::move(task));
}

}  // namespace soldaon

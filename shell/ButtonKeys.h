// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

// Return and Enter press the button that has the keyboard focus, as Space does, in every
// window of the program: Qt's tool buttons and its push buttons outside dialogs take only
// Space. In a dialog a push button keeps Qt's rule (Return presses the default button), and a
// button that takes Return itself (ColorButton) is left to do so.
//
// Install() puts one filter on the application, once; the application owns it.
namespace soldaon {

class ButtonKeys : public QObject {
    Q_OBJECT

  public:
    static void Install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    using QObject::QObject;
};

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <functional>
#include <map>

#include "platform/ui/DialogTemplate.h"

// A widget built from a dialog template: Build() makes every control of the template as a
// child at its place (dialog units converted with the base units of DialogUnits.h), gives it
// its caption and list contents, and files it under its id.
//
// Standard controls become Qt widgets: static → QLabel, icon → QLabel with the icon's
// picture, single-line edit → QLineEdit, multi-line edit → QPlainTextEdit, combo box →
// QComboBox (editable for a drop-down; drawn as the handheld's, see DeviceComboStyle.h; its
// list dropping down as far as the template's height), list box → QListWidget, scroll bar →
// vertical QScrollBar, push button → QPushButton. A ControlFactory may make any control itself (the
// application's own buttons and its grid); it returns null to leave a control to the
// standard making. A grid that no factory makes becomes an empty framed placeholder.
//
// A static directly followed by another control (not a static or an icon) is that control's
// label: its buddy, and the control's accessible name unless it has one.
//
// The page owns its controls (they are its children). Controls are made once; Build() on a
// built page does nothing.
namespace soldaon::ui {

using ControlFactory = std::function<QWidget*(const ControlSpec& desc, QWidget* parent)>;

class DialogPage : public QWidget {
    Q_OBJECT

  public:
    // dialogTemplate must outlive the page (templates are constant data).
    explicit DialogPage(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);

    const DialogTemplate& Template() const { return template_; }
    bool IsBuilt() const { return built_; }

    // Makes the controls; factory may be empty.
    void Build(const ControlFactory& factory);

    // The control of that id, or null (unknown id, or not built yet).
    QWidget* Item(int id) const;
    template <class T>
    T* ItemAs(int id) const {
        return qobject_cast<T*>(Item(id));
    }

    // The page's size in pixels, from the template.
    QSize sizeHint() const override;

  private:
    QWidget* MakeStandardControl(const ControlSpec& desc);

    const DialogTemplate& template_;
    bool built_ = false;
    std::map<int, QWidget*> items_;
};

}  // namespace soldaon::ui

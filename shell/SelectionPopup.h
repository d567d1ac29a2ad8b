// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <memory>

#include "core/user/LookupHistory.h"

class QAction;
class QVBoxLayout;

// The look-up pop-up (보기 → 선택한 글자 바로 찾기, off until turned on): when text holding
// hanja is selected (the X11 primary selection) or copied (the clipboard) in any program, a
// small window near the pointer shows each hanja word of it with its reading and the 훈 of
// its characters ("大韓民國 대한민국 — 큰·나라·백성·나라"), read by the reading window's reader
// (core/reading). A click on a word asks for its card (chosen); Esc, a click elsewhere or the
// pointer leaving it closes it. Where the desktop gives no selection (some Wayland
// compositors) the clipboard alone is watched, and the menu entry says so.
//
// The pop-up owns its rows and its reader, which loads the dictionaries when the pop-up is
// first turned on.
namespace soldaon {

class FindBar;
class MainWindow;
class TextReader;

class SelectionPopup : public QWidget {
    Q_OBJECT

  public:
    explicit SelectionPopup(QWidget* parent = nullptr);
    ~SelectionPopup() override;

    // Makes the pop-up of window, puts its entry into the 보기 menu, and opens a chosen word's
    // card through bar with the window brought to the front; the window owns the pop-up.
    static SelectionPopup* Install(MainWindow& window, FindBar& bar);

    // The checkable menu entry that turns the pop-up on and off; the pop-up owns it.
    QAction* ToggleAction() const { return toggle_; }
    bool Enabled() const;
    // Shows the words of text near the pointer; false (nothing shown) for a text without hanja.
    bool ShowFor(const QString& text);
    // The rows shown, as text: "大韓民國 대한민국 — 큰·나라·백성·나라".
    QStringList Rows() const;

  signals:
    void chosen(const soldaon::Lookup& lookup);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void OnSelection(bool selection);
    // Reads the dictionaries of the installation, once; false when they cannot be read.
    bool Load();

    QAction* toggle_;
    QVBoxLayout* rows_;
    std::unique_ptr<TextReader> reader_;
    bool loaded_ = false;
    QString last_;
};

}  // namespace soldaon

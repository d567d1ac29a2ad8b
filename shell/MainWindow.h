// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>

class QMenu;
class QSplitter;
class QUndoStack;
class QVBoxLayout;

// The desktop window around the main sheet: a menu bar (파일, 편집, 보기, 도움말), room for
// widgets above the sheet, and the sheet itself zoomed to the window (SheetView).
//
// 편집: 되돌리기 (Ctrl+Z) restores the last word entry the word page deleted, exactly, and
// 다시 실행 (Ctrl+Shift+Z) deletes it again, for as long as the program runs; 복사 (Ctrl+C)
// and 자세히 복사 (Ctrl+Shift+C) copy what the current page has chosen (SheetPage::Copy).
//
// The card pane (SetCardPane): beside the sheet, or below it when the window is taller than
// wide, a pane takes the room the sheet does not need; the split between them is the user's to
// move. Without a pane, resizing the window fits the sheet to it.
//
// Zoom: 보기 → 확대 / 축소 / 원래 크기 (Ctrl+=, Ctrl+-, Ctrl+0) step the zoom and resize the
// window to match, the pane keeping its size (a maximised window keeps its size: the pane
// gives or takes the room, and the sheet scrolls when it cannot). The zoom is remembered in the one
// settings file (QSettings "Norvik" / "Taviresk", which also holds InstallDir and Scale; value
// "Zoom") and restored at the next start. Closing the window, or 파일 → 끝내기 (Ctrl+Q), ends the
// program; Esc does not. Closing also remembers the window's size, place and state and the split
// ("Window", "Split"), restored by the next window.
//
// Extending the window (for the windows and tools of the shell):
// - AddAction(menu, text, shortcut) appends an action to one of the four menus and returns
//   it; connect its triggered signal. The window owns the action.
// - AddWidgetAboveSheet(widget) puts a widget between the menu bar and the sheet, below any
//   added before; the window takes ownership.
// - Sheet() gives the sheet, to reach its pages and tabs.
// - SetCardPane(pane) puts the card pane beside the sheet; the window takes ownership. Its 복사
//   copies the pane's card while the keyboard is in the pane.
// - showCharacter and showWord ask for a card (lookupRequested), for windows that know a
//   character or a word but not where cards are shown (the reading window).
namespace soldaon {

class CSheetMain;
class CardPane;
class SheetView;
struct Lookup;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    enum class Menu { kFile, kEdit, kView, kHelp };

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    CSheetMain* Sheet() const { return sheet_; }
    SheetView* View() const { return view_; }
    QUndoStack* UndoStack() const { return undo_; }

    QMenu* MenuOf(Menu menu) const;
    QAction* AddAction(Menu menu, const QString& text, const QKeySequence& shortcut = {});
    void AddWidgetAboveSheet(QWidget* widget);
    void SetCardPane(CardPane* pane);
    CardPane* Pane() const { return pane_; }
    QSplitter* Splitter() const { return splitter_; }

    double Zoom() const;
    // Sets the zoom (clamped), remembers it, and resizes the window to show the sheet whole
    // at that zoom unless the window is maximised or full screen.
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();
    void ResetZoom();

    // Brings the window to the front (a second start of the program asks for it).
    void BringToFront();
    // A start's arguments (this program's, or a later start's handed over): the window comes
    // to the front and the text among them is looked up (TextLookUp.h).
    void FollowArguments(const QStringList& arguments);

  public slots:
    void showCharacter(char32_t character);
    void showWord(const QString& form, const QString& reading);

  signals:
    void lookupRequested(const soldaon::Lookup& lookup);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The pane beside the sheet in a wide window, below it in a tall one.
    void FollowShape();
    // Gives the view the room of the zoomed sheet along the split, the pane the rest.
    void SplitForZoom();
    void BuildMenus();
    void OnViewportResized();
    void OnEntryDeleted(const QString& word, const QString& form, const QString& explanation);
    void ShowWord(const QString& word);

    CSheetMain* sheet_;
    SheetView* view_;
    QSplitter* splitter_;
    CardPane* pane_ = nullptr;
    QVBoxLayout* above_;
    QUndoStack* undo_;
    QMenu* menus_[4] = {};
    // The room for the sheet that SetZoom asked for, until the window has reached it.
    QSize pendingRoom_;
};

}  // namespace soldaon

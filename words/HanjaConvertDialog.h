// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QTimer>
#include <string>
#include <vector>

class QLabel;
class QPainter;

namespace soldaon {

class CGridCtrl;
class GlyphPanel;

namespace ui {
class DialogPage;
}

// What the conversion dialog hands its result to: the registration page.
class HanjaFormTarget {
  public:
    // The word's hanja form (or, when a syllable has no hanja, the syllables converted so far
    // followed by the rest in Hangul).
    virtual void SetHanjaText(const std::u16string& text) = 0;
    // Every syllable has its hanja: registering is possible now.
    virtual void EnableRegister() = 0;

  protected:
    virtual ~HanjaFormTarget() = default;
};

// The dialog "한자변환" (template 145): turns a Hangul word into hanja one syllable at a time.
// For the current syllable (shown in the syllable static) the grid lists the hanja read that way
// with their glosses, in the reverse of the reading index's order; a tap on a candidate puts
// it in place of the syllable in the result box and moves on. After the last
// syllable the result goes to the target, whose "등록" is enabled, and the dialog ends with
// kConverted. A syllable without hanja shows string 10, hands the partial result to the
// target and ends the dialog with kNoHanja. Closing it (kClosed) leaves the target as it was.
//
// From the keyboard: the first candidate is selected as soon as a syllable's candidates load,
// the arrow and page keys move the selection without choosing, and Enter or Space chooses the
// selected candidate as a tap on it does.
//
// The caller constructs it without a parent, calls Start with the target and the word (2 to
// 7 Hangul syllables, checked by the caller) and runs it with exec(). The installation
// directory is read when the dialog is first shown; the first candidates load from a
// 100-millisecond timer started then, once the dialog is on the screen. The hanja files are
// open only while one syllable's candidates load. The target must outlive the dialog.
class HanjaConvertDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kConverted = 0;
    static constexpr int kNoHanja = -1;
    static constexpr int kClosed = 2;  // the user closed the dialog
    static constexpr int kLoadDelayMs = 100;
    static constexpr int kMinRows = 6;

    explicit HanjaConvertDialog(QWidget* parent = nullptr);
    ~HanjaConvertDialog() override;

    void Start(HanjaFormTarget* target, const std::u16string& word);

    // The word with the hanja chosen so far in place of its first syllables.
    const std::u16string& Result() const { return result_; }
    int CurrentSyllable() const { return current_; }
    int CandidateCount() const { return candidateCount_; }
    CGridCtrl* Grid() const { return grid_; }
    QWidget* Item(int id) const;

    // Closing by the user (Escape, the window's close button) ends with kClosed.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool Initialise();
    void LayoutGrid(int rows);
    void LoadCandidates();
    void Choose(int message, int wParam, int lParam);
    void DrawResult(QPainter* painter);
    void ShowSyllable();

    ui::DialogPage* page_;
    GlyphPanel* resultBox_ = nullptr;
    QLabel* syllable_ = nullptr;
    CGridCtrl* grid_ = nullptr;
    QTimer loadTimer_;

    HanjaFormTarget* target_ = nullptr;
    std::u16string word_;
    std::u16string result_;
    int current_ = 0;
    int candidateCount_ = 0;
    std::u16string installDir_;
    bool initialised_ = false;
};

}  // namespace soldaon

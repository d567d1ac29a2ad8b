// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <QThread>
#include <QWidget>
#include <functional>

#include "core/handwriting/Ink.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The drawing pad: a window in which the user draws a hanja they cannot read and picks it
// from the candidates, best first, that follow every stroke.
//
// Recognition runs in a thread of the pad's own (RecognitionWorker), so drawing never waits
// for it; an answer that a newer stroke has overtaken is dropped. Undo (획 지우기, Ctrl+Z)
// takes back the last stroke, clear (모두 지우기, Delete) the whole drawing; both ask again.
// Each candidate's tooltip gives its 훈 and reading from the describer (the dictionary's,
// when the pad is installed in the window). Choosing a candidate (click, or Enter on it)
// emits candidateChosen with the character.
// The pad owns its children and its thread, which it stops when destroyed.
namespace soldaon {

class CharacterTable;
class FindBar;
class InkCanvas;
class MainWindow;
class RecognitionWorker;

class HandwritingPad : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kCandidates = 10;

    // The 훈 and reading of a character ("길 영"; several readings separated by ", "), empty
    // when unknown.
    using Describer = std::function<QString(const QString& character)>;

    // modelPath: the zinnia model (HandwritingRecognizer::DefaultModel() in the program).
    explicit HandwritingPad(const std::string& modelPath, QWidget* parent = nullptr);
    ~HandwritingPad() override;

    // Gives window the action 편집 → 필기 인식 (Ctrl+D), which shows the pad with the
    // installed model; a chosen candidate opens its character card through bar. The window
    // owns the pad, which is made at the first use of the action.
    static void Install(MainWindow& window, FindBar& bar);

    // The describer's text for character from the dictionary's records: each code's 훈 and
    // reading, the same text once.
    static QString Describe(const CharacterTable& table, const QString& character);

    // Sets the describer of the candidates shown from now on.
    void SetDescriber(Describer describer) { describer_ = std::move(describer); }

    InkCanvas* Canvas() const { return canvas_; }
    QListWidget* CandidateList() const { return candidates_; }
    QStringList Candidates() const;
    // Whether an answer for the present drawing is still on its way.
    bool Waiting() const { return answered_ != asked_; }

  signals:
    void candidateChosen(const QString& character);
    // The candidates shown have changed (an answer arrived, or the drawing was cleared).
    void candidatesChanged();

  private:
    void Ask(const Ink& ink);
    void Show(quint64 request, const QStringList& candidates);
    void Choose(QListWidgetItem* item);

    InkCanvas* canvas_;
    QListWidget* candidates_;
    QLabel* status_;
    QPushButton* undo_;
    QPushButton* clear_;
    QThread thread_;
    RecognitionWorker* worker_;  // lives in thread_, deleted when it finishes
    Describer describer_;
    quint64 asked_ = 0;
    quint64 answered_ = 0;
};

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include "core/search/CharacterInfo.h"
#include "core/user/LookupHistory.h"

class QLabel;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The character card: a window that shows one hanja with everything the dictionaries know of
// it: the character large, every reading at all its codes with each reading's 훈, the radical
// with its name and picture (a button: radicalChosen), remaining and total strokes, its marks
// of the basic education list and of the list for personal names, the
// English definition, the whole explanation, and the words that use it (the most useful first,
// all in a scrolling list that lays out only the rows it shows; Enter or a double click asks
// for the word with wordChosen). A star
// marks the character as a favourite; Ctrl+C copies the character, "카드 복사" the card as
// text. Beside the character its stroke order is drawn (StrokeOrderView, from the installed
// stroke medians).
//
// The card owns its child widgets; it reads the dictionaries through the LookupData and keeps
// favourites through the LookupNavigator given, which must outlive it.
namespace soldaon {

class LookupData;
class LookupNavigator;
class StrokeOrderView;
class WordUseModel;

class CharacterCard : public QWidget {
    Q_OBJECT

  public:
    CharacterCard(LookupData& data, LookupNavigator& navigator, QWidget* parent = nullptr);

    // Shows the card of c (any code, or a variant the dictionary holds). False, and the card
    // unchanged, when the dictionary does not hold it.
    bool ShowCharacter(const QString& c);
    const CharacterInfo& Info() const { return info_; }
    // The card as text, as "카드 복사" copies it.
    QString CardText() const;

    QLabel* CharacterLabel() const { return character_; }
    QLabel* ReadingsLabel() const { return readings_; }
    QLabel* StrokesLabel() const { return strokes_; }
    QLabel* LevelsLabel() const { return levels_; }
    QPushButton* RadicalButton() const { return radical_; }
    QToolButton* StarButton() const { return star_; }
    QListView* WordList() const { return words_; }
    WordUseModel* Words() const { return wordModel_; }
    StrokeOrderView* StrokeOrder() const { return strokeOrder_; }

  signals:
    void radicalChosen(int radical, int remaining);
    void wordChosen(const soldaon::Lookup& lookup);

  private:
    void ChooseWord(int row);
    void ShowStar();
    Lookup Current() const;

    LookupData& data_;
    LookupNavigator& navigator_;
    CharacterInfo info_;
    QLabel* character_;
    StrokeOrderView* strokeOrder_;
    QToolButton* star_;
    QLabel* readings_;
    QPushButton* radical_;
    QLabel* strokes_;
    QLabel* levels_;
    QLabel* english_;
    QPlainTextEdit* explanation_;
    QLabel* wordsTitle_;
    QListView* words_;
    WordUseModel* wordModel_;
};

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <vector>

#include "core/search/CharacterInfo.h"
#include "core/user/LookupHistory.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

// The word card: a window that shows one word of the word dictionary: its hanja form large
// and its Hangul, the word read character by character from the hanja dictionary (each hanja
// with the word's syllable for it and that reading's 대표훈; Enter or a double click on one
// asks for its character card with characterChosen), and, apart from it, the explanation the
// word dictionary stores. A star marks the word as a favourite; Ctrl+C copies the form, each
// hanja at its unified code (樂園 as U+6A02 U+5712 also where the dictionary stores U+F914).
//
// The card owns its child widgets; LookupData and LookupNavigator must outlive it.
namespace soldaon {

class LookupData;
class LookupNavigator;

class WordCard : public QWidget {
    Q_OBJECT

  public:
    WordCard(LookupData& data, LookupNavigator& navigator, QWidget* parent = nullptr);

    // Shows the word (its hanja form and Hangul). The stored explanation is read from the
    // word dictionary; a word it does not hold shows the reading by character alone.
    void ShowWord(const QString& form, const QString& word);

    QLabel* FormLabel() const { return form_; }
    QLabel* WordLabel() const { return word_; }
    QListWidget* CharacterList() const { return characters_; }
    QPlainTextEdit* Explanation() const { return explanation_; }
    QToolButton* StarButton() const { return star_; }

  signals:
    void characterChosen(const soldaon::Lookup& lookup);

  private:
    void ShowStar();
    Lookup Current() const;

    LookupData& data_;
    LookupNavigator& navigator_;
    std::u16string form16_;
    std::u16string word16_;
    std::vector<WordCharacter> read_;
    QLabel* form_;
    QLabel* word_;
    QToolButton* star_;
    QListWidget* characters_;
    QPlainTextEdit* explanation_;
};

}  // namespace soldaon

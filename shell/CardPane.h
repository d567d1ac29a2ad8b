// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <optional>

#include "core/user/LookupHistory.h"

class QLabel;
class QPushButton;
class QStackedWidget;

// The pane beside the sheet that shows the card of what is selected: a character card or a
// word card (the same widgets as the card windows, here inside the pane), under a line with
// what it shows and "새 창으로 열기", which asks for the card in a window of its own
// (openInWindow). Before anything is shown the pane says how to fill it.
//
// A word chosen on the character card, a character on the word card and the radical button are
// passed on (chosen, radicalChosen): the pane does not decide where they go.
//
// The pane owns its cards; LookupData and LookupNavigator must outlive it.
namespace soldaon {

class CharacterCard;
class LookupData;
class LookupNavigator;
class WordCard;

class CardPane : public QWidget {
    Q_OBJECT

  public:
    CardPane(LookupData& data, LookupNavigator& navigator, QWidget* parent = nullptr);

    // Shows the card of lookup; false, and the pane unchanged, for a character the dictionary
    // does not hold.
    bool Show(const Lookup& lookup);
    const std::optional<Lookup>& Current() const { return current_; }

    CharacterCard* Character() const { return character_; }
    WordCard* Word() const { return word_; }
    QPushButton* OpenInWindowButton() const { return openInWindow_; }
    // The card shown, or null before any.
    QWidget* ShownCard() const;
    // Copies what the card shows: the character, or the word's form, at unified codes (the
    // window's 복사 while the keyboard is in the pane).
    void Copy() const;

  signals:
    void openInWindow(const soldaon::Lookup& lookup);
    void chosen(const soldaon::Lookup& lookup);
    void radicalChosen(int radical, int remaining);

  private:
    QLabel* title_;
    QPushButton* openInWindow_;
    QStackedWidget* stack_;
    QLabel* empty_;
    CharacterCard* character_;
    WordCard* word_;
    std::optional<Lookup> current_;
};

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

#include "hanja/HanjaLookupPage.h"

class QComboBox;

// The page "독음": the hanja of one Korean reading, picked from the reading list or typed into its
// edit field (one character at most). Built from dialog template 107.
//
// The fourteen consonant buttons only move the list to the first reading of their consonant;
// "찾기" searches any precomposed Hangul syllable, listed or not, and refuses other input
// with a notice. The on-screen input panel is shown when the list gets the focus and hidden
// by a search. Every deactivation resets the page: "가" in the list, an empty grid, panel
// and detail field.
namespace soldaon {

class CPageSound : public HanjaLookupPage {
    Q_OBJECT

  public:
    explicit CPageSound(QWidget* parent = nullptr);

  protected:
    void Initialize() override;
    void Deactivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Reset();
    void Search();
    QComboBox* Readings() const;
};

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "hanja/HanjaLookupPage.h"

class QComboBox;

// The page "총획": the hanja of one total stroke count from 1 to 30, entered on the digit
// pad, picked from the strokes list or typed into its edit field. Built from dialog template 106.
//
// The pad builds at most two digits, never a leading 0, and turns a value above 30 into
// "30"; "CLR" empties the entry. "찾기" searches the entry as typed (so "07" finds nothing,
// since no stroke field holds a leading zero); an entry of more than two characters, which no
// stroke field can hold, finds nothing either and is not searched. The wait cursor shows for
// the whole search. Every deactivation resets the page: "1" in the list, an empty grid, panel
// and detail field.
namespace soldaon {

class CPageChong : public HanjaLookupPage {
    Q_OBJECT

  public:
    explicit CPageChong(QWidget* parent = nullptr);

  protected:
    void Initialize() override;
    void Deactivate() override;

  private:
    void Reset();
    void TypeDigit(int digit);
    void ClearEntry();
    void Search();

    QComboBox* Strokes() const;
    QString ReadEntry() const;
    // Shows text in the list, selecting the item of that text when there is one.
    void WriteEntry(const QString& text);
};

}  // namespace soldaon

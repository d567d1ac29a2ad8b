#pragma once

#include "app/SheetPage.h"

// The page "단어": browse the word dictionary five words at a time, look a word up, see its
// hanja forms with the chosen one's explanation, delete a form. Built from dialog template
// 143. Initialize gives the buttons their colours and the explanation field 1002 its blue on
// white.
namespace soldaon {

class CPageWord : public SheetPage {
    Q_OBJECT

  public:
    explicit CPageWord(QWidget* parent = nullptr);

  protected:
    void Initialize() override;
};

}  // namespace soldaon

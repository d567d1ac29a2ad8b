#pragma once

#include "app/SheetPage.h"

// The page "단어등록": type a Korean word, convert it to hanja, add an explanation, and
// register it in the word dictionary. Built from dialog template 144. Initialize gives the
// buttons their colours.
namespace soldaon {

class CPageRegister : public SheetPage {
    Q_OBJECT

  public:
    explicit CPageRegister(QWidget* parent = nullptr);

  protected:
    void Initialize() override;
};

}  // namespace soldaon

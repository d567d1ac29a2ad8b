#pragma once

#include "app/SheetPage.h"

// The page "총획": the hanja of one total stroke count, entered on the digit pad.
// Built from dialog template 106. Initialize gives the buttons their colours, the detail
// field 1002 its blue on white and the grid the empty hanja list.
namespace soldaon {

class CPageChong : public SheetPage {
    Q_OBJECT

  public:
    explicit CPageChong(QWidget* parent = nullptr);

  protected:
    void Initialize() override;
};

}  // namespace soldaon

#pragma once

#include "app/SheetPage.h"

// The page "부수": the hanja of one radical and remaining-stroke count.
// Built from dialog template 105. Initialize gives the buttons their colours, the detail
// field 1002 its blue on white and the grid the empty hanja list.
namespace soldaon {

class CPageBusu : public SheetPage {
    Q_OBJECT

  public:
    explicit CPageBusu(QWidget* parent = nullptr);

  protected:
    void Initialize() override;
};

}  // namespace soldaon

#pragma once

#include "app/SheetPage.h"

// The page "독음": the hanja of one Korean reading, picked from list 1008 or typed.
// Built from dialog template 107. Initialize gives the buttons their colours, the detail
// field 1002 its blue on white and the grid the empty hanja list.
namespace soldaon {

class CPageSound : public SheetPage {
    Q_OBJECT

  public:
    explicit CPageSound(QWidget* parent = nullptr);

  protected:
    void Initialize() override;
};

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "platform/ui/DialogPage.h"
#include "widgets/CopyActions.h"

// A page of the main sheet, built from its dialog template with the application's controls
// (ShellControls.h). The page object exists from the sheet's construction; its controls are
// made, and Initialize runs, the first time its tab is shown (Create). Deactivate runs each
// time it loses the active tab (LoseActive, which then emits deactivated). Derived pages put
// their behaviour in those two.
//
// The page is drawn in its own light colours whatever the desktop's palette: white behind
// black text, and fields, lists and buttons in the light standard palette, so that every
// colour the page gives goes with the text colour it was designed with.
namespace soldaon {

class SheetPage : public ui::DialogPage {
    Q_OBJECT

  public:
    explicit SheetPage(int templateId, QWidget* parent = nullptr);

    // The tab caption, from the template.
    QString Caption() const;

    // Makes the controls and runs Initialize; only the first call does anything.
    void Create();
    bool IsCreated() const { return IsBuilt(); }

    // The page loses the active tab: Deactivate, then the signal deactivated. The sheet
    // calls it for a created page only.
    void LoseActive();

    // What 복사 copies from the page: the chosen character or word, alone or with its
    // details; empty when nothing is chosen. The page's own copy actions use it too.
    virtual QString CopyText(CopyDetail detail) const;
    // Puts CopyText(detail) on the clipboard (in unified ideographs); false when empty.
    bool Copy(CopyDetail detail) const;

  signals:
    void deactivated();

  protected:
    virtual void Initialize() {}
    virtual void Deactivate() {}
};

}  // namespace soldaon

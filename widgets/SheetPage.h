#pragma once

#include <QString>

#include "platform/ui/DialogPage.h"

// A page of the main sheet, built from its dialog template with the application's controls
// (ShellControls.h). The page object exists from the sheet's construction; its controls are
// made, and Initialize runs, the first time its tab is shown (Create). Deactivate runs each
// time it loses the active tab (LoseActive, which then emits deactivated). Derived pages put
// their behaviour in those two.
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

  signals:
    void deactivated();

  protected:
    virtual void Initialize() {}
    virtual void Deactivate() {}
};

}  // namespace soldaon

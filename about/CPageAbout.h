// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "widgets/SheetPage.h"

// The page "About...": the application's icon, name and release month, and the text of
// Readme.txt from the installation directory in the multi-line edit (blue on white).
// Readme.txt is UTF-16 little-endian; its first code unit (the byte-order mark) is dropped
// and the text ends at the first zero code unit. When the directory or the file cannot be
// read, the edit says so; no message box. Initialize puts the focus on the icon so the
// text is not shown selected.
namespace soldaon {

class CPageAbout : public SheetPage {
    Q_OBJECT

  public:
    explicit CPageAbout(QWidget* parent = nullptr);

    // The text the page shows for the installation directory's Readme.txt.
    static QString ReadmeText();

  protected:
    void Initialize() override;
};

}  // namespace soldaon

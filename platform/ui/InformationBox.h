// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The information message box: modal, without owner window, caption "알림", the information
// icon and one OK button. It returns when the user closes it. The application installs it as
// its notice sink. A test drives it like a user: while it is open it is the application's
// active modal widget (a QMessageBox), whose OK button the test clicks.
namespace soldaon::ui {

inline constexpr char16_t kInformationCaption[] = u"알림";

void ShowInformationBox(const std::u16string& text);

}  // namespace soldaon::ui

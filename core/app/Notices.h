// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

// The one way the system tells the user something. ShowNotice and ShowNoticeText hand the
// text to the current notice sink: in the application a modal information message box with
// the caption "알림", in tests a recorder, in the command-line tool standard error.
// With no sink installed, notices go to standard error as UTF-8.
namespace soldaon {

using NoticeSink = std::function<void(const std::u16string& text)>;

// Installs sink and returns the one it replaces.
NoticeSink SetNoticeSink(NoticeSink sink);

// The text of string-table entry id, or the empty text for an id the table lacks.
std::u16string LoadString(int id);

void ShowNotice(int stringId);
void ShowNoticeText(const std::u16string& text);

// Installs a sink for its lifetime and restores the previous one; records every notice.
class NoticeRecorder {
  public:
    NoticeRecorder();
    ~NoticeRecorder();
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    const std::vector<std::u16string>& notices() const { return notices_; }
    void clear() { notices_.clear(); }

  private:
    std::vector<std::u16string> notices_;
    NoticeSink previous_;
};

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#include "core/app/FailureText.h"

#include <utility>

#include "platform/DevicePath.h"
#include "platform/Utf8.h"

namespace soldaon {

// Words a failed status for the user: its path and reason joined by a colon when both exist, or
// whichever one does. The second function puts that detail under a message, with a line break only
// between two non-empty texts.
std::u16string FailureDetail(const Status& status) {
    if (status.ok()) return {};
    const std::string file =
        status.path().empty() ? std::string() : DevicePathToHost(status.path());
    const std::string reason = status.Reason();
    if (file.empty() && reason.empty()) return {};
    if (file.empty()) return Utf8ToUtf16(reason);
    if (reason.empty()) return Utf8ToUtf16(file);
    return Utf8ToUtf16(file + ": " + reason);
}

std::u16string WithFailureDetail(std::u16string text, const Status& status) {
    const std::u16string detail = FailureDetail(status);
    if (detail.empty()) return text;
    if (text.empty()) return detail;
    return std::move(text) + u"\n" + detail;
}

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/Status.h"

namespace soldaon {

// What the user is told about a failure beneath a message: the file and the system's reason,
// "/home/u/.soldaon/WordDic.dat: No space left on device". The file is named by its host
// path; the reason is the system's text (strerror). Empty when the status is a success or
// names neither a file nor a system error.
std::u16string FailureDetail(const Status& status);

// text, and FailureDetail(status) on a line of its own below it when there is one: the page's
// message stays what it is, the detail follows it.
std::u16string WithFailureDetail(std::u16string text, const Status& status);

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// UTF-8 and UTF-16 for the host's side (command line, terminal, host paths). Malformed input
// becomes U+FFFD; nothing throws.
namespace soldaon {

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace soldaon {

// The first line (from 1) of bytes that is not well-formed UTF-8 (an overlong form, a
// surrogate or a code past U+10FFFF included), or 0 when all of it is: a text to read must be
// UTF-8, and the user is told where it is not.
size_t FirstBadUtf8Line(std::string_view bytes);

}  // namespace soldaon

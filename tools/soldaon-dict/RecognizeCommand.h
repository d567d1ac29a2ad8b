// SPDX-License-Identifier: MIT
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

// The command `recognize [--top N] [--model FILE]` of soldaon-dict: reads drawn characters
// from in, one a line in the text form of core/handwriting/InkText.h, and writes for each line one
// line of its N likeliest hanja (default 10), best first, separated by tabs. A line without strokes
// gives an empty line; a line that cannot be read gives an empty line and a message on err,
// and makes the status 2. Returns 0 when every line was read, 2 on bad usage, a missing model
// or an unreadable line.
namespace soldaon::dict {

int RunRecognizeCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                        std::ostream& err);

}  // namespace soldaon::dict

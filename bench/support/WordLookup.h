// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace soldaon::bench {

// One word lookup as the word pages make it, from opening to closing: construct the table,
// declare the two fields, open it, attach the word index, FindRange the key, read every
// record of the run (ReadEntry, GotoRec, the word's text) and close everything.
//
// Returns the number of records read, or -1 when the table or the index cannot be opened.
// key is code page 949 text without a terminating zero.
int32_t LookUpWord(const std::string& tablePath, const std::string& indexPath,
                   const std::string& key);

}  // namespace soldaon::bench

// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// The ocr command runs in a program of its own, soldaon-dict-ocr, so that soldaon-dict does
// not load the picture reader's libraries (Tesseract and what it pulls in) on every start:
// they cost more than every other command's own work. The program is looked for beside the
// running soldaon-dict (the build tree) and then where the package installs it
// (SOLDAON_OCR_PROGRAM_DIR, relative to the folder of soldaon-dict).
namespace soldaon::dict {

// Replaces this process with soldaon-dict-ocr, handing it dir (empty: no dictionaries) and
// args. Returns only when that program cannot be started, after saying why on standard
// error, with status 2.
int RunOcrProgram(const std::string& dirUtf8, const std::vector<std::string>& args);

}  // namespace soldaon::dict

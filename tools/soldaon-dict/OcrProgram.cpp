// SPDX-License-Identifier: MIT
#include "tools/soldaon-dict/OcrProgram.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace soldaon::dict {
namespace {

// Hands the ocr command over to a separate program by replacing the running process. The candidate
// paths are tried in order, and a successful execv never comes back, so the code after it handles
// failure alone.
constexpr int kFailed = 2;
constexpr char kProgramName[] = "soldaon-dict-ocr";

// The folders to look in: the running program's own, then the installed place.
std::vector<std::filesystem::path> Candidates() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // With no candidates the loop in RunOcrProgram does not run, and the initial ENOENT becomes
    // the reported reason.
    if (error) return {};
    const std::filesystem::path folder = self.parent_path();
    return {folder / kProgramName,
            (folder / SOLDAON_OCR_PROGRAM_DIR / kProgramName).lexically_normal()};
}

}  // namespace

int RunOcrProgram(const std::string& dirUtf8, const std::vector<std::string>& args) {
    const std::vector<std::filesystem::path> candidates = Candidates();
    std::vector<std::string> words;
    words.reserve(args.size() + 2);
    words.push_back(kProgramName);
    words.push_back(dirUtf8);
    words.insert(words.end(), args.begin(), args.end());
    // These pointers refer to the buffers of words, which must not change from here until execv.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int lastError = ENOENT;
    for (const std::filesystem::path& program : candidates) {
        ::execv(program.c_str(), argv.data());
        lastError = errno;  // execv returns only on failure
        // Only a missing file leads on to the next candidate; a program that is there but cannot
        // be run, such as one without execute permission, is reported at once.
        if (lastError != ENOENT) {
            std::fprintf(stderr, "soldaon-dict: %s: %s\n", program.c_str(),
                         std::strerror(lastError));
            return kFailed;
        }
    }
    std::fprintf(stderr, "soldaon-dict: 그림 읽기 프로그램 %s을(를) 찾지 못했습니다: %s\n",
                 kProgramName, std::strerror(lastError));
    return kFailed;
}

}  // namespace soldaon::dict

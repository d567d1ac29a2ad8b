// SPDX-License-Identifier: MIT
#include "tools/soldaon-dict/RecognizeCommand.h"

#include <charconv>
#include <filesystem>
#include <istream>
#include <string>

#include "core/handwriting/HandwritingRecognizer.h"
#include "core/handwriting/InkText.h"
#include "platform/Utf8.h"

namespace soldaon::dict {

namespace {

// Answers each input line of drawn strokes with one output line of candidate characters. The model
// is opened once, before the first line is read, and serves all of them. A bad line is reported on
// err and answered with an empty line, and the loop goes on; the status remembers the failure
// until the end.
constexpr int kDone = 0;
constexpr int kFailed = 2;
constexpr size_t kMostCandidates = 1000;

constexpr char kUsage[] = "사용법: soldaon-dict recognize [--top 개수] [--model 파일]\n";

// Room for the most strokes of the most points, written out with 6-digit numbers.
constexpr size_t kMostLineBytes = 4 << 20;

// Reads one line into line, without its line break, keeping at most kMostLineBytes of it: the
// rest of a longer line is read and dropped, and tooLong set. False at the end of the input.
bool ReadLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // Reading the buffer directly leaves the stream's own state flags alone, so the caller must go
    // by the return value.
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    for (int c; (c = buffer->sbumpc()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < kMostLineBytes) {
            line.push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
    }
    // A last line without a line break still counts, while input that ends right after one gives
    // no extra empty line.
    return any;
}

}  // namespace

int RunRecognizeCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                        std::ostream& err) {
    size_t top = 10;
    std::filesystem::path model = HandwritingRecognizer::DefaultModel();
    for (size_t i = 0; i < args.size(); ++i) {
        // Options come in pairs, so a last argument without a partner is refused whatever it is.
        // The extra step at the foot of the loop passes over the value.
        if (i + 1 >= args.size()) {
            err << kUsage;
            return kFailed;
        }
        const std::string& value = args[i + 1];
        if (args[i] == "--top") {
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), top);
            // from_chars stops at the first character that is not a digit, so the end is compared
            // too: "10x" is refused, as are an empty value, "-1", 0 and 1001.
            if (ec != std::errc() || end != value.data() + value.size() || top == 0 ||
                top > kMostCandidates) {
                err << kUsage;
                return kFailed;
            }
        } else if (args[i] == "--model") {
            model = value;
        } else {
            err << kUsage;
            return kFailed;
        }
        ++i;
    }

    HandwritingRecognizer recognizer;
    std::string error;
    if (!recognizer.Open(model, &error)) {
        err << "필기 인식 모형을 열지 못했습니다: " << error << '\n';
        return kFailed;
    }
    int status = kDone;
    std::string line;
    size_t lineNumber = 0;
    bool tooLong = false;
    while (ReadLine(in, line, tooLong)) {
        ++lineNumber;
        Ink ink;
        if (tooLong) {
            err << lineNumber << "번째 줄이 " << kMostLineBytes << "바이트보다 깁니다\n";
            status = kFailed;
            // The empty line keeps output line n the answer to input line n.
            out << '\n';
            continue;
        }
        if (!ParseInkText(line, &ink, &error)) {
            err << lineNumber << "번째 줄의 획을 읽지 못했습니다: " << error << '\n';
            status = kFailed;
            out << '\n';
            continue;
        }
        const std::vector<HandwritingCandidate> candidates = recognizer.Recognize(ink, top);
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (i > 0) out << '\t';
            out << Utf16ToUtf8(candidates[i].character);
        }
        out << '\n';
    }
    out.flush();
    return status;
}

}  // namespace soldaon::dict

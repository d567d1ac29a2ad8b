// SPDX-License-Identifier: MIT
#include "tools/soldaon-dict/ReadCommand.h"

#include <cstdio>
#include <iostream>
#include <iterator>

#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "core/reading/ReadingFormats.h"
#include "core/reading/TextReading.h"
#include "core/reading/Utf8Lines.h"
#include "platform/Utf8.h"

namespace soldaon::dict {

namespace {

// Reads a whole UTF-8 text from a file or standard input, finds its hanja words and writes it in
// the chosen format. Arguments and encoding are checked before the dictionaries are loaded, and
// messages go through the notice functions, apart from the text on standard output. The words
// carry positions in the UTF-16 text, so the same string goes to the reader and to the formatter.
constexpr int kDone = 0;
constexpr int kNothing = 1;
constexpr int kFailed = 2;

constexpr char16_t kUsage[] =
    u"사용법: soldaon-dict read [--format hangul|paren|ruby|tsv] [파일|-]";

// A count of 0 from fread means either the end or an error, and ferror tells them apart. After a
// failure bytes may hold the part read so far.
bool ReadAll(FILE* file, std::string& bytes) {
    char buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    return std::ferror(file) == 0;
}

void Write(const std::u16string& text) {
    const std::string bytes = Utf16ToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

std::u16string Number(size_t value) {
    return Utf8ToUtf16(std::to_string(value));
}

// One line per word: line and column by characters, from 1.
std::u16string AsTable(std::u16string_view text, const std::vector<ReadWord>& words) {
    std::u16string out;
    size_t line = 1;
    size_t column = 1;
    size_t at = 0;
    for (const ReadWord& word : words) {
        for (; at < word.start; ++at) {
            if (text[at] == u'\n') {
                ++line;
                column = 1;
            } else if (text[at] < 0xDC00 || text[at] > 0xDFFF) {
                ++column;  // the second half of a surrogate pair is no character of its own
            }
        }
        out += Number(line) + u'\t' + Number(column) + u'\t' + word.form + u'\t' + word.reading +
               u'\t' + DecidedName(word.decided) + u'\t';
        for (size_t i = 0; i < word.others.size(); ++i) {
            if (i > 0) out += u',';
            out += word.others[i];
        }
        out += u'\n';
    }
    return out;
}

}  // namespace

int RunRead(const std::u16string& dir, const std::vector<std::string>& args) {
    std::string format = "hangul";
    std::string path = "-";
    bool havePath = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--format" && i + 1 < args.size()) {
            format = args[++i];
        } else if (!havePath && (args[i] == "-" || args[i].rfind("--", 0) != 0)) {
            path = args[i];
            havePath = true;
        } else {
            ShowNoticeText(kUsage);
            return kFailed;
        }
    }
    // Checked before any input is read, so a mistyped format does not first wait for standard
    // input.
    if (format != "hangul" && format != "paren" && format != "ruby" && format != "tsv") {
        ShowNoticeText(kUsage);
        return kFailed;
    }
    std::string bytes;
    if (path == "-") {
        if (!ReadAll(stdin, bytes)) {
            ShowNoticeText(u"표준 입력을 읽을 수 없습니다");
            return kFailed;
        }
    } else {
        FILE* file = std::fopen(path.c_str(), "rb");
        const bool read = file != nullptr && ReadAll(file, bytes);
        if (file != nullptr) std::fclose(file);
        if (!read) {
            ShowNoticeText(Utf8ToUtf16(path) + u" 파일을 읽을 수 없습니다");
            return kFailed;
        }
    }
    if (const size_t bad = FirstBadUtf8Line(bytes); bad != 0) {
        ShowNoticeText(Number(bad) + u"번째 줄이 UTF-8이 아닙니다: UTF-8로 저장한 글을 주세요");
        return kFailed;
    }
    // A mark left in place would count as a character, moving the columns of the first line by
    // one.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);

    TextReader reader;
    switch (reader.Load(dir)) {
        case TextReader::Status::kOk:
            break;
        case TextReader::Status::kHanjaError:
            ShowNoticeText(msg::kHanjaDataError);
            return kFailed;
        case TextReader::Status::kWordsError:
            ShowNoticeText(msg::kWordDataError);
            return kFailed;
    }
    const std::u16string text = Utf8ToUtf16(bytes);
    const std::vector<ReadWord> words = reader.Read(text);
    if (format == "hangul") {
        Write(AsHangul(text, words));
    } else if (format == "paren") {
        Write(AsHangulWithHanja(text, words));
    } else if (format == "ruby") {
        Write(AsRubyPage(text, words));
    } else {
        Write(AsTable(text, words));
    }
    // Status 1 does not mean empty output: a text without hanja words has already been written in
    // the chosen format.
    return words.empty() ? kNothing : kDone;
}

}  // namespace soldaon::dict

// SPDX-License-Identifier: MIT
#include "tools/soldaon-dict/OcrCommand.h"

#include <filesystem>

#include "core/hanja/HanjaCodes.h"
#include "core/ocr/GreyImage.h"
#include "core/ocr/PictureReader.h"
#include "core/reading/ReadingFormats.h"
#include "core/reading/TextReading.h"
#include "platform/Utf8.h"

namespace soldaon::dict {
namespace {

// Turns a picture file into text on out: the options are parsed, the picture loaded, the models
// opened and the glyphs read, and then one of three outputs is written. Each step that fails ends
// the command with a message on err and status 2, before anything has gone to out. The
// dictionaries in dir are loaded only for a Hangul reading, so dir may be empty otherwise.
constexpr int kDone = 0;
constexpr int kFailed = 2;
constexpr char kUsage[] = "사용법: soldaon-dict ocr [--read | --tsv] [--models 폴더] 그림파일\n";

std::string Utf8(const std::u32string& text) {
    std::u16string utf16;
    for (char32_t c : text) utf16 += ToUtf16(c);
    return Utf16ToUtf8(utf16);
}

}  // namespace

int RunOcrCommand(const std::u16string& dir, const std::vector<std::string>& args,
                  std::ostream& out, std::ostream& err) {
    bool tsv = false;
    bool read = false;
    std::filesystem::path models = PictureReader::DefaultModels();
    std::filesystem::path image;
    for (size_t i = 0; i < args.size(); ++i) {
        // Whichever of --tsv and --read comes first shuts out the other, which then falls through
        // to the usage message. So do a second picture name and a --models with no value after it.
        if (args[i] == "--tsv" && !read) {
            tsv = true;
        } else if (args[i] == "--read" && !tsv) {
            read = true;
        } else if (args[i] == "--models" && i + 1 < args.size()) {
            models = args[++i];
        } else if (image.empty() && !args[i].starts_with("--")) {
            image = args[i];
        } else {
            err << kUsage;
            return kFailed;
        }
    }
    if (image.empty()) {
        err << kUsage;
        return kFailed;
    }
    std::string error;
    GreyImage picture;
    if (!LoadGreyImage(image, &picture, &error)) {
        err << error << '\n';
        return kFailed;
    }
    // The dictionaries first: a reading that cannot be made is known before the picture is read.
    TextReader textReader;
    if (read && textReader.Load(dir) != TextReader::Status::kOk) {
        err << "사전을 읽을 수 없어 글을 읽지 못했습니다\n";
        return kFailed;
    }
    PictureReader reader;
    if (!reader.Open(models, &error)) {
        err << error << '\n';
        return kFailed;
    }
    PictureText text;
    if (!reader.Read(picture, &text, &error)) {
        err << image.string() << ": " << error << '\n';
        return kFailed;
    }
    if (read) {
        std::u16string whole;
        // The lines are joined before reading because the words found hold positions in this one
        // string; AsHangul must be given the same string that Read saw.
        for (const PictureLine& line : text.lines) {
            for (char32_t c : line.Text()) whole += ToUtf16(c);
            whole += u'\n';
        }
        out << Utf16ToUtf8(AsHangul(whole, textReader.Read(whole)));
        out.flush();
        return kDone;
    }
    for (size_t l = 0; l < text.lines.size(); ++l) {
        const PictureLine& line = text.lines[l];
        if (!tsv) {
            out << Utf8(line.Text()) << '\n';
            continue;
        }
        // A line without glyphs writes no row but still counts, so the line numbers can skip: 1,
        // then 3. The alternatives share the last field with nothing between them.
        for (const PictureGlyph& g : line.glyphs) {
            out << l + 1 << '\t' << g.box.x << '\t' << g.box.y << '\t' << g.box.width << '\t'
                << g.box.height << '\t' << Utf8(std::u32string(1, g.character)) << '\t'
                << (g.hanja ? "hanja" : "other") << '\t'
                << Utf8(std::u32string(g.alternatives.begin(), g.alternatives.end())) << '\n';
        }
    }
    out.flush();
    return kDone;
}

}  // namespace soldaon::dict

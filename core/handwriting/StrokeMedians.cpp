// SPDX-License-Identifier: MIT
#include "core/handwriting/StrokeMedians.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/handwriting/InkText.h"
#include "core/hanja/UnifiedIdeograph.h"
#include "platform/Utf8.h"

namespace soldaon {

// Holds the writing-order strokes of characters, read from a text file into a map. Installed loads
// the file named by DefaultFile once and shares the result; Load reads a file whole and gives the
// text to Parse, which replaces the map only when every line is good. Find then looks characters
// up in their unified form.
std::filesystem::path StrokeMedians::DefaultFile() {
    const char* env = std::getenv("SOLDAON_STROKE_MEDIANS");
    if (env != nullptr && env[0] != '\0') return env;
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "stroke-medians.txt";
    return program.parent_path().parent_path() / "share" / "soldaon" / "stroke-medians.txt";
}

const StrokeMedians& StrokeMedians::Installed() {
    // A local static is initialised once, even when threads make the first call together. The
    // error is dropped, so after a failed load Find returns null for every character.
    static const StrokeMedians installed = [] {
        StrokeMedians medians;
        std::string error;
        medians.Load(DefaultFile(), &error);
        return medians;
    }();
    return installed;
}

bool StrokeMedians::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = "cannot open " + file.string();
        strokes_.clear();
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        *error = "cannot read " + file.string();
        strokes_.clear();
        return false;
    }
    // Parse has already emptied the map when it fails, so nothing is cleared here.
    if (!Parse(text, error)) {
        *error = file.string() + ": " + *error;
        return false;
    }
    return true;
}

bool StrokeMedians::Parse(std::string_view text, std::string* error) {
    std::unordered_map<std::u16string, Ink> strokes;
    size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A line break at the end of the text leaves nothing to read, but a blank line between
        // others is an error.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t tab = line.find('\t');
        const std::u16string character =
            tab == std::string_view::npos ? std::u16string() : Utf8ToUtf16(line.substr(0, tab));
        Ink ink;
        std::string why;
        // Two UTF-16 units are allowed for a character outside the basic plane, which takes a
        // surrogate pair. Without a tab the character is empty and the test stops before tab + 1
        // is used.
        if (character.empty() || character.size() > 2 ||
            !ParseInkText(line.substr(tab + 1), &ink, &why) || ink.strokes.empty()) {
            *error = "line " + std::to_string(lineNumber) + " is not a character and its strokes";
            strokes_.clear();
            return false;
        }
        // A later line for the same character replaces the earlier one.
        strokes[character] = std::move(ink);
    }
    strokes_ = std::move(strokes);
    return true;
}

// The pointer leads into the map and is valid only until a later Load or Parse replaces or clears
// it.
const Ink* StrokeMedians::Find(std::u16string_view character) const {
    const auto it = strokes_.find(UnifiedIdeographs(character));
    return it == strokes_.end() ? nullptr : &it->second;
}

}  // namespace soldaon

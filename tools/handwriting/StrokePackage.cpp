// SPDX-License-Identifier: MIT
#include "tools/handwriting/StrokePackage.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace soldaon::handwriting {

namespace {

// A reader of the small part of JSON the package uses: objects with string keys, arrays,
// strings without escapes other than \" and \\, and numbers.
class JsonCursor {
  public:
    // The cursor keeps only a view, so the text must outlive it.
    explicit JsonCursor(std::string_view text) : text_(text) {}

    void SkipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }
    // Steps over c if it is the next character after white space. On a mismatch only the white
    // space is consumed, so callers can try one alternative after another.
    bool Take(char c) {
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Peek(char c) {
        SkipSpace();
        return pos_ < text_.size() && text_[pos_] == c;
    }
    // Between the quotes bytes are copied as they are, white space and UTF-8 included. An escape
    // loses its backslash and keeps the next character, so a\"b gives a"b.
    bool String(std::string* out) {
        if (!Take('"')) return false;
        out->clear();
        while (pos_ < text_.size() && text_[pos_] != '"') {
            if (text_[pos_] == '\\') {
                if (++pos_ >= text_.size()) return false;
                const char e = text_[pos_];
                if (e != '"' && e != '\\' && e != '/') return false;
            }
            out->push_back(text_[pos_++]);
        }
        return Take('"');
    }
    // Gathers every character a number may contain and leaves the grammar to strtod, which must
    // use them all: "1-2" fails because strtod stops after the 1. "1e999" overflows to infinity
    // and is refused by isfinite.
    bool Number(double* out) {
        SkipSpace();
        const size_t start = pos_;
        while (pos_ < text_.size() &&
               (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '-' ||
                text_[pos_] == '+' || text_[pos_] == '.' || text_[pos_] == 'e' ||
                text_[pos_] == 'E')) {
            ++pos_;
        }
        if (start == pos_) return false;
        // strtod needs NUL-terminated text, which a view into the middle of the file does not
        // give.
        const std::string number(text_.substr(start, pos_ - start));
        char* end = nullptr;
        *out = std::strtod(number.c_str(), &end);
        return end == number.c_str() + number.size() && std::isfinite(*out);
    }
    // Skips one value of any kind (for keys the reader does not use).
    bool SkipValue() {
        if (Peek('"')) {
            std::string ignored;
            return String(&ignored);
        }
        if (Take('[')) {
            // The empty list is settled first because the loop below demands a value after the
            // bracket and after each comma. So a trailing comma, as in [1,], is refused.
            if (Take(']')) return true;
            do {
                if (!SkipValue()) return false;
            } while (Take(','));
            return Take(']');
        }
        if (Take('{')) {
            if (Take('}')) return true;
            do {
                std::string key;
                if (!String(&key) || !Take(':') || !SkipValue()) return false;
            } while (Take(','));
            return Take('}');
        }
        double ignored = 0;
        if (Number(&ignored)) return true;
        // Number has moved past white space only when it fails on one of these words, as none of
        // them starts with a character it gathers. At the end of the text substr gives an empty
        // view, which matches no word.
        for (std::string_view word : {"true", "false", "null"}) {
            if (text_.substr(pos_, word.size()) == word) {
                pos_ += word.size();
                return true;
            }
        }
        return false;
    }
    bool AtEnd() {
        SkipSpace();
        return pos_ == text_.size();
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Appends the paths as plain strings; the SVG syntax inside them is not checked.
bool ParseOutlines(JsonCursor& in, std::vector<std::string>* outlines) {
    if (!in.Take('[')) return false;
    if (in.Take(']')) return true;
    do {
        std::string path;
        if (!in.String(&path)) return false;
        outlines->push_back(std::move(path));
    } while (in.Take(','));
    return in.Take(']');
}

// A source point in the Ink box: x scaled, y turned downwards about the baseline.
InkPoint ToInk(double x, double y) {
    // Source y 900 becomes 0 and y -124 becomes 1024 before scaling, the bottom edge of the Ink
    // box. Points outside the source box are not clamped and land outside the Ink box.
    const double scale = static_cast<double>(kInkBox) / StrokePackage::kSourceBox;
    return {static_cast<int>(std::lround(x * scale)),
            static_cast<int>(std::lround((StrokePackage::kSourceBaseline - y) * scale))};
}

// Reads a list of strokes, each a list of [x, y] pairs. An empty outer list passes here and is
// refused later by Parse, while an empty stroke fails at once because a point must follow its
// bracket.
bool ParseMedians(JsonCursor& in, Ink* medians) {
    if (!in.Take('[')) return false;
    if (in.Take(']')) return true;
    do {
        InkStroke stroke;
        if (!in.Take('[')) return false;
        do {
            double x = 0;
            double y = 0;
            if (!in.Take('[') || !in.Number(&x) || !in.Take(',') || !in.Number(&y) ||
                !in.Take(']')) {
                return false;
            }
            stroke.push_back(ToInk(x, y));
        } while (in.Take(','));
        if (!in.Take(']')) return false;
        medians->strokes.push_back(std::move(stroke));
    } while (in.Take(','));
    return in.Take(']');
}

}  // namespace

std::filesystem::path StrokePackage::DefaultFolder() {
    std::filesystem::path cache;
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is ignored, as the XDG base directory specification asks.
    if (xdg != nullptr && xdg[0] == '/') {
        cache = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // Without HOME the result is relative to the working directory.
        cache = std::filesystem::path(home != nullptr ? home : "") / ".cache";
    }
    return cache / "soldaon" / "stroke-data" / "node_modules" / "hanzi-writer-data";
}

bool StrokePackage::Exists() const {
    std::error_code ec;
    // The error_code overload turns a missing or unreadable folder into false instead of an
    // exception.
    return std::filesystem::is_regular_file(folder_ / "ARPHICPL.TXT", ec);
}

bool StrokePackage::Read(std::string_view character, CharacterStrokes* strokes,
                         std::string* error) const {
    std::filesystem::path file = folder_ / (std::string(character) + ".json");
    std::ifstream in(file, std::ios::binary);
    // *error stays untouched here, so a caller who wants to tell a missing file from a bad one
    // must pass in an empty string.
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        *error = "cannot read " + file.string();
        return false;
    }
    if (!Parse(text, strokes, error)) {
        *error = file.string() + ": " + *error;
        return false;
    }
    return true;
}

// Accepts the keys in any order and skips those it does not know. On failure *strokes may hold
// what was read up to that point.
bool StrokePackage::Parse(std::string_view json, CharacterStrokes* strokes, std::string* error) {
    *strokes = CharacterStrokes();
    JsonCursor in(json);
    bool sawOutlines = false;
    bool sawMedians = false;
    bool ok = in.Take('{');
    // An empty object passes as syntax and is refused below, as neither list was seen.
    if (ok && !in.Take('}')) {
        do {
            std::string key;
            if (!in.String(&key) || !in.Take(':')) {
                ok = false;
                break;
            }
            if (key == "strokes") {
                ok = ParseOutlines(in, &strokes->outlines);
                sawOutlines = true;
            } else if (key == "medians") {
                ok = ParseMedians(in, &strokes->medians);
                sawMedians = true;
            } else {
                ok = in.SkipValue();
            }
        } while (ok && in.Take(','));
        ok = ok && in.Take('}');
    }
    // Anything but white space after the closing brace is an error too.
    if (!ok || !in.AtEnd()) {
        *error = "not a stroke data file";
        return false;
    }
    // Outline i and median i describe the same stroke, so lists of different lengths could not be
    // paired.
    if (!sawOutlines || !sawMedians ||
        strokes->outlines.size() != strokes->medians.strokes.size() || strokes->outlines.empty()) {
        *error = "strokes and medians do not match";
        return false;
    }
    for (const InkStroke& s : strokes->medians.strokes) {
        if (s.empty()) {
            *error = "a median without points";
            return false;
        }
    }
    return true;
}

}  // namespace soldaon::handwriting

// SPDX-License-Identifier: MIT
#include "core/handwriting/InkText.h"

#include <charconv>

namespace soldaon {

namespace {

// Reads and writes the one-line text form of a drawing. ParseInkText cuts the text at semicolons,
// then each stroke at spaces or tabs, and passes every piece through ParsePoint and ParseInt; Trim
// removes the blanks left at each cut. FormatInkText writes the same form back.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

bool ParseInt(std::string_view s, int* out) {
    s = Trim(s);
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    // The whole piece must be used up, so "12a" fails, as does a number too large for int. This
    // also makes "1,2,3" fail, since ParsePoint splits at the first comma and leaves "2,3".
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParsePoint(std::string_view s, InkPoint* p) {
    const size_t comma = s.find(',');
    return comma != std::string_view::npos && ParseInt(s.substr(0, comma), &p->x) &&
           ParseInt(s.substr(comma + 1), &p->y);
}

}  // namespace

// On failure ink still holds the strokes read before the bad one, so its contents count only when
// the result is true.
bool ParseInkText(std::string_view text, Ink* ink, std::string* error) {
    ink->strokes.clear();
    text = Trim(text);
    if (text.empty()) return true;
    size_t strokeNumber = 0;
    while (true) {
        if (++strokeNumber > kMaxInkStrokes) {
            *error = "more than " + std::to_string(kMaxInkStrokes) + " strokes";
            return false;
        }
        const size_t semicolon = text.find(';');
        std::string_view strokeText = Trim(text.substr(0, semicolon));
        InkStroke stroke;
        while (!strokeText.empty()) {
            if (stroke.size() == kMaxInkPoints) {
                *error = "stroke " + std::to_string(strokeNumber) + " has more than " +
                         std::to_string(kMaxInkPoints) + " points";
                return false;
            }
            // Blanks separate points, so "1, 2" is cut into "1," and "2" and is refused.
            const size_t space = strokeText.find_first_of(" \t");
            InkPoint p;
            if (!ParsePoint(strokeText.substr(0, space), &p)) {
                *error = "stroke " + std::to_string(strokeNumber) +
                         ": not a point \"x,y\": " + std::string(strokeText.substr(0, space));
                return false;
            }
            stroke.push_back(p);
            strokeText = space == std::string_view::npos ? std::string_view()
                                                         : Trim(strokeText.substr(space));
        }
        // A semicolon promises another stroke: "1,2;" fails here with stroke 2 empty.
        if (stroke.empty()) {
            *error = "stroke " + std::to_string(strokeNumber) + " has no point";
            return false;
        }
        ink->strokes.push_back(std::move(stroke));
        if (semicolon == std::string_view::npos) break;
        text = text.substr(semicolon + 1);
    }
    return true;
}

std::string FormatInkText(const Ink& ink) {
    std::string out;
    for (size_t s = 0; s < ink.strokes.size(); ++s) {
        // The separator goes before each stroke but the first, because ParseInkText would take a
        // trailing one for an empty stroke. Two strokes may give "1,2 3,4;5,6". A stroke without
        // points is written as nothing, and the parser does not read that back.
        if (s > 0) out.push_back(';');
        for (size_t i = 0; i < ink.strokes[s].size(); ++i) {
            if (i > 0) out.push_back(' ');
            out += std::to_string(ink.strokes[s][i].x);
            out.push_back(',');
            out += std::to_string(ink.strokes[s][i].y);
        }
    }
    return out;
}

}  // namespace soldaon

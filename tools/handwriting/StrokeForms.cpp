// SPDX-License-Identifier: MIT
#include "tools/handwriting/StrokeForms.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/builder/Text.h"

namespace soldaon::handwriting {

namespace {

// Only these two operators are known. Any other character in a description, other layout operators
// such as ⿲ included, counts as a part to look up in the package.
constexpr char32_t kLeftRight = U'⿰';
constexpr char32_t kAboveBelow = U'⿱';

bool IsOperator(char32_t c) {
    return c == kLeftRight || c == kAboveBelow;
}

// True when text from *at on is one well-formed description; *at moves past it.
bool WellFormed(const std::u32string& text, size_t* at, int* operators) {
    // The text ended where a part was still expected, as in a lone "⿰".
    if (*at >= text.size()) return false;
    if (!IsOperator(text[(*at)++])) return true;
    ++*operators;
    // Operators come before their two parts, and both calls move the same *at, so the left one
    // must run first. ⿱穴⿱厶心 ends with *at = 5 and two operators. Text left over after a complete
    // description is for the caller to detect.
    return WellFormed(text, at, operators) && WellFormed(text, at, operators);
}

// Held in doubles so that nested splits add no rounding; PlaceInto rounds once, at the points.
struct Rect {
    double left, top, right, bottom;
};

// The strokes of source stretched into rect.
void PlaceInto(const Ink& source, const Rect& r, Ink* out) {
    // The bounds start inside out, so the first point sets them.
    int x0 = kInkBox, y0 = kInkBox, x1 = 0, y1 = 0;
    for (const InkStroke& s : source.strokes) {
        for (const InkPoint& p : s) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    // Width and height scale separately, so a part fills its box whatever its proportions. The max
    // with 1 avoids dividing by zero for a perfectly flat or upright source, whose points then all
    // land on the top or left edge. Example: x from 200 to 700 placed into 100 to 350 scales by
    // 0.5, so 400 goes to 200.
    const double sx = (r.right - r.left) / std::max(1, x1 - x0);
    const double sy = (r.bottom - r.top) / std::max(1, y1 - y0);
    for (const InkStroke& s : source.strokes) {
        InkStroke placed;
        for (const InkPoint& p : s) {
            placed.push_back({static_cast<int>(std::lround(r.left + (p.x - x0) * sx)),
                              static_cast<int>(std::lround(r.top + (p.y - y0) * sy))});
        }
        out->strokes.push_back(std::move(placed));
    }
}

// Draws one description by walking it once from the front. at_ and operator_ are shared by the
// whole recursion and never reset, so each Composer serves a single top-level Draw. It keeps
// references, so the text, shares and package must outlive it.
class Composer {
  public:
    Composer(const std::u32string& text, const std::vector<double>& shares,
             const StrokePackage& package)
        : text_(text), shares_(shares), package_(package) {}

    bool Draw(const Rect& r, Ink* out, std::string* error) {
        // There is no bounds check here: the description must have passed WellFormed, as Load
        // ensures.
        const char32_t c = text_[at_++];
        if (!IsOperator(c)) {
            CharacterStrokes read;
            // Read returns false with an empty error when the character has no file, so a stale
            // message must not remain.
            error->clear();
            if (!package_.Read(builder::EncodeUtf8(c), &read, error)) {
                if (error->empty()) *error = "the stroke data has no " + builder::EncodeUtf8(c);
                return false;
            }
            PlaceInto(read.medians, r, out);
            return true;
        }
        // The number is taken before the recursion, which matches shares to operators in the order
        // written.
        const size_t n = operator_++;
        const double share = n < shares_.size() ? shares_[n] : c == kLeftRight ? 0.42 : 0.40;
        const double gap = 20;
        // 窓 as ⿱穴⿱厶心 with default shares in the box 100 to 900: 穴 gets y 100 to 410, the rest 430
        // to 900, which splits again into 厶 430 to 608 and 心 628 to 900.
        Rect first = r;
        Rect second = r;
        if (c == kLeftRight) {
            first.right = r.left + (r.right - r.left) * share - gap / 2;
            second.left = first.right + gap;
        } else {
            first.bottom = r.top + (r.bottom - r.top) * share - gap / 2;
            second.top = first.bottom + gap;
        }
        // The first part must be drawn first: it moves at_ to the start of the second, and its
        // strokes come first in the writing order.
        return Draw(first, out, error) && Draw(second, out, error);
    }

  private:
    const std::u32string& text_;
    const std::vector<double>& shares_;
    const StrokePackage& package_;
    size_t at_ = 0;
    size_t operator_ = 0;
};

}  // namespace

// Earlier rows are dropped at the start, and a failure keeps those read before the bad line, so
// use the table only after true.
bool StrokeForms::Load(const std::filesystem::path& path, std::string* error) {
    forms_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path.string();
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path.filename().string() + ":" + std::to_string(number) + ": ";
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string f; std::getline(split, f, '\t');) fields.push_back(f);
        const std::u32string character =
            fields.empty() ? std::u32string() : builder::DecodeUtf8(fields[0]);
        Form form;
        if (fields.size() >= 2) form.description = builder::DecodeUtf8(fields[1]);
        size_t at = 0;
        int operators = 0;
        // Comparing at with the size rejects extra text after a complete description, such as two
        // characters with no operator.
        bool good = (fields.size() == 2 || fields.size() == 3) && character.size() == 1 &&
                    WellFormed(form.description, &at, &operators) && at == form.description.size();
        if (good && fields.size() == 3) {
            std::istringstream numbers(fields[2]);
            for (double v; numbers >> v;) form.shares.push_back(v);
            // eof tells a list that ended from one stopped by something that is not a number. A
            // third field must give one share per operator, so Composer finds either all shares or
            // none.
            good = numbers.eof() && static_cast<int>(form.shares.size()) == operators &&
                   std::all_of(form.shares.begin(), form.shares.end(),
                               [](double v) { return v > 0.1 && v < 0.9; });
        }
        if (!good) {
            *error = where + "not a character, a tab and a form (with the parts' shares)";
            return false;
        }
        if (!forms_.emplace(character[0], std::move(form)).second) {
            *error = where + "a second row for " + fields[0];
            return false;
        }
    }
    return true;
}

// Clearing error first lets the caller tell "no row" (empty) from a real failure. After a failure
// ink may hold the strokes of the parts already drawn.
bool StrokeForms::Draw(char32_t c, const StrokePackage& package, Ink* ink,
                       std::string* error) const {
    error->clear();
    ink->strokes.clear();
    const auto form = forms_.find(c);
    if (form == forms_.end()) return false;
    if (form->second.description.size() == 1) {
        CharacterStrokes read;
        if (!package.Read(builder::EncodeUtf8(form->second.description), &read, error)) {
            if (error->empty()) {
                *error = "the stroke data has no " + builder::EncodeUtf8(form->second.description);
            }
            return false;
        }
        *ink = std::move(read.medians);
        return true;
    }
    Composer composer(form->second.description, form->second.shares, package);
    if (!composer.Draw({100, 100, 900, 900}, ink, error)) {
        *error = builder::EncodeUtf8(c) + ": " + *error;
        return false;
    }
    return true;
}

}  // namespace soldaon::handwriting

// SPDX-License-Identifier: MIT
#include "core/ocr/LineReader.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "core/hanja/HanjaCodes.h"
#include "core/ocr/ChineseForms.h"

namespace soldaon {
namespace {

constexpr int kMaxPiecesPerGlyph = 4;
constexpr float kMaxGlyphWidth = 1.5f;    // in line heights
constexpr float kSkipPiece = 0.35f;       // cost of leaving a piece of ink unread
constexpr float kLeastSkipWidth = 0.25f;  // a thin piece (the bar of 지) costs as a wider one
constexpr float kSkipGuess = 0.1f;        // cost of a guess laid on no glyph
constexpr float kLoneSignCost = 0.15f;    // a sign only one recogniser saw
constexpr float kSignInWordCost = 0.15f;  // a sign right after a syllable or hanja
constexpr float kHangulBeforeHanjaCost = 0.15f;  // a hanja right after a Hangul syllable
constexpr float kEndingAfterHanja = 0.15f;       // a common ending right after a hanja
constexpr float kOtherAfterHanja = 0.2f;         // any other syllable right after a hanja
constexpr float kBaseline = 0.3f;                // a glyph read with a worse match than this costs
constexpr float kNarrowestWordGap = 0.15f;       // in line heights
constexpr float kWidestWordGap = 0.4f;
constexpr float kNone = -std::numeric_limits<float>::infinity();

// Signs that are what the recognisers make of strokes of a glyph (三 as "=", 十 as "+", the
// vowel of 이 as "|") far more often than they stand in prose.
bool IsStrokeLike(char32_t c) {
    return c == U'|' || c == U'\\' || c == U'/' || c == U'=' || c == U'+' || c == U'#' ||
           c == U'[' || c == U']' || c == U'{' || c == U'}' || c == U'<' || c == U'>' ||
           c == U'_' || c == U'^' || c == U'`' || c == U'@' || c == U'*' || c == U'&' || c == U'$';
}

// The syllables that most often end a word written in hanja: its particles and the first
// syllables of its verb endings (學校를, 敎育의, 重要한).
bool IsCommonEnding(char32_t c) {
    static constexpr char32_t kEndings[] = U"을를은는이가의에로와과도만한하적들으";
    for (char32_t e : kEndings)
        if (e == c && c != 0) return true;
    return false;
}

// Further syllables that often follow a hanja in one word: endings of verbs and adverbs
// (傳達해야, 變化되어, 當然히) and particles met less often.
bool IsEnding(char32_t c) {
    if (IsCommonEnding(c)) return true;
    static constexpr char32_t kEndings[] =
        U"해했되된될됨시스답롭께서라지게히치케어인일임며고면야요다까부처";
    for (char32_t e : kEndings)
        if (e == c && c != 0) return true;
    return false;
}

bool IsClosingSign(char32_t c) {
    return c == U'.' || c == U',' || c == U'!' || c == U'?' || c == U':' || c == U';' ||
           c == U')' || c == U'\u3001' || c == U'\u3002';
}

struct Piece {
    int left = 0;
    int right = 0;
};

std::vector<int> ColumnInk(const std::vector<uint8_t>& ink, int width, int height) {
    std::vector<int> columns(static_cast<size_t>(width), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (ink[static_cast<size_t>(y * width + x)] != 0) ++columns[static_cast<size_t>(x)];
    return columns;
}

std::vector<Piece> CutPieces(const std::vector<int>& columns, int height) {
    const int width = static_cast<int>(columns.size());
    std::vector<Piece> pieces;
    for (int x = 0; x < width;) {
        while (x < width && columns[static_cast<size_t>(x)] == 0) ++x;
        if (x >= width) break;
        const int left = x;
        while (x < width && columns[static_cast<size_t>(x)] != 0) ++x;
        // A piece far wider than a glyph holds glyphs that touch: cut it at its thinnest
        // column where the next glyph most likely starts.
        int start = left;
        while (x - start > height * 6 / 5) {
            const int from = start + height * 11 / 20;
            const int to = std::min(x - 1, start + height * 11 / 10);
            int cut = from;
            for (int c = from; c <= to; ++c)
                if (columns[static_cast<size_t>(c)] < columns[static_cast<size_t>(cut)]) cut = c;
            pieces.push_back({start, cut});
            start = cut;
        }
        pieces.push_back({start, x});
    }
    return pieces;
}

// The width that best parts the blanks into two kinds; wider than every blank when all are
// alike (no blank more than twice as wide as the narrowest kind).
float WordGap(std::vector<float> gaps) {
    if (gaps.size() < 2) return std::numeric_limits<float>::max();
    std::sort(gaps.begin(), gaps.end());
    float total = 0;
    for (float g : gaps) total += g;
    float bestScore = -1, bestSplit = std::numeric_limits<float>::max(), below = 0;
    for (size_t i = 1; i < gaps.size(); ++i) {
        below += gaps[i - 1];
        const float n1 = static_cast<float>(i), n2 = static_cast<float>(gaps.size() - i);
        const float mean1 = below / n1, mean2 = (total - below) / n2;
        const float score = n1 * n2 * (mean2 - mean1) * (mean2 - mean1);
        if (score > bestScore && mean2 > 2 * std::max(mean1, 0.02f)) {
            bestScore = score;
            bestSplit = (gaps[i - 1] + gaps[i]) / 2;
        }
    }
    return bestSplit;
}

}  // namespace

std::vector<ReadGlyph> LineReader::Read(const std::vector<uint8_t>& ink, int width, int height,
                                        const std::vector<std::vector<LineGuess>>& guesses) {
    const std::vector<int> columns = ColumnInk(ink, width, height);
    const std::vector<Piece> pieces = CutPieces(columns, height);
    const int n = static_cast<int>(pieces.size());
    if (n == 0) return {};

    // The shape of the glyph made of pieces [i, i + m), made when first asked for.
    std::map<std::pair<int, int>, GlyphShape> shapes;
    auto fits = [&](int i, int m) {
        return i + m <= n && static_cast<float>(pieces[static_cast<size_t>(i + m - 1)].right -
                                                pieces[static_cast<size_t>(i)].left) <=
                                 kMaxGlyphWidth * static_cast<float>(height);
    };
    auto shapeOf = [&](int i, int m) -> const GlyphShape& {
        auto found = shapes.find({i, m});
        if (found != shapes.end()) return found->second;
        const int left = pieces[static_cast<size_t>(i)].left;
        const int right = pieces[static_cast<size_t>(i + m - 1)].right;
        const int w = right - left;
        std::vector<uint8_t> crop(static_cast<size_t>(w * height));
        const bool turned = glyphs_ == Glyphs::kTurnedLeft;
        // Turned back to the right, the line's column x is the glyph's row and its row y
        // the glyph's column height - 1 - y.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < w; ++x)
                crop[turned ? static_cast<size_t>(x * height + height - 1 - y)
                            : static_cast<size_t>(y * w + x)] =
                    ink[static_cast<size_t>(y * width + left + x)];
        return shapes
            .emplace(std::make_pair(i, m), turned ? GlyphShape::FromInk(crop, height, w)
                                                  : GlyphShape::FromInk(crop, w, height))
            .first->second;
    };
    // A hanja the recogniser gives in a Chinese form is printed in its Korean form (旣 for 既):
    // the ink is matched against both.
    auto match = [&](int i, int m, char32_t c) {
        const float written = renderer_.Match(shapeOf(i, m), std::u32string(1, c));
        const char32_t korean = KoreanForm(c);
        if (korean == c) return written;
        return std::max(written, renderer_.Match(shapeOf(i, m), std::u32string(1, korean)));
    };

    // A glyph counts by its width, so that a syllable read whole beats its parts read as thin
    // signs ("의" over "9|"): every column of ink is to be explained, and explained well.
    auto widthOf = [&](int i, int m) {
        return static_cast<float>(pieces[static_cast<size_t>(i + m - 1)].right -
                                  pieces[static_cast<size_t>(i)].left) /
               static_cast<float>(height);
    };

    // What each recogniser saw at each glyph.
    // Only a recogniser's first choice may win a glyph (their other choices are many and
    // mostly noise, which the shapes then match by chance); the others are offered for
    // corrections.
    std::map<std::pair<int, int>, std::vector<char32_t>> seen;
    std::map<std::pair<int, int>, std::vector<char32_t>> offered;
    for (const std::vector<LineGuess>& line : guesses) {
        std::vector<const LineGuess*> chars;
        for (const LineGuess& g : line)
            if (g.character != U' ') chars.push_back(&g);
        const int k = static_cast<int>(chars.size());
        const size_t stride = static_cast<size_t>(k + 1);
        std::vector<float> best(static_cast<size_t>(n + 1) * stride, kNone);
        std::vector<int> from(best.size(), -1);     // the move that reached a cell, as m (0 = skip)
        std::vector<uint8_t> kind(best.size(), 0);  // 0 skip piece, 1 skip guess, 2 lay
        auto cell = [&](int i, int j) {
            return static_cast<size_t>(i) * stride + static_cast<size_t>(j);
        };
        best[cell(0, 0)] = 0;
        for (int i = 0; i <= n; ++i) {
            for (int j = 0; j <= k; ++j) {
                const float here = best[cell(i, j)];
                if (here == kNone) continue;
                auto relax = [&](int ni, int nj, float score, uint8_t how, int m) {
                    if (score > best[cell(ni, nj)]) {
                        best[cell(ni, nj)] = score;
                        kind[cell(ni, nj)] = how;
                        from[cell(ni, nj)] = m;
                    }
                };
                if (i < n) relax(i + 1, j, here - kSkipPiece * widthOf(i, 1), 0, 1);
                if (j < k) relax(i, j + 1, here - kSkipGuess, 1, 0);
                if (j < k)
                    for (int m = 1; m <= kMaxPiecesPerGlyph && fits(i, m); ++m)
                        relax(i + m, j + 1,
                              here + match(i, m, chars[static_cast<size_t>(j)]->character), 2, m);
            }
        }
        for (int i = n, j = k; i > 0 || j > 0;) {
            const size_t c = cell(i, j);
            if (kind[c] == 0) {
                --i;
            } else if (kind[c] == 1) {
                --j;
            } else {
                const int m = from[c];
                const LineGuess& g = *chars[static_cast<size_t>(j - 1)];
                seen[{i - m, m}].push_back(g.character);
                std::vector<char32_t>& others = offered[{i - m, m}];
                others.insert(others.end(), g.alternatives.begin(), g.alternatives.end());
                i -= m;
                --j;
            }
        }
    }

    // A recogniser's character laid on a glyph one piece short of the whole (에 on the ㅇ and
    // ㅓ of its ink, its last bar left over) is also tried on the glyph a piece wider.
    std::map<std::pair<int, int>, std::vector<char32_t>> nearby;
    for (const auto& [place, characters] : seen) {
        const auto [i, m] = place;
        for (const std::pair<int, int>& wider :
             {std::make_pair(i, m + 1), std::make_pair(i - 1, m + 1)}) {
            if (wider.first < 0 || wider.second > kMaxPiecesPerGlyph ||
                !fits(wider.first, wider.second))
                continue;
            std::vector<char32_t>& more = nearby[wider];
            more.insert(more.end(), characters.begin(), characters.end());
        }
    }

    // The line cut into glyphs once more, each read as what matches it best. The state also
    // holds the script of the glyph before: in mixed text a word's hanja come first and its
    // Hangul endings after them (國民에게), so a Hangul syllable directly before a hanja in
    // one word is what a misread hanja looks like (초權 for 主權) and costs extra.
    enum Script : size_t { kOther, kHangul, kHanja, kScripts };
    auto scriptOf = [](char32_t c) {
        return IsHanjaCode(c) ? kHanja : IsHangulSyllable(c) ? kHangul : kOther;
    };
    auto cellOf = [](int i, size_t script) { return static_cast<size_t>(i) * kScripts + script; };
    struct Step {
        int pieces = 0;  // pieces of the last glyph; 0 = a skipped piece
        size_t before = kOther;
        char32_t character = 0;
    };
    std::vector<float> best(static_cast<size_t>(n + 1) * kScripts, kNone);
    std::vector<Step> steps(best.size());
    best[cellOf(0, kOther)] = 0;
    for (int i = 0; i < n; ++i) {
        const bool joined = i > 0 && static_cast<float>(pieces[static_cast<size_t>(i)].left -
                                                        pieces[static_cast<size_t>(i - 1)].right) <
                                         kNarrowestWordGap * static_cast<float>(height);
        for (size_t before = 0; before < kScripts; ++before) {
            const float here = best[cellOf(i, before)];
            if (here == kNone) continue;
            const float skipped = here - kSkipPiece * std::max(kLeastSkipWidth, widthOf(i, 1));
            if (skipped > best[cellOf(i + 1, before)]) {
                best[cellOf(i + 1, before)] = skipped;
                steps[cellOf(i + 1, before)] = {0, before, 0};
            }
            for (int m = 1; m <= kMaxPiecesPerGlyph && fits(i, m); ++m) {
                auto found = seen.find({i, m});
                auto near = nearby.find({i, m});
                if (found == seen.end() && near == nearby.end()) continue;
                static const std::vector<char32_t> kNothing;
                const std::vector<char32_t>& firsts =
                    found == seen.end() ? kNothing : found->second;
                std::vector<char32_t> candidates = firsts;
                if (near != nearby.end())
                    for (char32_t c : near->second)
                        if (std::find(candidates.begin(), candidates.end(), c) == candidates.end())
                            candidates.push_back(c);
                for (char32_t c : candidates) {
                    // Letters, digits, bars and the like are what the recognisers make of the
                    // parts of a glyph (이 as "o|", 기 as "7|", 三 as "="): one is believed
                    // only when both recognisers saw it there.
                    const bool sign =
                        c < 0x80 && (std::isalnum(static_cast<int>(c)) || IsStrokeLike(c));
                    const bool agreed = std::count(firsts.begin(), firsts.end(), c) >= 2;
                    const size_t script = scriptOf(c);
                    float score = here + (match(i, m, c) - kBaseline) * widthOf(i, m);
                    if (sign && !agreed) score -= kLoneSignCost;
                    // Nor does a letter or digit go on from a Hangul syllable or hanja in one
                    // word: it is the last bar of the syllable (에 read as "에l").
                    if (sign && joined && before != kOther) score -= kSignInWordCost;
                    if (joined && before == kHangul && script == kHanja)
                        score -= kHangulBeforeHanjaCost;
                    if (joined && before == kHanja && IsCommonEnding(c)) score += kEndingAfterHanja;
                    if (joined && before == kHanja && script == kHangul && !IsEnding(c))
                        score -= kOtherAfterHanja;
                    const size_t to = cellOf(i + m, script);
                    if (score > best[to]) {
                        best[to] = score;
                        steps[to] = {m, before, c};
                    }
                }
            }
        }
    }
    size_t last = kOther;
    for (size_t script = 0; script < kScripts; ++script)
        if (best[cellOf(n, script)] > best[cellOf(n, last)]) last = script;
    std::vector<ReadGlyph> glyphs;
    for (int i = n; i > 0;) {
        const Step step = steps[cellOf(i, last)];
        last = step.before;
        const int m = step.pieces;
        if (m == 0) {
            --i;
            continue;
        }
        ReadGlyph glyph;
        glyph.character = step.character;
        glyph.left = pieces[static_cast<size_t>(i - m)].left;
        glyph.right = pieces[static_cast<size_t>(i - 1)].right;
        glyph.match = match(i - m, m, glyph.character);
        std::vector<std::pair<float, char32_t>> others;
        std::vector<char32_t> candidates = seen[{i - m, m}];
        const std::vector<char32_t>& more = offered[{i - m, m}];
        candidates.insert(candidates.end(), more.begin(), more.end());
        for (char32_t c : candidates) {
            if (c == glyph.character) continue;
            if (std::any_of(others.begin(), others.end(),
                            [c](const auto& o) { return o.second == c; }))
                continue;
            others.push_back({match(i - m, m, c), c});
        }
        std::sort(others.begin(), others.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& o : others) glyph.alternatives.push_back(o.second);
        glyphs.push_back(std::move(glyph));
        i -= m;
    }
    std::reverse(glyphs.begin(), glyphs.end());
    // The blanks between glyphs fall into two kinds, those inside a word and those between
    // words; the threshold between them is the one that parts the line's blanks best (Otsu's
    // rule on their widths), kept within sensible bounds of the line's height.
    std::vector<float> gaps;
    for (size_t g = 1; g < glyphs.size(); ++g)
        gaps.push_back(static_cast<float>(glyphs[g].left - glyphs[g - 1].right) /
                       static_cast<float>(height));
    const float threshold = std::clamp(WordGap(gaps), kNarrowestWordGap, kWidestWordGap);
    // Closing signs keep to the word before them, however far off they are set (a full stop
    // sits at the foot of its square in vertical text).
    for (size_t g = 1; g < glyphs.size(); ++g)
        glyphs[g].spaceBefore = gaps[g - 1] > threshold && !IsClosingSign(glyphs[g].character);
    return glyphs;
}

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#include "tools/builder/DecompositionTable.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// Holds character decomposition rows, each a key with its parts, and searches them as a graph
// whose nodes are UTF-8 strings. Load and LoadBuiltin both go through Parse, which replaces the
// rows held before, and both fail when no row results. DepthOf walks down from a character level
// by level, while RowsReachableFrom and FormatRows pick out a subset and write it as text in the
// row format Parse reads. The shared empty list lets Parts return a reference even for a key
// without a row.
const std::vector<std::string> kNoParts;

// Deep enough for every character of the table; guards against a cycle in the data.
constexpr int kMaxDepth = 16;

// Generated at configure time from data/cjk-decomp.txt.
#include "DecompositionData.inc"

}  // namespace

bool DecompositionTable::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Parse(text.str());
    if (rows_.empty()) {
        *error = "no decompositions in " + path;
        return false;
    }
    return true;
}

bool DecompositionTable::LoadBuiltin(std::string* error) {
    Parse(BuiltinText());
    if (rows_.empty()) {
        *error = "the compiled decomposition rows are empty";
        return false;
    }
    return true;
}

std::string_view DecompositionTable::BuiltinText() {
    return kDecomposition;
}

void DecompositionTable::Parse(std::string_view text) {
    rows_.clear();
    // The rows may come wrapped in a JavaScript module, as a template string; then only the text
    // between the first and the last backtick is read.
    if (Trim(text).substr(0, 14) == "module.exports") {
        size_t open = text.find('`');
        size_t close = text.rfind('`');
        if (open != std::string_view::npos && close > open)
            text = text.substr(open + 1, close - open - 1);
    }
    for (std::string_view line : Split(text, '\n')) {
        line = Trim(line);
        if (!line.empty() && line[0] == '#') continue;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) continue;
        std::string_view body = line.substr(colon + 1);
        size_t paren = body.find('(');
        std::vector<std::string> parts;
        if (paren != std::string_view::npos && body.back() == ')') {
            // For the line "A:a(B,C)" the body is "a(B,C)" and paren is 1, so 6 - 1 - 2 = 3
            // characters are split: "B,C".
            for (std::string_view part :
                 Split(body.substr(paren + 1, body.size() - paren - 2), ',')) {
                if (!part.empty()) parts.emplace_back(part);
            }
        }
        // A repeated key replaces its earlier row, and a body without parentheses is kept with no
        // parts.
        rows_[std::string(line.substr(0, colon))] = Row{std::string(body), std::move(parts)};
    }
}

const std::vector<std::string>& DecompositionTable::Parts(const std::string& key) const {
    auto it = rows_.find(key);
    return it == rows_.end() ? kNoParts : it->second.parts;
}

bool DecompositionTable::Holds(char32_t character, const std::vector<char32_t>& forms,
                               char32_t stopAt) const {
    return DepthOf(character, forms, stopAt) >= 0;
}

// The result is the least number of steps to a wanted form, or -1. If A has parts B and C, and B
// has part D, searching A for D tests B and C at depth 1 and finds D at depth 2. The starting
// character is not itself tested, so a hit is at least 1.
int DecompositionTable::DepthOf(char32_t character, const std::vector<char32_t>& forms,
                                char32_t stopAt) const {
    std::set<std::string> wanted;
    for (char32_t f : forms) wanted.insert(EncodeUtf8(f));
    const std::string stop = EncodeUtf8(stopAt);
    const std::string start = EncodeUtf8(character);
    // Breadth first, one depth at a time.
    std::vector<std::string> level{start};
    std::set<std::string> seen{start};
    for (int depth = 1; depth <= kMaxDepth && !level.empty(); ++depth) {
        std::vector<std::string> next;
        for (const std::string& key : level) {
            for (const std::string& part : Parts(key)) {
                // The match comes before the stop test, so a wanted form equal to stopAt still
                // counts; otherwise stopAt is not expanded.
                if (wanted.count(part) != 0) return depth;
                if (part == stop || !seen.insert(part).second) continue;
                next.push_back(part);
            }
        }
        level = std::move(next);
    }
    return -1;
}

std::vector<std::string> DecompositionTable::RowsReachableFrom(
    const std::vector<char32_t>& characters) const {
    std::set<std::string> reached;
    std::vector<std::string> pending;
    for (char32_t c : characters) pending.push_back(EncodeUtf8(c));
    while (!pending.empty()) {
        std::string key = std::move(pending.back());
        pending.pop_back();
        auto it = rows_.find(key);
        // Parts without a row of their own are left out, and a key already reached is not expanded
        // again, which ends cycles.
        if (it == rows_.end() || !reached.insert(key).second) continue;
        for (const std::string& part : it->second.parts) pending.push_back(part);
    }
    // Coming from a set, the keys are unique and sorted by their bytes, whatever order the
    // characters were given in.
    return {reached.begin(), reached.end()};
}

std::string DecompositionTable::FormatRows(const std::vector<std::string>& keys) const {
    std::string out;
    for (const std::string& key : keys) {
        auto it = rows_.find(key);
        if (it == rows_.end()) continue;
        out += key + ":" + it->second.body + "\n";
    }
    return out;
}

}  // namespace soldaon::builder

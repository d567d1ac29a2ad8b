// SPDX-License-Identifier: MIT
#include "platform/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/DurableFile.h"
#include "platform/File.h"
#include "platform/FileLock.h"

namespace soldaon {

namespace {

// The writers of the file take turns on this lock file beside it. QSettings' own lock file
// is another name: the application reads through QSettings but writes only through this class.
constexpr char kLockSuffix[] = ".writer-lock";
// Passed to Acquire by Change, which gives up and returns false unless the lock is reported as
// taken.
constexpr std::chrono::milliseconds kLockWait{2000};

// One string shared by SetSettingsRoot, which assigns through the returned reference, and
// UserSettingsPath, which copies it. As a function-local static it is built on first use, so a
// call during static initialisation still finds it constructed.
std::string& SettingsRoot() {
    static std::string root;
    return root;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}
// The caller must have checked c with IsHexDigit; any other character falls through to the last
// line and gives a meaningless number.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (IsBlank(s.front()) || IsLineEnd(s.front()))) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || IsLineEnd(s.back()))) s.remove_suffix(1);
    return s;
}

// Folds only A to Z, so the result does not depend on the locale and bytes of multi-byte UTF-8
// characters are compared exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Appends the UTF-8 form of one code unit below 0x10000 (the escapes give no more).
void AppendCodeUnit(std::string& out, unsigned value) {
    // 0x41 stays one byte. 0xE9 becomes C3 A9: 0xE9 >> 6 is 3, added to C0, and the low six bits
    // 0x29 are added to 80. 0x20AC takes the last branch and becomes E2 82 AC.
    if (value < 0x80) {
        out.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (value >> 6)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (value >> 12)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

// One line of the file as QSettings splits it: [begin, end) is its content without a comment,
// next is where the following line is looked for; equals is the first "=" outside quotes.
struct Line {
    size_t begin = 0;
    size_t end = 0;
    size_t next = 0;
    // Stays npos for a section header or other line without "=", which ForEachRootKey then never
    // reports as a key.
    size_t equals = std::string::npos;
};

// The lines of text. A line break inside quotes or after "\" continues the line; ";" outside
// quotes begins a comment, which runs to the end of the line.
std::vector<Line> SplitLines(const std::string& text) {
    // Blank lines and comment lines yield no Line. Each Line starts at a character that is neither
    // blank, line break nor ";", so begin < end holds and callers may read text[line.begin]
    // without a check. The offsets index the text as it was when split; after an edit, only those
    // before the edited spot still hold.
    std::vector<Line> lines;
    size_t i = 0;
    // A UTF-8 byte order mark is stepped over, otherwise it would become part of the first key or
    // hide the "[" of the first header.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    const size_t n = text.size();
    while (i < n) {
        while (i < n && (IsBlank(text[i]) || IsLineEnd(text[i]))) ++i;
        if (i >= n) break;
        if (text[i] == ';') {  // a comment line
            while (i < n && !IsLineEnd(text[i])) ++i;
            continue;
        }
        Line line;
        line.begin = i;
        bool inQuotes = false;
        while (i < n) {
            const char c = text[i];
            if (c == '=' && !inQuotes && line.equals == std::string::npos) {
                line.equals = i;
            } else if (IsLineEnd(c) && !inQuotes) {
                break;
            } else if (c == ';' && !inQuotes) {
                break;
            } else if (c == '\\' && i + 1 < n) {
                // Steps over the escaped character here, and the ++i below steps past it in turn,
                // so an escaped quote does not toggle inQuotes and an escaped line break does not
                // end the line. When the break is a CR LF pair, both characters belong to the one
                // escape.
                ++i;
                if (i + 1 < n && ((text[i] == '\n' && text[i + 1] == '\r') ||
                                  (text[i] == '\r' && text[i + 1] == '\n'))) {
                    ++i;
                }
            } else if (c == '"') {
                inQuotes = !inQuotes;
            }
            ++i;
        }
        // For "a=1 ;x" and a newline, begin is 0, equals 1, end 4 and next 7. The blank before ";"
        // is still inside the content; Unescape drops it later.
        line.end = i;
        while (i < n && !IsLineEnd(text[i])) ++i;  // a comment after the content
        if (i < n && text[i] == '\r') ++i;
        if (i < n && text[i] == '\n') ++i;
        line.next = i;
        lines.push_back(line);
    }
    return lines;
}

bool IsRootSection(std::string_view header) {
    // "[General]" in any case is the top level; "[%General]" is a group named General.
    return EqualsNoCase(Trim(header), "general");
}

// Calls visit(line) for each key line of the top level whose key is key.
template <typename Visit>
void ForEachRootKey(const std::string& text, const std::vector<Line>& lines, std::string_view key,
                    Visit visit) {
    // Keys above the first header belong to the top level too. A later "[General]" header switches
    // it on again, so the section may appear more than once.
    bool inRoot = true;
    for (const Line& line : lines) {
        if (text[line.begin] == '[') {
            // The search can run into later lines, so a "]" found beyond this line is ignored and
            // the header name is taken to reach the end of the line.
            const size_t close = text.find(']', line.begin);
            const size_t stop = close == std::string::npos || close > line.end ? line.end : close;
            inRoot =
                IsRootSection(std::string_view(text).substr(line.begin + 1, stop - line.begin - 1));
            continue;
        }
        if (!inRoot || line.equals == std::string::npos) continue;
        // Blanks around the key are dropped, but the comparison is exact: unlike the section name,
        // a key is case-sensitive.
        if (Trim(std::string_view(text).substr(line.begin, line.equals - line.begin)) == key) {
            visit(line);
        }
    }
}

// Appends to out until end of file. A read interrupted by a signal is retried; on any other error
// out may already hold a part of the file, which Load throws away.
bool ReadWhole(int fd, std::string& out) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        out.append(buffer, static_cast<size_t>(got));
    }
}

bool MakeFolders(const std::string& folder) {
    // Creates each prefix that ends before a "/" and then the whole path: "/a/b" gives "/a" and
    // "/a/b". Starting at 1 keeps a leading "/" from producing an empty name. EEXIST counts as
    // success, so folders already there, or just made by another process, do no harm.
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

bool SettingsFile::Load(const std::string& path) {
    text_.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist there
    // either; both cases load as an empty text.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
    const bool ok = ReadWhole(fd, text_);
    ::close(fd);
    if (!ok) text_.clear();
    return ok;
}

bool SettingsFile::Save(const std::string& path) const {
    const size_t slash = path.rfind('/');
    // A slash at position 0 means that the file sits directly in the root folder, so there is
    // nothing to create.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) {
        return false;
    }
    DurableFile out(path);
    // The mode is set before any content is written, so the settings are readable by the owner
    // alone from the first byte.
    if (!out.Begin() || ::fchmod(out.file().Descriptor(), 0600) != 0) return false;
    const int32_t size = static_cast<int32_t>(text_.size());
    // The range check must stand before the write: for a text longer than INT32_MAX the cast above
    // does not give the true length, and || keeps that value from being used. A short write fails
    // as well, so Commit is reached only with the whole text written.
    if (text_.size() > static_cast<size_t>(INT32_MAX) ||
        out.file().Write(text_.data(), size) != size) {
        return false;
    }
    return out.Commit();
}

bool SettingsFile::Change(const std::string& path, const std::function<bool(SettingsFile&)>& edit) {
    // The folder has to exist before the lock file can be created in it, so this cannot be left to
    // Save. It is therefore made even when edit ends up changing nothing.
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) {
        return false;
    }
    const std::string lockPath = path + kLockSuffix;
    File lockFile;
    // The second attempt to open covers another writer creating the lock file between the first
    // attempt and CreateNew.
    if (!lockFile.OpenReadOnly(lockPath) && !lockFile.CreateNew(lockPath) &&
        !lockFile.OpenReadOnly(lockPath)) {
        return false;
    }
    // Declared after lockFile and so destroyed before it, on every return path.
    FileLock lock;
    if (lock.Acquire(lockFile, FileLock::Mode::kExclusive, kLockWait) !=
        FileLock::Result::kLocked) {
        return false;
    }
    SettingsFile file;
    // Loading has to wait for the lock. A text read earlier could miss what the previous writer
    // saved, and saving it would undo that change.
    if (!file.Load(path)) return false;
    const std::string before = file.Text();
    // An edit that returns false abandons its changes, since they exist only in the local object.
    if (!edit(file)) return false;
    return file.Text() == before || file.Save(path);
}

std::optional<std::string> SettingsFile::Value(std::string_view key) const {
    const std::vector<Line> lines = SplitLines(text_);
    std::optional<std::string> value;
    ForEachRootKey(text_, lines, key, [&](const Line& line) {
        // Each match overwrites the one before, so the last line wins even if it is not a text:
        // the result is then nullopt, just as for a missing key.
        value =
            Unescape(std::string_view(text_).substr(line.equals + 1, line.end - line.equals - 1));
    });
    return value;
}

void SettingsFile::SetValue(std::string_view key, std::string_view value) {
    // Only the value is escaped. The key goes in as it is, so one holding "=", ";" or a line break
    // would not be found again.
    const std::string entry = std::string(key) + "=" + Escape(value);
    const std::vector<Line> lines = SplitLines(text_);
    std::vector<Line> found;
    ForEachRootKey(text_, lines, key, [&](const Line& line) { found.push_back(line); });
    if (!found.empty()) {
        // The last one is the one that counts; the others go, from the end so that the
        // offsets before them stay valid.
        text_.replace(found.back().begin, found.back().end - found.back().begin, entry);
        for (size_t k = found.size() - 1; k-- > 0;) {
            text_.erase(found[k].begin, found[k].next - found[k].begin);
        }
        return;
    }
    for (const Line& line : lines) {
        if (text_[line.begin] != '[') continue;
        const size_t close = text_.find(']', line.begin);
        // A header without its "]" is not used as a place to insert.
        if (close == std::string::npos || close > line.end) continue;
        if (!IsRootSection(std::string_view(text_).substr(line.begin + 1, close - line.begin - 1)))
            continue;
        std::string insert = entry + "\n";
        if (line.next == line.end) insert = "\n" + entry;  // the header ends the file
        text_.insert(line.next, insert);
        return;
    }
    // Keys that stood above the first section now follow the new header, yet remain top-level
    // keys, because both places count as the root.
    const std::string rest = text_;
    text_ = "[General]\n" + entry + "\n";
    if (!rest.empty()) text_ += "\n" + rest;
}

bool SettingsFile::Remove(std::string_view key) {
    const std::vector<Line> lines = SplitLines(text_);
    std::vector<Line> found;
    ForEachRootKey(text_, lines, key, [&](const Line& line) { found.push_back(line); });
    // Goes from the last line to the first, because an erase shifts all offsets behind it.
    for (size_t k = found.size(); k-- > 0;) {
        text_.erase(found[k].begin, found[k].next - found[k].begin);
    }
    return !found.empty();
}

std::string SettingsFile::Escape(std::string_view value) {
    std::string out;
    // Marks a literal "@" so that Unescape does not take the text for a typed value such as
    // "@Invalid()".
    if (!value.empty() && value.front() == '@') out.push_back('@');
    bool needsQuotes = false;
    // Set after a numeric escape, whose reader takes as many digits as follow. The next character
    // is then written as an escape too if it is a hex digit: byte 1 followed by "ab" becomes
    // \x1\x61\x62, where a plain \x1ab would read as a single code.
    bool escapeNextIfDigit = false;
    for (const char c : value) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the control
        // character test below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == ';' || c == ',' || c == '=') needsQuotes = true;
        if (escapeNextIfDigit && IsHexDigit(c)) {
            static constexpr char kDigits[] = "0123456789abcdef";
            out += "\\x";
            if (byte >= 16) out.push_back(kDigits[byte >> 4]);
            out.push_back(kDigits[byte & 15]);
            // Leaves the flag set, since this character also ended in a hex escape.
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
            case '\0':
                out += "\\0";
                escapeNextIfDigit = true;
                break;
            case '\a':
                out += "\\a";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\v':
                out += "\\v";
                break;
            case '"':
            case '\\':
                out.push_back('\\');
                out.push_back(c);
                break;
            default:
                if (byte <= 0x1F) {
                    static constexpr char kDigits[] = "0123456789abcdef";
                    out += "\\x";
                    if (byte >= 16) out.push_back(kDigits[byte >> 4]);
                    out.push_back(kDigits[byte & 15]);
                    escapeNextIfDigit = true;
                } else {
                    out.push_back(c);
                }
        }
    }
    // Unescape drops plain blanks at either end. Testing for the space is enough, as a tab has
    // already become \t.
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) {
        out = "\"" + out + "\"";
    }
    return out;
}

// Reads raw once from left to right, collecting the current element in current; an unquoted comma
// closes it and starts the next. Quotes may open and close within an element and are not kept. The
// "@" forms are examined only at the end, on the decoded text.
std::optional<std::string> SettingsFile::Unescape(std::string_view raw) {
    std::vector<std::string> list;
    std::string current;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;   // the current element had quotes
    size_t chopLimit = 0;  // trailing blanks before this point are the value's own
    size_t i = 0;
    const size_t n = raw.size();
    auto chopTrailingBlanks = [&] {
        // The limit protects blanks that came from escapes: a value written as a\t followed by two
        // spaces keeps the tab and loses the spaces.
        while (current.size() > chopLimit &&
               (IsBlank(current.back()) || IsLineEnd(current.back()))) {
            current.pop_back();
        }
    };
    auto skipBlanks = [&] {
        while (i < n && IsBlank(raw[i])) ++i;
    };
    skipBlanks();
    while (i < n) {
        const char c = raw[i];
        if (c == '\\') {
            ++i;
            if (i >= n) break;
            const char e = raw[i++];
            static constexpr char kEscapes[][2] = {
                {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool named = false;
            for (const auto& pair : kEscapes) {
                if (e == pair[0]) {
                    current.push_back(pair[1]);
                    named = true;
                    break;
                }
            }
            if (!named) {
                if (e == 'x' && i < n && IsHexDigit(raw[i])) {
                    unsigned v = 0;
                    // Takes every hex digit that follows and keeps the low 16 bits: \x41 gives
                    // "A", while \x12345 gives the code 0x2345.
                    while (i < n && IsHexDigit(raw[i]))
                        v = (v << 4 | static_cast<unsigned>(HexValue(raw[i++]))) & 0xFFFF;
                    AppendCodeUnit(current, v);
                } else if (IsOctalDigit(e)) {
                    unsigned v = static_cast<unsigned>(e - '0');
                    // Not limited to three digits. \101 goes 1, 8, 65 and gives "A".
                    while (i < n && IsOctalDigit(raw[i]))
                        v = (v << 3 | static_cast<unsigned>(raw[i++] - '0')) & 0xFFFF;
                    AppendCodeUnit(current, v);
                } else if (IsLineEnd(e)) {
                    if (i < n && IsLineEnd(raw[i]) && raw[i] != e) ++i;  // a continued line
                }
                // Any other escaped character is dropped, as QSettings drops it.
            }
            chopLimit = current.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            // Blanks between a closing quote and what follows are not part of the value, so "a" b
            // with only the a quoted reads as ab.
            if (!inQuotes) skipBlanks();
        } else if (c == ',' && !inQuotes) {
            if (!quoted) chopTrailingBlanks();
            isList = true;
            list.push_back(std::move(current));
            current.clear();
            // The limit is an offset into current, which starts again empty for the next element.
            chopLimit = 0;
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            current.push_back(c);
            ++i;
        }
    }
    if (!quoted) chopTrailingBlanks();
    if (isList) {
        list.push_back(std::move(current));
        // QSettings reads a list; only a list of one element reads as a text.
        if (list.size() != 1) return std::string();
        current = std::move(list.front());
    }
    // Runs after unescaping, so an "@" written as an escape is treated the same way. A text that
    // begins with a single "@" but does not end in ")" is returned unchanged.
    if (!current.empty() && current[0] == '@') {
        if (current.compare(0, 2, "@@") == 0) return current.substr(1);
        if (current == "@Invalid()") return std::nullopt;
        if (current.back() == ')') {
            static constexpr std::string_view kByteArray = "@ByteArray(";
            if (current.compare(0, kByteArray.size(), kByteArray) == 0) {
                // Returns what stands between the parentheses: "@ByteArray(abc)" has 15
                // characters, less 11 for the prefix and 1 for the ")", which leaves "abc".
                return current.substr(kByteArray.size(), current.size() - kByteArray.size() - 1);
            }
            return std::nullopt;  // a value of another type
        }
    }
    return current;
}

// Only builds the name; the folders are created by Save or Change. A variable that is set but
// empty counts as unset. With HOME=/home/u and nothing else set, organisation A and application B
// give /home/u/.config/A/B.conf.
std::string UserSettingsPath(std::string_view organisation, std::string_view application) {
    std::string folder = SettingsRoot();
    if (folder.empty()) {
        if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config) {
            folder = config;
        } else if (const char* home = std::getenv("HOME"); home != nullptr && *home) {
            folder = std::string(home) + "/.config";
        } else {
            folder = "/.config";
        }
    }
    return folder + "/" + std::string(organisation) + "/" + std::string(application) + ".conf";
}

void SetSettingsRoot(const std::string& folder) {
    SettingsRoot() = folder;
}

}  // namespace soldaon

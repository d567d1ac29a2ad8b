// SPDX-License-Identifier: MIT
#include "tools/soldaon-dict/ImportFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/CodePage949.h"
#include "platform/Utf8.h"

namespace soldaon::dict {

namespace {

std::u16string Number(size_t n) {
    return Utf8ToUtf16(std::to_string(n));
}

// True when bytes are well-formed UTF-8 (no overlong form, surrogate or code past U+10FFFF).
bool IsUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t extra = 0;
        char32_t min = 0;
        char32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        if (bytes.size() - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            code = (code << 6) | (t & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool IsAscii(std::string_view bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// True when bytes read as code page 949 text: every byte above 0x7F begins a two-byte code
// whose character the code page has.
bool IsCodePage949(std::string_view bytes) {
    const std::u16string text = cp949::Decode(bytes);
    return text.find(u'\uFFFD') == std::u16string::npos && cp949::Encode(text) == bytes;
}

// UTF-16 text begins with its byte-order mark, or holds zero bytes in the pairs of its tabs,
// line breaks and Latin letters; UTF-8 and code page 949 text holds none.
bool LooksLikeUtf16(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
           bytes.find('\0') != std::string_view::npos;
}

}  // namespace

bool ReadImportFile(const std::string& hostPath, std::string& text, std::u16string& why,
                    const ImportLimits& limits) {
    text.clear();
    const std::u16string name = Utf8ToUtf16(hostPath);
    // Opened without waiting, so that a FIFO or a device is refused at once rather than waited
    // on or read until it ends.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        why = u"파일을 읽을 수 없습니다: " + name;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = u"일반 파일이 아니어서 가져올 수 없습니다: " + name;
        return false;
    }
    if (static_cast<size_t>(st.st_size) > limits.fileBytes) {
        ::close(fd);
        why =
            u"파일이 " + Number(limits.fileBytes) + u"바이트보다 커서 가져올 수 없습니다: " + name;
        return false;
    }
    // A file that grows while it is read is read up to one byte past the limit, and refused.
    text.resize(limits.fileBytes + 1);
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(done);
    if (!ok || done > limits.fileBytes) {
        why = ok ? u"파일이 " + Number(limits.fileBytes) + u"바이트보다 커서 가져올 수 없습니다: " +
                       name
                 : u"파일을 읽을 수 없습니다: " + name;
        text.clear();
        return false;
    }

    if (LooksLikeUtf16(text)) {
        why =
            u"단어 파일은 UTF-8이어야 합니다. 이 파일은 UTF-16으로 보입니다. UTF-8로 바꾸어 "
            u"다시 가져오세요: " +
            name;
        text.clear();
        return false;
    }
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    // Lines with other than ASCII in them: how many are UTF-8. A file in which none is, and
    // which reads as code page 949, is in that code page; a line that is not UTF-8 in a file
    // that otherwise is goes on to the import's own checks, which refuse it by its line.
    size_t lineNumber = 0;
    size_t nonAscii = 0;
    size_t utf8 = 0;
    for (size_t start = 0; start < text.size();) {
        ++lineNumber;
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        if (line.size() > limits.lineBytes) {
            why = Number(lineNumber) + u"번째 줄이 " + Number(limits.lineBytes) +
                  u"바이트보다 길어서 파일을 가져올 수 없습니다: " + name;
            text.clear();
            return false;
        }
        if (!IsAscii(line)) {
            ++nonAscii;
            if (IsUtf8(line)) ++utf8;
        }
        start = end + 1;
    }
    if (nonAscii > 0 && utf8 == 0 && IsCodePage949(text)) {
        why =
            u"단어 파일은 UTF-8이어야 합니다. 이 파일은 코드 페이지 949(EUC-KR)로 보입니다. "
            u"UTF-8로 바꾸어 다시 가져오세요: " +
            name;
        text.clear();
        return false;
    }
    return true;
}

}  // namespace soldaon::dict

#include "platform/CodePage949.h"

#include <iconv.h>

#include <array>
#include <memory>

namespace soldaon::cp949 {

namespace {

struct Tables {
    // decode[(lead - 0x80) * 256 + trail] for lead 0x80-0xFF; 0 marks "no code".
    std::array<char16_t, 128 * 256> decode{};
    // encode[c]: the code of c, 0 when c is not in the code page.
    std::array<uint16_t, 65536> encode{};

    Tables() {
        for (int b = 1; b < 0x80; ++b) encode[b] = static_cast<uint16_t>(b);
        iconv_t cd = iconv_open("UTF-16LE", "CP949");
        if (cd == reinterpret_cast<iconv_t>(-1)) return;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x41; trail <= 0xFE; ++trail) {
                char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                char out[8] = {};
                char* inp = in;
                char* outp = out;
                size_t inLeft = 2;
                size_t outLeft = sizeof out;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
                if (r == static_cast<size_t>(-1) || inLeft != 0 || sizeof out - outLeft != 2) {
                    continue;
                }
                char16_t c = static_cast<char16_t>(static_cast<uint8_t>(out[0]) |
                                                   (static_cast<uint8_t>(out[1]) << 8));
                if (c == 0 || c == kReplacement) continue;
                decode[(lead - 0x80) * 256 + trail] = c;
                uint16_t code = static_cast<uint16_t>((lead << 8) | trail);
                if (encode[c] == 0) encode[c] = code;
            }
        }
        iconv_close(cd);
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

}  // namespace

const char16_t* PairTable() { return GetTables().decode.data(); }

char16_t DecodeNext(const uint8_t*& p, const uint8_t* end) {
    return DecodeNextIn(PairTable(), p, end);
}

std::u16string Decode(const uint8_t* bytes, size_t count) {
    std::u16string out;
    if (bytes == nullptr) return out;
    size_t n = 0;
    while (n < count && bytes[n] != 0) ++n;
    out.reserve(n);
    const uint8_t* p = bytes;
    const uint8_t* end = bytes + n;
    while (p < end) out.push_back(DecodeNext(p, end));
    return out;
}

std::u16string Decode(std::string_view bytes) {
    return Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

uint16_t EncodeChar(char16_t c) { return GetTables().encode[c]; }

std::string Encode(std::u16string_view text) {
    const Tables& t = GetTables();
    std::string out;
    out.reserve(text.size() * 2);
    for (char16_t c : text) {
        if (c == 0) break;
        uint16_t code = t.encode[c];
        if (code == 0) {
            out.push_back('?');
        } else if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        }
    }
    return out;
}

bool CanEncode(std::u16string_view text) {
    const Tables& t = GetTables();
    for (char16_t c : text) {
        if (c == 0) break;
        if (t.encode[c] == 0) return false;
    }
    return true;
}

size_t EncodedLength(std::u16string_view text) {
    const Tables& t = GetTables();
    size_t n = 0;
    for (char16_t c : text) {
        if (c == 0) break;
        uint16_t code = t.encode[c];
        n += (code >= 0x80) ? 2 : 1;
    }
    return n;
}

}  // namespace soldaon::cp949

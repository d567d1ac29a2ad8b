/*
 * Opens one iconv descriptor from CP949 to UTF-16LE and converts single byte pairs through it,
 * reporting every unusable result as 0.
 */
#include "platform/CodePage949Source.h"

#include <iconv.h>

namespace soldaon::cp949 {

namespace {

iconv_t Descriptor(void* cd) { return static_cast<iconv_t>(cd); }
// iconv_open reports failure as -1, not as a null pointer.
const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

}  // namespace

CodePage949Source::CodePage949Source() : cd_(iconv_open("UTF-16LE", "CP949")) {}

CodePage949Source::~CodePage949Source() {
    if (ok()) iconv_close(Descriptor(cd_));
}

bool CodePage949Source::ok() const { return Descriptor(cd_) != kNone; }

char16_t CodePage949Source::Pair(int lead, int trail) const {
    if (!ok()) return 0;
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char out[8] = {};
    char* inp = in;
    char* outp = out;
    size_t inLeft = sizeof in;
    size_t outLeft = sizeof out;
    // Returns the descriptor to its initial state, so that a rejected pair cannot affect the next.
    iconv(Descriptor(cd_), nullptr, nullptr, nullptr, nullptr);
    size_t r = iconv(Descriptor(cd_), &inp, &inLeft, &outp, &outLeft);
    // Two ASCII bytes would convert to four output bytes, so they are refused as a pair.
    if (r == static_cast<size_t>(-1) || inLeft != 0 || sizeof out - outLeft != 2) return 0;
    char16_t c = static_cast<char16_t>(static_cast<uint8_t>(out[0]) |
                                       (static_cast<uint8_t>(out[1]) << 8));
    return c == 0xFFFD ? 0 : c;
}

}  // namespace soldaon::cp949

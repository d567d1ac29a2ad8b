#pragma once

#include <cstdint>

namespace soldaon::cp949 {

// The system's iconv converter from code page 949 to UTF-16, asked one pair at a time: the
// source of the code page's decode table, which the build makes once
// (MakeCodePage949Table) and the tests compare with the converter of the machine they run on.
//
// Owns one iconv descriptor. Nothing throws.
class CodePage949Source {
  public:
    static constexpr int kFirstLead = 0x81;
    static constexpr int kLastLead = 0xFE;
    static constexpr int kFirstTrail = 0x41;
    static constexpr int kLastTrail = 0xFE;

    CodePage949Source();
    ~CodePage949Source();
    CodePage949Source(const CodePage949Source&) = delete;
    CodePage949Source& operator=(const CodePage949Source&) = delete;

    // False when the system has no converter for code page 949.
    bool ok() const;

    // The character of the pair, or 0 when iconv does not turn exactly these two bytes into
    // one UTF-16 unit (or turns them into U+0000 or U+FFFD).
    char16_t Pair(int lead, int trail) const;

  private:
    void* cd_;
};

}  // namespace soldaon::cp949

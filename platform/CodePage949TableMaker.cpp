// SPDX-License-Identifier: MIT
// Writes the pair table of code page 949 as a C++ initializer: for each lead byte 0x80 to
// 0xFF and each trail byte, the UTF-16 character that iconv's CP949 converter gives the pair,
// or 0 when the pair is no code. The build runs it once, so that a program does not convert
// some 24,000 pairs through iconv each time it starts.
// Usage: CodePage949TableMaker OUT
#include <iconv.h>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT\n", argv[0]);
        return 2;
    }
    iconv_t cd = iconv_open("UTF-16LE", "CP949");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv_open CP949");
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by platform/CodePage949TableMaker.cpp from iconv's CP949.\n");
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            char16_t c = 0;
            if (lead >= 0x81 && lead <= 0xFE && trail >= 0x41 && trail <= 0xFE) {
                char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                char bytes[8] = {};
                char* inp = in;
                char* outp = bytes;
                size_t inLeft = 2;
                size_t outLeft = sizeof bytes;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
                if (r != static_cast<size_t>(-1) && inLeft == 0 && sizeof bytes - outLeft == 2) {
                    c = static_cast<char16_t>(static_cast<uint8_t>(bytes[0]) |
                                              (static_cast<uint8_t>(bytes[1]) << 8));
                    if (c == 0xFFFD) c = 0;
                }
            }
            std::fprintf(out, "%u,%s", static_cast<unsigned>(c), trail % 16 == 15 ? "\n" : "");
        }
    }
    iconv_close(cd);
    return std::fclose(out) == 0 ? 0 : 1;
}

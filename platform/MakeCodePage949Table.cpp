// Writes the decode table of code page 949 as the body of a C++ array initializer, one entry
// per pair (lead - 0x80) * 256 + trail for the leads 0x80 to 0xFF, 0 where the pair is no
// code. Run by the build; the file named on the command line is replaced only when complete.
// Fails when the system has no converter for code page 949.
#include <cstdio>
#include <string>

#include "platform/CodePage949Source.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeCodePage949Table OUTPUT\n");
        return 2;
    }
    using soldaon::cp949::CodePage949Source;
    CodePage949Source source;
    if (!source.ok()) {
        std::fprintf(stderr, "MakeCodePage949Table: iconv has no converter from CP949\n");
        return 1;
    }
    const std::string path = argv[1];
    const std::string partial = path + ".part";
    FILE* out = std::fopen(partial.c_str(), "w");
    if (out == nullptr) return 1;
    std::fprintf(out, "// Made by MakeCodePage949Table from iconv (CP949 to UTF-16LE).\n");
    int codes = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            char16_t c = 0;
            if (lead >= CodePage949Source::kFirstLead && lead <= CodePage949Source::kLastLead &&
                trail >= CodePage949Source::kFirstTrail && trail <= CodePage949Source::kLastTrail) {
                c = source.Pair(lead, trail);
            }
            codes += c != 0;
            std::fprintf(out, "0x%04X,%s", static_cast<unsigned>(c), trail % 16 == 15 ? "\n" : "");
        }
    }
    bool ok = std::fclose(out) == 0 && codes > 0;
    if (!ok || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        std::fprintf(stderr, "MakeCodePage949Table: %s could not be written\n", path.c_str());
        return 1;
    }
    return 0;
}

// SPDX-License-Identifier: MIT
#include "tools/builder/Bzip2File.h"

#include <bzlib.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace soldaon::builder {

namespace {

// Decompresses a bzip2 file into memory by running one libbz2 read handle per stream over a single
// open FILE. Bytes that a handle has buffered beyond its stream are carried to the next handle,
// and reading succeeds only when the file ends right after a stream. The deleter closes the FILE
// on each return path.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

bool Bzip2File::ReadAll(const std::string& path, std::string* out, std::string* error) {
    out->clear();
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        *error = "cannot open " + path;
        return false;
    }
    std::vector<char> chunk(1 << 20);
    std::vector<char> unused;
    while (true) {
        int status = BZ_OK;
        BZFILE* bz = BZ2_bzReadOpen(&status, file.get(), 0, 0, unused.data(),
                                    static_cast<int>(unused.size()));
        if (status != BZ_OK) {
            BZ2_bzReadClose(&status, bz);
            *error = "cannot read bzip2 data of " + path;
            return false;
        }
        while (status == BZ_OK) {
            int n = BZ2_bzRead(&status, bz, chunk.data(), static_cast<int>(chunk.size()));
            if ((status == BZ_OK || status == BZ_STREAM_END) && n > 0)
                out->append(chunk.data(), static_cast<size_t>(n));
        }
        // An empty or cut-off file also ends here; *out then keeps what was decoded before the
        // fault.
        if (status != BZ_STREAM_END) {
            int ignored = BZ_OK;
            BZ2_bzReadClose(&ignored, bz);
            *error = "damaged bzip2 data in " + path;
            return false;
        }
        // Bytes read past the end of this stream start the next one, if any.
        void* rest = nullptr;
        int restCount = 0;
        BZ2_bzReadGetUnused(&status, bz, &rest, &restCount);
        // The copy comes before the close because rest points into the handle's own buffer, which
        // BZ2_bzReadClose frees.
        std::vector<char> next(static_cast<char*>(rest), static_cast<char*>(rest) + restCount);
        BZ2_bzReadClose(&status, bz);
        unused.swap(next);
        if (unused.empty()) {
            // End of file shows only on a read attempt, so a byte that does arrive is handed on as
            // the next stream's first.
            int c = std::fgetc(file.get());
            if (c == EOF) return true;
            unused.push_back(static_cast<char>(c));
        }
    }
}

}  // namespace soldaon::builder

// SPDX-License-Identifier: MIT
#include "core/handwriting/ShapeClassifier.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/Utf8.h"

namespace soldaon {

namespace {

// Stores one quantised mean picture per character and compares a drawing with all of them. Format
// writes the classes as bytes; Load reads a file and leaves the checking to Parse, which fills the
// members only once the whole input has passed. The labels, scales and blocks of values then share
// one class index, which Find looks up by label and Likeness uses for the order of its answer.
constexpr char kMagic[] = "SDSHAPE1";
constexpr size_t kMagicSize = 8;

// Puts the number together byte by byte, so the machine's byte order does not matter. Each char
// goes through uint8_t first, since a negative one would otherwise set all the higher bits. The
// caller makes sure that four bytes follow at.
uint32_t LoadU32(const std::string& b, size_t at) {
    const auto byte = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<uint8_t>(b[at + i]));
    };
    return byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
}

void StoreU32(std::string* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

bool ShapeClassifier::Load(const std::filesystem::path& path, std::string* error) {
    labels_.clear();
    scales_.clear();
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        *error = path.string() + ": not a regular file";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // The size is checked before the reading, so an oversized file is never taken into memory.
    if (ec || size > kMostBytes) {
        *error = path.string() + ": cannot be read, or larger than " + std::to_string(kMostBytes) +
                 " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        *error = path.string() + ": cannot be read";
        return false;
    }
    if (!Parse(bytes, error)) {
        *error = path.string() + ": " + *error;
        return false;
    }
    return true;
}

// Works on local vectors and moves them into the members at the end; a failure at any step leaves
// the classifier empty, not half filled.
bool ShapeClassifier::Parse(const std::string& bytes, std::string* error) {
    labels_.clear();
    byLabel_.clear();
    scales_.clear();
    values_.clear();
    // The magic and two uint32 fields make 16 bytes, which must be there before LoadU32 may read
    // them.
    if (bytes.size() < kMagicSize + 8 || bytes.compare(0, kMagicSize, kMagic) != 0) {
        *error = "not a shape model";
        return false;
    }
    if (LoadU32(bytes, kMagicSize) != InkPicture::kSize) {
        *error = "a shape model of " + std::to_string(LoadU32(bytes, kMagicSize)) +
                 " features, not " + std::to_string(InkPicture::kSize);
        return false;
    }
    const uint32_t count = LoadU32(bytes, kMagicSize + 4);
    std::vector<std::string> labels;
    std::vector<float> scales;
    std::vector<uint8_t> values;
    size_t at = kMagicSize + 8;
    // The count is not used to reserve memory. One larger than the file can hold simply ends at
    // the first class that is missing.
    for (uint32_t c = 0; c < count; ++c) {
        const std::string where = "class " + std::to_string(c + 1) + " of " + std::to_string(count);
        if (at >= bytes.size()) {
            *error = where + " is missing";
            return false;
        }
        const size_t length = static_cast<uint8_t>(bytes[at]);
        // at is below the size here, so the subtraction cannot wrap. A class with a 3-byte label
        // takes 1 + 3 + 4 + 256 = 264 bytes.
        if (length == 0 || length > 8 || bytes.size() - at - 1 < length + 4 + InkPicture::kSize) {
            *error = where + " is cut short or has a bad label";
            return false;
        }
        std::string label = bytes.substr(at + 1, length);
        // A label must come back unchanged from the trip through UTF-16.
        if (Utf16ToUtf8(Utf8ToUtf16(label)) != label) {
            *error = where + " has a label that is not UTF-8";
            return false;
        }
        at += 1 + length;
        const uint32_t bits = LoadU32(bytes, at);
        float scale = 0;
        std::memcpy(&scale, &bits, sizeof scale);
        // The comparison alone would let NaN through, as NaN <= 0 is false.
        if (!std::isfinite(scale) || scale <= 0) {
            *error = where + " has a scale that is not a finite number above 0";
            return false;
        }
        at += 4;
        labels.push_back(std::move(label));
        scales.push_back(scale);
        values.insert(values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + InkPicture::kSize));
        at += InkPicture::kSize;
    }
    if (at != bytes.size()) {
        *error = std::to_string(bytes.size() - at) + " bytes after the last class";
        return false;
    }
    // Labels must be unique, or Find could reach only one of the classes that share one.
    std::unordered_map<std::string, uint32_t> byLabel;
    for (uint32_t c = 0; c < labels.size(); ++c) {
        if (!byLabel.emplace(labels[c], c).second) {
            *error = "class " + std::to_string(c + 1) + " repeats the label " + labels[c];
            return false;
        }
    }
    labels_ = std::move(labels);
    byLabel_ = std::move(byLabel);
    scales_ = std::move(scales);
    values_ = std::move(values);
    return true;
}

// Needs a mean for every label. Label lengths are not checked here, but Parse accepts only 1 to 8
// bytes and no repeats.
std::string ShapeClassifier::Format(const std::vector<std::string>& labels,
                                    const std::vector<InkPicture::Features>& means) {
    std::string out(kMagic, kMagicSize);
    StoreU32(&out, InkPicture::kSize);
    StoreU32(&out, static_cast<uint32_t>(labels.size()));
    for (size_t c = 0; c < labels.size(); ++c) {
        out.push_back(static_cast<char>(labels[c].size()));
        out += labels[c];
        float largest = 0;
        for (float v : means[c]) largest = std::max(largest, v);
        // A largest value of 0.51 gives scale 0.002, and a feature of 0.1 is stored as 50. A mean
        // of zeros takes scale 1, because Parse refuses 0.
        const float scale = largest > 0 ? largest / 255 : 1;
        uint32_t bits = 0;
        std::memcpy(&bits, &scale, sizeof bits);
        StoreU32(&out, bits);
        for (float v : means[c]) {
            const long q = std::lround(std::max(0.0f, v) / scale);
            out.push_back(static_cast<char>(static_cast<uint8_t>(std::clamp(q, 0L, 255L))));
        }
    }
    return out;
}

// int64_t holds every uint32_t index and still leaves room for -1.
int64_t ShapeClassifier::Find(const std::string& label) const {
    const auto it = byLabel_.find(label);
    return it == byLabel_.end() ? int64_t{-1} : int64_t{it->second};
}

std::vector<float> ShapeClassifier::Likeness(const InkPicture::Features& picture) const {
    std::vector<float> likeness(labels_.size());
    for (size_t c = 0; c < labels_.size(); ++c) {
        const uint8_t* v = values_.data() + c * InkPicture::kSize;
        float dot = 0;
        float norm = 0;
        for (size_t i = 0; i < InkPicture::kSize; ++i) {
            const float f = v[i];
            dot += f * picture[i];
            norm += f * f;
        }
        // The class's scale would multiply dot and the root of norm alike and cancel out, so the
        // raw bytes are enough. Only the class's length is divided out, as the picture already has
        // length 1.
        likeness[c] = norm > 0 ? dot / std::sqrt(norm) : 0;
    }
    return likeness;
}

}  // namespace soldaon

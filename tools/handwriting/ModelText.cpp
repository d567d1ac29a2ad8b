// SPDX-License-Identifier: MIT
#include "tools/handwriting/ModelText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace soldaon::handwriting {

namespace {

// Reads a binary zinnia model into ModelClass records and writes a record as one line of the text
// model. ReadBinaryModel loads the whole file and walks it once with a single offset, decoding
// numbers through ReadU32 and ReadFloat. TextModelLine does the text side, with AppendFloat for
// the bias and the weights. The functions share no state.
constexpr size_t kHeaderSize = 12;
constexpr size_t kLabelSize = 16;

uint32_t ReadU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

float ReadFloat(const unsigned char* p) {
    // Copying the bits avoids a pointer cast, which would break the aliasing rules and could read
    // a misaligned float.
    const uint32_t bits = ReadU32(p);
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void AppendFloat(std::string* out, float value) {
    char buffer[32];
    // Nine significant digits read back as the same float.
    const int n = std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    out->append(buffer, static_cast<size_t>(n));
}

}  // namespace

bool ReadBinaryModel(const std::filesystem::path& file, std::vector<ModelClass>* classes,
                     std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = "cannot open " + file.string();
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < kHeaderSize || ReadU32(data + 4) != 1) {
        *error = file.string() + ": not a zinnia model";
        return false;
    }
    const uint32_t count = ReadU32(data + 8);
    classes->clear();
    classes->reserve(count);
    size_t pos = kHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        // pos never passes size, so the unsigned difference cannot wrap round; label and bias need
        // 20 bytes.
        if (size - pos < kLabelSize + 4) {
            *error = file.string() + ": cut off";
            return false;
        }
        ModelClass c;
        const char* label = bytes.data() + pos;
        // A label that fills all 16 bytes has no NUL, so the field's size bounds the search.
        c.label.assign(label, strnlen(label, kLabelSize));
        c.bias = ReadFloat(data + pos + kLabelSize);
        pos += kLabelSize + 4;
        for (;;) {
            if (size - pos < 8) {
                *error = file.string() + ": cut off";
                return false;
            }
            const auto index = static_cast<int32_t>(ReadU32(data + pos));
            const float weight = ReadFloat(data + pos + 4);
            pos += 8;
            // The index alone ends the list; the closing pair's weight is dropped.
            if (index == -1) break;
            c.weights.emplace_back(index, weight);
        }
        classes->push_back(std::move(c));
    }
    if (pos != size) {
        *error = file.string() + ": bytes after the last class";
        return false;
    }
    return true;
}

// Label "A", bias -0.5 and the one weight (3, 0.25) give "A -0.5 3:0.25". A class without weights
// ends after its bias.
std::string TextModelLine(const ModelClass& c) {
    std::string line = c.label;
    line.push_back(' ');
    AppendFloat(&line, c.bias);
    for (const auto& [index, weight] : c.weights) {
        line.push_back(' ');
        line += std::to_string(index);
        line.push_back(':');
        AppendFloat(&line, weight);
    }
    return line;
}

}  // namespace soldaon::handwriting

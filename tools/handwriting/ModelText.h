// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The classes of a libzinnia model. Each class is one character's linear classifier over
// zinnia's stroke features: a bias and sparse weights.
//
// Binary model layout (what zinnia_trainer_convert_model writes and the recogniser maps),
// all numbers little-endian:
//   uint32 magic (file size xor zinnia's magic), uint32 version (1), uint32 class count,
//   then per class: char[16] label (UTF-8, NUL-padded), float32 bias, then (int32 index,
//   float32 weight) pairs ending with the pair (-1, 0).
// Text model layout (what the trainer writes and the converter reads), one class a line:
//   "<label> <bias> <index>:<weight> <index>:<weight> ...".
namespace soldaon::handwriting {

struct ModelClass {
    std::string label;
    float bias = 0;
    std::vector<std::pair<int, float>> weights;
};

// Reads every class of a binary model. False with *error set when the file cannot be read or
// does not follow the layout.
bool ReadBinaryModel(const std::filesystem::path& file, std::vector<ModelClass>* classes,
                     std::string* error);

// One text model line for c, with every float written so that reading it back gives the same
// float.
std::string TextModelLine(const ModelClass& c);

}  // namespace soldaon::handwriting

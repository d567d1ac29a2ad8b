// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/handwriting/Ink.h"

// Trains libzinnia's classifiers, one per label against all other samples, in several
// processes at once.
//
// zinnia's trainer learns each label's classifier from the whole sample set: the samples of
// the label are its positives and every other sample a negative. So a process that keeps the
// labels of one chunk and gives every other sample one placeholder label learns exactly those
// classifiers (and one for the placeholder, which is dropped). The labels are cut into a fixed
// number of chunks whatever the number of processes, and each chunk's process seeds the C
// random generator (the trainer's sample shuffles) the same way, so the result does not depend
// on how many processes ran or in which order they ended.
namespace soldaon::handwriting {

struct TrainingSample {
    std::string label;  // UTF-8
    Ink ink;
};

struct TrainingPlan {
    int chunks = 64;
    int jobs = 8;                      // processes at once
    std::filesystem::path workFolder;  // must exist; the chunk files are removed after use
};

// Lines of the text model (ModelText.h), one per label, sorted by the label's bytes. False with
// *error set when a process fails.
bool TrainClasses(const std::vector<TrainingSample>& samples, const TrainingPlan& plan,
                  std::vector<std::string>* lines, std::string* error);

}  // namespace soldaon::handwriting

// SPDX-License-Identifier: MIT
#include "tools/handwriting/ModelTrainer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zinnia.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace soldaon::handwriting {

namespace {

// U+10FFFF sorts after every character, so the placeholder is trained last in its process.
constexpr char kPlaceholder[] = "\xF4\x8F\xBF\xBF";

std::filesystem::path ChunkModel(const TrainingPlan& plan, int chunk) {
    return plan.workFolder / ("chunk-" + std::to_string(chunk) + ".model");
}

// The parent reads this file although TrainChunk names only the model: the trainer writes its text
// beside the model, under the model's name with ".txt" added.
std::filesystem::path ChunkText(const TrainingPlan& plan, int chunk) {
    return plan.workFolder / ("chunk-" + std::to_string(chunk) + ".model.txt");
}

// The body of one chunk's process: trains the labels in [first, last) of the sorted label list.
bool TrainChunk(const std::vector<TrainingSample>& samples, const std::set<std::string>& keep,
                const std::filesystem::path& model) {
    // The trainer reports its progress on standard output; the tool's output stays clean.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        // This runs in the forked child, so the parent's standard output is untouched. If
        // /dev/null does not open, training goes on and the progress shows.
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    std::srand(1);
    std::unique_ptr<zinnia::Trainer> trainer(zinnia::Trainer::create());
    std::unique_ptr<zinnia::Character> character(zinnia::Character::create());
    for (const TrainingSample& sample : samples) {
        character->clear();
        character->set_width(kInkBox);
        character->set_height(kInkBox);
        // The two arms differ in type, so the result is a temporary string; binding it to a const
        // reference keeps it alive until the end of the loop body, and label.c_str() with it.
        const std::string& label = keep.count(sample.label) ? sample.label : kPlaceholder;
        character->set_value(label.c_str());
        for (size_t s = 0; s < sample.ink.strokes.size(); ++s) {
            for (const InkPoint& p : sample.ink.strokes[s]) character->add(s, p.x, p.y);
        }
        if (!trainer->add(*character)) return false;
    }
    return trainer->train(model.c_str());
}

}  // namespace

// Forks one child per chunk, at most plan.jobs at a time, and collects the results from the chunk
// files once all children have ended. *lines is left alone until every child has succeeded.
bool TrainClasses(const std::vector<TrainingSample>& samples, const TrainingPlan& plan,
                  std::vector<std::string>* lines, std::string* error) {
    std::set<std::string> labelSet;
    for (const TrainingSample& s : samples) labelSet.insert(s.label);
    const std::vector<std::string> labels(labelSet.begin(), labelSet.end());
    // Never more chunks than labels, so with at least one label no chunk is empty.
    const int chunks = std::max(1, std::min<int>(plan.chunks, static_cast<int>(labels.size())));

    std::map<pid_t, int> running;  // process → chunk
    bool failed = false;
    int next = 0;
    while (next < chunks || !running.empty()) {
        while (!failed && next < chunks &&
               static_cast<int>(running.size()) < std::max(1, plan.jobs)) {
            // Multiplying before dividing spreads the remainder and leaves no gap between
            // neighbours: 10 labels in 4 chunks are cut at 0, 2, 5, 7 and 10.
            const size_t first =
                labels.size() * static_cast<size_t>(next) / static_cast<size_t>(chunks);
            const size_t last =
                labels.size() * static_cast<size_t>(next + 1) / static_cast<size_t>(chunks);
            // Output still buffered at the fork would be copied into the child, which could then
            // write it a second time.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid < 0) {
                *error = "cannot start a training process";
                failed = true;
                break;
            }
            if (pid == 0) {
                const std::set<std::string> keep(labels.begin() + static_cast<long>(first),
                                                 labels.begin() + static_cast<long>(last));
                // _exit skips the exit handlers and static destructors the child inherited from
                // the parent. next still holds this child's chunk number, as only the parent
                // increments it.
                _exit(TrainChunk(samples, keep, ChunkModel(plan, next)) ? 0 : 1);
            }
            running[pid] = next++;
        }
        // Reached after a failure with chunks left unstarted: nothing runs any more, and waiting
        // would have no child to wait for.
        if (running.empty()) break;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            *error = "lost a training process";
            return false;
        }
        auto it = running.find(pid);
        // waitpid(-1) also returns children of the calling program that were not started here;
        // they are passed over.
        if (it == running.end()) continue;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            *error = "training of chunk " + std::to_string(it->second) + " failed";
            // Stops new children from starting, while the loop goes on until the running ones are
            // reaped. A child killed by a signal counts as failed too.
            failed = true;
        }
        running.erase(it);
    }
    if (failed) return false;

    lines->clear();
    for (int chunk = 0; chunk < chunks; ++chunk) {
        std::ifstream in(ChunkText(plan, chunk));
        if (!in) {
            *error = "no model text of chunk " + std::to_string(chunk);
            return false;
        }
        std::string line;
        while (std::getline(in, line)) {
            // sizeof counts the closing NUL, so the comparison covers the placeholder's 4 bytes.
            if (line.compare(0, sizeof kPlaceholder - 1, kPlaceholder) == 0) continue;
            lines->push_back(std::move(line));
        }
        std::error_code ec;
        std::filesystem::remove(ChunkText(plan, chunk), ec);
        std::filesystem::remove(ChunkModel(plan, chunk), ec);
    }
    // Catches a label for which the trainer wrote no line, which would otherwise just be absent
    // from the model.
    if (lines->size() != labels.size()) {
        *error = "the chunks gave " + std::to_string(lines->size()) + " classes for " +
                 std::to_string(labels.size()) + " labels";
        return false;
    }
    std::sort(lines->begin(), lines->end());
    return true;
}

}  // namespace soldaon::handwriting

// SPDX-License-Identifier: MIT
#include "shell/RecognitionWorker.h"

namespace soldaon {

// Loads the model and turns ink into candidate strings, answering both by signal; a request's
// number is compared with latest_ once, before recognition, so one overtaken midway is still
// answered.
void RecognitionWorker::Open() {
    std::string error;
    emit opened(recognizer_.Open(modelPath_, &error));
}

void RecognitionWorker::Recognize(quint64 request, const Ink& ink, int count) {
    if (request != latest_.load()) return;
    QStringList candidates;
    for (const HandwritingCandidate& c :
         recognizer_.Recognize(ink, static_cast<size_t>(std::max(count, 0)))) {
        candidates << QString::fromStdU16String(c.character);
    }
    emit recognized(request, candidates);
}

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QStringList>
#include <atomic>
#include <string>

#include "core/handwriting/HandwritingRecognizer.h"
#include "shell/InkMetaType.h"

// Recognition away from the window's thread. The worker lives in a thread of its own and owns
// the recogniser; requests arrive as queued calls of Recognize and answers leave as the
// recognized signal. A request that a newer one has overtaken before its turn is dropped
// unanswered, so that a quick hand never queues up stale work.
namespace soldaon {

class RecognitionWorker : public QObject {
    Q_OBJECT

  public:
    explicit RecognitionWorker(std::string modelPath) : modelPath_(std::move(modelPath)) {}

    // The number of the latest request; set by the asking thread before it queues the call.
    void MarkLatest(quint64 request) { latest_.store(request); }

  public slots:
    // Opens the model; emits opened with whether it worked.
    void Open();
    void Recognize(quint64 request, const soldaon::Ink& ink, int count);

  signals:
    void opened(bool ok);
    void recognized(quint64 request, const QStringList& candidates);

  private:
    std::string modelPath_;
    HandwritingRecognizer recognizer_;
    std::atomic<quint64> latest_{0};
};

}  // namespace soldaon

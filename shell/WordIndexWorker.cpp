// SPDX-License-Identifier: MIT
#include "shell/WordIndexWorker.h"

#include <QThread>

#include "core/words/HanjaWordIndex.h"

namespace soldaon {

WordIndexWorker::WordIndexWorker(QObject* parent) : QObject(parent) {}

WordIndexWorker::~WordIndexWorker() {
    if (thread_ != nullptr) thread_->wait();
}

void WordIndexWorker::Start(const std::u16string& folder) {
    if (thread_ != nullptr) return;
    // The worker's own index object: its files are opened on that thread alone.
    made_ = false;
    thread_ = QThread::create(
        [this, folder] { made_ = HanjaWordIndex(folder).Ensure() == HanjaWordIndex::Status::kOk; });
    connect(thread_, &QThread::finished, this, [this] {
        thread_->deleteLater();
        thread_ = nullptr;
        emit ready(made_);
    });
    thread_->start(QThread::LowPriority);
}

}  // namespace soldaon

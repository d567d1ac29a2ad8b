// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <string>

class QThread;

// Makes the words-with index of a folder away from the window's thread, for a card that
// found it missing or out of step (HanjaWordIndex::kNotReady): the card shows the rest at
// once and its words when ready() comes. One build runs at a time; a request while one runs
// is answered by it. The object waits for a running build when destroyed.
namespace soldaon {

class WordIndexWorker : public QObject {
    Q_OBJECT

  public:
    explicit WordIndexWorker(QObject* parent = nullptr);
    ~WordIndexWorker() override;

    void Start(const std::u16string& folder);
    bool IsRunning() const { return thread_ != nullptr; }

  signals:
    // The build ended: made says whether the index is there now.
    void ready(bool made);

  private:
    QThread* thread_ = nullptr;
    bool made_ = false;  // written by the build's thread, read once it has finished
};

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUndoCommand>
#include <functional>

// The undoable deletion of one word entry, pushed after the word page has deleted it. Undo
// stores the entry again (the word, its form and explanation as they were stored, so the
// same bytes go back into the files); redo deletes it again: the first entry of the word, in
// index order, whose form and explanation are the ones deleted. The first redo, when the
// command is pushed, does nothing: the page has deleted the entry already.
//
// A dictionary that refuses the change (busy, a file error) is reported as the word pages
// report it (ShowWordStatus); the command then still counts as undone or redone, and a redo
// after an undo that stored nothing deletes nothing. done is told the word after every undo
// and redo but the first, so that a page can show what the dictionary now holds.
namespace soldaon {

class DeletedWordCommand : public QUndoCommand {
  public:
    // Called after every undo or redo with the word, to show it again.
    using Done = std::function<void(const QString& word)>;

    DeletedWordCommand(QString word, QString form, QString explanation, Done done);

    void undo() override;
    void redo() override;

    const QString& Word() const { return word_; }
    bool Stored() const { return stored_; }

  private:
    QString word_;
    QString form_;
    QString explanation_;
    Done done_;
    bool pushed_ = false;
    bool stored_ = false;  // whether the entry is in the dictionary now
};

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#include "shell/DeletedWordCommand.h"

#include <optional>
#include <string>

#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "core/app/Settings.h"
#include "core/words/WordDictionary.h"
#include "core/words/WordStatus.h"

namespace soldaon {

namespace {

// The word dictionary of the installation, opened for a change, or nullopt after telling the
// user why not.
std::optional<WordDictionaryPaths> InstalledWords() {
    const std::optional<std::u16string> dir = ReadInstallDir();
    if (!dir) {
        ShowNoticeText(msg::kBadInstall);
        return std::nullopt;
    }
    return WordDictionaryPaths::In(*dir);
}

}  // namespace

DeletedWordCommand::DeletedWordCommand(QString word, QString form, QString explanation, Done done)
    : word_(std::move(word)),
      form_(std::move(form)),
      explanation_(std::move(explanation)),
      done_(std::move(done)) {
    // Reads the members, since the parameters have been moved from. The two-argument arg fills
    // both places in one pass, so a "%2" inside the word is not taken for a marker.
    setText(QStringLiteral("단어 삭제 (%1 %2)").arg(word_, form_));
}

void DeletedWordCommand::undo() {
    const std::optional<WordDictionaryPaths> paths = InstalledWords();
    if (!paths) return;
    {
        // The enclosing block ends this object's life before done_ is called, so the callback does
        // not run while the command still has its own dictionary object.
        WordDictionary words(*paths);
        WordResult status =
            words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith);
        if (status == WordStatus::kOk) {
            status = words.AddEntry(word_.toStdU16String(), form_.toStdU16String(),
                                    explanation_.toStdU16String());
        }
        if (status != WordStatus::kOk) {
            ShowWordStatus(status);
        } else {
            stored_ = true;
        }
    }
    if (done_) done_(word_);
}

void DeletedWordCommand::redo() {
    if (!pushed_) {
        pushed_ = true;
        stored_ = false;
        return;
    }
    // Matters when the dictionary holds an identical entry of its own: the search below would
    // match and delete it although the undo had put nothing back.
    if (!stored_) return;
    const std::optional<WordDictionaryPaths> paths = InstalledWords();
    if (!paths) return;
    {
        WordDictionary words(*paths);
        WordResult status =
            words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith);
        if (status == WordStatus::kOk) {
            // -1 stands for no range: if FindWord fails without setting these, the loop does not
            // run and nothing is deleted.
            int32_t first = -1;
            int32_t last = -1;
            status = words.FindWord(word_.toStdU16String(), first, last);
            if (status != WordStatus::kOk) ShowWordStatus(status);
            int32_t position = -1;
            // Both ends belong to the range: with first 40 and last 42 it reads 40, 41 and 42,
            // stopping at the first match. An entry that cannot be read is passed over.
            for (int32_t p = first; p >= 0 && p <= last; ++p) {
                WordEntry entry;
                if (words.EntryAt(p, entry) == WordStatus::kOk &&
                    entry.form == form_.toStdU16String() &&
                    entry.explanation == explanation_.toStdU16String()) {
                    position = p;
                    break;
                }
            }
            if (position >= 0) {
                status = words.DeleteEntry(position);
                // The flag is cleared only once the deletion has succeeded; after a refusal it
                // goes on saying that the entry is stored.
                if (status == WordStatus::kOk)
                    stored_ = false;
                else
                    ShowWordStatus(status);
            }
        } else {
            ShowWordStatus(status);
        }
    }
    if (done_) done_(word_);
}

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#include "shell/LookupData.h"

#include <optional>

#include "core/app/Settings.h"

namespace soldaon {

// Keeps the table and the words index in step with the install folder: both are dropped when the
// setting is absent, and a failed load leaves loaded_ false, so the next call tries again.
const CharacterTable& LookupData::Table() {
    const std::optional<std::u16string> dir = ReadInstallDir();
    if (!dir) {
        table_ = CharacterTable();
        words_.reset();
        loaded_ = false;
        folder_.clear();
        return table_;
    }
    if (!loaded_ || *dir != folder_) {
        folder_ = *dir;
        loaded_ = table_.Load(folder_) == CharacterTable::Status::kOk;
        words_ = loaded_ ? std::make_unique<HanjaWordIndex>(folder_) : nullptr;
        if (words_ != nullptr) words_->SetBuildsWhenNeeded(false);
    }
    return table_;
}

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#include "store/RecordSchema.h"

#include "store/DbTable.h"

namespace soldaon {

// Adds the fields to the table in list order and stops at the first refusal, leaving the earlier
// ones declared.
bool RecordSchema::DeclareIn(DbTable& table) const {
    for (const FieldSpec& field : fields_) {
        if (table.AddField(static_cast<int>(field.type), field.width) == nullptr) return false;
    }
    return true;
}

}  // namespace soldaon

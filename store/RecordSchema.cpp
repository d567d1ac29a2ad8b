// SPDX-License-Identifier: MIT
#include "store/RecordSchema.h"

#include "store/DbTable.h"

namespace soldaon {

bool RecordSchema::DeclareIn(DbTable& table) const {
    for (const FieldSpec& spec : fields_) {
        if (table.AddField(static_cast<int>(spec.type), spec.width) == nullptr) return false;
    }
    return true;
}

}  // namespace soldaon

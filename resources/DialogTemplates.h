// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ui/DialogTemplate.h"

// The program's dialog templates, constant data for its whole run.
namespace soldaon::ui {

// The template of that resource id, or null.
const DialogTemplate* FindDialogTemplate(int templateId);

}  // namespace soldaon::ui

// SPDX-License-Identifier: MIT
#pragma once

#include <QMetaType>

#include "core/handwriting/Ink.h"

// A drawing travels in queued signals and calls between the window's thread and the
// recogniser's.
Q_DECLARE_METATYPE(soldaon::Ink)

// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "core/handwriting/Ink.h"

// The text form of a drawn character, one character a line: strokes separated by ";", each
// stroke its points "x,y" separated by spaces, in the Ink box, in the order drawn. An empty
// text is a character without strokes.
namespace soldaon {

// Parses one line (without its line break). Numbers are decimal integers, optionally
// negative; more spaces between points and spaces around ";" are allowed. False with *error set (an
// English phrase) when the text does not follow the form, a stroke has no point, or the drawing
// has more than kMaxInkStrokes strokes or a stroke more than kMaxInkPoints points.
bool ParseInkText(std::string_view text, Ink* ink, std::string* error);

std::string FormatInkText(const Ink& ink);

}  // namespace soldaon

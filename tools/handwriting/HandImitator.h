// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <random>

#include "core/handwriting/Ink.h"

// Draws a character again as a hand might: the whole character scaled, stretched, turned,
// sheared and moved inside the box; each stroke shifted and scaled about its middle, bent by
// a slow wobble and shaken by a little jitter; and every stroke sampled again at a spacing of
// its own, as a pen reports points at the speed it moves.
//
// Deterministic: the same seed and the same sequence of calls give the same drawings, on any
// platform (the generator is std::mt19937_64, whose output the standard fixes, and the
// variates are formed here rather than by the library's distributions).
namespace soldaon::handwriting {

// How far the variations go. Angles in degrees, lengths in Ink box units.
struct HandStyle {
    double minScale = 0.72;  // of the source character's size
    double maxScale = 1.0;
    double stretch = 0.12;  // width over height, ±
    double slant = 7.0;     // turn, ±
    double shear = 0.16;    // x moved by shear × y, ±
    double strokeShift = 14.0;
    double strokeScale = 0.08;  // ±
    double wobble = 9.0;        // largest displacement of the slow bend
    double jitter = 2.0;        // per point, ±
    double minSpacing = 12.0;   // distance between reported points
    double maxSpacing = 55.0;
};

class HandImitator {
  public:
    HandImitator(uint64_t seed, const HandStyle& style) : random_(seed), style_(style) {}

    // One drawing of source (whose strokes must each hold at least one point). The result
    // lies inside the box and keeps the number and order of the strokes.
    Ink Draw(const Ink& source);

    // A drawing (Draw) in which two strokes that follow each other, chosen at random, are
    // drawn in one motion: the second's points follow the first's in one stroke. A source of
    // one stroke is drawn as Draw draws it.
    Ink DrawJoined(const Ink& source);

    // A drawing (Draw) of every stroke as the straight line from its start to its end: a
    // hand in a hurry that flattens turns, hooks and curves.
    Ink DrawChords(const Ink& source);

    // The source centred in the box at 90% of its size, sampled at the smallest spacing: the
    // character as written neatly.
    static Ink Neat(const Ink& source);

  private:
    double Uniform(double low, double high);  // [low, high)
    double Symmetric(double range) { return Uniform(-range, range); }

    std::mt19937_64 random_;
    HandStyle style_;
};

}  // namespace soldaon::handwriting

// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>

// A dialog template as data: the dialog's size and font, and every control with its id, kind,
// place in dialog units, caption, style and list contents. Templates are constant data
// compiled into the program (resources/DialogTemplates.cpp); a DialogPage builds its
// controls from one.
namespace soldaon::ui {

// The id of a control that the program never looks up (labels).
inline constexpr int kNoId = -1;

enum class ControlKind : uint8_t {
    kStatic,      // text label
    kIcon,        // static picture of an icon resource (its number in iconId)
    kEdit,        // edit field, single- or multi-line
    kComboBox,    // drop-down combo box (with an edit field) or drop-down list
    kListBox,     // list box
    kScrollBar,   // vertical scroll bar
    kPushButton,  // push button, plain or owner-drawn
    kGrid,        // the result grid control (window class "MFCGridCtrl")
};

// Style flags; which ones apply depends on the kind.
namespace style {
inline constexpr uint32_t kNone = 0;
inline constexpr uint32_t kBorder = 1u << 0;       // any: a one-pixel frame
inline constexpr uint32_t kVScroll = 1u << 1;      // edit, combo, list: vertical scroll bar
inline constexpr uint32_t kReadOnly = 1u << 2;     // edit
inline constexpr uint32_t kMultiLine = 1u << 3;    // edit
inline constexpr uint32_t kAutoHScroll = 1u << 4;  // edit: text scrolls sideways
inline constexpr uint32_t kDropDown = 1u << 5;     // combo: list with an edit field
inline constexpr uint32_t kDropList = 1u << 6;     // combo: list without an edit field
inline constexpr uint32_t kSorted = 1u << 7;       // combo, list: items kept in order
inline constexpr uint32_t kNotify = 1u << 8;       // list: reports selection changes
inline constexpr uint32_t kOwnerDraw = 1u << 9;    // push button: drawn by its owner
inline constexpr uint32_t kCentre = 1u << 10;      // static: text centred
}  // namespace style

// One control. Places are in dialog units: x, y of the top-left corner, width, height.
// For a combo box the height is that of the control with its list dropped down.
struct ControlSpec {
    int id;
    ControlKind kind;
    int x, y, w, h;
    const char16_t* caption;  // never null; "" when the control has none
    uint32_t style;
    std::span<const char16_t* const> items = {};  // list contents, in template order
    int iconId = 0;                               // kIcon: the icon resource shown
};

struct DialogTemplate {
    int id;
    const char16_t* caption;  // the page's tab caption or the dialog's title
    int w, h;                 // size in dialog units
    const char16_t* fontFace;
    int fontPoints;
    std::span<const ControlSpec> controls;

    // The control of that id, or null.
    const ControlSpec* Find(int controlId) const {
        for (const ControlSpec& c : controls) {
            if (c.id == controlId) return &c;
        }
        return nullptr;
    }
};

}  // namespace soldaon::ui

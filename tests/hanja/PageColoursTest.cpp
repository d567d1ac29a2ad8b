// SPDX-License-Identifier: MIT
// The colours every lookup page gives its buttons and its detail field.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>
#include <memory>

#include "hanja/CPageBusu.h"
#include "hanja/CPageChong.h"
#include "hanja/CPageSound.h"
#include "resources/ControlIds.h"
#include "tests/hanja/PageTestSupport.h"

namespace soldaon {
namespace {

// Builds three lookup pages one after another, without showing them, and checks the colours of
// their controls. Button faces are read from rendered pixels, while the detail field is checked
// through its palette. A table pairs each page with the ids of its pads, and one loop runs the
// same checks on each entry, calling Create before it looks up a control.
const QColor kSearchFace(128, 128, 255);
const QColor kPadFace(72, 148, 232);

TEST(PageColours, SearchButtonsPadsAndTheBlueDetailField) {
    struct Case {
        const char* page;
        // A factory instead of a ready page, so a page is built when the loop reaches its case and
        // destroyed before the next one.
        std::function<std::unique_ptr<SheetPage>()> make;
        std::vector<int> pads;
    };
    const Case cases[] = {
        {"reading",
         [] { return std::make_unique<CPageSound>(); },
         {ctl::reading::kGiyeok, ctl::reading::kNieun, ctl::reading::kDigeut, ctl::reading::kRieul,
          ctl::reading::kMieum, ctl::reading::kBieup, ctl::reading::kSiot, ctl::reading::kIeung,
          ctl::reading::kJieut, ctl::reading::kChieut, ctl::reading::kKieuk, ctl::reading::kTieut,
          ctl::reading::kPieup, ctl::reading::kHieut}},
        {"strokes",
         [] { return std::make_unique<CPageChong>(); },
         {ctl::strokes::kDigitButtons[1], ctl::strokes::kDigitButtons[2],
          ctl::strokes::kDigitButtons[3], ctl::strokes::kDigitButtons[4],
          ctl::strokes::kDigitButtons[5], ctl::strokes::kDigitButtons[6],
          ctl::strokes::kDigitButtons[7], ctl::strokes::kDigitButtons[8],
          ctl::strokes::kDigitButtons[9], ctl::strokes::kDigitButtons[0],
          ctl::strokes::kClearButton}},
        {"radical",
         [] { return std::make_unique<CPageBusu>(); },
         {ctl::radical::kPreviousButton, ctl::radical::kNextButton}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const std::unique_ptr<SheetPage> page = c.make();
        page->Create();
        // Inside the button's frame, clear of its centred caption.
        const auto face = [&](int id) { return test::Grab(page->Item(id)).pixelColor(3, 3); };
        EXPECT_EQ(face(ctl::lookup::kSearchButton), kSearchFace);
        // The streamed id tells which pad failed, and EXPECT lets the loop go on to the remaining
        // pads.
        for (int id : c.pads) EXPECT_EQ(face(id), kPadFace) << id;
        auto* detail = page->ItemAs<QLineEdit>(ctl::lookup::kDetail);
        // Fatal because the next lines dereference the pointer; a failure here also ends the test
        // before the later pages.
        ASSERT_NE(detail, nullptr);
        // The palette gives the text colour even while the field is empty, when no pixel would
        // show it.
        EXPECT_EQ(detail->palette().color(QPalette::Text), QColor(0, 0, 255));
        EXPECT_EQ(detail->palette().color(QPalette::Base), QColor(255, 255, 255));
    }
}

}  // namespace
}  // namespace soldaon

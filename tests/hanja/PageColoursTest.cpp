// The colours every lookup page gives its buttons and its detail field.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>
#include <memory>

#include "hanja/CPageBusu.h"
#include "hanja/CPageChong.h"
#include "hanja/CPageSound.h"
#include "tests/hanja/PageTestSupport.h"

namespace soldaon {
namespace {

const QColor kSearchFace(128, 128, 255);
const QColor kPadFace(72, 148, 232);

TEST(PageColours, SearchButtonsPadsAndTheBlueDetailField) {
    struct Case {
        const char* page;
        std::function<std::unique_ptr<SheetPage>()> make;
        std::vector<int> pads;
    };
    const Case cases[] = {
        {"reading",
         [] { return std::make_unique<CPageSound>(); },
         {1019, 1020, 1021, 1022, 2024, 2025, 2026, 2027, 1028, 1029, 1030, 1031, 1032, 1033}},
        {"strokes",
         [] { return std::make_unique<CPageChong>(); },
         {1007, 1009, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 2029}},
        {"radical", [] { return std::make_unique<CPageBusu>(); }, {2030, 2031}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const std::unique_ptr<SheetPage> page = c.make();
        page->Create();
        // Inside the button's frame, clear of its centred caption.
        const auto face = [&](int id) { return test::Grab(page->Item(id)).pixelColor(3, 3); };
        EXPECT_EQ(face(1006), kSearchFace);
        for (int id : c.pads) EXPECT_EQ(face(id), kPadFace) << id;
        auto* detail = page->ItemAs<QLineEdit>(1002);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->palette().color(QPalette::Text), QColor(0, 0, 255));
        EXPECT_EQ(detail->palette().color(QPalette::Base), QColor(255, 255, 255));
    }
}

}  // namespace
}  // namespace soldaon

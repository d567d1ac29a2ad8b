// SPDX-License-Identifier: MIT
#include "core/app/Notices.h"

#include <cstdio>
#include <utility>

#include "core/app/StringIds.h"
#include "platform/Utf8.h"

namespace soldaon {

namespace {

// Looks up numbered texts and passes notices to one sink shared by the whole program, or to
// standard error while none is set. ShowNotice goes through LoadString and then ShowNoticeText, so
// both kinds of notice take the same path.
struct StringEntry {
    int id;
    const char16_t* text;
};

constexpr StringEntry kStringTable[] = {
#include "resources/StringTable.inc"
};

NoticeSink& CurrentSink() {
    // Built at the first call, so a sink can be installed even while other files' static objects
    // are being initialised.
    static NoticeSink sink;
    return sink;
}

}  // namespace

NoticeSink SetNoticeSink(NoticeSink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

std::u16string LoadString(int id) {
    for (const StringEntry& e : kStringTable) {
        if (e.id == id) return e.text;
    }
    return {};
}

void ShowNotice(int stringId) {
    ShowNoticeText(LoadString(stringId));
}

void ShowNoticeText(const std::u16string& text) {
    if (CurrentSink()) {
        CurrentSink()(text);
    } else {
        std::fprintf(stderr, "%s\n", Utf16ToUtf8(text).c_str());
    }
}

NoticeRecorder::NoticeRecorder()
    : previous_(SetNoticeSink([this](const std::u16string& t) { notices_.push_back(t); })) {}

NoticeRecorder::~NoticeRecorder() {
    // Nested recorders must end in reverse order, or an older sink is put back too early.
    SetNoticeSink(std::move(previous_));
}

}  // namespace soldaon

// SPDX-License-Identifier: MIT
#include "shell/ScreenProbe.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QtGlobal>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace soldaon {

namespace {

// Asks the X server directly, over a short-lived xcb connection, how much room the screen has.
// AvailableScreenSize starts from the screen's pixel size, replaces it with the work area when the
// root window names one, and last divides by the scale taken from Xft.dpi. Atom and Property each
// send a request and wait for its reply; a missing atom or a failed reply comes back as none or
// null, and the size found so far then stands.
struct ConnectionCloser {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

// xcb hands out replies as malloc'ed blocks that the caller must release with free.
struct ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, ReplyFree>;

// The 1 is only_if_exists: a name nobody has interned gives XCB_ATOM_NONE instead of a new atom.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

Reply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t window,
                                         xcb_atom_t property, xcb_atom_t type) {
    if (property == XCB_ATOM_NONE) return nullptr;
    // The length counts 32-bit units, so at most 65536 * 4 = 262144 bytes are read.
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, type, 0, 1 << 16), nullptr));
}

// Xft.dpi of the resource database, or 0.
double XftDpi(xcb_connection_t* c, xcb_window_t root) {
    Reply<xcb_get_property_reply_t> resources =
        Property(c, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING);
    if (!resources || resources->format != 8) return 0;
    // The value has no closing zero, so its length bounds the view, which points into resources.
    const std::string_view text(
        static_cast<const char*>(xcb_get_property_value(resources.get())),
        static_cast<size_t>(xcb_get_property_value_length(resources.get())));
    constexpr std::string_view kKey = "Xft.dpi:";
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        if (line.substr(0, kKey.size()) == kKey) {
            // A value that is not a number becomes 0, the same as no entry.
            return QByteArray(line.data() + kKey.size(),
                              static_cast<qsizetype>(line.size() - kKey.size()))
                .trimmed()
                .toDouble();
        }
        at = end + 1;
    }
    return 0;
}

}  // namespace

std::optional<QSize> AvailableScreenSize() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb")) return std::nullopt;
    int screenNumber = 0;
    Connection c(xcb_connect(nullptr, &screenNumber));
    // xcb_connect returns an object even when it fails, so the error has to be asked for.
    if (!c || xcb_connection_has_error(c.get()) != 0) return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem <= 0) return std::nullopt;
    const xcb_screen_t* screen = screens.data;
    QSize size(screen->width_in_pixels, screen->height_in_pixels);

    // The first desktop's work area: the screen without the desktop's panels.
    Reply<xcb_get_property_reply_t> area =
        Property(c.get(), screen->root, Atom(c.get(), "_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    // Each desktop has four 32-bit values (x, y, width, height), so 16 bytes hold the first one.
    if (area && area->format == 32 && xcb_get_property_value_length(area.get()) >= 16) {
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(area.get()));
        if (values[2] > 0 && values[3] > 0) {
            size = QSize(static_cast<int>(values[2]), static_cast<int>(values[3]));
        }
    }
    // Qt scales by Xft.dpi / 96 on its own.
    const double dpi = XftDpi(c.get(), screen->root);
    // At 144 dpi the ratio is 1.5 and 1920 x 1080 becomes 1280 x 720; at 96 or below, the size
    // stays.
    if (dpi > 96) {
        const double ratio = dpi / 96.0;
        size = QSize(static_cast<int>(std::lround(size.width() / ratio)),
                     static_cast<int>(std::lround(size.height() / ratio)));
    }
    return size;
}

}  // namespace soldaon

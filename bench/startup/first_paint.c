// SPDX-License-Identifier: MIT
/* Time from a program's start to the first X damage of one of its windows.
 *   first_paint PROGRAM [ARGUMENT...]
 * Watches the screen's root for new windows, asks the DAMAGE extension to report every
 * window made after the start, starts the program and waits for the first damage (a
 * drawing) of a window it has mapped. Prints the time in milliseconds, then ends the program.
 * Exit status 0 measured, 1 no damage within 30 s, 2 error. Needs a display with no window
 * manager between (Xvfb), so that the program's windows are children of the root. */
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

enum { kMaxWindows = 256 };

int main(int argc, char** argv) {
    if (argc < 2) {
        fputs("usage: first_paint PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fputs("first_paint: no display\n", stderr);
        return 2;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (damage == NULL || !damage->present) {
        fputs("first_paint: no DAMAGE extension\n", stderr);
        return 2;
    }
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), NULL));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    xcb_window_t mapped[kMaxWindows];
    int mappedCount = 0;
    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 1;
    const int fd = xcb_get_file_descriptor(c);
    while (Now() - start < 30000) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (event == NULL) {
            if (xcb_connection_has_error(c)) break;
            fd_set read;
            FD_ZERO(&read);
            FD_SET(fd, &read);
            struct timeval wait = {0, 100000};
            select(fd + 1, &read, NULL, NULL, &wait);
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const xcb_create_notify_event_t* created = (const xcb_create_notify_event_t*)event;
            xcb_damage_create(c, xcb_generate_id(c), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(c);
        } else if (type == XCB_MAP_NOTIFY && mappedCount < kMaxWindows) {
            mapped[mappedCount++] = ((const xcb_map_notify_event_t*)event)->window;
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const xcb_damage_notify_event_t* drawn = (const xcb_damage_notify_event_t*)event;
            for (int i = 0; i < mappedCount; ++i) {
                if (mapped[i] == drawn->drawable) {
                    printf("%.3f\n", Now() - start);
                    status = 0;
                }
            }
        }
        free(event);
        if (status == 0) break;
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    xcb_disconnect(c);
    if (status != 0) fputs("first_paint: no window of the program was drawn\n", stderr);
    return status;
}

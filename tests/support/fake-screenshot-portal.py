#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A stand-in for the desktop portal's screenshot on the session bus, for the tests:
#   fake-screenshot-portal.py ANSWER PICTURE LOG
# owns org.freedesktop.portal.Desktop and answers Screenshot as the portal does: the request's
# object path (made of the caller's name and its handle_token) at once, then, a moment later,
# the request's Response signal. ANSWER: "done" (code 0 and PICTURE's file URI), "done-own-path"
# (the same, on a request path of its own, as portals before the handle token answered),
# "cancel" (code 1), "fail" (code 2), or "none" (the object has no Screenshot: the call
# fails). Each call's parent window and options are written to LOG as a line of JSON.
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SERVICE = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
REQUEST = "org.freedesktop.portal.Request"

answer, picture, log = sys.argv[1], sys.argv[2], sys.argv[3]


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, code, results):
        pass

    @dbus.service.method(REQUEST, in_signature="", out_signature="")
    def Close(self):
        self.remove_from_connection()


class Screenshot(dbus.service.Object):
    @dbus.service.method("org.freedesktop.portal.Screenshot", in_signature="sa{sv}",
                         out_signature="o", sender_keyword="sender")
    def Screenshot(self, parent, options, sender=None):
        with open(log, "a", encoding="utf-8") as f:
            f.write(json.dumps({"parent": str(parent),
                                "options": {str(k): (bool(v) if isinstance(v, dbus.Boolean)
                                                     else str(v))
                                            for k, v in options.items()}}) + "\n")
        token = str(options.get("handle_token", "t"))
        path = "%s/request/%s/%s" % (PATH, sender[1:].replace(".", "_"), token)
        if answer == "done-own-path":
            path = "%s/request/own%d" % (PATH, id(self))
        request = Request(self.connection, path)
        code = {"done": 0, "done-own-path": 0, "cancel": 1, "fail": 2}[answer]
        results = {"uri": dbus.String("file://" + picture)} if code == 0 else {}

        def respond():
            request.Response(dbus.UInt32(code), dbus.Dictionary(results, signature="sv"))
            return False

        GLib.timeout_add(100, respond)
        return dbus.ObjectPath(path)


class Nothing(dbus.service.Object):
    pass


DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
name = dbus.service.BusName(SERVICE, bus)
portal = (Nothing if answer == "none" else Screenshot)(bus, PATH)
GLib.MainLoop().run()

/*
 * Writes _NET_WM_STATE on the widget's X11 window directly through xcb, replacing its value with
 * the skip-taskbar and skip-pager atoms. Each atom is interned with its own blocking round trip. A
 * non-X11 application or any failed lookup leaves the window untouched.
 */
#include "gui/upload/taskbarhint.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace albumist::gui {
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                                                        &free);
  // The reply is released with free, as xcb requires. A failed request gives a null reply, which
  // maps to XCB_ATOM_NONE.
  return reply ? reply->atom : XCB_ATOM_NONE;
}

}  // namespace

void KeepOffTaskBar(QWidget& window) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* connection = x11->connection();
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  const xcb_atom_t skips[] = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"), Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  if (state == XCB_ATOM_NONE || skips[0] == XCB_ATOM_NONE || skips[1] == XCB_ATOM_NONE) return;
  // Set on the window before it is mapped; Qt adds its own states to what it finds there.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), state,
                      XCB_ATOM_ATOM, 32, 2, skips);
  // Flushed at once so the property reaches the server before Qt maps the window.
  xcb_flush(connection);
}

}  // namespace albumist::gui

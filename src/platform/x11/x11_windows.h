// Top-level windows of other applications, and the copy-command channel.
//
// A copy command hands a text to a top-level window whose _NET_WM_NAME (or
// WM_NAME) equals a title.  Several windows may have it (keyboards of two
// users on one display): each is tried in turn, those of this user first,
// those whose owner cannot be told next, those of other users never, until
// one takes the text.  With one window:
//   1. the sender creates a small unmapped window of its own and puts the
//      UTF-8 text on it as the property KLAVO_COPYDATA (type UTF8_STRING);
//   2. it sends the target a ClientMessage of type KLAVO_COPYDATA (format 32,
//      l[0] = its own window, l[1] = the property atom, l[2] = the length);
//   3. the receiver checks the sender, reads the property and deletes it;
//   4. the sender waits for the deletion (PropertyNotify) to know that the
//      text arrived, then destroys its window.
// Sender check: the owner of the sender's window must run as the same user.
// With the X-Resource extension the server names the process that created
// the window (local clients only); without it the window's own _NET_WM_PID
// and WM_CLIENT_MACHINE claims are used.  X11 authenticates nobody beyond the
// right to connect, so a client that may connect to the display can still
// name someone else's window; the check keeps out only clients of other users
// that do not go that far (any such client could inject keys anyway).
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/platform_types.h"

namespace klavo {
namespace platform {
namespace x11 {

constexpr const char* kCopyDataAtom = "KLAVO_COPYDATA";
// Largest text a copy command carries.
constexpr size_t kCopyDataMax = 1 << 20;

WindowId activeWindow(Display* d);
bool activateWindow(Display* d, WindowId w);
WindowId findWindowByTitle(Display* d, const std::string& title);

// Sends text to a window titled title (see above), waiting up to timeoutMs
// for each window tried to take it.  Uses a connection of its own to the
// display of d.
bool sendCopyCommand(Display* d, const std::string& title, const std::string& text, int timeoutMs = 2000);

enum class CopyResult {
    NotCopyCommand,  // some other event
    Rejected,        // a copy command from a sender that failed the check
    Received,        // text holds the command
};
// Receiving side: looks at an event delivered to one of our windows.
CopyResult readCopyCommand(Display* d, const XEvent& ev, std::string& text);

// Process id of the client that created window w, as the X server knows it:
// -1 when the server has no X-Resource extension, 0 when it cannot tell.
long clientPidOfWindow(Display* d, Window w);
// Whether the window manager lists the window among its clients
// (_NET_CLIENT_LIST); true where it publishes no list.
bool isManagedClient(Display* d, WindowId w);
// Whether a client of this process made the window (by X-Resource, else by
// the window's _NET_WM_PID); false when that cannot be told.
bool windowOfThisProcess(Display* d, WindowId w);

}  // namespace x11
}  // namespace platform
}  // namespace klavo

// X-Resource QueryClientIds, spoken directly (the client library is not
// needed for one request).
#include <string>
#include <vector>

#include "platform/x11/x11_util.h"
#include "platform/x11/x11_windows.h"

#include <X11/Xlibint.h>
#include <X11/extensions/XResproto.h>
#undef min
#undef max

namespace klavo {
namespace platform {
namespace x11 {

// Sends one X-Resource QueryClientIds request naming the client that owns w, asking only for its
// local process id. It returns -1 when the server lacks the extension or rejects the request, 0
// when the reply carries no process-id entry, and the id otherwise.
long clientPidOfWindow(Display* dpy, Window w) {
    Display* d = dpy;
    int opcode = 0, event = 0, error = 0;
    // The major opcode found here goes into reqType below, since extension requests are addressed
    // by the opcode the server assigned.
    if (!XQueryExtension(d, XRES_NAME, &opcode, &event, &error)) return -1;
    ErrorTrap trap(d);
    long pid = 0;
    LockDisplay(d);
    // The request is the fixed header plus exactly one client spec, which is written straight
    // after the header at req + 1, matching numSpecs = 1.
    auto* req = static_cast<xXResQueryClientIdsReq*>(
        _XGetRequest(d, X_XResQueryClientIds, sz_xXResQueryClientIdsReq + sz_xXResClientIdSpec));
    if (req) {
        req->reqType = static_cast<CARD8>(opcode);
        req->XResReqType = X_XResQueryClientIds;
        req->numSpecs = 1;
        auto* idSpec = reinterpret_cast<xXResClientIdSpec*>(req + 1);
        idSpec->client = static_cast<CARD32>(w);
        idSpec->mask = X_XResLocalClientPIDMask;
        xXResQueryClientIdsReply rep;
        // Reads only the fixed part of the reply; rep.length counts the remaining body in 4-byte
        // units, so a length of 4 means 16 body bytes.
        if (_XReply(d, reinterpret_cast<xReply*>(&rep), 0, xFalse)) {
            std::vector<unsigned char> body(static_cast<size_t>(rep.length) * 4);
            if (!body.empty()) _XRead(d, reinterpret_cast<char*>(body.data()), body.size());
            size_t off = 0;
            // Each entry is a client spec (client at 0, mask at 4), then a 4-byte value length at
            // 8, then the value. A single process-id entry of 16 bytes moves off from 0 to 12 to
            // 16. The off + 12 bound stops at a short body.
            for (CARD32 i = 0; i < rep.numIds && off + 12 <= body.size(); ++i) {
                CARD32 mask = *reinterpret_cast<CARD32*>(&body[off + 4]);
                CARD32 len = *reinterpret_cast<CARD32*>(&body[off + 8]);
                off += 12;
                // Only an entry with the process-id mask and a value of at least 4 bytes yields
                // the id; other entries are stepped over by their length.
                if (mask == X_XResLocalClientPIDMask && len >= 4 && off + 4 <= body.size())
                    pid = static_cast<long>(*reinterpret_cast<CARD32*>(&body[off]));
                off += len;
            }
        }
    }
    // The display is unlocked before SyncHandle, the usual Xlib order for a hand-built request.
    UnlockDisplay(d);
    SyncHandle();
    // A server with an older X-Resource (before 1.2) does not know the request.
    if (trap.sync() == BadRequest) return -1;
    return pid;
}

}  // namespace x11
}  // namespace platform
}  // namespace klavo

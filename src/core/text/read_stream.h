// Reading a whole stream (a file, a zip entry, a built-in file) into memory,
// with a limit for data that comes from outside.
#pragma once

#include <wx/stream.h>

#include <cstddef>
#include <limits>

// Appends the stream's bytes to out (a std::string or std::vector of a
// byte type, emptied first) until its end.  false when the stream fails
// before its end, or when it holds more than limit bytes (out then holds
// what was read so far).
template <class Bytes>
bool readStream(wxInputStream& in, Bytes& out, std::size_t limit = std::numeric_limits<std::size_t>::max()) {
    out.clear();
    char buffer[64 * 1024];
    for (;;) {
        in.Read(buffer, sizeof buffer);
        const std::size_t got = in.LastRead();
        if (got > limit - out.size()) return false;
        out.insert(out.end(), buffer, buffer + got);
        if (in.Eof()) return true;
        if (!in.IsOk()) return false;
        if (got == 0) return true;
    }
}

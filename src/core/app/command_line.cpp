/*
 * Turns the argument vector into a CommandLine: args[1] may select one switch, then every argument
 * is scanned for "x=" and "y=" positions.
 */
#include "core/app/command_line.h"

namespace {

// "x=123" (or "x=-5"): true with the number when the rest is a decimal number.
bool numberAfter(const wxString& arg, const wxString& prefix, long& value) {
    if (!arg.StartsWith(prefix)) return false;
    wxString rest = arg.Mid(prefix.length());
    if (rest.empty()) return false;
    size_t start = (rest[0] == '-') ? 1 : 0;
    // A lone "-" has no digits, so "x=-" gives false.
    if (start == rest.length()) return false;
    for (size_t i = start; i < rest.length(); ++i)
        if (rest[i] < '0' || rest[i] > '9') return false;
    return rest.ToLong(&value);
}

}  // namespace

CommandLine parseCommandLine(const std::vector<wxString>& args) {
    CommandLine c;
    if (args.size() >= 2) {
        const wxString& first = args[1];
        if (first == "-restart") {
            c.restart = true;
            c.installUpdate = args.size() >= 3 && args[2] == "-install-update";
        } else if (first == "-debug")
            c.debug = true;
        else if (first == "-crash")
            c.crash = true;
        else if (first == "--send") {
            c.send = true;
            // Exactly one command is allowed: "--send a b" has four arguments and is not valid.
            c.sendValid = args.size() == 3;
            if (args.size() >= 3) c.sendText = args[2];
            // Returning here keeps the command text out of the position scan, so "--send x=5" sets
            // no x.
            return c;
        }
    }
    // Each match overwrites the last, so "x=1 x=2" gives x = 2.
    for (size_t i = 1; i < args.size(); ++i) {
        long v;
        if (numberAfter(args[i], "x=", v)) {
            c.x = v;
            c.hasX = true;
        } else if (numberAfter(args[i], "y=", v)) {
            c.y = v;
            c.hasY = true;
        }
    }
    return c;
}

// What the command line asks of a start.
#pragma once

#include <wx/string.h>

#include <vector>

struct CommandLine {
    bool restart = false;  // "-restart": do not check the single-instance lock
    // "-restart -install-update": the program ended to install the update
    // package it downloaded; the new start installs it.
    bool installUpdate = false;
    bool debug = false;    // "-debug": write "Klavo-log.txt"
    bool crash = false;    // "-crash": write a test crash report
    bool hasX = false, hasY = false;
    long x = -1, y = -1;  // "x=N", "y=N" anywhere after the program path
    // "--send COMMAND": hand COMMAND to the running keyboard and end.
    // sendValid is false when COMMAND is missing or anything follows it.
    bool send = false;
    bool sendValid = false;
    wxString sendText;
};

// args[0] is the program path.  Only args[1] is compared with the switches
// (and args[2] with "-install-update" after "-restart");
// "x=" and "y=" count at any position, except after "--send", whose
// command is taken as it is.
CommandLine parseCommandLine(const std::vector<wxString>& args);

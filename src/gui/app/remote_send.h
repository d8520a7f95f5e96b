// `klavo --send COMMAND`: hands COMMAND to the keyboard that this user runs
// on this display, through the keyboard window's copy-command channel (the
// road a second start takes).  Nothing else of the program starts: no
// single-instance lock, no data folder, no window.
#pragma once

#include "core/app/command_line.h"

// Prints nothing when the keyboard took the command and returns 0; returns
// 1 with one line on stderr when no keyboard of this user answered, and 2
// for a command line without exactly one command.
int sendToRunningKeyboard(const CommandLine& commandLine);

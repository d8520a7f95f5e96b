// `klavo --send COMMAND`: hands COMMAND to the keyboard that this user runs
// on this display.  Nothing else of the program starts: no single-instance
// lock, no data folder, no window.
//
// Two roads, in this order: the command service in the user's private
// runtime folder (it is this user's and this session's by construction),
// then the copy-command channel of the keyboard windows, tried on every
// window with the keyboard's title that is not another user's (the log-on
// screen's keyboard and a user's can share a display).
#pragma once

#include <string>

#include "core/app/command_line.h"

enum class RemoteDelivery {
    Taken,     // the keyboard took the command
    NotTaken,  // no keyboard of this user answered; nothing ran
    NoAnswer,  // the command service broke off after the command went out
};

// Hands one command to the running keyboard of this user (a second start
// hands "show" this way).
RemoteDelivery deliverToRunningKeyboard(const std::string& command);

// Prints nothing when the keyboard took the command and returns 0; returns
// 1 with one line on stderr when no keyboard of this user answered, and 2
// for a command line without exactly one command.
int sendToRunningKeyboard(const CommandLine& commandLine);

// The two roads by which remote commands reach the running keyboard: texts
// copied to the keyboard window (a second start, `klavo --send`) and the
// execute requests of the command service "Klavo".  Both end in
// processCommand on the keyboard window.
#pragma once

#include <wx/string.h>

class mainFrame;

namespace ipc {

// Starts both for the keyboard window: the window takes copied texts from
// now on, and the command service listens (when it can be made safely; the
// debug log says where or why not).
void startRemoteCommands(mainFrame* frame);
// Ends the command service.  The window's channel ends with the window.
void stopRemoteCommands();
// Runs one command on the keyboard window given to startRemoteCommands()
// (nothing before, or after the window went).
void runRemoteCommand(const wxString& command);

}  // namespace ipc

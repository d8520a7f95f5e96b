// Recording platform for unit tests: every operation that would reach the
// operating system is recorded, and every query answers from fields that a
// test sets.  It is one recording fake per role (beside this file) under one
// roof, so a test reads and sets their fields on the platform itself.
#pragma once

#include "platform/fake/fake_focus_info.h"
#include "platform/fake/fake_input_observer.h"
#include "platform/fake/fake_key_injection.h"
#include "platform/fake/fake_keymap.h"
#include "platform/fake/fake_local_ipc.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/fake_sound.h"
#include "platform/fake/fake_system_info.h"
#include "platform/fake/fake_tray.h"
#include "platform/fake/fake_windows.h"
#include "platform/platform.h"

namespace klavo {
namespace platform {

class FakePlatform : public Platform,
                     public FakeInputObserver,
                     public FakeKeyInjection,
                     public FakeKeymap,
                     public FakeWindows,
                     public FakeSystemInfo,
                     public FakeLocalIpc,
                     public FakeSound,
                     public FakeProcesses,
                     public FakeTray,
                     public FakeFocusInfo {
public:
    FakePlatform();

    int pumps = 0;

    // Forgets the recorded key events, characters, programs, addresses, mails,
    // sounds, copy commands, sleeps, activations and focus queries.
    void clearRecords();

    void pumpEvents() override { ++pumps; }
};

}  // namespace platform
}  // namespace klavo

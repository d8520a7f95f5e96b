/*
 * FakePlatform fills every role with itself, since each role interface is one of its fake bases.
 * clearRecords empties the recorded lists but keeps the fields tests set, as well as pumps.
 */
#include "platform/fake/fake_platform.h"

namespace klavo {
namespace platform {

FakePlatform::FakePlatform() : FakeKeyInjection(observer) {
    Roles roles;
    roles.keys = this;
    roles.keymap = this;
    roles.input = this;
    roles.windows = this;
    roles.system = this;
    roles.ipc = this;
    roles.sound = this;
    roles.processes = this;
    roles.tray = this;
    roles.focus = this;
    setRoles(roles);
}

void FakePlatform::clearRecords() {
    sent.clear();
    unmappedTyped.clear();
    started.clear();
    ran.clear();
    verified.clear();
    verifiedWithKey.clear();
    openedUrls.clear();
    mails.clear();
    soundsPlayed.clear();
    copyCommands.clear();
    sleeps.clear();
    activated.clear();
    menus.clear();
    focusQueries.clear();
}

}  // namespace platform
}  // namespace klavo

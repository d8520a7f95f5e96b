// The focused field through the accessibility layer (AT-SPI, libatspi): the
// keyboard listens to focus events on the accessibility bus, and a field
// whose role is "password text" is secret.
//
// The accessibility bus is looked for as libatspi looks for it (the
// AT_SPI_BUS_ADDRESS variable, the root window's AT_SPI_BUS property, the
// session bus's org.a11y.Bus), but without blocking and without libatspi's
// fatal error where there is none: only once the bus answers is libatspi
// started.  The session bus is asked asynchronously, from the GUI main loop,
// and only for a bus that runs: the keyboard never starts one, and joins one
// that starts later when its name appears.
#pragma once

#include <memory>
#include <string>

#include "platform/focus_info.h"

namespace klavo {
namespace platform {
namespace x11 {

class AtspiFocusInfo : public FocusInfo {
public:
    AtspiFocusInfo();
    ~AtspiFocusInfo() override;

    void followFocus(Handler handler) override;
    FieldKind focusedField() override;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace x11
}  // namespace platform
}  // namespace klavo

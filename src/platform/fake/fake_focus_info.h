// Recording focus: a test moves the focus between fields of a kind and reads
// whether someone follows it.
#pragma once

#include <utility>

#include "platform/focus_info.h"

namespace klavo {
namespace platform {

class FakeFocusInfo : public FocusInfo {
public:
    FieldKind fieldKind = FieldKind::Unknown;
    Handler focusHandler;

    void followFocus(Handler handler) override { focusHandler = std::move(handler); }
    FieldKind focusedField() override { return fieldKind; }

    // The focus moves to a field of that kind, as the accessibility layer
    // would report it; a kind equal to the last one is not reported.
    void moveFocusTo(FieldKind kind) {
        if (kind == fieldKind) return;
        fieldKind = kind;
        if (focusHandler) focusHandler(FocusedField{kind, std::string()});
    }
    // The focus cannot be followed: the one report of why.
    void reportFocusProblem(const std::string& why) {
        fieldKind = FieldKind::Unknown;
        if (focusHandler) focusHandler(FocusedField{FieldKind::Unknown, why});
    }
};

}  // namespace platform
}  // namespace klavo

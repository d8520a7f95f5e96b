// The focused field of other applications: whether what the user types
// there is hidden from view (a password field), as the desktop's
// accessibility layer tells it.
#pragma once

#include <functional>
#include <string>

namespace klavo {
namespace platform {

enum class FieldKind {
    Unknown,   // nobody told: no accessibility layer, or a field it does not describe
    Ordinary,  // a field that shows what is typed
    Secret,    // a password field: what is typed is hidden
};

struct FocusedField {
    FieldKind kind = FieldKind::Unknown;
    // Set once, with kind Unknown, when the focused field can never be told
    // in this session: why, in one English phrase for the log (for example
    // "no accessibility bus").  Empty otherwise.
    std::string problem;
};

class FocusInfo {
public:
    virtual ~FocusInfo() = default;

    using Handler = std::function<void(const FocusedField&)>;
    // Follows the keyboard focus of other applications: handler runs on the
    // GUI thread whenever the focus moves to a field of another kind, and
    // once with a problem when the focus cannot be followed at all.
    // Focus changes inside this process (the keyboard's own windows) are not
    // reported.  It never blocks for a slow or missing service: the answer
    // may come later from the GUI main loop.  An empty handler stops it.
    virtual void followFocus(Handler handler) = 0;
    // The kind of the focused field as last reported.
    virtual FieldKind focusedField() = 0;
};

}  // namespace platform
}  // namespace klavo

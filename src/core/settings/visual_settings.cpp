/*
 * Turns the Visual page's plus and minus buttons into new profile values and applies them to a
 * running Mirelboard. Pure step functions compute each next value within the profile's limits, so
 * a step at a limit returns the value unchanged. Each VisualSettings method compares the result
 * with the current value and returns false for no change. Otherwise it stores the value, applies
 * it to the board and calls redraw(). Spacing additionally calls the relayout callback because key
 * rectangles are rebuilt. Size presets link fractions of the primary screen's width to list items
 * in both directions.
 */
#include "core/settings/visual_settings.h"

#include <algorithm>
#include <utility>

#include "core/app/app_state.h"
#include "core/keyboard/mirelboard.h"

namespace {

// The steps and their limits are the profile's (core/keyboard/profile.h),
// which a profile read from Klavo.ini keeps to as well.
using profilestep::kFontSize;
using profilestep::kKeyRounding;
using profilestep::kScaleRatio;
using profilestep::kSpacingX;
using profilestep::kTransparency;

// Unknown or non-positive DPI counts as 96. Example: 144 dpi gives 1.5.
double dpiFactor(int screenDpi) { return screenDpi > 0 ? screenDpi / 96.0 : 1.0; }

// A value stepped in single precision, as the stored values have always
// been: minus only while above the low limit, plus only while below the high
// one.
double steppedSingle(double value, const ProfileStep& limits, Step direction) {
    // The value is narrowed to float before the step, so results carry single-precision rounding
    // like the stored values.
    const float step = float(limits.step);
    if (direction == Step::Minus) {
        if (!(value > limits.low)) return value;
        // The minus result is floored at the low limit; the plus result below is not capped.
        return std::max(limits.low, double(float(value) - step));
    }
    if (!(value < limits.high)) return value;
    return double(float(value) + step);
}

// A value stepped and kept within its limits (the size ratio, rounding,
// transparency).
double steppedWithin(double value, const ProfileStep& limits, Step direction) {
    // A value already past a limit stays as it is in that direction.
    if (direction == Step::Minus && value > limits.low) return std::max(value - limits.step, limits.low);
    if (direction == Step::Plus && value < limits.high) return std::min(value + limits.step, limits.high);
    return value;
}

struct SizePreset {
    int item;
    float fraction;
    double low, high;  // the width ratios that show the item
};

// Each window-width ratio within 0.025 of a preset's fraction shows that preset.
const SizePreset kSizePresets[] = {
    {kSize100, 1.0f, 0.975, 1.025}, {kSize75, 0.75f, 0.725, 0.775}, {kSize66, 0.66f, 0.635, 0.685},
    {kSize50, 0.5f, 0.475, 0.525},  {kSize33, 0.33f, 0.305, 0.355},
};

}  // namespace

// ---- the arithmetic of the steps ----------------------------------------------

wxPoint steppedPosition(const wxPoint& from, PositionStep step) {
    wxPoint p = from;
    switch (step) {
    // Coordinates are never negative after a step, in any direction.
    case PositionStep::Left: p.x = std::max(0, p.x - kPositionStep); break;
    case PositionStep::Right: p.x = std::max(0, p.x + kPositionStep); break;
    case PositionStep::Up: p.y = std::max(0, p.y - kPositionStep); break;
    case PositionStep::Down: p.y = std::max(0, p.y + kPositionStep); break;
    }
    return p;
}

double screenKeySize(double scaleX, int screenDpi) { return scaleX * dpiFactor(screenDpi); }

double steppedScaleX(double scaleX, int screenDpi, Step step) {
    const double m = screenKeySize(scaleX, screenDpi);
    // Steps one screen unit and converts back. Example: scaleX 20 at 144 dpi is 30 on screen; plus
    // gives 31 / 1.5, about 20.67.
    if (step == Step::Minus && m > kMinScreenKeySize) return (m - 1.0) / dpiFactor(screenDpi);
    if (step == Step::Plus && m < kMaxScreenKeySize) return (m + 1.0) / dpiFactor(screenDpi);
    return scaleX;
}

double steppedScaleRatio(double ratio, Step step) { return steppedWithin(ratio, kScaleRatio, step); }

double steppedSpacing(double spacing, Step step) { return steppedSingle(spacing, kSpacingX, step); }

double steppedFontSize(double fontSize, Step step) { return steppedSingle(fontSize, kFontSize, step); }

int steppedRounding(int rounding, Step step) {
    // The step's integer value times the rounding step is added, then within() keeps the result
    // inside the limits.
    return int(kKeyRounding.within(rounding + int(step) * kKeyRounding.step));
}

int steppedTransparency(int transparency, Step step) {
    // At or past a limit the value stays untouched, even when out of range, instead of being
    // pulled back by within().
    if (step == Step::Minus && transparency <= kTransparency.low) return transparency;
    if (step == Step::Plus && transparency >= kTransparency.high) return transparency;
    return int(kTransparency.within(transparency + int(step) * kTransparency.step));
}

const std::vector<const char*>& sizeItemKeys() {
    // The order must match the item numbers; user-defined comes first.
    static const std::vector<const char*> keys = {"SV_SIZE_USER", "SV_SIZE_100", "SV_SIZE_75",
                                                  "SV_SIZE_66",   "SV_SIZE_50",  "SV_SIZE_33"};
    return keys;
}

double sizeItemFraction(int item) {
    for (const SizePreset& preset : kSizePresets)
        if (preset.item == item) return preset.fraction;
    // 0.0 marks the user-defined item or an unknown one, and sizeForItem then refuses.
    return 0.0;
}

wxSize sizeForItem(int item, const wxSize& window, const wxSize& screen) {
    const double fraction = sizeItemFraction(item);
    if (fraction <= 0.0 || window.x <= 0 || window.y <= 0) return wxSize(0, 0);
    // The width comes from the fraction and the height keeps the window's aspect. Example: 50% of
    // 1920x1080 for an 800x300 window gives 960x360.
    int width = int(screen.x * fraction);
    int height = int(double(width) * window.y / window.x);
    // Too tall: fit to the screen's height instead. Example: 100% for 800x600 gives 1920x1440,
    // which becomes 1440x1080.
    if (height > screen.y) {
        height = screen.y;
        width = int(double(screen.y) * window.x / window.y);
    }
    return wxSize(width, height);
}

int sizeItemForWidth(int windowWidth, int screenWidth) {
    if (screenWidth <= 0) return kSizeUserDefined;
    // Example: 960 on 1920 is 0.5, so kSize50; 0.6 matches no preset and gives user-defined.
    const double r = double(windowWidth) / screenWidth;
    for (const SizePreset& preset : kSizePresets)
        if (r > preset.low && r < preset.high) return preset.item;
    return kSizeUserDefined;
}

// ---- the page's actions on a keyboard --------------------------------------------

VisualSettings::VisualSettings(Mirelboard& board, std::function<void()> relayout)
    : board_(board), relayout_(std::move(relayout)) {}

void VisualSettings::redraw() {
    // All keys are marked dirty before the host repaints, so every key is drawn again, not only
    // changed ones.
    board_.markAllDirty();
    board_.host().refreshAll();
}

std::vector<wxString> VisualSettings::styleNames(const wxString& language) const {
    std::vector<wxString> names;
    KeyboardStyleList& styles = board_.styles();
    // Names are taken in list order, so a position here is a style index.
    for (int i = 0; i < styles.size(); ++i) names.push_back(styles.at(i).description(language));
    return names;
}

int VisualSettings::styleIndex() const { return board_.styles().activeIndex(); }

bool VisualSettings::selectStyle(int index) {
    if (!board_.selectStyle(index)) return false;
    // Keeps the profile's style name in step with the active style.
    board_.profile().styleName = board_.styles().active().name;
    redraw();
    return true;
}

bool VisualSettings::stepStyle(Step step) {
    // A style that cannot be drawn gives way to the one shown before; the
    // step goes on past it.
    const int before = styleIndex();
    // Stops at either end of the list. A selectStyle that fails aborts with false. When the board
    // stays on another style, the loop tries the next one in the same direction.
    for (int index = before + int(step); index >= 0 && index < board_.styles().size(); index += int(step)) {
        if (!selectStyle(index)) return false;
        if (styleIndex() == index) return true;
    }
    // True only if some style other than the starting one became active.
    return styleIndex() != before;
}

double VisualSettings::screenKeySize() const {
    return ::screenKeySize(board_.scaleX(), appState().screenDpi);
}

bool VisualSettings::stepSize(Step step) {
    const double before = board_.scaleX();
    const double next = steppedScaleX(before, appState().screenDpi, step);
    // A step at a size limit returns false without touching the board.
    if (next == before) return false;
    board_.setScale(next, 0.0, true);  // ratio 0: unchanged
    board_.updateSize(true);
    redraw();
    return true;
}

bool VisualSettings::applySizeItem(int item, const wxSize& primaryScreen) {
    const klavo::platform::Rect window = board_.host().windowRect();
    const wxSize target = sizeForItem(item, wxSize(window.width, window.height), primaryScreen);
    if (target.x <= 0 || target.y <= 0) return false;
    // -1 for the position, as the stored geometry uses for "not set"; only the size is taken from
    // the target.
    board_.fitToRect(-1, -1, target.x, target.y, false, true);
    redraw();
    return true;
}

int VisualSettings::sizeItem(const wxSize& primaryScreen) const {
    // The match uses only the window's width.
    return sizeItemForWidth(board_.host().windowRect().width, primaryScreen.x);
}

bool VisualSettings::stepScaleRatio(Step step) {
    const double before = board_.scaleRatio();
    const double next = steppedScaleRatio(before, step);
    if (next == before) return false;
    board_.setScale(0.0, next, true);  // scalex 0: unchanged
    board_.updateSize(true);
    redraw();
    return true;
}

bool VisualSettings::stepSpacing(Step step) {
    const double before = board_.spacingX();
    const double next = steppedSpacing(before, step);
    if (next == before) return false;
    // The margins are part of every key's unit rectangle: the keys are made
    // anew.
    board_.setSpacing(next, 1.0);
    if (relayout_) relayout_();
    redraw();
    return true;
}

bool VisualSettings::stepFontSize(Step step) {
    const double before = board_.profile().fontSize;
    const double next = steppedFontSize(before, step);
    if (next == before) return false;
    board_.setFontSize(next);
    redraw();
    return true;
}

bool VisualSettings::stepRounding(Step step) {
    const int before = board_.profile().keyRounding;
    const int next = steppedRounding(before, step);
    if (next == before) return false;
    board_.profile().keyRounding = next;
    // Rounding changes derived drawing values only, so no relayout is needed.
    board_.updateDerivedValues(true);
    redraw();
    return true;
}

bool VisualSettings::stepTransparency(Step step) {
    const int before = board_.profile().transparency;
    const int next = steppedTransparency(before, step);
    if (next == before) return false;
    board_.profile().transparency = next;
    // Set both in the painter and in the host window, so drawing and the window's own transparency
    // agree.
    board_.painter().setTransparency(next);
    board_.host().applyTransparency(next);
    redraw();
    return true;
}

bool VisualSettings::clearType() const { return board_.globals().useClearType; }

void VisualSettings::setClearType(bool on) {
    board_.globals().useClearType = on;
    // The painter is told at once; the global flag alone would not change drawing before the
    // redraw.
    board_.painter().setClearType(on);
    redraw();
}

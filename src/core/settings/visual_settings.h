// The Visual settings page without its window: the look and the size of the
// running keyboard, changed in steps.  Every value lives in the keyboard (the
// active profile, or "/usecleartype" among its program-wide keys), so it is
// written with the profile; nothing is kept here.
//
// The pure functions hold the arithmetic of each step; VisualSettings applies
// them to a keyboard and redraws it.  Moving and clamping the keyboard window
// stays with the window: the position buttons take steppedPosition(), and
// after a size preset the window pulls itself back inside the screens.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class Mirelboard;

// ---- the arithmetic of the steps ----------------------------------------------

// Direction of a "-" or "+" button.
enum class Step { Minus = -1, Plus = 1 };

// Direction of a position button.
enum class PositionStep { Left, Right, Up, Down };

// Pixels a position button moves the window.
constexpr int kPositionStep = 16;
// The key size at screen resolution goes down only while above this and up
// only while below kMaxScreenKeySize.
constexpr double kMinScreenKeySize = 16.0;
constexpr double kMaxScreenKeySize = 128.0;

// The window's top-left corner moved by 16 pixels; the moved coordinate
// does not go below 0, the other one stays as it is.
wxPoint steppedPosition(const wxPoint& from, PositionStep step);

// The key size at screen resolution for a "scalex" (pixels per key unit at
// 96 dpi) and a screen's dots per inch: scalex × dpi / 96.
double screenKeySize(double scaleX, int screenDpi);
// "scalex" after a size button: the key size at screen resolution m grows or
// shrinks by one pixel (minus only while m > 16, plus only while m < 128),
// taken back to 96 dpi.  Unchanged when the step is not allowed.
double steppedScaleX(double scaleX, int screenDpi, Step step);

// "scale_ratio" in steps of 0.05, kept within 0.5 to 1.5.
double steppedScaleRatio(double ratio, Step step);
// "spacing_x" in steps of 0.02 (single precision): minus only while above 0,
// plus only while below 0.3; never below 0.
double steppedSpacing(double spacing, Step step);
// "font_size" in steps of 0.05 (single precision): minus only while above 0,
// plus only while below 0.7; never below 0.
double steppedFontSize(double fontSize, Step step);
// "keyrounding" in steps of 10, kept within 0 to 100.
int steppedRounding(int rounding, Step step);
// "transparency" in steps of 10: minus only while above 0, plus only while
// below 90; kept within 0 to 90.
int steppedTransparency(int transparency, Step step);

// Items of the size choice.
enum SizeItem : int {
    kSizeUserDefined = 0,
    kSize100 = 1,
    kSize75 = 2,
    kSize66 = 3,
    kSize50 = 4,
    kSize33 = 5,
    kSizeItemCount = 6,
};
// Translation keys of the size choice's items, in item order.
const std::vector<const char*>& sizeItemKeys();
// The fraction of the screen width an item stands for (0 for "user defined"
// and unknown items).  66 % and 33 % are the single-precision 0.66f and 0.33f.
double sizeItemFraction(int item);
// The outer window size a size item gives a window of `window` size on a
// primary screen of `screen` size: the width is the fraction of the screen
// width, the height follows the window's proportions; when that is taller
// than the screen, the height is the screen's and the width follows the
// proportions.  Each cut to its integer part.  (0, 0) for "user defined",
// unknown items and an empty window.
wxSize sizeForItem(int item, const wxSize& window, const wxSize& screen);
// The item a window width shows: the preset whose fraction lies less than
// 0.025 from window width / screen width, else "user defined".
int sizeItemForWidth(int windowWidth, int screenWidth);

// ---- the page's actions on a keyboard --------------------------------------------

class VisualSettings {
public:
    // relayout rebuilds the keys from the active profile and lets everything
    // that holds on to keys know (the window passes its running keyboard's
    // rebuild).
    VisualSettings(Mirelboard& board, std::function<void()> relayout);

    // ---- colour scheme ------------------------------------------------------
    // The styles' display names in list order, for a user-interface language
    // ("de" gives the German names).
    std::vector<wxString> styleNames(const wxString& language) const;
    int styleIndex() const;
    // Selects the style at index; an index outside the list changes nothing.
    // A style that cannot be drawn leaves the one shown before (the keyboard
    // tells the user why).
    bool selectStyle(int index);
    // The style before or after the active one, passing over styles that
    // cannot be drawn; nothing at either end.
    bool stepStyle(Step step);

    // ---- size ---------------------------------------------------------------
    // The key size at screen resolution ("scalex" at the screen's dpi).
    double screenKeySize() const;
    // Size "-" and "+": one pixel more or less per key unit; the window
    // takes the keyboard's new size.  False when the step is not allowed.
    bool stepSize(Step step);
    // A size preset: the keyboard is fitted to sizeForItem() at its current
    // position and the window takes that size.  False for "user defined".
    bool applySizeItem(int item, const wxSize& primaryScreen);
    // The item the keyboard window's width shows on the primary screen.
    int sizeItem(const wxSize& primaryScreen) const;

    // ---- proportions, margins, font, rounding, transparency ---------------------
    // Each returns false when the value stays as it is.
    bool stepScaleRatio(Step step);
    // The key margin; the vertical margin ratio goes back to 1.0 and the keys
    // are rebuilt.
    bool stepSpacing(Step step);
    bool stepFontSize(Step step);
    bool stepRounding(Step step);
    bool stepTransparency(Step step);

    // Font smoothing of the labels ("/usecleartype").
    bool clearType() const;
    void setClearType(bool on);

private:
    // The window shows the keys anew.
    void redraw();

    Mirelboard& board_;
    std::function<void()> relayout_;
};

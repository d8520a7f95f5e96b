// The keyboard model: the keys of the keyboard window, built from the active
// layout's key table and the active profile's sizes, their geometry in key
// units and window pixels, the labels for the current modifier state, the
// Automatic layouts that follow the foreground keyboard layout, and the two
// stored profiles.
//
// Mirelboard talks to its window only through KeyboardHost, and to word
// prediction, macros, the click sound and the dead-key table through
// MirelboardHooks, so it builds and runs without a window.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/config/config_store.h"
#include "core/config/global_settings.h"
#include "core/keyboard/modifier_state.h"
#include "core/keyboard/key_paint.h"
#include "core/keyboard/keyboard_host.h"
#include "core/keyboard/keyboard_key.h"
#include "core/keyboard/layout_tables.h"
#include "core/keyboard/mirelboard_hooks.h"
#include "core/keyboard/profile.h"
#include "core/keyboard/style_list.h"
#include "platform/platform.h"

class Mirelboard : public ConfigWriter {
public:
    static constexpr int kMaxKeys = 256;
    // Pixels between the window's edge and the keys at every start; the
    // extended settings change it for the running program only.
    static constexpr int kOuterBorder = 2;
    static constexpr int kMaxOuterBorder = 16;
    static constexpr int kHandleSize = 32;      // resize handles, square
    static constexpr int kFinishKeyWidth = 96;  // finish key of resize mode
    static constexpr int kFinishKeyHeight = 32;

    // Makes the keyboard: reads the active profile and the program-wide keys
    // from the current configuration store (when there is one) and selects
    // the profile's style.  No hook is called and no key exists until
    // start().  The host must outlive the keyboard; hooks may be null
    // (nothing is handed on).
    explicit Mirelboard(KeyboardHost& host, std::unique_ptr<MirelboardHooks> hooks = nullptr);
    // Builds the keys, once everything behind the hooks exists: the click
    // sound, the word services and the one-time dictionary repair through
    // the hooks, then the profile's layout, the proposals and the size check.
    // A second call does nothing.
    void start();
    bool started() const { return started_; }
    // Writes the keyboard's keys to its store.
    ~Mirelboard() override;

    // ---- configuration ------------------------------------------------------
    // The global keys in their fixed order, then the active profile.
    bool WriteConfig(wxConfigBase* config) override;
    // Reads the active profile; false (and a log line) without configuration.
    bool LoadProfile();
    bool LoadProfile(wxConfigBase* config);
    // Writes the active profile.  The window position is stored only while
    // the window lies inside the screen.
    bool SaveProfile();
    bool SaveProfile(wxConfigBase* config);
    // Makes another profile active: optionally saves the current one first,
    // then loads profile `number` (above 1: 0 with wrap, else 1; below 0: 1
    // with wrap, else 0); with rebuild a relayout is posted to the window.
    void switchProfile(int number, bool wrap, bool saveFirst, bool rebuild);
    int activeProfile() const { return globals_.actProfile; }
    // Applies the stored-version repairs of layoutflags2 and prediction_pos.
    void convertOldProfileValues(const wxString& storedVersionCode);

    KeyboardProfile& profile() { return profile_; }
    const KeyboardProfile& profile() const { return profile_; }
    GlobalKeyboardSettings& globals() { return globals_; }
    const GlobalKeyboardSettings& globals() const { return globals_; }

    // ---- layout and style ---------------------------------------------------
    // Takes over the layout at index; an index outside the list is ignored
    // (false).  With rebuildLater a relayout is posted, else the keys are
    // rebuilt at once.
    bool selectLayout(int index, bool rebuildLater);
    int activeLayoutIndex() const { return actLayoutIndex_; }
    const ActiveLayout& layout() const { return layout_; }
    // The key table and flags the next build uses (tests give their own).
    ActiveLayout& layout() { return layout_; }
    uint32_t effectiveFlags() const;
    // Makes the style at index active (loading its pictures) and shows its
    // background colour; an index outside the list is ignored (false).  A
    // style whose key faces or background cannot be read (broken()) is not
    // kept: the style active before stays (else the default style, else the
    // first), and the host shows the user, once per style and run, what is
    // wrong and which style is shown instead.
    bool selectStyle(int index);
    // The style named exactly so, else the first style; a broken style gives
    // way to the default style.  When chosenByUser (the name was stored in
    // the profile) and no style has that name, the user is told so.
    void selectStyleByName(const wxString& name, bool chosenByUser = false);
    KeyboardStyleList& styles() { return styles_; }
    // Gives the "userdefined" theme the user's colours; while that theme is
    // active the window takes its background and every key is redrawn.
    void applyUserColours(const UserColourScheme& scheme);
    KeyPainter& painter() { return painter_; }
    // What the painter needs of a key (symbol-font labels mapped to Unicode).
    KeyPaintSpec paintSpec(const KeyboardKey& key) const;
    // Re-applies the profile after it was loaded or changed: transparency,
    // derived sizes, the layout (keys rebuilt at once) and the style.
    void applyProfile();

    // ---- keys ---------------------------------------------------------------
    // Full relayout: destroys and rebuilds every key, then checks the size.
    void rebuildKeys();
    // Walks the key table, adds the extra keys, sizes the window and applies
    // the layer visibility; with redock a locked window is placed again.
    void buildKeys(bool redock);
    // Creates one key; false at the 256-key limit.  Negative offsets mean the
    // outer border.
    bool addKey(int code, int scanCode, const wxString& label, const wxString& labelShift,
                const wxString& labelAltGr, const wxString& textId, uint32_t flags, double x, double y,
                double width, double height, int layer, int scanGroup, int offsetX, int offsetY);
    const std::vector<std::unique_ptr<KeyboardKey>>& keys() const { return keys_; }
    // Raised every time the keys are replaced, so that a reference to a key
    // of an earlier set can be told from one of the current set.
    std::uint64_t keyGeneration() const { return keyGeneration_; }
    int keyCount() const { return int(keys_.size()); }
    KeyboardKey* key(int index) { return index >= 0 && index < keyCount() ? keys_[index].get() : nullptr; }
    // The first key with this code, or null.
    KeyboardKey* findKey(int code);
    // The key under a client point: searched from the last created to the
    // first, the first visible key of an active layer that contains it.
    KeyboardKey* keyAt(int x, int y);
    // The label for the current modifier state.
    wxString currentLabel(const KeyboardKey& key) const;

    // ---- geometry -----------------------------------------------------------
    // Recomputes every pixel rectangle; with resizeWindow the window gets the
    // keyboard's client size (and a locked window is placed again).  Then
    // everything is redrawn.
    void updateSize(bool resizeWindow);
    // Shrinks the scale when the window is larger than the screen.
    void checkSize();
    // A positive scalex is stored (at least 12), a positive ratio too (kept
    // within profilestep::kScaleRatio); the derived values follow.  With
    // refresh the window refreshes its layout.
    void setScale(double scalex, double ratio, bool refresh);
    void setSpacing(double spacing, double ratio);
    void setFontSize(double fraction);
    // Recomputes the derived values (pixel scales, outline width, label size).
    void updateDerivedValues(bool refresh = true);
    // Fits the keyboard into an outer window rectangle (resize handles, size
    // presets).  x, y of -1 keep the position.  Returns the window's final
    // rectangle.
    klavo::platform::Rect fitToRect(int x, int y, int width, int height, bool keepWindowSize, bool move);
    const klavo::platform::Rect& requestedRect() const { return requestedRect_; }

    double scaleX() const { return profile_.scaleX; }
    double scaleRatio() const { return profile_.scaleRatio; }
    double spacingX() const { return profile_.spacingX; }
    double spacingRatio() const { return profile_.spacingRatio; }
    double verticalScale() const { return verticalScale_; }
    double verticalMargin() const { return verticalMargin_; }
    double dpiFactor() const { return dpiFactor_; }
    double pixelScaleX() const { return sx_; }
    double pixelScaleY() const { return sy_; }
    int outlinePixels() const { return outlinePixels_; }
    int outerBorder() const { return outerBorder_; }
    // The border "-" and "+" of the extended settings: "-" takes 2 away
    // while it is above 1, "+" adds 2 while it is at most 15.  The next
    // build of the keys uses it.  Returns the border.
    int stepOuterBorder(int step);
    int labelPointSize() const { return labelPointSize_; }
    // Largest key extents of the last build, in key units.
    double extentX() const { return extentX_; }
    double extentY() const { return extentY_; }
    // Client size for the current extents and scale.
    wxSize keyboardClientSize() const;

    // ---- layers and visibility ----------------------------------------------
    LayerMasks& layers() { return layers_; }
    const LayerMasks& layers() const { return layers_; }
    // Every key's visible flag follows the visible mask (and its own rules);
    // changed keys are redrawn.
    void applyLayerVisibility();
    // The special keys: prediction keys, language key, delete-last-word key,
    // quick-move keys, profile key, logo, hidden keys.
    void applySpecialKeyVisibility();
    // hide_control_keys, hide_windows_keys, hide_alt_keys.
    void applyHiddenKeys();

    // ---- modifier state and system keyboard ---------------------------------
    // Shift, Ctrl, Alt, AltGr, Windows and Caps Lock as the keyboard holds
    // them; key presses and keystroke output change them, the labels follow.
    ModifierState& modifiers() { return modifiers_; }
    const ModifierState& modifiers() const { return modifiers_; }
    // Caps Lock follows the system's toggle; true when it changed (all keys
    // are then redrawn).
    bool pollCapsLock();
    // Automatic layouts take codes and labels from the foreground layout
    // again; the dead-key table is rebuilt; with redraw the modifier keys show
    // their state and every key is redrawn.
    void relabelFromForegroundLayout(bool redraw);
    // Modifier keys shown latched according to the modifier state.
    void showModifierState();
    // Entries of the Automatic layouts' label cache (one per key code,
    // modifier state and keyboard layout asked so far).
    size_t automaticLabelCacheSize() const { return autoLabelCache_.size(); }

    int repeatDelayMs() const { return repeatDelayMs_; }
    int repeatIntervalMs() const { return repeatIntervalMs_; }

    // ---- helpers --------------------------------------------------------------
    KeyboardHost& host() { return host_; }
    MirelboardHooks& hooks() { return *hooks_; }
    void markAllDirty();
    // Marks the key dirty and repaints its rectangle.
    void invalidateKey(KeyboardKey& key);
    // Gives all five labels of a key the same text (proposal, language and
    // profile keys); a changed key is redrawn.
    void setKeyLabels(KeyboardKey& key, const wxString& text);

private:
    struct BuildFrame {
        double originX = 0, originY = 0, cursorX = 0, cursorY = 0;
    };
    struct BuildState {
        BuildFrame frames[8];
        double defaultWidth = 1.0, defaultHeight = 1.0;
        double shiftX = 0, shiftY = 0;
        std::map<wxString, double> namedPoints;
        double point(const wxString& name) const;
    };

    wxConfigBase* configObject() const;
    // selectStyle() with the style to fall back on first.
    bool selectStyle(int index, int fallback);
    // Position of the style a new profile shows ("titanium"), else 0.
    int defaultStyleIndex() const;
    // The style's name as the Visual page lists it.
    wxString styleDisplayName(const KeyboardStyle& style) const;
    // The style's folder or archive.
    static wxString styleLocation(const KeyboardStyle& style);
    // Shows a problem with a style once per run.
    void tellAboutStyle(const wxString& name, const wxString& text);
    void walkTable(BuildState& state);
    void addExtraKeys();
    void layoutKey(KeyboardKey& key) const;
    void setKeyShown(KeyboardKey* key, bool shown);
    void applyAutomaticCodes();
    void applyAutomaticLabels();
    void runStartupConversion(wxConfigBase* config);

    KeyboardHost& host_;
    std::unique_ptr<MirelboardHooks> hooks_;
    bool started_ = false;

    GlobalKeyboardSettings globals_;
    KeyboardProfile profile_;
    LayerMasks layers_;
    ActiveLayout layout_;
    int actLayoutIndex_ = 0;
    int layoutCount_ = 0;
    ModifierState modifiers_;
    KeyboardStyleList styles_;
    KeyPainter painter_;

    std::vector<std::unique_ptr<KeyboardKey>> keys_;
    std::uint64_t keyGeneration_ = 0;
    double extentX_ = 0, extentY_ = 0;

    // Derived values.
    double verticalScale_ = 0, verticalMargin_ = 0;
    double dpiFactor_ = 1.0, sx_ = 0, sy_ = 0;
    int outlinePixels_ = 0;
    int outerBorder_ = kOuterBorder;
    int labelPointSize_ = 0;

    klavo::platform::Rect requestedRect_{-1, -1, 0, 0};
    int checkSizeDepth_ = 0;

    int repeatDelayMs_ = 500;
    int repeatIntervalMs_ = 33;

    // Styles the user has been told about.
    std::set<wxString> reportedStyles_;

    // Labels of the Automatic layouts: code | state << 8 | layout id << 16.
    std::unordered_map<std::uint64_t, wxString> autoLabelCache_;
};

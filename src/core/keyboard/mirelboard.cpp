/*
 * Builds and maintains the on-screen keyboard's keys. The constructor reads the profile, styles
 * and system settings, and start() builds the first key set through the hooks and the active
 * layout. A build walks the layout's key table into key-unit rectangles (walkTable, addKey) and
 * adds the overlay and resize keys. layoutKey then turns units into pixels with the scales that
 * updateDerivedValues keeps in sx_ and sy_. Scale, spacing and font changes pass through setScale
 * and updateDerivedValues to updateSize or rebuildKeys, and checkSize shrinks the scale and
 * rebuilds while the window is larger than the screen. Visibility, latched modifier keys and
 * labels are recomputed over the shared keys_ vector, and each change reaches the window only
 * through KeyboardHost calls.
 */
#include "core/keyboard/mirelboard.h"

#include "core/app/app_state.h"
#include "core/app/debug_log.h"
#include "core/config/config_migration.h"
#include "core/keyboard/layout_symbols.h"
#include "core/keyboard/layout_walker.h"
#include "core/text/text_manager.h"

#include <algorithm>

namespace {

// Deepest chain of checkSize -> rebuildKeys -> checkSize.  Each step lowers
// the scale, so a handful is plenty; the limit only guards odd screens.
constexpr int kMaxCheckSizeDepth = 8;

// A null table text becomes an empty string, so records that leave a text out yield empty labels.
wxString tableText(const wchar_t* text) { return text ? wxString(text) : wxString(); }

// Translation key of a key whose label is a fixed translated text.
const char* fixedLabelKey(int code, const wxString& templateLabel) {
    // For these codes addKey replaces all three labels with the translation. Space is translated
    // only when the table gives it a label, so an unlabelled space bar stays blank; every other
    // code keeps the table's labels.
    switch (code) {
    case vk::Prior: return "KB_PRIOR";
    case vk::Next: return "KB_NEXT";
    case vk::End: return "KB_END";
    case vk::Home: return "KB_HOME";
    case vk::Insert: return "KB_INSERT";
    case vk::Delete: return "KB_DELETE";
    case vk::LControl:
    case vk::RControl: return "KB_CTRL";
    case PK_MOVE: return "KB_MOVE";
    case PK_DELETE_LAST_WORD: return "KB_WORD";
    case PK_RESIZE_FINISH: return "KB_RESIZE_FINISH";
    case vk::Space: return templateLabel.empty() ? nullptr : "KB_SPACE";
    default: return nullptr;
    }
}

// An empty id or the placeholder TM_EMPTY gives an empty description without a translation lookup;
// every extra key made in addExtraKeys passes TM_EMPTY.
wxString descriptionFor(const wxString& textId) {
    if (textId.empty() || textId == "TM_EMPTY") return wxString();
    return tr(textId);
}

}  // namespace

// ---- construction --------------------------------------------------------------

Mirelboard::Mirelboard(KeyboardHost& host, std::unique_ptr<MirelboardHooks> hooks)
    : host_(host), hooks_(hooks ? std::move(hooks) : std::make_unique<MirelboardHooks>()), painter_(styles_) {
    // 1. Registered with the store by ConfigWriter; every setting has its
    //    default from the member initialisers.
    // 2. Repeat timing from the desktop's keyboard settings.
    const klavo::platform::RepeatSettings repeat = klavo::platform::get().keys().repeatSettings();
    // The desktop's repeat values replace the member defaults of 500 and 33 ms.
    repeatDelayMs_ = repeat.delayMs;
    repeatIntervalMs_ = repeat.intervalMs;

    // 3. Styles (the built-in themes come with the list) and layouts.
    layoutCount_ = layoutCount();
    // Styles are read from disk only when the application directory is known.
    if (!appState().appDir.empty()) {
        const wxString folder = KeyboardStyleList::defaultFolder();
        debugLine(wxString::Format("Mirelboard: %d styles loaded from %s", styles_.loadStyles(folder), folder));
    }

    // 4. The active profile and the program-wide keys.
    wxConfigBase* config = configObject();
    if (config) {
        // The user's colour scheme before the profile picks its style, so
        // that a keyboard started with "userdefined" shows those colours.
        styles_.applyUserColours(UserColourScheme::read(config));
        // Any stored value other than 1 selects profile 0, so an out-of-range entry falls back to
        // the first profile.
        const long stored = readNumber(config, "/act_profile", 0);
        globals_.actProfile = (stored == 1) ? 1 : 0;
        LoadProfile(config);
        globals_.read(config);
        runStartupConversion(config);
    }

    // 5. The active style's pictures (LoadProfile chose the style), the
    //    timing lists.
    if (!config) selectStyle(styles_.activeIndex());
    globals_.snapTimings();

    // 6. Modifier state: Caps Lock as the system has it, everything else off.
    modifiers_ = ModifierState();
    modifiers_.capsLock = klavo::platform::get().keymap().keyToggled(vk::Capital);

    // 7. Background, fonts and derived sizes, transparency.  No keys yet:
    //    they are built by start(), once the parts behind the hooks exist.
    host_.setBackgroundColour(styles_.active().background);
    updateDerivedValues(true);
    painter_.setTransparency(profile_.transparency);
    host_.applyTransparency(profile_.transparency);
    // Leaves the keyboard with no keys until start() builds them.
    keys_.clear();
}

void Mirelboard::start() {
    // The started_ flag lets the hooks and the first build run only once per keyboard.
    if (started_) return;
    started_ = true;
    // The click sound, macros and word prediction.
    hooks_->loadClickSound(*this);
    hooks_->createWordServices(*this);

    // The one-time dictionary repair.
    wxConfigBase* config = configObject();
    if (config && dictionaryRepairPending(config)) {
        // The repair is marked done only when the hook reports success, so a failed repair is
        // tried again at the next start.
        if (hooks_->repairDictionary(*this)) markDictionaryRepaired(config);
    }

    // The profile's layout, built at once; proposals; size check.
    selectLayout(actLayoutIndex_, false);
    hooks_->refillPredictionKeys(*this);
    checkSize();
}

// Pending settings are written through writeNow as the keyboard is destroyed.
Mirelboard::~Mirelboard() { writeNow(); }

// Null when there is no configuration store; callers check it before reading or writing.
wxConfigBase* Mirelboard::configObject() const { return store() ? store()->config() : nullptr; }

// ---- layout and style ----------------------------------------------------------

uint32_t Mirelboard::effectiveFlags() const {
    // Combines the profile's layout flags, the layout family's flags and the prediction position
    // into the mask LayoutWalker uses to pick table records.
    return ::effectiveFlags(profile_.layoutFlags2, layout_.familyFlags, profile_.predictionPos);
}

bool Mirelboard::selectLayout(int index, bool rebuildLater) {
    // An index the layout list rejects leaves actLayoutIndex_ and the keys unchanged.
    if (!layout_.select(index)) return false;
    actLayoutIndex_ = index;
    if (rebuildLater)
        host_.requestRelayout();
    else
        rebuildKeys();
    return true;
}

// The active index is read before the new style is selected, so the style shown until now becomes
// the first fallback when the new one is broken.
bool Mirelboard::selectStyle(int index) { return selectStyle(index, styles_.activeIndex()); }

// Looks up the style name that a default-constructed KeyboardProfile carries; 0 when no style has
// that name.
int Mirelboard::defaultStyleIndex() const { return styles_.styleIndexByName(KeyboardProfile().styleName, 0); }

bool Mirelboard::selectStyle(int index, int fallback) {
    if (!styles_.selectStyle(index)) return false;
    if (styles_.active().broken()) {
        // Keys without faces are of no use: another style is shown, and the
        // user learns which one and why.  The built-in themes have no
        // pictures, so the first style always does.
        const KeyboardStyle broken = styles_.active();
        // Tries the caller's fallback, then the default style, then style 0. It skips the broken
        // index itself and stops at the first style that is not broken: a broken index 3 with a
        // good fallback 5 ends on 5.
        for (int other : {fallback, defaultStyleIndex(), 0}) {
            if (other == index || !styles_.selectStyle(other)) continue;
            if (!styles_.active().broken()) break;
        }
        // When every candidate was broken or rejected, style 0 is forced as the last resort.
        if (styles_.active().broken()) styles_.selectStyle(0);
        wxString pictures;
        // Joins the unreadable picture names with commas for the message, e.g. "a.png, b.png".
        for (const wxString& picture : broken.unreadablePictures)
            pictures << (pictures.empty() ? "" : ", ") << picture;
        tellAboutStyle(broken.name,
                       wxString::Format(tr("STYLE_BROKEN"), styleDisplayName(broken), pictures,
                                        styleDisplayName(styles_.active()), styleLocation(broken)));
    }
    // Each successful selection ends here: the window background follows the now active style and
    // every key is redrawn.
    host_.setBackgroundColour(styles_.active().background);
    markAllDirty();
    host_.refreshAll();
    return true;
}

void Mirelboard::applyUserColours(const UserColourScheme& scheme) {
    styles_.applyUserColours(scheme);
    // The colours only change what is shown while the user-defined theme is active; otherwise they
    // just stay in the style list.
    if (styles_.activeIndex() != KeyboardStyleList::kUserDefinedTheme) return;
    host_.setBackgroundColour(styles_.active().background);
    markAllDirty();
    host_.refreshAll();
}

int Mirelboard::stepOuterBorder(int step) {
    int border = outerBorder_;
    // The border moves in steps of 2 from its start value of 2, so it takes even values from 0 to
    // 16. "-" at 2 gives 0 and then stops; "+" at 14 gives 16 and then stops, because 16 exceeds
    // kMaxOuterBorder - 1.
    if (step < 0 && border > 1)
        border -= 2;
    else if (step > 0 && border <= kMaxOuterBorder - 1)
        border += 2;
    // Only stored here; addKey copies it into each key's offsets, so the window shows it after the
    // next buildKeys.
    outerBorder_ = border;
    return outerBorder_;
}

void Mirelboard::selectStyleByName(const wxString& name, bool chosenByUser) {
    const int index = styles_.styleIndexByName(name, -1);
    if (index >= 0) {
        // When the named style is broken, it gives way to the default style rather than the
        // previous one.
        selectStyle(index, defaultStyleIndex());
        return;
    }
    // An unknown name selects style 0, also with 0 as its fallback; the user is told only when the
    // name came from the profile.
    selectStyle(0, 0);
    if (chosenByUser)
        tellAboutStyle(name, wxString::Format(tr("STYLE_NOT_FOUND"), name, KeyboardStyleList::defaultFolder(),
                                              styleDisplayName(styles_.active())));
}

wxString Mirelboard::styleDisplayName(const KeyboardStyle& style) const {
    // Without a text manager the description is asked for in English.
    return style.description(textManager() ? textManager()->getLanguage() : wxString("en"));
}

wxString Mirelboard::styleLocation(const KeyboardStyle& style) {
    wxString location = style.source;
    // Archive styles carry a "#zip:" suffix in their source; dropping those five characters leaves
    // the archive path, so "x.zip#zip:" becomes "x.zip".
    if (location.EndsWith("#zip:")) location.RemoveLast(5);
    return location;
}

void Mirelboard::tellAboutStyle(const wxString& name, const wxString& text) {
    // Once per style and run: stepping through the styles passes it again.
    if (!reportedStyles_.insert(name).second) return;
    debugLine("Mirelboard: " + text);
    host_.showProblem(text);
}

KeyPaintSpec Mirelboard::paintSpec(const KeyboardKey& key) const {
    KeyPaintSpec look;
    // The move overlay is painted over the whole client area, whatever its stored rectangle is.
    if (key.code == PK_MOVE_OVERLAY)
        look.rect = wxRect(wxPoint(0, 0), host_.clientSize());
    else
        look.rect = key.rect;
    // The label is chosen for the current modifier state, then mapped by displayLabel according to
    // the key's flags.
    look.label = displayLabel(key.flags, currentLabel(key));
    look.code = key.code;
    look.flags = key.flags;
    look.hover = key.hover;
    look.pressed = key.pressed;
    look.latched = key.latched;
    look.dwellProgress = key.dwellProgress;
    return look;
}

void Mirelboard::applyProfile() {
    // Order matters: the derived sizes must be current before selectLayout rebuilds the keys, and
    // the style is selected last so its background and redraw apply to the new key set.
    painter_.setTransparency(profile_.transparency);
    host_.applyTransparency(profile_.transparency);
    updateDerivedValues(true);
    selectLayout(actLayoutIndex_, false);
    selectStyle(styles_.activeIndex());
}

// ---- building the keys -----------------------------------------------------------

double Mirelboard::BuildState::point(const wxString& name) const {
    // Empty or unknown point names count as 0, so an origin that names a point not yet defined is
    // placed at its own offset alone.
    if (name.empty()) return 0.0;
    auto it = namedPoints.find(name);
    return it == namedPoints.end() ? 0.0 : it->second;
}

void Mirelboard::rebuildKeys() {
    // The hook sees the old key set before it is cleared.
    hooks_->proposalKeysToWordMode(*this);
    // Everything up to thaw() runs with the host frozen.
    host_.freeze();
    keys_.clear();
    buildKeys(true);
    // Automatic layouts take their codes first and their labels second, since the label cache is
    // keyed by key code.
    if (layout_.automatic) {
        applyAutomaticCodes();
        applyAutomaticLabels();
    }
    hooks_->rebuildDeadKeys(*this);
    // Latched state and special-key visibility are applied to the fresh keys, which start without
    // them.
    showModifierState();
    applySpecialKeyVisibility();
    host_.thaw();
    // checkSize may shrink the scale and call rebuildKeys again; checkSizeDepth_ bounds that
    // recursion.
    checkSize();
}

void Mirelboard::buildKeys(bool redock) {
    keys_.clear();
    // keyGeneration_ rises before any new key exists, so references to the old keys can be told
    // apart.
    ++keyGeneration_;
    // The extents restart at 0 and grow with every addKey, so the window size below reflects only
    // this build.
    extentX_ = extentY_ = 0.0;
    styles_.clearImageCaches();

    BuildState state;
    // Table keys come first, then the extra keys, which read the finished extents.
    walkTable(state);
    addExtraKeys();

    const wxSize size = keyboardClientSize();
    // The window takes the client size of the new extents; only then are layers applied and a
    // locked window placed again.
    host_.setClientSize(size.x, size.y);
    applyLayerVisibility();
    if (redock && profile_.lockPosition != -1) host_.placeAtLockPosition(profile_.lockPosition);
}

void Mirelboard::walkTable(BuildState& state) {
    // Without a key table no table keys are made, but buildKeys still adds the overlay and resize
    // keys.
    if (!layout_.keys) return;
    LayoutWalker walker(layout_.keys, effectiveFlags());
    while (walker.next()) {
        const KeyTemplate& rec = walker.record();
        const int frameLayer = walker.frameLayer();
        // Records whose frame layer lies outside the eight build frames are skipped.
        if (frameLayer < 0 || frameLayer >= 8) continue;
        BuildFrame& f = state.frames[frameLayer];
        const wxString name1 = tableText(rec.label);
        const wxString name2 = tableText(rec.labelShift);
        switch (rec.code) {
        case SC_NEW_ROW:
            f.cursorX = 0.0;
            // A positive y is a step in key units; a non-positive one is a multiple of the default
            // height. y = -1 with defaultHeight 1.2 moves down 1.2 units, and y = 0 stays on the
            // same line.
            f.cursorY += rec.y > 0 ? double(rec.y) : -double(rec.y) * state.defaultHeight;
            break;
        case SC_POINT_ABSOLUTE:
            // Absolute points store origin plus cursor, relative points only the cursor; the label
            // names the x point and labelShift names the y point.
            if (!name1.empty()) state.namedPoints[name1] = f.originX + f.cursorX;
            if (!name2.empty()) state.namedPoints[name2] = f.originY + f.cursorY;
            break;
        case SC_POINT_RELATIVE:
            if (!name1.empty()) state.namedPoints[name1] = f.cursorX;
            if (!name2.empty()) state.namedPoints[name2] = f.cursorY;
            break;
        case SC_SHIFT_ORIGINS:
            // Shifts accumulate, and only positive values count; they affect only the shifted
            // origin records that follow.
            if (rec.x > 0) state.shiftX += rec.x;
            if (rec.y > 0) state.shiftY += rec.y;
            break;
        case SC_DEFAULT_SIZE:
            // Non-positive values keep the previous default, so the base for negative key sizes
            // stays positive.
            if (rec.width > 0) state.defaultWidth = rec.width;
            if (rec.height > 0) state.defaultHeight = rec.height;
            break;
        case SC_ORIGIN_NAMED_SHIFTED:
            // A named origin adds the named x and y points to the record's own offsets and puts
            // the cursor back at the new origin.
            f.originX = rec.x + state.point(name1) + state.shiftX;
            f.originY = state.point(name2) + rec.y + state.shiftY;
            f.cursorX = f.cursorY = 0.0;
            break;
        case SC_ORIGIN_SHIFTED:
            f.originX = state.shiftX + rec.x;
            f.originY = state.shiftY + rec.y;
            f.cursorX = f.cursorY = 0.0;
            break;
        case SC_ORIGIN_NAMED:
            f.originX = rec.x + state.point(name1);
            f.originY = state.point(name2) + rec.y;
            f.cursorX = f.cursorY = 0.0;
            break;
        case SC_ORIGIN_ABSOLUTE:
            f.originX = rec.x;
            f.originY = rec.y;
            f.cursorX = f.cursorY = 0.0;
            break;
        case SC_MOVE_CURSOR:
            f.cursorX += rec.x;
            f.cursorY += rec.y;
            break;
        default:
            // Codes of 1 and above are keys; any other code not handled above is skipped.
            if (rec.code >= 1) {
                // A negative size is a multiple of the default: width -2 with defaultWidth 1.5
                // gives 3.0 units.
                const double w = rec.width >= 0 ? double(rec.width) : -double(rec.width) * state.defaultWidth;
                const double h =
                    rec.height >= 0 ? double(rec.height) : -double(rec.height) * state.defaultHeight;
                // A non-negative x or y is a fixed position inside the frame; a negative one takes
                // the cursor, so consecutive keys line up.
                const double left = (rec.x >= 0 ? double(rec.x) : f.cursorX) + f.originX;
                const double top = (rec.y >= 0 ? double(rec.y) : f.cursorY) + f.originY;
                addKey(rec.code, int(rec.scanCode), name1, name2, tableText(rec.labelAltGr),
                       tableText(rec.textId), rec.flags, left, top, w, h, walker.layer(), rec.scanGroup, -1,
                       -1);
                // The cursor advances by the table width when it is positive and by one unit
                // otherwise; a key of width 2 moves the next key 2 units right.
                f.cursorX += rec.width > 0 ? double(rec.width) : 1.0;
            }
            break;
        }
    }
}

void Mirelboard::addExtraKeys() {
    // The extents are read once, before the handles are added, so the overlay covers exactly the
    // table keys.
    const double ex = extentX_, ey = extentY_;
    // keyAt searches from the last key back. The resize keys made after the overlay therefore take
    // precedence over it, and the overlay over every table key, wherever their layers are active.
    addKey(PK_MOVE_OVERLAY, 0, "", "", "", "TM_EMPTY", 0x2040, 0, 0, ex, ey, 13, 0, 0, 0);

    struct Handle {
        int code;
        const wchar_t* label;
        int anchor;
    };
    const Handle handles[] = {
        {PK_RESIZE_UL, L"\u00EB", ANCHOR_LEFT | ANCHOR_TOP},
        {PK_RESIZE_UR, L"\u00EC", ANCHOR_RIGHT | ANCHOR_TOP},
        {PK_RESIZE_BL, L"\u00ED", ANCHOR_LEFT | ANCHOR_BOTTOM},
        {PK_RESIZE_BR, L"\u00EE", ANCHOR_RIGHT | ANCHOR_BOTTOM},
    };
    // One pointer per key just made; a slot stays null when addKey hit the key limit, and such
    // slots are skipped below.
    KeyboardKey* made[5] = {};
    for (int i = 0; i < 4; ++i) {
        const wxString label(handles[i].label);
        if (addKey(handles[i].code, 0, label, label, label, "TM_EMPTY", 0x2040, 0, 0, 1, 1, 14, 0, 0, 0))
            made[i] = keys_.back().get();
    }
    if (addKey(PK_RESIZE_FINISH, 0, "", "", "", "TM_EMPTY", 0x40, 0, 0, 1, 1, 14, 0, 0, 0))
        made[4] = keys_.back().get();

    for (int i = 0; i < 5; ++i) {
        KeyboardKey* key = made[i];
        if (!key) continue;
        // These keys leave scaled geometry: fixed pixel sizes and anchors replace their unit
        // rectangles. layoutKey runs again because addKey laid them out scaled.
        key->scaled = false;
        if (i < 4) {
            key->fixedWidth = kHandleSize;
            key->fixedHeight = kHandleSize;
            key->anchor = handles[i].anchor;
        } else {
            // The finish key is centred in the client area. The handles sit in the corners with
            // zero offsets, because addKey got 0 for them.
            key->fixedWidth = kFinishKeyWidth;
            key->fixedHeight = kFinishKeyHeight;
            key->anchor = ANCHOR_HCENTER | ANCHOR_VCENTER;
        }
        layoutKey(*key);
    }
}

bool Mirelboard::addKey(int code, int scanCode, const wxString& label, const wxString& labelShift,
                        const wxString& labelAltGr, const wxString& textId, uint32_t flags, double x,
                        double y, double width, double height, int layer, int scanGroup, int offsetX,
                        int offsetY) {
    // At kMaxKeys (256) no key is made and false is returned.
    if (keyCount() >= kMaxKeys) return false;
    // Negative sizes reaching here become one unit.
    if (width < 0) width = 1.0;
    if (height < 0) height = 1.0;
    // The extents use the full cell before spacing is removed, so the window is sized for whole
    // cells: x = 2 and width = 1 make extentX at least 3.
    extentX_ = std::max(extentX_, x + width);
    extentY_ = std::max(extentY_, y + height);

    // Spacing is taken from both sides: with spacingX 0.05, a cell at x = 2 of width 1 becomes a
    // key at 2.05 of width 0.9. The vertical margin does the same in y.
    x += profile_.spacingX;
    y += verticalMargin_;
    width -= 2 * profile_.spacingX;
    height -= 2 * verticalMargin_;

    auto key = std::make_unique<KeyboardKey>();
    key->owner = this;
    // Ids follow creation order from 1000, so the first key gets 1000.
    key->id = 1000 + keyCount();
    key->code = code;
    key->scanCode = scanCode;
    key->layer = layer;
    // Layers outside 0 to 31 give bit 0, and such a key never matches an active or visible layer
    // mask.
    key->layerBit = (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
    key->scanGroup = scanGroup;
    key->flags = flags;
    key->label = label;
    key->labelShift = labelShift;
    key->labelAltGr = labelAltGr;
    if (const char* fixed = fixedLabelKey(code, label)) {
        const wxString text = tr(fixed);
        key->label = key->labelShift = key->labelAltGr = text;
    }
    key->description = descriptionFor(textId);
    key->unit = KeyUnitRect{float(x), float(y), float(width), float(height)};
    // Negative offsets take the current outer border; the extra keys pass 0 to sit on the window
    // edge.
    key->offsetX = offsetX < 0 ? outerBorder_ : offsetX;
    key->offsetY = offsetY < 0 ? outerBorder_ : offsetY;
    // Move keys are the PK_MOVE to PK_MOVE_COMPACT range plus the overlay; resize handles are the
    // four corner codes.
    key->moveKey = (code >= PK_MOVE && code <= PK_MOVE_COMPACT) || code == PK_MOVE_OVERLAY;
    key->resizeHandle = code >= PK_RESIZE_UL && code <= PK_RESIZE_BR;
    layoutKey(*key);
    keys_.push_back(std::move(key));
    return true;
}

// ---- geometry ---------------------------------------------------------------------

wxSize Mirelboard::keyboardClientSize() const {
    // Scaled extents are truncated to whole pixels, plus the border on both sides: sx_ 40 and
    // extentX 15 give 600 + 4 = 604 pixels wide.
    return wxSize(int(sx_ * extentX_) + 2 * outerBorder_, int(sy_ * extentY_) + 2 * outerBorder_);
}

void Mirelboard::layoutKey(KeyboardKey& key) const {
    const wxSize client = keyboardClientSize();
    // The overlay always spans the whole client size, so it follows every resize.
    if (key.code == PK_MOVE_OVERLAY) {
        key.rect = wxRect(0, 0, client.x, client.y);
        return;
    }
    // Scaled keys take their size from sx_ and sy_; unscaled ones keep their fixed pixel size.
    const int width = key.scaled ? int(sx_ * key.unit.width) : key.fixedWidth;
    const int height = key.scaled ? int(sy_ * key.unit.height) : key.fixedHeight;
    int left, top;
    if (key.anchor == ANCHOR_NONE) {
        // Unanchored keys are placed by scale, and their offsets (normally the outer border) are
        // added after scaling.
        left = int(sx_ * key.unit.x) + key.offsetX;
        top = int(sy_ * key.unit.y) + key.offsetY;
    } else {
        // When several horizontal bits are set, left wins over right and right over centre. A
        // right-anchored 32-pixel handle in a 604-pixel client lands at 572.
        if (key.anchor & ANCHOR_LEFT)
            left = key.offsetX;
        else if (key.anchor & ANCHOR_RIGHT)
            left = key.offsetX + client.x - width;
        else if (key.anchor & ANCHOR_HCENTER)
            left = (client.x - width) / 2 + key.offsetX;
        else
            left = 0;
        // Vertical bits follow the same priority: top, then bottom, then centre, else 0.
        if (key.anchor & ANCHOR_TOP)
            top = key.offsetY;
        else if (key.anchor & ANCHOR_BOTTOM)
            top = key.offsetY + client.y - height;
        else if (key.anchor & ANCHOR_VCENTER)
            top = (client.y - height) / 2 + key.offsetY;
        else
            top = 0;
    }
    key.rect = wxRect(left, top, width, height);
}

void Mirelboard::updateSize(bool resizeWindow) {
    // Only the rectangles are recomputed; the scales must already be current through
    // updateDerivedValues.
    for (auto& key : keys_) layoutKey(*key);
    if (resizeWindow) {
        const wxSize size = keyboardClientSize();
        debugLine(wxString::Format("Mirelboard::updateSize(): host setClientSize(%d, %d)", size.x, size.y));
        host_.setClientSize(size.x, size.y);
        // A locked window is placed again because its size changed.
        if (profile_.lockPosition != -1) host_.placeAtLockPosition(profile_.lockPosition);
    }
    // Every key is marked dirty and redrawn, since any rectangle may have moved.
    markAllDirty();
    host_.refreshAll();
}

void Mirelboard::checkSize() {
    const klavo::platform::Rect window = host_.windowRect();
    const wxSize screen = host_.screenSize();
    debugLine(wxString::Format("Mirelboard::checkSize: %d, %d - %d, %d", window.width, window.height,
                               screen.x, screen.y));
    // The new scale is taken from scalex (the 96-dpi value) rather than from
    // the pixel scale, so that the shrunk keyboard fits at any dpi.
    double scale;
    // Width is checked first, and only one axis shrinks per pass: scaleX 40, screen 1280 and
    // window 1600 give 40 * 1280 / 1600 = 32. An oversized height is then handled by the checkSize
    // that the rebuild calls.
    if (window.width > screen.x && window.width > 0) {
        debugLine("Mirelboard::checkSize: new x_scale");
        scale = profile_.scaleX * screen.x / window.width;
    } else if (window.height > screen.y && window.height > 0) {
        debugLine("Mirelboard::checkSize: new y_scale");
        scale = profile_.scaleX * screen.y / window.height;
    } else {
        return;
    }
    // Past the depth limit the window is left at its size.
    if (checkSizeDepth_ >= kMaxCheckSizeDepth) return;
    const double before = profile_.scaleX;
    setScale(scale, 0.0, false);
    // At the smallest scale nothing more can be gained by rebuilding.
    if (!(profile_.scaleX < before)) return;
    // The depth counts nested rebuildKeys -> checkSize calls and is restored afterwards.
    ++checkSizeDepth_;
    rebuildKeys();
    --checkSizeDepth_;
}

void Mirelboard::setScale(double scalex, double ratio, bool refresh) {
    // A non-positive value leaves the scale unchanged; a positive one is raised to at least
    // kMinScaleX.
    if (scalex > 0) profile_.scaleX = std::max(scalex, KeyboardProfile::kMinScaleX);
    // The window's own geometry (its resize handles, a requested place such
    // as "y=0") may ask for proportions the Visual page does not offer: the
    // keyboard takes them as asked; what is read from the file is pulled
    // into the page's range (readKeyboardProfile()).
    if (ratio > 0) profile_.scaleRatio = ratio;
    updateDerivedValues(refresh);
}

void Mirelboard::setSpacing(double spacing, double ratio) {
    // Negative spacing becomes 0; a non-positive ratio keeps the stored one.
    profile_.spacingX = std::max(0.0, spacing);
    if (ratio > 0) profile_.spacingRatio = ratio;
    updateDerivedValues(true);
}

void Mirelboard::setFontSize(double fraction) {
    // Stored as given; the label point size follows from it in updateDerivedValues.
    profile_.fontSize = fraction;
    updateDerivedValues(true);
}

void Mirelboard::updateDerivedValues(bool refresh) {
    // verticalScale_ and verticalMargin_ are the horizontal values times their ratios.
    verticalScale_ = profile_.scaleRatio * profile_.scaleX;
    verticalMargin_ = profile_.spacingRatio * profile_.spacingX;
    const int dpi = appState().screenDpi;
    // Scales are stated for 96 dpi: at 144 dpi the factor is 1.5, so scaleX 40 gives sx_ 60. A dpi
    // of 0 or below counts as 96.
    dpiFactor_ = dpi > 0 ? dpi / 96.0 : 1.0;
    sx_ = std::max(0.0, profile_.scaleX) * dpiFactor_;
    sy_ = std::max(0.0, verticalScale_) * dpiFactor_;
    // The outline is the key's share of the unit times borderWidth, in pixels, truncated toward
    // zero.
    outlinePixels_ = int((1.0 - profile_.spacingX - verticalMargin_) * profile_.borderWidth * sx_);
    // The label size leaves room for the vertical margin on both sides: fontSize 0.4, margin 0.05
    // and sy_ 60 give 0.9 * 0.4 * 60 = 21.6, truncated to 21 points.
    labelPointSize_ = int((1.0 - 2.0 * verticalMargin_) * profile_.fontSize * sy_);
    painter_.setPointSize(labelPointSize_);
    painter_.setOutlineWidth(outlinePixels_);
    painter_.setKeyRounding(profile_.keyRounding);
    // When setClearType reports a change, every key is marked dirty.
    if (painter_.setClearType(globals_.useClearType)) markAllDirty();
    // checkSize passes false here, and the rebuild that follows it refreshes anyway.
    if (refresh) host_.keyMetricsChanged();
}

klavo::platform::Rect Mirelboard::fitToRect(int x, int y, int width, int height, bool keepWindowSize,
                                            bool move) {
    // The requested rectangle is kept as asked, for requestedRect().
    requestedRect_ = klavo::platform::Rect{x, y, width, height};
    const klavo::platform::Rect window = host_.windowRect();
    const wxSize client = host_.clientSize();
    // The window frame's decoration is the window size minus the client size, never below 0. It is
    // taken off the requested outer size.
    const int decorationW = std::max(0, window.width - client.x);
    const int decorationH = std::max(0, window.height - client.y);
    const int clientW = width - decorationW;
    const int clientH = height - decorationH;
    // Pixels per key unit: a 620-pixel window with 16 pixels of decoration leaves 604; minus 2 * 2
    // border that is 600, and extentX 15 gives 40. With no extents px is 0, and setScale then
    // keeps the old scale.
    const double px = extentX_ > 0 ? (clientW - 2 * outerBorder_) / extentX_ : 0.0;
    const double py = extentY_ > 0 ? (clientH - 2 * outerBorder_) / extentY_ : 0.0;
    // Dividing by dpiFactor_ gives the 96-dpi scale, so 40 at factor 1.5 is about 26.7. The ratio
    // py / px carries the requested height.
    setScale(std::max(0.0, px) / dpiFactor_, px > 0 ? py / px : 0.0, true);
    // The window is resized to the keyboard's size unless the caller keeps the window size without
    // moving.
    updateSize(!keepWindowSize || move);
    // Keeping the size while moving sets the client area to the requested size instead.
    if (keepWindowSize && move) host_.setClientSize(clientW, clientH);
    // -1 in either coordinate keeps the current position.
    if (x != -1 && y != -1) host_.moveWindow(x, y);
    return host_.windowRect();
}

// ---- finding keys and labels --------------------------------------------------------

KeyboardKey* Mirelboard::findKey(int code) {
    // Linear search in creation order, so table keys are found before the extra keys.
    for (auto& key : keys_)
        if (key->code == code) return key.get();
    return nullptr;
}

KeyboardKey* Mirelboard::keyAt(int x, int y) {
    // Searched backwards, so later keys, drawn over earlier ones, are hit first.
    for (auto it = keys_.rbegin(); it != keys_.rend(); ++it) {
        KeyboardKey& key = **it;
        if (key.visible && (key.layerBit & layers_.active) && key.contains(x, y)) return &key;
    }
    return nullptr;
}

wxString Mirelboard::currentLabel(const KeyboardKey& key) const {
    const ModifierState& m = modifiers_;
    // Ctrl and Alt together count as AltGr.
    const bool altGr = (m.ctrl && m.alt) || m.altGr;
    if (!m.shift && !m.ctrl && !m.alt && !m.altGr && !m.capsLock) return key.label;
    // Shift with Caps Lock uses the shift-caps label, or the base label when that is empty. Caps
    // Lock alone uses the caps label, or else the shift label. Shift wins over AltGr, and Ctrl or
    // Alt alone keep the base label.
    if (m.shift && m.capsLock) return key.labelShiftCaps.empty() ? key.label : key.labelShiftCaps;
    if (m.capsLock) return key.labelCaps.empty() ? key.labelShift : key.labelCaps;
    if (m.shift) return key.labelShift;
    if (altGr) return key.labelAltGr;
    return key.label;
}

// ---- visibility -------------------------------------------------------------------

void Mirelboard::markAllDirty() {
    // Only sets flags; the caller must refresh the host for the keys to be painted.
    for (auto& key : keys_) key->dirty = true;
}

void Mirelboard::invalidateKey(KeyboardKey& key) {
    key.dirty = true;
    // The overlay repaints the whole client area, the same rectangle it is painted with.
    if (key.code == PK_MOVE_OVERLAY)
        host_.invalidateRect(wxRect(wxPoint(0, 0), host_.clientSize()));
    else
        host_.invalidateRect(key.rect);
}

void Mirelboard::applyLayerVisibility() {
    for (auto& key : keys_) {
        // A key is visible only when it is shown and its layer bit is in the visible mask; only
        // keys whose state changes are repainted.
        const bool visible = key->shown && (key->layerBit & layers_.visible) != 0;
        if (visible != key->visible) {
            key->visible = visible;
            invalidateKey(*key);
        }
    }
}

void Mirelboard::setKeyShown(KeyboardKey* key, bool shown) {
    // A null key is ignored, so findKey results can be passed directly.
    if (!key) return;
    const bool visible = shown && (key->layerBit & layers_.visible) != 0;
    // Nothing is stored or redrawn when neither flag changes.
    if (shown == key->shown && visible == key->visible) return;
    key->shown = shown;
    key->visible = visible;
    invalidateKey(*key);
}

void Mirelboard::setKeyLabels(KeyboardKey& key, const wxString& text) {
    // Skipped when all five labels already match, so repeated calls do not repaint.
    if (key.label == text && key.labelShift == text && key.labelAltGr == text && key.labelCaps == text &&
        key.labelShiftCaps == text)
        return;
    key.label = key.labelShift = key.labelAltGr = key.labelCaps = key.labelShiftCaps = text;
    invalidateKey(key);
}

void Mirelboard::applySpecialKeyVisibility() {
    hooks_->refillPredictionKeys(*this);

    // Prediction needs both a position other than 0 and the enable flag.
    const bool prediction = profile_.predictionPos != 0 && profile_.predictionEnabled;
    auto languageKeyRule = [this]() {
        KeyboardKey* key = findKey(PK_LANGSWITCH);
        if (!key) return;
        // The language key shows only when its option is on and prediction is enabled, with either
        // a prediction position or a layout that always wants the key. Its label is the dictionary
        // language in upper case.
        const bool show = profile_.showLangSwitch && profile_.predictionEnabled &&
                          (profile_.predictionPos != 0 || layout_.langSwitchAlways);
        setKeyShown(key, show);
        if (show) setKeyLabels(*key, hooks_->dictionaryLanguage(*this).Upper());
    };
    languageKeyRule();
    // The key's layer decides the rest through the visible flag, so the key
    // also appears when its page is shown later.
    setKeyShown(findKey(PK_DELETE_LAST_WORD), prediction);
    languageKeyRule();
    hooks_->setPredictionShown(*this, prediction);

    // showQuickMoveResize selects between two keys: 1 shows the quick-move key, 2 the move-resize
    // key, and any other value neither.
    setKeyShown(findKey(PK_QUICK_MOVE), profile_.showQuickMoveResize == 1);
    setKeyShown(findKey(PK_MOVE_RESIZE), profile_.showQuickMoveResize == 2);
    if (KeyboardKey* key = findKey(PK_PROFILE_SWITCH))
        setKeyLabels(*key, wxString::Format("%d", activeProfile() + 1));
    setKeyShown(findKey(PK_LOGO), globals_.displayLogo);
    // The log-on screen's keyboard has no settings windows and is not
    // closed by its user: keys that would do nothing there are not shown.
    if (appState().onLogonScreen) {
        setKeyShown(findKey(PK_SETTINGS), false);
        setKeyShown(findKey(PK_QUIT), false);
    }
    // The hidden-key options are applied after the other special keys.
    applyHiddenKeys();
}

void Mirelboard::applyHiddenKeys() {
    // Ctrl, Alt, Windows and Apps keys, in generic and left/right forms, are shown unless the
    // matching profile option hides them; other keys are untouched.
    for (auto& key : keys_) {
        switch (key->code) {
        case vk::Control:
        case vk::LControl:
        case vk::RControl: setKeyShown(key.get(), !profile_.hideControlKeys); break;
        case vk::Menu:
        case vk::LMenu:
        case vk::RMenu: setKeyShown(key.get(), !profile_.hideAltKeys); break;
        case vk::LWin:
        case vk::RWin:
        case vk::Apps: setKeyShown(key.get(), !profile_.hideWindowsKeys); break;
        default: break;
        }
    }
}

// ---- modifier state and the system keyboard ---------------------------------------------

bool Mirelboard::pollCapsLock() {
    // Returns true only on a change; every key is then redrawn, because the labels depend on Caps
    // Lock.
    const bool on = klavo::platform::get().keymap().keyToggled(vk::Capital);
    if (on == modifiers_.capsLock) return false;
    modifiers_.capsLock = on;
    markAllDirty();
    host_.refreshAll();
    return true;
}

void Mirelboard::showModifierState() {
    for (auto& key : keys_) {
        bool latched;
        // Only keys whose kind is a modifier are examined; continue skips all others.
        switch (key->flags & KF_MASK_KIND) {
        case KF_SHIFT: latched = modifiers_.shift; break;
        case KF_CTRL: latched = modifiers_.ctrl; break;
        case KF_ALT: latched = modifiers_.alt; break;
        case KF_ALTGR: latched = modifiers_.altGr; break;
        case KF_WIN: latched = modifiers_.win; break;
        case KF_CAPSLOCK: latched = modifiers_.capsLock; break;
        default: continue;
        }
        // Only changed keys are repainted.
        if (latched != key->latched) {
            key->latched = latched;
            invalidateKey(*key);
        }
    }
}

void Mirelboard::relabelFromForegroundLayout(bool redraw) {
    // Unlike rebuildKeys, no key is created or moved; only codes, labels and dead keys follow the
    // foreground layout.
    if (layout_.automatic) {
        applyAutomaticCodes();
        applyAutomaticLabels();
    }
    hooks_->rebuildDeadKeys(*this);
    if (redraw) {
        showModifierState();
        markAllDirty();
        host_.refreshAll();
    }
}

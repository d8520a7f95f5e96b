// Labels for the modifier state, translated fixed labels, the visibility of
// the special keys and hidden keys, Caps Lock polling and the Automatic
// layouts that follow the system's keyboard layout.
#include "mirelboard_test_support.h"

#include "core/keyboard/layout_symbols.h"

#include <algorithm>

using namespace boardtest;

namespace {

// Uses the BoardTest fixture unchanged, so every test starts with Caps Lock off in the fake
// platform and the German system layout that SetUp selects.
class LabelsTest : public BoardTest {};

// Each case sets the modifiers and checks the label of two keys: one with Caps Lock labels and a
// table key without them. The case "caps lock" shows the fallback: the plain key has no Caps label
// and shows its Shift label "A". With Shift and Caps together, the plain key shows "a", because
// the two cancel out.
TEST_F(LabelsTest, CurrentLabelFollowsTheModifierState) {
    Mirelboard& b = makeBoard();
    KeyboardKey full;
    full.label = "a";
    full.labelShift = "A";
    full.labelAltGr = "@";
    full.labelCaps = "caps";
    full.labelShiftCaps = "shiftcaps";
    KeyboardKey plain;  // a table key: no Caps Lock labels
    plain.label = "a";
    plain.labelShift = "A";
    plain.labelAltGr = "@";

    // One row per modifier combination. The two last fields are the labels expected for the full
    // key and for the plain key.
    struct Case {
        const char* name;
        bool shift, ctrl, alt, altGr, caps;
        const char* full;
        const char* plain;
    };
    // Ctrl and Alt together act as AltGr, but only when Shift is off. Ctrl or Alt alone leaves the
    // base label.
    const Case cases[] = {
        {"no modifier", false, false, false, false, false, "a", "a"},
        {"shift and caps lock", true, false, false, false, true, "shiftcaps", "a"},
        {"caps lock", false, false, false, false, true, "caps", "A"},
        {"shift", true, false, false, false, false, "A", "A"},
        {"shift wins over ctrl+alt", true, true, true, false, false, "A", "A"},
        {"ctrl and alt", false, true, true, false, false, "@", "@"},
        {"altgr latched", false, false, false, true, false, "@", "@"},
        {"ctrl alone", false, true, false, false, false, "a", "a"},
        {"alt alone", false, false, true, false, false, "a", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The modifiers are reset first, so a flag from the previous case cannot leak into this
        // one. Fields not named in the case then keep their default values.
        b.modifiers() = ModifierState();
        b.modifiers().shift = c.shift;
        b.modifiers().ctrl = c.ctrl;
        b.modifiers().alt = c.alt;
        b.modifiers().altGr = c.altGr;
        b.modifiers().capsLock = c.caps;
        EXPECT_EQ(b.currentLabel(full), c.full);
        EXPECT_EQ(b.currentLabel(plain), c.plain);
    }
}

// The resize handle's label is given for a symbol font. The expected value is built with
// displayLabel from the same flags and character, so the test checks that paintSpec converts the
// label that way. It also checks that paintSpec copies the key's rect and code unchanged.
TEST_F(LabelsTest, PaintSpecShowsSymbolFontLabelsAsUnicode) {
    Mirelboard& b = makeBoard();
    const KeyboardKey* handle = b.findKey(PK_RESIZE_UL);
    ASSERT_NE(handle, nullptr);
    const KeyPaintSpec look = b.paintSpec(*handle);
    EXPECT_EQ(look.label, displayLabel(0x2040, wxString(L"\u00EB")));
    EXPECT_EQ(look.rect, handle->rect);
    EXPECT_EQ(look.code, PK_RESIZE_UL);
}

// The fixed keys take their labels from the translation file, not from the table. Every label
// field (base, Shift, AltGr) gets the same translated text.
TEST_F(LabelsTest, FixedKeysGetTranslatedLabels) {
    TempDir program;
    wxFileName::Mkdir(program.path() + "translations", 0700, wxPATH_MKDIR_FULL);
    // The file holds one KEY=text pair per line. The TextManager below reads it from the
    // "translations" folder under the program path, in the language "qa".
    ASSERT_TRUE(writeFile(program.path() + "translations/Klavo_qa.txt",
                          "KB_PRIOR=Bild hoch\nKB_NEXT=Bild runter\nKB_END=Ende\nKB_HOME=Pos1\n"
                          "KB_INSERT=Einfg\nKB_DELETE=Entf\nKB_CTRL=Strg\nKB_MOVE=Bewegen\n"
                          "KB_WORD=Wort weg\nKB_RESIZE_FINISH=Fertig\nKB_SPACE=Leertaste\n"
                          "KB_SETTINGS=Einstellungen\n"));
    TextManager::Options options;
    // The system locale is pinned, so the result does not depend on the machine that runs the
    // test.
    options.systemLocale = [] { return wxString("en_US"); };
    // With the built-in files off, only the file just written supplies texts.
    options.useBuiltInFiles = false;
    TextManager tm("qa", program.path(), options);
    setTextManager(&tm);

    // The codes are the Windows virtual keys for PgUp, PgDn, End, Home, Insert, Delete, and left
    // and right Control. The table labels "PgUp" and "PgDn" are overridden by the translation. The
    // two space keys show the rule for space: a key labelled "space" is translated, but one with
    // an empty label stays empty.
    const std::vector<KeyTemplate> table = {
        keyRec(33, -1, -1, 0, 0, L"PgUp"),
        keyRec(34, -1, -1, 0, 0, L"PgDn"),
        keyRec(35),
        keyRec(36),
        keyRec(45),
        keyRec(46),
        keyRec(162),
        keyRec(163),
        keyRec(PK_MOVE),
        keyRec(PK_DELETE_LAST_WORD),
        keyRec(32, -1, -1, 0, 0, L"space"),
        keyRec(32, -1, -1, 0, 0, L""),
        keyRec(0x41, -1, -1, 0, 0, L"a"),
        KeyTemplate{kAll, 0, 0, PK_SETTINGS, 0, L"@", L"@", L"@", L"KB_SETTINGS", 0x4040, 0, -1, -1, -1, -1,
                    0},
        endRec(),
    };
    Mirelboard& b = makeBoard();
    useTable(b, table);
    struct Expect {
        int index;
        const char* label;
    };
    // Keys 6 and 7 (left and right Control) both get the same "Strg" text. The letter key 12 and
    // the settings key 13 keep their own labels.
    const Expect expected[] = {
        {0, "Bild hoch"},  {1, "Bild runter"}, {2, "Ende"}, {3, "Pos1"},    {4, "Einfg"},
        {5, "Entf"},       {6, "Strg"},        {7, "Strg"}, {8, "Bewegen"}, {9, "Wort weg"},
        {10, "Leertaste"}, {11, ""},           {12, "a"},   {13, "@"},
    };
    for (const Expect& e : expected) {
        const KeyboardKey& k = *b.keys()[e.index];
        SCOPED_TRACE(e.index);
        EXPECT_EQ(k.label, wxString::FromUTF8(e.label));
        EXPECT_EQ(k.labelShift, k.label);
        EXPECT_EQ(k.labelAltGr, k.label);
    }
    // The resize-finish key is not in the table, yet findKey returns it, and it too carries the
    // translated label.
    EXPECT_EQ(b.findKey(PK_RESIZE_FINISH)->label, "Fertig");
    // For the settings key, the description field (KB_SETTINGS) is translated, while its label
    // stays "@".
    EXPECT_EQ(b.keys()[13]->description, "Einstellungen");
    EXPECT_EQ(b.keys()[12]->description, "");  // "TM_EMPTY"
    // The board is destroyed and the global text manager cleared while tm, a local of this test,
    // still exists. No later code then reaches a text manager that is gone.
    board_.reset();
    setTextManager(nullptr);
}

// The special keys under different profile options.
TEST_F(LabelsTest, SpecialKeyVisibility) {
    // The language key appears twice, so the test can check that only the first key with a code is
    // handled. The two copies differ only in their labels.
    const std::vector<KeyTemplate> table = {
        keyRec(PK_LANGSWITCH, -1, -1, 7, 0x40, L""),
        keyRec(PK_DELETE_LAST_WORD, -1, -1, 0, 0x40, L"w"),
        keyRec(PK_QUICK_MOVE, -1, -1, 7, 0x4040, L"q"),
        keyRec(PK_MOVE_RESIZE, -1, -1, 7, 0x2040, L"m"),
        keyRec(PK_LOGO, -1, -1, 0, 0x40, L""),
        keyRec(PK_LANGSWITCH, -1, -1, 7, 0x40, L"second"),
        endRec(),
    };
    struct Case {
        const char* name;
        bool langSwitch, predEnabled;
        int predPos, quick;
        bool logo, langAlways;
        bool langVisible, deleteWordVisible, quickMoveVisible, moveResizeVisible, logoVisible,
            predictionShown;
    };
    // From the rows: the language key needs prediction enabled at a position other than 0. It also
    // needs either the profile option or the layout's langSwitchAlways. The delete-word key
    // ignores langSwitchAlways. quick 1 shows the quick-move key, 2 the move-and-resize key, 0
    // neither.
    const Case cases[] = {
        {"defaults", true, true, 1, 1, true, false, true, true, true, false, true, true},
        {"no language key option", false, true, 1, 1, true, false, false, true, true, false, true, true},
        {"prediction off", true, false, 1, 1, true, false, false, false, true, false, true, false},
        {"prediction position none", true, true, 0, 1, true, false, false, false, true, false, true, false},
        {"none but the layout wants the key", true, true, 0, 1, true, true, true, false, true, false, true,
         false},
        {"the layout's wish needs prediction on", true, false, 0, 1, true, true, false, false, true, false,
         true, false},
        {"prediction at the left", true, true, 3, 1, true, false, true, true, true, false, true, true},
        {"move-and-resize key", true, true, 1, 2, true, false, true, true, false, true, true, true},
        {"no quick key", true, true, 1, 0, true, false, true, true, false, false, true, true},
        {"no logo", true, true, 1, 1, false, false, true, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> calls;
        // The hooks are handed over to the board. The raw pointer stays usable because the board
        // owns them until the next reset.
        auto owned = std::make_unique<RecordingHooks>(calls);
        RecordingHooks* hooks = owned.get();
        board_.reset();
        Mirelboard& b = makeBoard(std::move(owned));
        b.profile().showLangSwitch = c.langSwitch;
        b.profile().predictionEnabled = c.predEnabled;
        b.profile().predictionPos = c.predPos;
        b.profile().showQuickMoveResize = c.quick;
        b.globals().displayLogo = c.logo;
        // useTable sets langSwitchAlways back to false, so the case's value must be set after it.
        useTable(b, table);
        b.layout().langSwitchAlways = c.langAlways;
        // Building the board may already have reported the prediction state. Clearing the list
        // leaves only the report from applySpecialKeyVisibility, and exactly one is expected.
        hooks->predictionShown.clear();
        b.applySpecialKeyVisibility();

        const KeyboardKey& lang = *b.keys()[0];
        EXPECT_EQ(lang.visible, c.langVisible);
        if (c.langVisible) {
            // "DE" is the hooks' dictionary language "de", shown in upper case on all three label
            // fields.
            EXPECT_EQ(lang.label, "DE");
            EXPECT_EQ(lang.labelShift, "DE");
            EXPECT_EQ(lang.labelAltGr, "DE");
        }
        EXPECT_EQ(b.keys()[1]->visible, c.deleteWordVisible);
        EXPECT_EQ(b.keys()[2]->visible, c.quickMoveVisible);
        EXPECT_EQ(b.keys()[3]->visible, c.moveResizeVisible);
        EXPECT_EQ(b.keys()[4]->visible, c.logoVisible);
        // Only the first key of a code is concerned.
        EXPECT_TRUE(b.keys()[5]->visible);
        EXPECT_EQ(b.keys()[5]->label, "second");
        ASSERT_EQ(hooks->predictionShown.size(), 1u);
        EXPECT_EQ(hooks->predictionShown[0], c.predictionShown);
    }
}

// A delete-word key on another page is hidden while the board is built. It only becomes visible
// once its page is selected and layer visibility is applied again.
TEST_F(LabelsTest, DeleteWordKeyAppearsWithItsPage) {
    const std::vector<KeyTemplate> table = {keyRec(0x41), keyRec(PK_DELETE_LAST_WORD, -1, -1, 1, 0x40, L"w"),
                                            endRec()};
    Mirelboard& b = makeBoard();
    b.layers().visible = b.layers().active = LAYER_MASK_KEYPAD;  // built while another page is shown
    useTable(b, table);
    KeyboardKey* del = b.findKey(PK_DELETE_LAST_WORD);
    EXPECT_FALSE(del->visible);
    // Selecting the page alone is not enough: applyLayerVisibility must follow for the key's
    // visible flag to change.
    b.layers().selectPage(PK_PAGE_NAVIGATION);
    b.applyLayerVisibility();
    EXPECT_TRUE(del->visible);
}

TEST_F(LabelsTest, ProfileKeyShowsTheProfileNumber) {
    Mirelboard& b = makeBoard();
    // The label is the profile index plus one: actProfile 0 shows "1", and after setting 1 and
    // rebuilding it shows "2".
    EXPECT_EQ(b.findKey(PK_PROFILE_SWITCH)->label, "1");
    b.globals().actProfile = 1;
    // rebuildKeys is needed for the new profile number to reach the label.
    b.rebuildKeys();
    const KeyboardKey* k = b.findKey(PK_PROFILE_SWITCH);
    EXPECT_EQ(k->label, "2");
    EXPECT_EQ(k->labelShift, "2");
    EXPECT_EQ(k->labelAltGr, "2");
}

TEST_F(LabelsTest, HiddenKeysLeaveTheirPlaceEmpty) {
    struct Case {
        const char* name;
        bool control, windows, alt;
        std::vector<int> hidden;
    };
    // The codes are Windows virtual keys: Control and left/right Control; left/right Windows and
    // Apps; Alt and left/right Alt.
    const Case cases[] = {
        {"control keys", true, false, false, {17, 162, 163}},
        {"windows keys", false, true, false, {91, 92, 93}},
        {"alt keys", false, false, true, {18, 164, 165}},
        {"all", true, true, true, {17, 162, 163, 91, 92, 93, 18, 164, 165}},
    };
    Mirelboard& b = makeBoard();
    // The rects of the default build are saved once. Each case compares against them, so hiding a
    // key must never move the others.
    std::vector<wxRect> before;
    for (const auto& k : b.keys()) before.push_back(k->rect);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.profile().hideControlKeys = c.control;
        b.profile().hideWindowsKeys = c.windows;
        b.profile().hideAltKeys = c.alt;
        host_.invalidated.clear();
        b.applyHiddenKeys();
        int hiddenCount = 0;
        for (size_t i = 0; i < b.keys().size(); ++i) {
            const KeyboardKey& k = *b.keys()[i];
            const bool shouldHide = std::find(c.hidden.begin(), c.hidden.end(), k.code) != c.hidden.end();
            if (shouldHide) {
                ++hiddenCount;
                EXPECT_FALSE(k.visible) << k.code;
            } else if (k.layer == 0) {
                EXPECT_TRUE(k.visible) << k.code;
            }
            EXPECT_EQ(k.rect, before[i]);  // nothing moves into the gap
        }
        EXPECT_GT(hiddenCount, 0);
        // Hiding keys must ask the host to repaint at least one area.
        EXPECT_FALSE(host_.invalidated.empty());
        // A page change keeps them hidden.
        b.layers().togglePage();
        b.applyLayerVisibility();
        for (const auto& k : b.keys())
            if (std::find(c.hidden.begin(), c.hidden.end(), k->code) != c.hidden.end()) {
                EXPECT_FALSE(k->visible) << k->code;
            }
        // The default page is restored, so the next case's layer-0 checks start from the same
        // state.
        b.layers().visible = b.layers().active = LAYER_MASK_DEFAULT;
        b.applyLayerVisibility();
        // Switching the options off shows them again.
        b.profile().hideControlKeys = b.profile().hideWindowsKeys = b.profile().hideAltKeys = false;
        b.applyHiddenKeys();
        for (const auto& k : b.keys())
            if (k->layer == 0) {
                EXPECT_TRUE(k->visible) << k->code;
            }
    }
}

TEST_F(LabelsTest, LayerVisibilityMarksChangedKeys) {
    Mirelboard& b = makeBoard();
    // All dirty flags and invalidations are cleared, so only the changes made by the page toggle
    // are counted.
    for (auto& k : b.keys()) k->dirty = false;
    host_.invalidated.clear();
    b.layers().togglePage();  // 131 -> 137: navigation page hidden, keypad shown
    b.applyLayerVisibility();
    int changed = 0;
    for (const auto& k : b.keys()) {
        if (k->layer == 1 || k->layer == 3) {
            EXPECT_TRUE(k->dirty);
            ++changed;
            // Only keys of layers 1 and 3 change: those on layer 3 become visible and those on
            // layer 1 become hidden. Each of them is invalidated exactly once, as the size check
            // below requires.
            EXPECT_EQ(k->visible, k->layer == 3);
        } else {
            EXPECT_FALSE(k->dirty) << k->code;
        }
    }
    EXPECT_EQ(size_t(changed), host_.invalidated.size());
}

// pollCapsLock returns true only when the system's Caps Lock toggle (virtual key 0x14) differs
// from the stored state. On a change, it updates the state, marks every key dirty and refreshes
// the window once.
TEST_F(LabelsTest, PollCapsLockFollowsTheSystemToggle) {
    Mirelboard& b = makeBoard();
    EXPECT_FALSE(b.modifiers().capsLock);
    EXPECT_FALSE(b.pollCapsLock());
    for (auto& k : b.keys()) k->dirty = false;
    const int refreshes = host_.refreshes;
    fakePlatform().toggled.insert(0x14);
    EXPECT_TRUE(b.pollCapsLock());
    EXPECT_TRUE(b.modifiers().capsLock);
    EXPECT_EQ(host_.refreshes, refreshes + 1);
    for (const auto& k : b.keys()) EXPECT_TRUE(k->dirty);
    // A second poll with no change reports false.
    EXPECT_FALSE(b.pollCapsLock());
    fakePlatform().toggled.clear();
    EXPECT_TRUE(b.pollCapsLock());
    EXPECT_FALSE(b.modifiers().capsLock);
}

TEST_F(LabelsTest, CapsLockOnAtStartIsTakenFromTheSystem) {
    // The toggle is set before start, so the board reads the state while it is built.
    fakePlatform().toggled.insert(0x14);
    Mirelboard& b = makeBoard();
    EXPECT_TRUE(b.modifiers().capsLock);
    EXPECT_FALSE(b.modifiers().shift);
    // Taking Caps Lock from the system must not turn on Shift or start a key injection.
    EXPECT_EQ(b.modifiers().injectingCode, -1);
    // The Caps Lock key is shown down.
    const KeyboardKey* caps = b.findKey(0x14);
    ASSERT_NE(caps, nullptr);
    EXPECT_TRUE(caps->latched);
}

// ---- Automatic layouts ------------------------------------------------------------

const KeyboardKey* keyWithScan(Mirelboard& b, int scan) {
    // A linear search that returns the first key with that scan code, or nullptr if none has it.
    for (const auto& k : b.keys())
        if (k->scanCode == scan) return k.get();
    return nullptr;
}

TEST_F(LabelsTest, AutomaticLayoutFollowsTheSystemLayout) {
    struct Case {
        const char* layout;
        int scan;
        int code;
        const wchar_t* label;
        const wchar_t* shift;
        const wchar_t* altGr;
        const wchar_t* caps;
        const wchar_t* shiftCaps;
    };
    const Case cases[] = {
        {"de", 0x15, 0x5A, L"z", L"Z", L"\u2190", L"Z", L"z"},
        {"us", 0x15, 0x59, L"y", L"Y", L"", L"Y", L"y"},
        {"de", 0x10, 0x51, L"q", L"Q", L"@", L"Q", L"q"},
        {"de", 0x0C, 0xBD, L"\u00DF", L"?", L"\\", L"\u1E9E", L"?"},
        {"us", 0x0C, 0xBD, L"-", L"_", L"", L"-", L"_"},
        // Dead keys show their character once.
        {"de", 0x29, 0xC0, L"^", L"\u00B0", L"\u2032", L"^", L"\u00B0"},
        {"de", 0x0D, 0xBB, L"\u00B4", L"`", L"\u00B8", L"\u00B4", L"`"},
        {"us", 0x02, 0x31, L"1", L"!", L"", L"1", L"!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.scan));
        // The board is rebuilt after each layout change, because an automatic layout reads its
        // labels while the board starts.
        fakePlatform().setLayout(c.layout);
        board_.reset();
        Mirelboard& b = makeBoard();
        // With the system layout set, the default layout is automatic.
        ASSERT_TRUE(b.layout().automatic);
        const KeyboardKey* k = keyWithScan(b, c.scan);
        ASSERT_NE(k, nullptr);
        // The key code follows the system layout. Scan 0x15 is 0x5A ("z") under "de" and 0x59
        // ("y") under "us". For letters, Caps gives the upper-case label and Shift with Caps the
        // lower-case one. On "us" the AltGr label is empty.
        EXPECT_EQ(k->code, c.code);
        EXPECT_EQ(k->label, wxString(c.label));
        EXPECT_EQ(k->labelShift, wxString(c.shift));
        EXPECT_EQ(k->labelAltGr, wxString(c.altGr));
        EXPECT_EQ(k->labelCaps, wxString(c.caps));
        EXPECT_EQ(k->labelShiftCaps, wxString(c.shiftCaps));
    }
}

TEST_F(LabelsTest, RelabelFollowsALayoutChangeAndCachesLabels) {
    std::vector<std::string> calls;
    Mirelboard& b = makeBoard(std::make_unique<RecordingHooks>(calls));
    // The pointer stays valid after the relabel, because the key is changed in place: its code and
    // labels are rewritten and the key is not replaced.
    const KeyboardKey* z = keyWithScan(b, 0x15);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->label, "z");
    const size_t germanEntries = b.automaticLabelCacheSize();
    EXPECT_GT(germanEntries, 0u);

    fakePlatform().setLayout("us");
    calls.clear();
    const int refreshes = host_.refreshes;
    b.relabelFromForegroundLayout(true);
    EXPECT_EQ(z->code, 0x59);
    EXPECT_EQ(z->label, "y");
    EXPECT_EQ(z->labelShift, "Y");
    // A relabel rebuilds the dead keys through the hooks, makes no other hook call, and refreshes
    // the window once.
    EXPECT_EQ(calls, std::vector<std::string>{"rebuildDeadKeys"});
    EXPECT_EQ(host_.refreshes, refreshes + 1);
    const size_t bothEntries = b.automaticLabelCacheSize();
    // The cache grew, so the US labels were added next to the German ones rather than replacing
    // them.
    EXPECT_GT(bothEntries, germanEntries);

    // Back to German: every label comes from the cache.
    fakePlatform().setLayout("de");
    // The cache size does not change, so no German label was asked of the system again.
    b.relabelFromForegroundLayout(false);
    EXPECT_EQ(z->label, "z");
    EXPECT_EQ(b.automaticLabelCacheSize(), bothEntries);
}

TEST_F(LabelsTest, FixedLayoutsKeepTheirLabels) {
    fakePlatform().setLayout("us");
    Mirelboard& b = makeBoard();
    // Choosing the fixed layout clears the automatic flag. The relabel below must then leave every
    // key as the layout defines it.
    ASSERT_TRUE(b.selectLayout(findLayout("german-standard"), false));
    EXPECT_FALSE(b.layout().automatic);
    const size_t cached = b.automaticLabelCacheSize();
    b.relabelFromForegroundLayout(true);
    bool sawZ = false;
    for (const auto& k : b.keys()) {
        if (k->code == 0x5A) {
            sawZ = true;
            EXPECT_EQ(k->label, "z");
            EXPECT_EQ(k->labelShift, "Z");
            // A fixed layout gives the Z key no Caps label, unlike the automatic layouts.
            EXPECT_TRUE(k->labelCaps.empty());
        }
    }
    EXPECT_TRUE(sawZ);
    EXPECT_EQ(b.automaticLabelCacheSize(), cached);  // nothing asked of the system
}

}  // namespace

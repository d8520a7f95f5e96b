/*
 * Tests SVManager, a registry built from an SVEntryDef table whose entries hold switches or texts.
 * The entries are read from and written to the process-wide configuration under a prefix, and
 * controls can be bound to show them. init takes the table, the prefix, whether to read the stored
 * values at once, and an optional label lookup. Values are reached by entry id through getBool,
 * getTextValue, setBool and setTextValue. readAll and writeAll move every entry between memory and
 * the configuration, and bound controls are shown values and told to detach when replaced or when
 * the registry is destroyed. The manager is never handed a store; the test that sets the global
 * configuration to null shows it goes through wxConfigBase's global instance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config_test_support.h"
#include "core/config/config_store.h"
#include "core/config/sv_manager.h"

namespace {

// A control that records what the registry shows in it.
class RecordingControl : public SVControl {
public:
    // One string per value shown: "1" or "0" for switches, the UTF-8 bytes for texts.
    std::vector<std::string> shown;
    // Set once the registry calls detachFromManager on this control.
    bool detached = false;
    void showBool(bool value) override { shown.push_back(value ? "1" : "0"); }
    void showText(const wxString& value) override { shown.push_back(value.utf8_string()); }
    void detachFromManager() override { detached = true; }
};

// A switch with id 1 (default true) and a text with id 2 (default "anonymous"); the SV_KIND_END
// row ends the table.
const SVEntryDef kMixedTable[] = {
    {SV_KIND_BOOL, 1, "flag", "FLAG_LABEL", true, nullptr},
    {SV_KIND_TEXT, 2, "name", "NAME_LABEL", false, "anonymous"},
    {SV_KIND_END, 0, nullptr, nullptr, false, nullptr},
};

}  // namespace

TEST(SVManager, TableHoldsTheSevenSwitches) {
    const struct {
        int id;
        const char* key;
        const char* label;
        bool defaultValue;
    } expected[] = {
        {6999, "logo_drag", "SX_LOGO_DRAG", false},
        {7000, "macro_right_click_return", "SX_MACRO_RIGHTCLICK_RETURN", true},
        {7001, "macro_right_click_capitalize", "SX_MACRO_RIGHTCLICK_CAPITALIZE", false},
        {7002, "allow_window_offscreen", "SX_ALLOW_WINDOW_OFFSCREEN", false},
        {7003, "alternative_keyhook", "SX_ALTERNATIVE_KEYHOOK", true},
        {7004, "macrokey_obeys_caps", "WP_OBEY_CAPSLOCK", true},
        {7005, "notify_on_wp_mode_change", "WP_NOTIFY_ON_MODE_CHANGE", true},
    };
    SVManager manager;
    // Passing false as the third argument skips reading, so every entry holds its table default;
    // the lookup lets the test tell a translated label from the caption key.
    manager.init(svTable(), "/", false, [](const wxString& key) { return "label of " + key; });
    // WXSIZEOF counts the elements of the array, so the table must hold exactly seven entries, in
    // this order.
    ASSERT_EQ(manager.entries().size(), WXSIZEOF(expected));
    for (size_t i = 0; i < WXSIZEOF(expected); ++i) {
        const SVEntry& e = manager.entries()[i];
        EXPECT_EQ(e.kind, SV_KIND_BOOL);
        EXPECT_EQ(e.id, expected[i].id);
        EXPECT_EQ(e.key, expected[i].key);
        EXPECT_EQ(e.captionKey, expected[i].label);
        EXPECT_EQ(e.label, wxString("label of ") + expected[i].label);
        EXPECT_EQ(e.defaultBool, expected[i].defaultValue);
        EXPECT_EQ(manager.getBool(e.id), expected[i].defaultValue) << e.id;
        EXPECT_EQ(e.control, nullptr);
    }
    // Without a translator the labels are the keys.
    manager.relabel(SVManager::LabelLookup());
    // An empty lookup passed to relabel makes each label equal its caption key.
    EXPECT_EQ(manager.find(SV_LOGO_DRAG)->label, "SX_LOGO_DRAG");
}

TEST(SVManager, ReadsSwitchesFromTheFile) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    // notify_on_wp_mode_change appears only under [UI], so it is not found under the prefix "/".
    writeFile(path,
              "logo_drag=1\nmacro_right_click_return=0\nallow_window_offscreen=2\n"
              "alternative_keyhook=abc\nmacrokey_obeys_caps=0\n[UI]\nnotify_on_wp_mode_change=0\n");
    ConfigStore store("Klavo", "Norvex", path);
    SVManager manager;
    // true reads the stored values during init.
    manager.init(svTable(), "/", true);
    EXPECT_TRUE(manager.getBool(SV_LOGO_DRAG));
    EXPECT_FALSE(manager.getBool(SV_MACRO_RIGHT_CLICK_RETURN));
    EXPECT_FALSE(manager.getBool(SV_MACRO_RIGHT_CLICK_CAPITALIZE));  // absent: default 0
    EXPECT_FALSE(manager.getBool(SV_ALLOW_WINDOW_OFFSCREEN));        // 2 is not 1
    EXPECT_TRUE(manager.getBool(SV_ALTERNATIVE_KEYHOOK));            // not a number: default 1
    EXPECT_FALSE(manager.getBool(SV_MACROKEY_OBEYS_CAPS));
    EXPECT_TRUE(manager.getBool(SV_NOTIFY_ON_WP_MODE_CHANGE));  // only in another group
}

TEST(SVManager, SwitchSetInTheSettingsIsStoredInTheRootGroupWhenTheProgramEnds) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    {
        ConfigStore store("Klavo", "Norvex", path);
        // Puts a UI group in the file first, so the check below also shows the switches land in
        // the root group ahead of it.
        store.config()->Write("/UI/mainx", 5L);
        SVManager manager;
        manager.init(svTable(), "/", true);
        // The third argument is false: no control is bound anyway, and the call still returns true
        // for a known id.
        EXPECT_TRUE(manager.setBool(SV_ALLOW_WINDOW_OFFSCREEN, true, false));
        EXPECT_TRUE(manager.setBool(SV_ALTERNATIVE_KEYHOOK, false, false));
        // The exit hook writes the registry, then the store is freed.
        EXPECT_TRUE(manager.writeAll());
    }
    const std::string text = readFile(path);
    // writeAll writes all seven keys in table order, including the two left at their defaults, and
    // none of them goes into the UI group.
    EXPECT_EQ(rootKeys(text), (std::vector<std::string>{"logo_drag", "macro_right_click_return",
                                                        "macro_right_click_capitalize",
                                                        "allow_window_offscreen", "alternative_keyhook",
                                                        "macrokey_obeys_caps", "notify_on_wp_mode_change"}));
    EXPECT_TRUE(hasLine(text, "allow_window_offscreen=1"));
    EXPECT_TRUE(hasLine(text, "alternative_keyhook=0"));
    EXPECT_TRUE(hasLine(text, "macro_right_click_return=1"));
    EXPECT_TRUE(hasLine(text, "logo_drag=0"));

    // A new store and registry on the written file read the changed values back.
    ConfigStore store("Klavo", "Norvex", path);
    SVManager again;
    again.init(svTable(), "/", true);
    EXPECT_TRUE(again.getBool(SV_ALLOW_WINDOW_OFFSCREEN));
    EXPECT_FALSE(again.getBool(SV_ALTERNATIVE_KEYHOOK));
}

TEST(SVManager, UnknownIdsGiveNothing) {
    SVManager manager;
    manager.init(svTable(), "/", false);
    RecordingControl control;
    EXPECT_FALSE(manager.getBool(4711));
    EXPECT_TRUE(manager.getTextValue(4711).empty());
    // A switch has no text, so asking for one gives an empty string just as an unknown id does.
    EXPECT_TRUE(manager.getTextValue(SV_LOGO_DRAG).empty()) << "a switch has no text";
    EXPECT_FALSE(manager.setBool(4711, true, true));
    // Setting a text on a switch entry fails.
    EXPECT_FALSE(manager.setTextValue(SV_LOGO_DRAG, "x", true));
    EXPECT_EQ(manager.find(4711), nullptr);
    EXPECT_EQ(manager.control(4711), nullptr);
    // A control cannot be bound to an id the table lacks, and the failed call leaves no control
    // attached to any entry.
    EXPECT_FALSE(manager.bindControl(4711, &control));
    EXPECT_EQ(manager.control(SV_LOGO_DRAG), nullptr);
}

TEST(SVManager, WithoutConfigurationReadingKeepsTheValuesAndWritingFails) {
    // Set returns the previous global configuration, which is put back at the end so later tests
    // still have one.
    wxConfigBase* previous = wxConfigBase::Set(nullptr);
    SVManager manager;
    manager.init(svTable(), "/", true);
    manager.setBool(SV_LOGO_DRAG, true, false);
    // With no configuration, readAll still reports success and leaves the value set in memory.
    EXPECT_TRUE(manager.readAll());
    EXPECT_TRUE(manager.getBool(SV_LOGO_DRAG));
    EXPECT_FALSE(manager.writeAll());
    wxConfigBase::Set(previous);
}

TEST(SVManager, BoundControlFollowsChangesMadeElsewhere) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    writeFile(path, "logo_drag=1\n");
    ConfigStore store("Klavo", "Norvex", path);
    auto manager = std::make_unique<SVManager>();
    // Not read at init, so logo_drag holds its default false although the file says 1.
    manager->init(svTable(), "/", false);
    RecordingControl control;
    ASSERT_TRUE(manager->bindControl(SV_LOGO_DRAG, &control));
    EXPECT_EQ(manager->control(SV_LOGO_DRAG), &control);

    // Passing true as the last argument shows the value in the bound control, recording "1".
    manager->setBool(SV_LOGO_DRAG, true, true);
    // false skips the control, so the value becomes false with nothing shown.
    manager->setBool(SV_LOGO_DRAG, false, false);  // the control itself reported it
    // Reading loads 1 from the file and shows it again, which gives the two recorded strings.
    EXPECT_TRUE(manager->readAll());
    EXPECT_EQ(control.shown, (std::vector<std::string>{"1", "1"}));
    EXPECT_TRUE(manager->getBool(SV_LOGO_DRAG));

    // A second control takes the entry over; the first is told to let go.
    RecordingControl second;
    // Rebinding an entry calls detachFromManager on the control bound before.
    manager->bindControl(SV_LOGO_DRAG, &second);
    EXPECT_TRUE(control.detached);
    // Unbinding goes by control pointer and leaves the entry without a control.
    manager->unbindControl(&second);
    EXPECT_EQ(manager->control(SV_LOGO_DRAG), nullptr);

    RecordingControl third;
    manager->bindControl(SV_ALLOW_WINDOW_OFFSCREEN, &third);
    // Destroying the registry detaches every control still bound, here the third one.
    manager.reset();
    EXPECT_TRUE(third.detached) << "a registry going away lets its controls know";
}

TEST(SVManager, TextValuesUnderAPrefix) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    // The name is stored as the UTF-8 bytes of "Zoë".
    writeFile(path, "[options]\nflag=0\nname=Zo\xC3\xAB\n");
    {
        ConfigStore store("Klavo", "Norvex", path);
        // The caller's current path is set to something other than the prefix, so the test can
        // check readAll puts it back.
        store.config()->SetPath("/UI");
        SVManager manager;
        RecordingControl control;
        manager.init(kMixedTable, "/options", false);
        manager.bindControl(2, &control);
        // Nothing has been read yet, so the table default is returned.
        EXPECT_EQ(manager.getTextValue(2), "anonymous");
        EXPECT_TRUE(manager.readAll());
        EXPECT_EQ(store.config()->GetPath(), "/UI") << "the caller's path is left as it was";
        // The stored 0 overrides the table default true.
        EXPECT_FALSE(manager.getBool(1));
        EXPECT_EQ(manager.getTextValue(2), wxString::FromUTF8("Zoë"));
        // readAll shows the text once in the bound control, as UTF-8.
        EXPECT_EQ(control.shown, std::vector<std::string>{"Zo\xC3\xAB"});
        EXPECT_TRUE(manager.setTextValue(2, "Ana", true));
        EXPECT_EQ(manager.getTextValue(2), "Ana");
        EXPECT_TRUE(manager.writeAll());
        // The control was declared after the manager and is destroyed first; unbinding here keeps
        // the manager's destructor from calling detachFromManager on a control already gone.
        manager.unbindControl(&control);
    }
    const std::string text = readFile(path);
    // Writing rewrites the group exactly: the unchanged flag keeps 0 and the name becomes "Ana".
    EXPECT_EQ(text, "[options]\nflag=0\nname=Ana\n");
}

TEST(SVManager, ProcessWideAccessor) {
    // No registry is reachable until one is set.
    EXPECT_EQ(svManager(), nullptr);
    {
        SVManager manager;
        setSvManager(&manager);
        EXPECT_EQ(svManager(), &manager);
    }
    // Destroying the registry clears the process-wide pointer to it.
    EXPECT_EQ(svManager(), nullptr) << "a registry that goes away is no longer reachable";
}

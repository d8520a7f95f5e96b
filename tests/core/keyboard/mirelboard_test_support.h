// Helpers of the keyboard model tests: a host that records what the keyboard
// asks of its window, hooks that record their calls, small key tables, and a
// fixture with a configuration file in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/app_state.h"
#include "core/config/config_store.h"
#include "core/keyboard/mirelboard.h"
#include "core/text/text_manager.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_dir.h"

namespace boardtest {

class RecordingHost : public KeyboardHost {
public:
    // Window state.
    wxSize client{0, 0};
    int x = 100, y = 100;
    int decorationW = 0, decorationH = 0;
    wxSize screen{1920, 1200};
    klavo::platform::NativeWindow native = nullptr;

    // Records.
    std::vector<wxSize> clientSizes;
    std::vector<wxRect> invalidated;
    std::vector<int> placements;
    std::vector<wxPoint> moves;
    std::vector<int> transparencies;
    wxColour background;
    int refreshes = 0, relayouts = 0, freezes = 0, thaws = 0, metricChanges = 0;
    std::vector<wxString> problems;

    wxSize clientSize() const override { return client; }
    void setClientSize(int w, int h) override {
        client = wxSize(w, h);
        clientSizes.push_back(client);
    }
    klavo::platform::Rect windowRect() const override {
        return {x, y, client.x + decorationW, client.y + decorationH};
    }
    void moveWindow(int nx, int ny) override {
        x = nx;
        y = ny;
        moves.push_back(wxPoint(nx, ny));
    }
    wxSize screenSize() const override { return screen; }
    klavo::platform::NativeWindow nativeWindow() const override { return native; }
    void invalidateRect(const wxRect& r) override { invalidated.push_back(r); }
    void refreshAll() override { ++refreshes; }
    void requestRelayout() override { ++relayouts; }
    void placeAtLockPosition(int code) override { placements.push_back(code); }
    void freeze() override { ++freezes; }
    void thaw() override { ++thaws; }
    void setBackgroundColour(const wxColour& c) override { background = c; }
    void applyTransparency(int percent) override { transparencies.push_back(percent); }
    void keyMetricsChanged() override { ++metricChanges; }
    void showProblem(const wxString& text) override { problems.push_back(text); }
};

// Hooks that write the name of every call into a shared list.
class RecordingHooks : public MirelboardHooks {
public:
    explicit RecordingHooks(std::vector<std::string>& calls) : calls_(calls) {}
    wxString language = "de";
    bool repairSucceeds = false;
    std::vector<bool> predictionShown;

    void createWordServices(Mirelboard&) override { calls_.push_back("createWordServices"); }
    void loadClickSound(Mirelboard&) override { calls_.push_back("loadClickSound"); }
    bool repairDictionary(Mirelboard&) override {
        calls_.push_back("repairDictionary");
        return repairSucceeds;
    }
    void proposalKeysToWordMode(Mirelboard&) override { calls_.push_back("proposalKeysToWordMode"); }
    void rebuildDeadKeys(Mirelboard&) override { calls_.push_back("rebuildDeadKeys"); }
    void refillPredictionKeys(Mirelboard&) override { calls_.push_back("refillPredictionKeys"); }
    void setPredictionShown(Mirelboard&, bool shown) override {
        calls_.push_back(shown ? "setPredictionShown(1)" : "setPredictionShown(0)");
        predictionShown.push_back(shown);
    }
    wxString dictionaryLanguage(const Mirelboard&) const override { return language; }

private:
    std::vector<std::string>& calls_;
};

// ---- key tables ------------------------------------------------------------------

constexpr uint32_t kAll = 0xFFFFFFFFu;

// A key continuing at the cursor (w, h: -1 = default size).
inline KeyTemplate keyRec(int code, float w = -1, float h = -1, uint32_t layer = 0, uint32_t flags = 0,
                          const wchar_t* label = L"k", float x = -1, float y = -1) {
    return KeyTemplate{kAll, 0, 0, code, 0, label, label, label, L"TM_EMPTY", flags, layer, x, y, w, h, 0};
}
// A structure record.
inline KeyTemplate structRec(int code, float x = -1, float y = -1, float w = -1, float h = -1,
                             const wchar_t* name1 = L"", const wchar_t* name2 = L"", uint32_t layer = 0) {
    return KeyTemplate{kAll, 0, 0, code, 0, name1, name2, L"", L"TM_EMPTY", 0, layer, x, y, w, h, -1};
}
inline KeyTemplate endRec() { return structRec(SC_END); }

// Makes the board build from a table of the test (with the given family
// bits) and rebuilds it.
inline void useTable(Mirelboard& board, const std::vector<KeyTemplate>& table, uint32_t family = 0x1) {
    ActiveLayout& l = board.layout();
    l.keys = table.data();
    l.familyFlags = family;
    l.layoutOptions = 0;
    l.automatic = false;
    l.langSwitchAlways = false;
    board.rebuildKeys();
}

inline klavo::platform::FakePlatform& fakePlatform() {
    return static_cast<klavo::platform::FakePlatform&>(klavo::platform::get());
}

// ---- fixture ------------------------------------------------------------------------

// A data folder with "Klavo.ini" (optionally pre-filled), a store on it, and
// the application state a keyboard reads, restored afterwards.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedState_ = appState();
        appState().appDir.clear();  // no style folder
        appState().screenDpi = 96;
        appState().onLogonScreen = false;
        appState().virtualScreen = klavo::platform::Rect{0, 0, 1920, 1200};
        fakePlatform().toggled.clear();
        fakePlatform().layoutName = "de";
        fakePlatform().layoutId = 0x04070407;
    }
    void TearDown() override {
        board_.reset();
        store_.reset();
        appState() = savedState_;
        fakePlatform().toggled.clear();
        fakePlatform().layoutName = "us";
        fakePlatform().layoutId = 0x04090409;
    }

    wxString iniPath() const { return dir_ / "Klavo.ini"; }
    // Writes the configuration file before the store opens it.
    void writeIni(const std::string& text) { ASSERT_TRUE(writeFile(iniPath(), text)); }
    void openStore() { store_ = std::make_unique<ConfigStore>("Klavo", "Norvex", iniPath()); }
    wxConfigBase* config() { return store_ ? store_->config() : nullptr; }

    Mirelboard& makeBoard(std::unique_ptr<MirelboardHooks> hooks = nullptr) {
        board_ = std::make_unique<Mirelboard>(host_, std::move(hooks));
        board_->start();
        return *board_;
    }
    // Writes every writer's keys and the file, and returns the file's text.
    std::string savedText() {
        EXPECT_TRUE(store_->writeAll());
        return readFile(iniPath());
    }

    TempDir dir_;
    RecordingHost host_;
    std::unique_ptr<ConfigStore> store_;
    std::unique_ptr<Mirelboard> board_;
    AppState savedState_;
};

}  // namespace boardtest

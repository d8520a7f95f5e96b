// A fake keyboard for the word logic that keeps the text a target
// application would have received, and a test fixture with a dictionary in
// a temporary data folder; shared by the word logic and macro key tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/keyboard/modifier_state.h"
#include "core/macros/macro_key_list.h"
#include "core/prediction/word_logic.h"
#include "prediction_test_support.h"

namespace wordtest {

using namespace predtest;

using Words = std::vector<std::string>;

class FakeKeyboard : public WordKeyboard {
public:
    WordModifiers modifiers() const override { return mods; }

    // The keystroke output: letters may take the sentence capital.
    void typeChar(wxUniChar c) {
        int vk = 0;
        if (c >= 'a' && c <= 'z')
            vk = static_cast<int>(c.GetValue()) - 'a' + 'A';
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            vk = static_cast<int>(c.GetValue());
        if (logic && logic->capitalizeNext()) {
            // What the keystroke output does with a pending sentence capital.
            ModifierState state;
            state.shift = mods.shift;
            state.ctrl = mods.ctrl;
            state.alt = mods.alt;
            state.capsLock = mods.capsLock;
            state.capitalizeNext = true;
            if (takesSentenceCapital(vk, state)) {
                logic->setCapitalizeNext(false);
                c = toUpperSimple(c);
            }
        }
        text += c;
    }
    void typeText(const wxString& t) override {
        events.push_back("text:" + std::string(t.utf8_str()));
        for (wxUniChar c : t) typeChar(c);
    }
    void typeKey(int vk) override {
        events.push_back("key:" + std::to_string(vk));
        if (vk == vk::Back) {
            if (!text.empty()) text.RemoveLast();
        } else if (vk == vk::Return) {
            text += "\n";
        } else if (vk == vk::Space) {
            text += " ";
        }
    }
    void sendKeyEvent(int vk, bool up) override {
        events.push_back((up ? "up:" : "down:") + std::to_string(vk));
    }
    void releaseModifiers() override { events.push_back("release"); }
    void relatchModifiers() override { events.push_back("relatch"); }
    void releaseShift() override {
        events.push_back("shift-up");
        mods.shift = false;
    }
    bool predictionShown() const override { return shown; }
    bool charPredictionShown() const override { return charShown; }
    int proposalKeyCount() const override { return proposalKeys; }
    void setProposalTexts(const std::vector<wxString>& texts) override {
        proposals = texts;
        ++refreshes;
    }
    int charProposalKeyCount() const override { return charKeys; }
    void setCharProposalKeys(const std::vector<CharProposalKey>& keys) override { charKeysSet = keys; }
    std::vector<wxString> macroLabels() const override {
        if (!macroList) return macros;
        std::vector<wxString> labels;
        for (int i = 0; i < MacroKeyList::kCount; ++i) labels.push_back(macroList->getLabel(i));
        return labels;
    }
    const MacroKey* macroRecord(int k) const override {
        return macroList ? macroList->getRecord(k) : nullptr;
    }
    void postAfterPress(std::function<void()> request) override { posted.push_back(std::move(request)); }
    void showMacroModeKey(bool pressed) override { macroKeyPressed = pressed; }
    void setLanguageKeyLabel(const wxString& label) override { languageLabel = label; }
    void dictionaryLanguageChanged() override { ++languageChanges; }
    void showNotice(const wxString& title, const wxString& t) override { notices.push_back(title + "/" + t); }

    // Runs the requests posted during the last press, as the event loop
    // would once the press has been handled.
    void runPosted() {
        std::vector<std::function<void()>> requests;
        requests.swap(posted);
        for (auto& r : requests) r();
    }

    // Number of events equal to e.
    int count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }

    WordLogic* logic = nullptr;
    WordModifiers mods;
    wxString text;
    std::vector<std::string> events;
    bool shown = true, charShown = false;
    int proposalKeys = 5, charKeys = 0, refreshes = 0, languageChanges = 0;
    std::vector<wxString> proposals, macros;
    // When set, the macros come from this list (else the labels from macros).
    const MacroKeyList* macroList = nullptr;
    std::vector<std::function<void()>> posted;
    std::vector<CharProposalKey> charKeysSet;
    bool macroKeyPressed = false;
    wxString languageLabel;
    std::vector<wxString> notices;
};

// A keyboard with word logic on a dictionary in a temporary data folder.
class WordLogicTest : public ::testing::Test {
protected:
    void open(const wxString& language, const std::vector<WordRow>& words,
              const std::vector<LinkRow>& links = {}) {
        writeDictionary(folders.data(language), language, words, links);
        prediction = std::make_unique<WordPrediction>(PredictionLearning);
        ASSERT_EQ(prediction->getDictionaryLanguage(), language);
        logic = std::make_unique<WordLogic>(*prediction, kb);
        kb.logic = logic.get();
    }

    static int codeFor(wxUniChar c) {
        if (c >= 'a' && c <= 'z') return static_cast<int>(c.GetValue()) - 'a' + 'A';
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<int>(c.GetValue());
        if (c == ' ') return vk::Space;
        return 0xBA;  // some punctuation key
    }

    // One press of a plain character key, with the typing in between.
    void press(const CharacterKey& key) {
        logic->beforeCharacterKey(key);
        if (key.code == vk::Back || key.code == vk::Return || key.code == vk::Space)
            kb.typeKey(key.code);
        else if (key.producesText && !key.deadKey)
            for (wxUniChar c : (key.composed.empty() ? key.label : key.composed)) kb.typeChar(c);
        logic->afterCharacterKey(key);
    }
    void pressChar(wxUniChar c) {
        CharacterKey key;
        key.label = wxString(c);
        key.code = codeFor(c);
        press(key);
    }
    void type(const char* utf8) {
        for (wxUniChar c : wxString::FromUTF8(utf8)) pressChar(c);
    }
    void backspace() {
        CharacterKey key;
        key.code = vk::Back;
        press(key);
    }
    void returnKey() {
        CharacterKey key;
        key.label = "\r";
        key.code = vk::Return;
        press(key);
    }
    std::string text() const { return std::string(kb.text.utf8_str()); }
    std::string current() const { return std::string(logic->currentWord().utf8_str()); }
    RawDb db() {
        return RawDb(folders.data(prediction->getDictionaryLanguage()), prediction->getDictionaryLanguage());
    }

    Folders folders;
    FakeKeyboard kb;
    std::unique_ptr<WordPrediction> prediction;
    std::unique_ptr<WordLogic> logic;
};

}  // namespace wordtest

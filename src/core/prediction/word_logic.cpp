#include "core/prediction/word_logic.h"

#include <algorithm>

#include "core/text/text_manager.h"

namespace {

bool inSet(wxUniChar c, const wchar_t* set) {
    const auto v = c.GetValue();
    for (const wchar_t* p = set; *p; ++p)
        if (static_cast<wxUniChar::value_type>(*p) == v) return true;
    return false;
}

wxString capitalizeFirst(const wxString& s) {
    if (s.empty()) return s;
    wxString r = s;
    r[0] = toUpperSimple(s[0]);
    return r;
}

}  // namespace

WordLogic::WordLogic(WordPrediction& prediction, WordKeyboard& keyboard)
    : prediction_(prediction),
      keyboard_(keyboard),
      clock_([] { return wxDateTime::Now(); }),
      alive_(std::make_shared<char>(0)) {}

bool WordLogic::isWordSeparator(wxUniChar c) { return inSet(c, L"/\\={}#<>()[]!?.,;:\""); }
bool WordLogic::isSentenceEnd(wxUniChar c) { return inSet(c, L"!?.:"); }
bool WordLogic::isSpaceRemover(wxUniChar c) { return inSet(c, L"!?.:,;)]}>\""); }

bool WordLogic::beginsWithCapital(const wxString& s) { return !s.empty() && toUpperSimple(s[0]) == s[0]; }

void WordLogic::setProposalMode(int mode) {
    proposalMode_ = mode == 1 ? 1 : 0;
    updateProposalKeys(true);
}

void WordLogic::toggleMacroMode() { setProposalMode(proposalMode_ == 1 ? 0 : 1); }

void WordLogic::wordBoundary() {
    urlMode_ = false;
    if (!currentWord_.empty()) {
        prediction_.wordCompleted(currentWord_);
        currentWord_.clear();
    }
    updateProposalKeys();
}

void WordLogic::beforeCharacterKey(const CharacterKey& key) {
    if (wordsIgnored()) return;
    const wxString& label = key.label;
    const wxUniChar ch = label.empty() ? wxUniChar(0) : label[0];
    pendingSpace_ = false;
    pendingBoundary_ = false;

    bool boundary = false;
    // A full stop, a question or exclamation mark, or a new line: the next
    // word begins a sentence.
    bool sentenceEnd = false;
    if (label.length() == 1 && isWordSeparator(ch)) {
        if (ch == '.' && !urlMode_ && equalsNoCase(currentWord_, "www")) urlMode_ = true;
        if (!(urlMode_ && ch == '.')) {
            boundary = true;
            urlMode_ = false;
            if (options_.autoCapitalize && isSentenceEnd(ch)) capitalizeNext_ = true;
            sentenceEnd = inSet(ch, L"!?.");
        }
    } else if (key.code == vk::Space || key.code == vk::Tab || key.code == vk::Return) {
        boundary = true;
        sentenceEnd = key.code == vk::Return;
    }
    if (boundary) wordBoundary();
    if (sentenceEnd) prediction_.sentenceEnded();
    pendingBoundary_ = boundary;

    if (autoSpaceTyped_ && !label.empty() && isSpaceRemover(ch)) {
        keyboard_.typeKey(vk::Back);
        pendingSpace_ = true;
    }
    autoSpaceTyped_ = false;
}

void WordLogic::afterCharacterKey(const CharacterKey& key) {
    if (wordsIgnored()) return;
    if (pendingSpace_) {
        keyboard_.typeKey(vk::Space);
        pendingSpace_ = false;
    }
    const bool boundary = pendingBoundary_;
    pendingBoundary_ = false;

    const WordModifiers m = keyboard_.modifiers();
    if (m.win) return;
    if (key.code == vk::Back) {
        backspaceInWord();
        return;
    }
    const wxString& label = key.label;
    wxString text;
    if (!key.composed.empty()) {
        text = key.composed;
    } else if (key.deadKey) {
        // The composition is still open: nothing is typed yet.
    } else if (key.code == vk::Escape || (!label.empty() && label[0] == wxUniChar(27)) || !key.producesText) {
        currentWord_.clear();
        urlMode_ = false;
    } else if (label.length() == 1 && !boundary && m.ctrl == m.alt) {
        text = label;
        if (label[0] == '@' || (key.code == 'Q' && m.ctrl && m.alt)) urlMode_ = true;
    }
    currentWord_ += text;
    updateProposalKeys();
}

void WordLogic::proposalKeyPressed(const wxString& text, bool rightClick, int keyIndex) {
    if (text.empty()) return;
    if (proposalMode_ == 1) {
        if (keyIndex >= 0) macroKeyPressed(keyIndex, text, rightClick);
        return;
    }
    wordProposalPressed(text, rightClick);
}

bool WordLogic::typeProposal(wxString& word, bool rightClick) {
    bool modified = false;
    const WordModifiers m = keyboard_.modifiers();
    if (rightClick && options_.rightClickCapitalize) {
        word = capitalizeFirst(word);
        modified = true;
    }
    if (m.capsLock && !m.shift && options_.macroKeyObeysCaps) {
        word = toUpperSimple(word);
        modified = true;
    }
    if (m.shift && !m.capsLock) {
        word = capitalizeFirst(word);
        modified = true;
    }

    if (!currentWord_.empty() && (modified || options_.obeyCapitalMacroKey) &&
        !beginsWithCapital(currentWord_) && beginsWithCapital(word)) {
        keyboard_.releaseModifiers();
        for (size_t i = 0; i < currentWord_.length(); ++i) keyboard_.typeKey(vk::Back);
        keyboard_.relatchModifiers();
        currentWord_.clear();
    }

    bool typedAll = true;
    wxString typed = word;
    if (!currentWord_.empty() && toUpperSimple(word).StartsWith(toUpperSimple(currentWord_))) {
        typed = word.Mid(currentWord_.length());
        typedAll = false;
    }
    if (!typed.empty()) keyboard_.typeText(typed);

    if (keyboard_.modifiers().shift) keyboard_.releaseShift();
    return typedAll;
}

void WordLogic::typeProposalEnd(bool rightClick) {
    if (rightClick && options_.rightClickReturn) {
        keyboard_.typeKey(vk::Return);
    } else {
        keyboard_.typeKey(vk::Space);
        if (options_.autoSpaceRemove) autoSpaceTyped_ = true;
    }
}

void WordLogic::wordProposalPressed(const wxString& text, bool rightClick) {
    // The keys are empty there; a press on its way from before is dropped.
    if (skippingPassword_) return;
    if (options_.autoSpace) prediction_.learnWord(text);
    wxString word = text;
    const bool typedAll = typeProposal(word, rightClick);

    if (!rightClick && !options_.autoSpace) {
        currentWord_ = typedAll ? currentWord_ + word : word;
        urlMode_ = false;
        updateProposalKeys();
        return;
    }
    typeProposalEnd(rightClick);
    prediction_.setPreviousWord(text);
    currentWord_.clear();
    updateProposalKeys();
}

void WordLogic::macroKeyPressed(int keyIndex, const wxString& text, bool rightClick) {
    // An empty key cannot be pressed, and a layout offers only as many
    // macros as it has proposal keys.
    if (text.empty() || keyIndex < 0 || keyIndex >= keyboard_.proposalKeyCount()) return;
    const MacroKey* macro = keyboard_.macroRecord(keyIndex);
    if (!macro) return;
    // A text too long to type in a few seconds (read so from Klavo.ini) is
    // kept for the user to shorten, but not typed: the keyboard would not
    // answer until it was done.
    if (MacroKeyList::textTooLong(macro->text)) {
        keyboard_.showNotice(tr("SF_MACROKEYS"), macroTextTooLongMessage(macro->text.length()));
        return;
    }
    const bool autoSpace = macro->autospace;
    const bool switchBack = macro->autoswitchback;

    wxString word = expandMacroText(macro->text, clock_ ? clock_() : wxDateTime::Now());
    // Every line break becomes one Return; a CR LF pair is one line break.
    word.Replace("\r\n", "\r", true);
    word.Replace("\n", "\r", true);
    const bool hasBlank = word.Find(' ') != wxNOT_FOUND;

    if (switchBack) {
        const std::weak_ptr<char> alive = alive_;
        keyboard_.postAfterPress([this, alive] {
            if (!alive.expired()) setProposalMode(0);
        });
    }

    const bool typedAll = typeProposal(word, rightClick);

    if (!rightClick && !autoSpace) {
        if (hasBlank) {
            prediction_.resetContext();
            currentWord_.clear();
        } else {
            currentWord_ = typedAll ? currentWord_ + word : word;
        }
        urlMode_ = false;
        updateProposalKeys();
        return;
    }
    typeProposalEnd(rightClick);
    if (!hasBlank && !skippingPassword_) prediction_.setPreviousWord(text);
    currentWord_.clear();
    updateProposalKeys();
}

void WordLogic::backspaceInWord() {
    if (wordsIgnored()) return;
    if (!currentWord_.empty()) {
        currentWord_.RemoveLast();
        updateProposalKeys();
        return;
    }
    const wxString w = prediction_.takePreviousWord();
    if (!w.empty()) {
        currentWord_ = w;
        updateProposalKeys();
    }
}

void WordLogic::deleteLastWord() {
    const wxString w = prediction_.takePreviousWord();
    if (options_.alternativeDeleteWord) {
        for (const KeySequenceStep& step : deleteWordSequence()) {
            if (step.key == 0) break;
            keyboard_.sendKeyEvent(step.key, step.up);
        }
        currentWord_.clear();
    } else if (!currentWord_.empty()) {
        const size_t n = currentWord_.length();
        currentWord_.clear();
        for (size_t i = 0; i < n; ++i) keyboard_.typeKey(vk::Back);
    } else if (!w.empty()) {
        for (size_t i = 0; i < w.length() + 1; ++i) keyboard_.typeKey(vk::Back);
    }
    updateProposalKeys();
}

void WordLogic::quickLanguageSwitch() {
    // With no other language chosen for the switch the key would reload the
    // same dictionary and look broken: it says why nothing changes instead.
    const wxString current = prediction_.getDictionaryLanguage();
    const auto& list = prediction_.getFastSwitchLanguages();
    if (std::none_of(list.begin(), list.end(), [&](const wxString& code) { return code != current; })) {
        keyboard_.showNotice(tr("DICTIONARY"), tr("WP_NO_FASTSWITCH"));
        return;
    }
    prediction_.nextFastSwitchLanguage();
    keyboard_.setLanguageKeyLabel(toUpperSimple(prediction_.getDictionaryLanguage()));
    keyboard_.dictionaryLanguageChanged();
    updateProposalKeys();
}

void WordLogic::toggleLearning() {
    const int mode = prediction_.getMode();
    int next;
    if (mode == PredictionLearning)
        next = PredictionReadOnly;
    else if (mode == PredictionReadOnly)
        next = PredictionLearning;
    else
        return;
    prediction_.setMode(next);
    if (options_.notifyOnModeChange)
        keyboard_.showNotice(tr("DICTIONARY"),
                             tr(next == PredictionReadOnly ? "WP_NOWREADONLY" : "WP_NOWREADWRITE"));
}

void WordLogic::resetWord(bool capital) {
    currentWord_.clear();
    prediction_.resetContext();
    capitalizeNext_ = capital;
    updateProposalKeys();
}

void WordLogic::setTypingIntoOwnWindow(bool on) {
    ownWindow_ = on;
    pendingSpace_ = false;
    pendingBoundary_ = false;
    urlMode_ = false;
    resetWord(false);
}

void WordLogic::setFocusInPasswordField(bool on) {
    passwordField_ = on;
    followPasswordField();
}

void WordLogic::followPasswordField() {
    const bool skip = passwordField_ && prediction_.skipsPasswordFields();
    if (skip == skippingPassword_) return;
    skippingPassword_ = skip;
    // What was typed before the field changed belongs to another field, and
    // what was typed into the password field is forgotten with it.
    pendingSpace_ = false;
    pendingBoundary_ = false;
    autoSpaceTyped_ = false;
    urlMode_ = false;
    resetWord(false);
}

void WordLogic::endWord(bool capital) {
    if (!currentWord_.empty()) {
        prediction_.wordCompleted(currentWord_);
        currentWord_.clear();
    }
    capitalizeNext_ = capital;
    updateProposalKeys();
}

void WordLogic::updateProposalKeys(bool showModeKey) {
    if (showModeKey) keyboard_.showMacroModeKey(proposalMode_ == 1);
    if (!keyboard_.predictionShown()) return;

    const int n = keyboard_.proposalKeyCount();
    std::vector<wxString> texts;
    if (n > 0) {
        if (proposalMode_ == 0) {
            if (!wordsIgnored()) texts = prediction_.getProposals(currentWord_, n);
        } else {
            texts = keyboard_.macroLabels();
        }
        if (static_cast<int>(texts.size()) > n) texts.resize(n);
    }
    keyboard_.setProposalTexts(texts);

    if (keyboard_.charPredictionShown()) {
        const int m = keyboard_.charProposalKeyCount();
        std::vector<CharProposalKey> keys;
        if (m > 0 && !skippingPassword_) {
            const wxString& chars = prediction_.getCharProposals(currentWord_);
            for (size_t i = 0; i < chars.length() && static_cast<int>(keys.size()) < m; ++i)
                keys.push_back(WordPrediction::charProposalKey(chars[i]));
        }
        keyboard_.setCharProposalKeys(keys);
    }
}

// Switch scanning: the keys are highlighted group by group (ascending group
// number), then key by key inside a chosen group (creation order); a switch
// selects what is highlighted.  With one switch the highlight moves on by
// itself; with two, the second switch moves it.
#include "core/access/access_modes.h"

#include <algorithm>

#include "core/app/debug_log.h"

namespace {

constexpr int kMinScanStepMs = 100;

}  // namespace

bool AccessModes::participates(const AccessKey& key, std::uint32_t visibleLayers) const {
    const int layer = key.keyLayer();
    return key.keyVisible() && layer >= 0 && layer < 32 && ((visibleLayers >> layer) & 1u);
}

void AccessModes::scanReset() {
    activeScanGroup_ = -1;
    scanIndex_ = -1;
    updateScanHighlight();
}

void AccessModes::updateScanHighlight() {
    const std::uint32_t layers = keyboard_.visibleLayerMask();
    const int n = keyboard_.keyCount();
    if (DebugLog* log = debugLog(); log && log->enabled()) {
        const AccessKey* key = scanIndex_ != -1 ? keyboard_.accessKey(scanIndex_) : nullptr;
        log->log(wxString::Format("AccessModes::updateScanHighlight: group=%d index=%d code=0x%X",
                                  activeScanGroup_, scanIndex_, key ? key->keyCode() : 0));
    }
    for (int i = 0; i < n; ++i) {
        AccessKey* k = keyboard_.accessKey(i);
        if (!k || !participates(*k, layers)) continue;
        const bool on = activeScanGroup_ != -1 && k->keyScanGroup() == activeScanGroup_ &&
                        (scanIndex_ == -1 || i == scanIndex_);
        if (k->keyHover() != on) {
            k->setKeyHover(on);
            refresh(keyRef(i));
        }
    }
}

bool AccessModes::scanAdvance(bool update) {
    const std::uint32_t layers = keyboard_.visibleLayerMask();
    const int n = keyboard_.keyCount();
    if (activeScanGroup_ == -1) {
        // Always group 0 first, even when no key has it.
        activeScanGroup_ = 0;
        scanIndex_ = -1;
    } else {
        if (scanIndex_ != -1) {
            int next = -1;
            for (int i = std::max(0, scanIndex_ + 1); i < n; ++i) {
                AccessKey* k = keyboard_.accessKey(i);
                if (k && participates(*k, layers) && k->keyScanGroup() == activeScanGroup_) {
                    next = i;
                    break;
                }
            }
            scanIndex_ = next;
        }
        if (scanIndex_ == -1) {
            int nextGroup = -1;
            for (int i = 0; i < n; ++i) {
                AccessKey* k = keyboard_.accessKey(i);
                if (!k || !participates(*k, layers)) continue;
                const int g = k->keyScanGroup();
                if (g > activeScanGroup_ && (nextGroup == -1 || g < nextGroup)) nextGroup = g;
            }
            activeScanGroup_ = nextGroup;
        }
    }
    if (update) updateScanHighlight();
    return activeScanGroup_ == -1;
}

void AccessModes::scanSelect() {
    if (activeScanGroup_ == -1) return;
    const std::uint32_t layers = keyboard_.visibleLayerMask();
    if (scanIndex_ == -1) {
        const int n = keyboard_.keyCount();
        for (int i = 0; i < n; ++i) {
            AccessKey* k = keyboard_.accessKey(i);
            if (k && participates(*k, layers) && k->keyScanGroup() == activeScanGroup_) {
                scanIndex_ = i;
                break;
            }
        }
    } else {
        // After a rebuild the index may name no key, or a key that is not
        // the one highlighted; then nothing is pressed.
        const KeyRef key = keyRef(scanIndex_);
        AccessKey* k = resolve(key);
        if (k && participates(*k, layers) && k->keyScanGroup() == activeScanGroup_)
            pressKey(key, true, false);
        activeScanGroup_ = 0;
        scanIndex_ = -1;
    }
    updateScanHighlight();
}

void AccessModes::scanTick() {
    TickScope scope(*this);
    if (!scanTimer_) return;
    if (rebuilding_) return;  // the repeating timer brings the step again
    if (scanAdvance(true)) {
        scanTimer_->stop();
    } else {
        scanTimer_->start(scanInterval_, true);
    }
}

void AccessModes::switchEvent(SwitchEvent event) {
    if (rebuilding_) {
        waitingSwitchEvents_.push_back(event);
        return;
    }
    handleSwitchEvent(event);
}

void AccessModes::handleSwitchEvent(SwitchEvent event) {
    const int mode = clickMode();
    if (event == SwitchEvent::Advance) {
        if (mode == 3) scanAdvance(true);
        return;
    }
    if (mode == 2 && scanTimer_) {
        if (!scanTimer_->isRunning()) {
            scanReset();
            scanAdvance(true);
            scanInterval_ = std::max(kMinScanStepMs, keyboard_.accessSettings().scanStepMs);
        } else {
            scanSelect();
        }
        // The first step after a start or a select lasts twice as long.
        if (scanTimer_) scanTimer_->start(2 * scanInterval_, true);
        return;
    }
    scanSelect();
}

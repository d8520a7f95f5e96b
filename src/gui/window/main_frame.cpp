#include "gui/window/main_frame.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/utils.h>

#include <cmath>

#include "core/app/app_state.h"
#include "core/app/debug_log.h"
#include "core/app/screen_rules.h"
#include "core/config/sv_manager.h"
#include "core/keyboard/mirelboard.h"

wxDEFINE_EVENT(EVT_KLAVO_RELAYOUT, wxCommandEvent);

namespace {
constexpr long kFrameStyle = wxSTAY_ON_TOP | wxCLOSE_BOX | wxMINIMIZE_BOX | wxCLIP_CHILDREN |
                             wxFRAME_NO_TASKBAR | wxBORDER_NONE;
constexpr int kPollTimerId = 2051;

bool allowOffscreen() {
    return svManager() && svManager()->getBool(SV_ALLOW_WINDOW_OFFSCREEN);
}
}  // namespace

mainFrame::mainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size)
    : wxFrame(parent, id, title, pos, size, kFrameStyle, "frame"), pollTimer_(this, kPollTimerId) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_CLOSE_WINDOW, &mainFrame::onClose, this);
    Bind(wxEVT_ERASE_BACKGROUND, &mainFrame::onEraseBackground, this);
    Bind(wxEVT_PAINT, &mainFrame::onPaint, this);
    Bind(EVT_KLAVO_RELAYOUT, &mainFrame::onRelayout, this);
    Bind(wxEVT_TIMER, &mainFrame::onPollTimer, this, kPollTimerId);
    Bind(wxEVT_ICONIZE, &mainFrame::onIconize, this);

    keyboard_ = std::make_unique<Mirelboard>(*this);
    // Place from the active profile: locked to a screen position, or at the
    // stored position where one is stored.
    const KeyboardProfile& profile = keyboard_->profile();
    if (profile.lockPosition != -1) {
        moveToPosition(profile.lockPosition, false);
    } else {
        const wxPoint at = GetPosition();
        Move(profile.posX != -1 ? profile.posX : at.x, profile.posY != -1 ? profile.posY : at.y);
    }
    pollTimer_.Start(500);
}

mainFrame::~mainFrame() {
    pollTimer_.Stop();
    writeNow();
    keyboard_.reset();
}

void mainFrame::setNoActivate(bool on) {
    klavo::platform::get().setNoActivate(GetHandle(), on);
    klavo::platform::get().setTopmost(GetHandle(), true);
}

bool mainFrame::WriteConfig(wxConfigBase* config) {
    if (!config) return true;
    debugLine("Klavo mainFrame::WriteConfig");
    const wxRect r = GetRect();
    if (IsIconized() ||
        !checkWindowInsideScreenRect({r.x, r.y, r.width, r.height}, appState().virtualScreen,
                                     allowOffscreen())) {
        debugLine("Klavo mainFrame::WriteConfig: invalid window position");
        return true;
    }
    debugLine(wxString::Format("mainFrame::WriteConfig: x=%d, y=%d", r.x, r.y));
    debugLine(wxString::Format("mainFrame::WriteConfig: w=%d, h=%d", r.width, r.height));
    if (r.x >= -3999 && r.y >= -3999) {
        config->Write("/UI/mainx", (long)r.x);
        config->Write("/UI/mainy", (long)r.y);
    }
    config->Write("/UI/mainw", (long)r.width);
    config->Write("/UI/mainh", (long)r.height);
    return true;
}

void mainFrame::onClose(wxCloseEvent& event) {
    setNoActivate(false);
    // The toolkit destroys the window during shutdown; the application
    // leaves its main loop now.
    if (wxTheApp) wxTheApp->ExitMainLoop();
    event.Veto(false);
}

// ---- placement -----------------------------------------------------------------

void mainFrame::moveToPosition(int code, bool animate) {
    const wxSize size = GetSize();
    const klavo::platform::Rect target =
        positionForCode(code, klavo::platform::get().workArea(), size.x, size.y);
    const wxPoint start = GetPosition();
    const double distance = std::hypot(target.x - start.x, target.y - start.y);
    if (!animate) {
        Move(target.x, target.y);
        return;
    }
    if (distance < 1) return;
    // 750 pixels per second, at least 100 ms; no input is processed meanwhile.
    const long duration = std::max(100L, static_cast<long>(distance * 1000 / 750));
    const wxLongLong begin = wxGetLocalTimeMillis();
    for (;;) {
        const long elapsed = (wxGetLocalTimeMillis() - begin).ToLong();
        const double f = std::min(1.0, double(elapsed) / duration);
        Move(start.x + int(f * (target.x - start.x)), start.y + int(f * (target.y - start.y)));
        if (elapsed > duration) break;
        wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_UI);
        wxMilliSleep(10);
    }
    Move(target.x, target.y);
}

bool mainFrame::keepInsideVirtualScreen(bool force) {
    if (!force && allowOffscreen()) return false;
    const auto& v = appState().virtualScreen;
    wxRect r = GetRect();
    const wxPoint before = r.GetPosition();
    if (r.x + r.width > v.x + v.width) r.x = v.x + v.width - r.width;
    if (r.y + r.height > v.y + v.height) r.y = v.y + v.height - r.height;
    if (r.x < v.x) r.x = v.x;
    if (r.y < v.y) r.y = v.y;
    if (r.GetPosition() == before) return false;
    Move(r.x, r.y);
    return true;
}

// ---- KeyboardHost ------------------------------------------------------------------

wxSize mainFrame::clientSize() const { return GetClientSize(); }

void mainFrame::setClientSize(int width, int height) {
    SetClientSize(width, height);
    // A window that is not shown yet reports its new size only once mapped;
    // the model asks again right away, so keep the minimum in step too.
    SetMinClientSize(wxSize(1, 1));
}

klavo::platform::Rect mainFrame::windowRect() const {
    const wxRect r = GetRect();
    return {r.x, r.y, r.width, r.height};
}

void mainFrame::moveWindow(int x, int y) { Move(x, y); }

wxSize mainFrame::screenSize() const {
    const int index = wxDisplay::GetFromWindow(this);
    const wxRect r = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetGeometry();
    return r.GetSize();
}

void mainFrame::invalidateRect(const wxRect& rect) { RefreshRect(rect, false); }

void mainFrame::refreshAll() { Refresh(false); }

void mainFrame::requestRelayout() {
    wxQueueEvent(this, new wxCommandEvent(EVT_KLAVO_RELAYOUT));
}

void mainFrame::placeAtLockPosition(int positionCode) { moveToPosition(positionCode, false); }

void mainFrame::freeze() { ++freezeCount_; }

void mainFrame::thaw() {
    if (freezeCount_ > 0 && --freezeCount_ == 0) Refresh(false);
}

void mainFrame::setBackgroundColour(const wxColour& colour) {
    background_ = colour;
    SetBackgroundColour(colour);
}

void mainFrame::applyTransparency(int percent) {
    klavo::platform::get().setAlpha(GetHandle(), percent <= 0 ? 255 : (100 - percent) * 255 / 100);
}

void mainFrame::keyMetricsChanged() { Refresh(false); }

// ---- events ------------------------------------------------------------------

void mainFrame::onRelayout(wxCommandEvent&) {
    if (!keyboard_) return;
    if (IsIconized()) Iconize(false);
    freeze();
    keyboard_->applyProfile();
    thaw();
    keyboard_->markAllDirty();
    Refresh(false);
    keyboard_->checkSize();
    const KeyboardProfile& profile = keyboard_->profile();
    if (profile.lockPosition == -1) {
        if (profile.posX != -1 && profile.posY != -1) Move(profile.posX, profile.posY);
    } else {
        moveToPosition(profile.lockPosition, false);
    }
}

void mainFrame::onPollTimer(wxTimerEvent&) {
    if (!keyboard_) return;
    keyboard_->pollCapsLock();
    if (++pollTicks_ % 6 == 0) {
        // Every 3 s: follow the keyboard layout of the foreground application.
        static std::uint32_t lastLayout = 0;
        const std::uint32_t layout = klavo::platform::get().currentLayoutId();
        if (layout != lastLayout) {
            lastLayout = layout;
            keyboard_->relabelFromForegroundLayout(true);
        }
    }
    lastForegroundWindow_ = klavo::platform::get().foregroundWindow();
}

void mainFrame::onIconize(wxIconizeEvent& event) {
    if (event.IsIconized()) {
        setNoActivate(false);
    } else {
        setNoActivate(true);
        if (lastForegroundWindow_) klavo::platform::get().activate(lastForegroundWindow_);
    }
    event.Skip();
}

void mainFrame::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (freezeCount_ > 0 || !keyboard_) return;
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    const bool fresh = !backBuffer_.IsOk() || backBuffer_.GetSize() != size;
    if (fresh) {
        backBuffer_.Create(size, 32);
        keyboard_->markAllDirty();
    }
    wxRegion region = fresh ? wxRegion(wxRect(size)) : GetUpdateRegion();
    for (wxRegionIterator it(region); it; ++it) paintInto(it.GetRect());
    wxMemoryDC mdc(backBuffer_);
    for (wxRegionIterator it(region); it; ++it) {
        const wxRect r = it.GetRect();
        dc.Blit(r.x, r.y, r.width, r.height, &mdc, r.x, r.y);
    }
}

void mainFrame::paintInto(const wxRect& area) {
    wxMemoryDC mdc(backBuffer_);
    mdc.SetClippingRegion(area);
    keyboard_->painter().paintBackground(mdc, backBuffer_.GetSize());
    const std::uint32_t visibleLayers = keyboard_->layers().visible;
    for (const auto& keyPtr : keyboard_->keys()) {
        KeyboardKey& key = *keyPtr;
        if (!key.visible || !(key.layerBit & visibleLayers)) continue;
        const KeyPaintSpec spec = keyboard_->paintSpec(key);
        if (!spec.rect.Intersects(area)) continue;
        auto picture = std::static_pointer_cast<KeyPicture>(key.picture);
        if (!picture) {
            picture = std::make_shared<KeyPicture>();
            key.picture = picture;
        }
        if (key.dirty) picture->markDirty();
        keyboard_->painter().paintKey(spec, *picture, mdc);
        key.dirty = false;
    }
}

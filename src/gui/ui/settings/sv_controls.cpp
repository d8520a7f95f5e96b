/*
 * Builds check boxes and text fields bound to registry entries. A factory looks the id up, returns
 * null for a missing id or an entry of the other kind, builds the control from the entry's current
 * value and then registers it with the manager. Each user change goes to the manager under the
 * control's id. A control unbinds itself on destruction unless the manager detached it first,
 * which nulls its pointer and so stops every later call into the manager.
 */
#include "gui/ui/settings/sv_controls.h"

#include "core/config/sv_manager.h"
#include "core/text/text_manager.h"

namespace {

// The label of an entry: the registry's translated label, or a translation
// made now when the registry was given no translator.
wxString labelOf(const SVEntry& entry) {
    if (entry.label.empty() || entry.label == entry.captionKey) return tr(entry.captionKey);
    return entry.label;
}

class SVCheckBox : public wxCheckBox, public SVControl {
public:
    SVCheckBox(SVManager& manager, wxWindow* parent, const SVEntry& entry, const wxPoint& position,
               const wxSize& size)
        : wxCheckBox(parent, entry.id, labelOf(entry), position, size, 0, wxDefaultValidator, "check"),
          manager_(&manager),
          id_(entry.id) {
        // The value is set before the handler is bound, and SetValue on a wxCheckBox raises no
        // wxEVT_CHECKBOX, so the initial state is not written back.
        SetValue(entry.boolValue);
        Bind(wxEVT_CHECKBOX, &SVCheckBox::onClick, this);
    }
    ~SVCheckBox() override {
        // manager_ is null after detachFromManager, so a box the manager has already let go of
        // never calls it again.
        if (manager_) manager_->unbindControl(this);
    }

    void showBool(bool value) override { SetValue(value); }
    void detachFromManager() override { manager_ = nullptr; }
    wxWindow* window() override { return this; }

private:
    void onClick(wxCommandEvent& event) {
        // The box already shows the new state, so false goes as the last argument; Skip then lets
        // any other handler of the click see it too.
        if (manager_) manager_->setBool(id_, event.IsChecked(), false);
        event.Skip();
    }

    SVManager* manager_;
    int id_;
};

class SVTextField : public wxTextCtrl, public SVControl {
public:
    SVTextField(SVManager& manager, wxWindow* parent, const SVEntry& entry, const wxPoint& position,
                const wxSize& size)
        : wxTextCtrl(parent, entry.id, entry.textValue, position, size, 0, wxDefaultValidator, "text"),
          manager_(&manager),
          id_(entry.id) {
        // The initial text was passed to the wxTextCtrl constructor before this bind, so it does
        // not reach onText.
        Bind(wxEVT_TEXT, &SVTextField::onText, this);
    }
    ~SVTextField() override {
        if (manager_) manager_->unbindControl(this);
    }

    // ChangeValue: no change notification, so the value does not come back.
    void showText(const wxString& value) override { ChangeValue(value); }
    void detachFromManager() override { manager_ = nullptr; }
    wxWindow* window() override { return this; }

private:
    void onText(wxCommandEvent& event) {
        // Each edit sends the whole current text, not just the change.
        if (manager_) manager_->setTextValue(id_, GetValue(), false);
        event.Skip();
    }

    SVManager* manager_;
    int id_;
};

}  // namespace

wxCheckBox* createCheckBox(SVManager& manager, wxWindow* parent, int id, const wxPoint& position,
                           const wxSize& size) {
    const SVEntry* entry = manager.find(id);
    if (!entry || entry->kind != SV_KIND_BOOL) return nullptr;
    auto* box = new SVCheckBox(manager, parent, *entry, position, size);
    // Registration comes only after the control exists, so the manager never holds a half-built
    // control.
    manager.bindControl(id, box);
    return box;
}

wxTextCtrl* createTextField(SVManager& manager, wxWindow* parent, int id, const wxPoint& position,
                            const wxSize& size) {
    const SVEntry* entry = manager.find(id);
    if (!entry || entry->kind != SV_KIND_TEXT) return nullptr;
    auto* field = new SVTextField(manager, parent, *entry, position, size);
    manager.bindControl(id, field);
    return field;
}

// Returns the window side of the bound SVControl, so a caller gets a plain wxWindow without
// knowing the concrete class.
wxWindow* findControl(const SVManager& manager, int id) {
    SVControl* control = manager.control(id);
    return control ? control->window() : nullptr;
}

/*
 * Builds the HTML message dialog's page and decides its behaviour without any window: messageHtml
 * fills the template with the image that htmlMessageIconFile picks and the message, autoCloseText
 * words the countdown that HtmlMessageCountdown::tick runs down, and htmlMessageLink and
 * htmlMessageResourceAllowed judge clicked links and embedded resources.
 */
#include "core/app/html_message_model.h"

#include "core/text/text_manager.h"

const char* const HTML_MESSAGE_TEMPLATE =
    "<html><body bgcolor=white link=#960000><table border=0 cellspacing=0 cellpadding=4>"
    "<tr><td valign=middle>#icon#</td><td>%s</td></tr></table></body></html>";

namespace {
// The toolkit's message-box icon flags.
constexpr long ICON_EXCLAMATION = 0x100;
constexpr long ICON_HAND = 0x200;
constexpr long ICON_QUESTION = 0x400;
constexpr long ICON_INFORMATION = 0x800;
}  // namespace

wxString htmlMessageIconFile(long iconKind) {
    switch (iconKind) {
    // Information and exclamation share one image; a combination of flags or any other value gets
    // none.
    case ICON_INFORMATION:
    case ICON_EXCLAMATION: return "icon_information_32.png";
    case ICON_HAND: return "icon_warning_32.png";
    case ICON_QUESTION: return "icon_question_32.png";
    default: return wxString();
    }
}

wxString messageHtml(const wxString& message, long iconKind) {
    wxString page = HTML_MESSAGE_TEMPLATE;
    wxString icon = htmlMessageIconFile(iconKind);
    wxString image = icon.empty() ? wxString() : wxString::Format("<img src=\"memory:%s\">", icon);
    // The icon goes in before the message, so an "#icon#" inside the message stays as written.
    page.Replace("#icon#", image);
    // Replace rather than format: the message may hold "%" of its own.
    page.Replace("%s", message, false);
    return page;
}

wxString autoCloseText(int seconds) {
    // A translation file is outside input: its text is never used as a
    // format string.
    wxString text = tr("AUTOCLOSE_MSG");
    // Every "%d" in the translation gets the number.
    text.Replace("%d", wxString::Format("%d", seconds));
    return text;
}

bool HtmlMessageCountdown::tick() {
    if (!active()) return false;
    // Starting at 3, the first two ticks leave 2 and 1 and return false; the third reaches 0, sets
    // both flags and returns true, after which active() is false and further ticks do nothing.
    --secondsLeft_;
    if (secondsLeft_ > 0) return false;
    closedAutomatically_ = true;
    if (callerClosed_) *callerClosed_ = true;
    return true;
}

HtmlMessageLink htmlMessageLink(const wxString& target) {
    HtmlMessageLink link;
    // Compared exactly, before lower-casing: "AutoUpdate" is treated as an ordinary link that ends
    // with OK and opens nothing.
    if (target == "autoupdate") {
        link.endCode = HTML_MESSAGE_AUTOUPDATE;
        return link;
    }
    wxString lower = target.Lower();
    link.open = lower.StartsWith("http://") || lower.StartsWith("https://") || lower.StartsWith("mailto:");
    return link;
}

// Case-sensitive prefix, so "MEMORY:x" is refused.
bool htmlMessageResourceAllowed(const wxString& url) { return url.StartsWith("memory:"); }

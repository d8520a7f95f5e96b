// A small X application for the end-to-end tests: a window titled
// "Klavo key sink" that takes the focus and writes every character it
// receives (through the input method, so dead keys compose) to a file, and
// every key press as a line "key KEYSYM" to a second file.
//
// usage: key_sink TEXTFILE KEYFILE
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <clocale>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: key_sink TEXTFILE KEYFILE\n");
        return 2;
    }
    std::setlocale(LC_ALL, "");
    if (!XSupportsLocale()) std::setlocale(LC_ALL, "C.UTF-8");
    XSetLocaleModifiers("@im=none");
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 1;
    std::FILE* text = std::fopen(argv[1], "w");
    std::FILE* keys = std::fopen(argv[2], "w");
    if (!text || !keys) return 1;
    const int screen = DefaultScreen(d);
    Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 10, 10, 400, 200, 1, BlackPixel(d, screen),
                                   WhitePixel(d, screen));
    XStoreName(d, w, "Klavo key sink");
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(d, w, &hints);
    XSelectInput(d, w, KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask);
    XMapWindow(d, w);
    XIM im = XOpenIM(d, nullptr, nullptr, nullptr);
    XIC ic = im ? XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w,
                            XNFocusWindow, w, nullptr)
                : nullptr;
    if (ic) XSetICFocus(ic);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (XFilterEvent(&e, None)) continue;
        if (e.type == FocusIn) {
            std::fprintf(keys, "focus in\n");
            std::fflush(keys);
        } else if (e.type == FocusOut) {
            std::fprintf(keys, "focus out\n");
            std::fflush(keys);
        } else if (e.type == KeyPress) {
            char buf[64] = {};
            KeySym sym = NoSymbol;
            Status status = 0;
            int n = ic ? Xutf8LookupString(ic, &e.xkey, buf, sizeof buf - 1, &sym, &status)
                       : XLookupString(&e.xkey, buf, sizeof buf - 1, &sym, nullptr);
            const char* name = sym != NoSymbol ? XKeysymToString(sym) : nullptr;
            std::fprintf(keys, "key %s\n", name ? name : "?");
            std::fflush(keys);
            const bool chars = !ic || status == XLookupChars || status == XLookupBoth;
            if (n > 0 && chars) {
                std::fwrite(buf, 1, n, text);
                std::fflush(text);
            }
        }
    }
}

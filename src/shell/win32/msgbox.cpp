/*
 * Sends each box through VsMessageBox, where a set hook takes the place of MessageBoxA. Say and
 * Ask fix the buttons; BoxReporter also picks the owner and turns the button pressed into a
 * vs::Answer.
 */
#include "shell/win32/msgbox.h"

#include "shell/win32/app.h"

static MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

void SetMessageBoxHook(MessageBoxHook hook) {
    Hook() = std::move(hook);
}

int VsMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    if (Hook()) return Hook()(owner, text, caption, type);
    return MessageBoxA(owner, text, caption, type);
}

void Say(HWND owner, const char* text, const char* caption) {
    VsMessageBox(owner, text, caption, MB_OK);
}

int Ask(HWND owner, const char* text, const char* caption) {
    return VsMessageBox(owner, text, caption, MB_YESNOCANCEL);
}

vs::Answer BoxReporter::Message(std::string_view text, std::string_view caption, unsigned kind) {
    HWND w = owner;
    if (kind & vs::kOwnerFrame) w = hFrame;
    // Tested last, so the desktop wins when both owner bits are set.
    if (kind & vs::kOwnerDesktop) w = GetDesktopWindow();
    // A string_view need not end in a zero, which c_str() guarantees.
    std::string t(text), c(caption);
    switch (VsMessageBox(w, t.c_str(), c.c_str(), kind & 0xFFFF)) {
        case IDYES:
            return vs::Answer::Yes;
        case IDNO:
            return vs::Answer::No;
        case IDCANCEL:
            return vs::Answer::Cancel;
        default:
            return vs::Answer::Ok;
    }
}

#include "shell/win32/msgbox.h"

#include "shell/win32/app.h"

static MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

int VsMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    if (Hook()) return Hook()(owner, text, caption, type);
    return MessageBoxA(owner, text, caption, type);
}

vs::Answer BoxReporter::Message(std::string_view text, std::string_view caption, unsigned kind) {
    HWND owner = nullptr;
    if (kind & vs::kOwnerFrame) owner = hFrame;
    if (kind & vs::kOwnerDesktop) owner = GetDesktopWindow();
    std::string t(text), c(caption);
    switch (VsMessageBox(owner, t.c_str(), c.c_str(), kind & 0xFFFF)) {
        case IDYES: return vs::Answer::Yes;
        case IDNO: return vs::Answer::No;
        case IDCANCEL: return vs::Answer::Cancel;
        default: return vs::Answer::Ok;
    }
}

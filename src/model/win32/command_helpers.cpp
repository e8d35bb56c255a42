/*
 * Thin wrappers that fix the buttons of a message box and turn the open dialog's zero for success
 * into a true result.
 */
#include "model/win32/command_helpers.h"

#include "shell/win32/msgbox.h"

void Say(HWND frame, const char* text, const char* caption) {
    VsMessageBox(frame, text, caption, MB_OK);
}

int AskSave(HWND frame, const char* text, const char* caption) {
    return VsMessageBox(frame, text, caption, MB_YESNOCANCEL);
}

bool AskOpen(const FileFilters& filters, const char* title, const char* defExt, std::string& path,
             DWORD extra) {
    return OpenDlg(filters, title, defExt, path, extra) == 0;
}

#include "shell/win32/help.h"

#include <filesystem>
#include <string>

#include "core/fileio.h"
#include "shell/help.h"
#include "shell/win32/app.h"
#include "shell/win32/mdi.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"
#include "shell/win32/process.h"
#include "shell/workspace.h"

namespace {

HelpEngineHook& Hook() {
    static HelpEngineHook hook;
    return hook;
}

void HelpEngine(HWND owner, const std::string& file, UINT command, ULONG_PTR data) {
    if (Hook())
        Hook()(owner, file, command, data);
    else
        WinHelpA(owner, file.c_str(), command, data);
}

std::string ProgramDir() {
    char path[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A path that fills the buffer has been cut and is dropped like a failed call. The empty text
    // has no slash, so the result is ".".
    std::string p(path, n < sizeof path ? n : 0);
    size_t slash = p.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

HWND FindManualWindow() {
    char cls[16];
    for (HWND w = hMdiC ? GetWindow(hMdiC, GW_CHILD) : nullptr; w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetClassNameA(w, cls, sizeof cls) && std::string(cls) == "Manual") return w;
    return nullptr;
}

// The manual inside the workbench, its section's first line at the top of
// the window; one window, reused. False when the page cannot be read.
bool ShowManualWindow(const std::string& manual, int context) {
    vs::Bytes page;
    if (vs::ReadWhole(manual, page) != 0) return false;
    vs::ManualText m = vs::ManualAsText(
        std::string_view(reinterpret_cast<const char*>(page.data()), page.size()), context);
    HWND w = FindManualWindow();
    if (!w) w = CrearMdiCh("Manual", kManualTitle);
    HWND edit = w ? GetWindow(w, GW_CHILD) : nullptr;
    if (!edit) return false;
    RestoreMdiCh(w);
    SetWindowTextA(edit, m.text.c_str());
    LRESULT line = SendMessageA(edit, EM_LINEFROMCHAR, WPARAM(m.at), 0);
    SendMessageA(edit, EM_SETSEL, WPARAM(m.at), LPARAM(m.at));
    int first = int(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageA(edit, EM_LINESCROLL, 0, LPARAM(line - first));
    SetFocus(edit);
    return true;
}

}  // namespace

const char kManualTitle[] = "VornStudio manual";

LRESULT CALLBACK ManualFunc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE: {
            HWND edit = CreateWindowA(
                "EDIT", nullptr,
                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 0,
                0, 0, 0, w, nullptr, hInst, nullptr);
            if (edit) SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);
            break;
        }
        case WM_SIZE:
            if (HWND edit = GetWindow(w, GW_CHILD))
                MoveWindow(edit, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
            break;  // the MDI child procedure still needs it
        case WM_SETFOCUS:
            if (HWND edit = GetWindow(w, GW_CHILD)) SetFocus(edit);
            return 0;
    }
    return DefMDIChildProcA(w, msg, wp, lp);
}

void SetHelpEngineHook(HelpEngineHook hook) {
    Hook() = std::move(hook);
}

void OpenHelp(HWND owner, int context) {
    std::string hlp = vs::Ws().WorkPath + "\\" + vs::kHelpFile;
    std::error_code ec;
    if (std::filesystem::is_regular_file(hlp, ec)) {
        if (context == vs::kHelpContents)
            HelpEngine(owner, hlp, HELP_CONTENTS, 1);
        else
            HelpEngine(owner, hlp, HELP_CONTEXT, ULONG_PTR(context));
        return;
    }
    // We ship no help-engine file: the manual stands in for it.
    std::string manual = ProgramDir() + "\\" + vs::kManualFile;
    ProcessRequest rq;
    rq.commandLine = vs::ManualAddress(manual, context);
    rq.open = true;
    ProcessAnswer a =
        std::filesystem::is_regular_file(manual, ec) ? StartProcess(rq) : ProcessAnswer{};
    if (!a.started && !ShowManualWindow(manual, context)) {
        std::string text = "Cannot open the manual " + manual;
        VsMessageBox(owner, text.c_str(), "Help", MB_OK | MB_ICONSTOP);
    }
}

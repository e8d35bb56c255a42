/*
 * Opens help at a context number, in the Windows help engine when its file is in the work folder,
 * else through the manual kept beside the program. The hook stands in for the engine call only;
 * the manual goes through StartProcess either way.
 */
#include "shell/win32/help.h"

#include <filesystem>
#include <string>

#include "shell/help.h"
#include "shell/win32/msgbox.h"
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

}  // namespace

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
    // A missing manual gives an answer that was not started, so it ends in the same message as a
    // failed start.
    ProcessAnswer a =
        std::filesystem::is_regular_file(manual, ec) ? StartProcess(rq) : ProcessAnswer{};
    if (!a.started) {
        std::string text = "Cannot open the manual " + manual;
        VsMessageBox(owner, text.c_str(), "Help", MB_OK | MB_ICONSTOP);
    }
}

/*
 * Turns an open or save request into a call of the system's common dialog, or of the hook when one
 * is set, and its answer into 0 or 1 plus a path. OpenDlg and SaveDlg share FileDlg, which builds
 * the flags, gets the answer from RunDialog and then checks the path's length and reports errors.
 * A hook replaces only RunDialog's part, so its answers meet the same checks and messages.
 */
#include "shell/win32/filedlg.h"

#include <windows.h>
#include <commdlg.h>
#include <cderr.h>

#include "shell/win32/app.h"
#include "shell/win32/msgbox.h"

static FileDlgHook& Hook() {
    static FileDlgHook hook;
    return hook;
}

void SetFileDlgHook(FileDlgHook hook) {
    Hook() = std::move(hook);
}

// The common dialog library pulls several others in when it loads: loaded
// when a file dialog is first needed, not before the first window.
struct CommonDialogs {
    using Run = BOOL(WINAPI*)(OPENFILENAMEA*);
    Run open = nullptr, save = nullptr;
    DWORD(WINAPI* error)() = nullptr;
};

static const CommonDialogs& Comdlg() {
    // Runs once, at the first use. The library is not released, so the pointers stay valid; after
    // a failed load they stay null, and later calls do not try again.
    static const CommonDialogs d = [] {
        CommonDialogs c;
        if (HMODULE m = LoadLibraryA("comdlg32.dll")) {
            c.open = reinterpret_cast<CommonDialogs::Run>(
                reinterpret_cast<void*>(GetProcAddress(m, "GetOpenFileNameA")));
            c.save = reinterpret_cast<CommonDialogs::Run>(
                reinterpret_cast<void*>(GetProcAddress(m, "GetSaveFileNameA")));
            c.error = reinterpret_cast<DWORD(WINAPI*)()>(
                reinterpret_cast<void*>(GetProcAddress(m, "CommDlgExtendedError")));
        }
        return c;
    }();
    return d;
}

static FileDlgAnswer RunDialog(const FileDlgRequest& rq) {
    if (Hook()) return Hook()(rq);
    // The common dialog takes the filter as pairs of zero-ended texts.
    std::string filter;
    for (const auto& [desc, pattern] : rq.filters) {
        filter += desc + '\0';
        filter += pattern + '\0';
    }
    // The extra zero ends the list: {"Files (*.cpp)", "*.cpp"} alone becomes "Files (*.cpp)",
    // zero, "*.cpp", zero, zero.
    filter += '\0';
    char name[256] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = nullptr;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = name;
    ofn.nMaxFile = 255;
    ofn.lpstrTitle = rq.title.c_str();
    // The dialog wants the extension without its dot.
    std::string ext = !rq.defExt.empty() && rq.defExt[0] == '.' ? rq.defExt.substr(1) : rq.defExt;
    ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
    ofn.Flags = rq.flags;
    const CommonDialogs& dlg = Comdlg();
    CommonDialogs::Run run = rq.save ? dlg.save : dlg.open;
    FileDlgAnswer a;
    if (!run) {
        // No common dialog library: reported as a failure to initialise.
        a.error = CDERR_INITIALIZATION;
        return a;
    }
    if (run(&ofn)) {
        a.chosen = true;
        a.path = name;
    } else {
        // The library reports 0 here when the user merely cancelled.
        a.error = dlg.error ? dlg.error() : CDERR_INITIALIZATION;
    }
    return a;
}

const char kPathTooLong[] =
    "The path is too long for the VORN files (at most 254 characters). Choose a shorter one.";

static int FileDlg(bool save, const FileFilters& filters, const char* title, const char* defExt,
                   std::string& name, DWORD extra) {
    name.clear();
    DWORD flags = extra | OFN_HIDEREADONLY | (save ? 0 : OFN_FILEMUSTEXIST);
    FileDlgAnswer a = RunDialog({save, filters, title, defExt ? defExt : "", flags});
    // A path of 254 characters passes; one of 255 leaves no room for the closing zero in a
    // 255-byte field and gets the message below.
    if (a.chosen && a.path.size() < 255) {
        name = a.path;
        return 0;
    }
    if (a.chosen) {
        // Cut to its field, the name would stand for another file.
        VsMessageBox(nullptr, kPathTooLong, "WARNING", MB_OK | MB_ICONSTOP);
        return 1;
    }
    // A cancel stores 0 here as well, replacing an earlier error, and shows no message.
    Errval = a.error;
    if (Errval != 0)
        VsMessageBox(nullptr, "It can not read the file", "WARNING", MB_OK | MB_ICONSTOP);
    return 1;
}

int OpenDlg(const FileFilters& f, const char* title, const char* defExt, std::string& name,
            DWORD extra) {
    return FileDlg(false, f, title, defExt, name, extra);
}

int SaveDlg(const FileFilters& f, const char* title, const char* defExt, std::string& name,
            DWORD extra) {
    return FileDlg(true, f, title, defExt, name, extra);
}

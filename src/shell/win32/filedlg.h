// The open and save file dialogs, the only way the workbench asks for a file
// name, so that tests can answer them.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using FileFilters = std::vector<std::pair<std::string, std::string>>;  // description, pattern

struct FileDlgRequest {
    bool save;
    FileFilters filters;
    std::string title, defExt;
    DWORD flags;  // OFN_ options as the dialog is given them
};
struct FileDlgAnswer {
    bool chosen = false;
    std::string path;
    DWORD error = 0;  // extended error when not chosen; 0 is a cancel
};
using FileDlgHook = std::function<FileDlgAnswer(const FileDlgRequest&)>;
void SetFileDlgHook(FileDlgHook hook);

// 0 when a file was chosen (its full path in name), else 1 (a failure sets
// Errval). The extra options are added to the ones every dialog has.
int OpenDlg(const FileFilters& filters, const char* title, const char* defExt, std::string& name,
            DWORD extra);
int SaveDlg(const FileFilters& filters, const char* title, const char* defExt, std::string& name,
            DWORD extra);
// Shown when the chosen path does not fit the files' 255-byte fields.
extern const char kPathTooLong[];

// The open dialog; true with the chosen path.
inline bool AskOpen(const FileFilters& filters, const char* title, const char* defExt,
                    std::string& path, DWORD extra = 0) {
    return OpenDlg(filters, title, defExt, path, extra) == 0;
}

// The Tags and Results dialogs work alike: a list of names kept in the
// dialog until "Close" writes the whole file.
#pragma once
#include <windows.h>

#include <string>

#include "shell/win32/filedlg.h"

struct NameListKind {
    const char* caption;    // of the empty-name message
    bool markEveryAdd;      // any "Add" marks the list changed
    bool clearOnDuplicate;  // a name already listed still clears the edit
    const char* untitled;   // name of a file never saved
    FileFilters filters;    // of the save dialog asking for a name
    const char* saveTitle;
    const char* defExt;
    std::string& fileName;
    int& type;  // 0 new, 1 open
    int& mod;
    bool identifiers;  // the names are C++ names in the generated sources
};

INT_PTR NameListProc(const NameListKind& k, HWND dlg, UINT msg, WPARAM wp);

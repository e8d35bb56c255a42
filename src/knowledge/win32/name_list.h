// The Tags and Results dialogs work alike: a list of names kept in the
// dialog until "Close" writes the whole file.
#pragma once
#include <windows.h>

#include <string>

#include "knowledge/win32/knowledge_dialogs.h"
#include "shell/win32/filedlg.h"
#include "shell/win32/msgbox.h"

struct NameListKind {
    const char* caption;    // of the empty-name message
    bool markEveryAdd;      // any "Add" marks the list changed
    bool clearOnDuplicate;  // a name already listed still clears the edit
    const char* untitled;   // name of a file never saved
    FileFilters filters;    // of the save dialog asking for a name
    const char* saveTitle;
    const char* defExt;
    bool identifiers;  // the names are C++ names in the generated sources
};

// The dialog's state (DialogState) for one opening.
struct NameList {
    NameList(const NameListKind& kind, const ResourceOpen& open)
        : kind(kind), request(open), fileName(open.file) {}
    const NameListKind& kind;
    ResourceOpen request;
    std::string fileName;  // Save As on "Close" may rename it
    int mod = 0;
    BoxReporter boxes;
};

// Runs the dialog template of that name modally on the list (a test answers
// it by that name, with the request).
void RunNameList(HWND owner, const char* name, NameList& list);

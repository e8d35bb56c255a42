// "New VORN Resource" and "Open VORN Resource".
#include <windows.h>
#include <commdlg.h>

#include "knowledge/knwfiles.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "shell/win32/filedlg.h"

// A facts base gets its file name before its dialog opens, so leaving the save dialog opens
// nothing.
void NewKnowledge(HWND frame) {
    std::string name;
    if (SaveDlg({{"Facts Base Resource (*.fac)", "*.fac"}, {" All Files (*.*)", "*.*"}},
                "Save Facts Base As...", ".fac", name, OFN_OVERWRITEPROMPT) != 0)
        return;
    FactsBaseDialog(frame, {name, false});
}

// The name has to equal the untitled name in the Tags kind: "Close" compares the two and asks for
// a real file name only when they match.
void NewTag(HWND frame) {
    TagsDialog(frame, {"untitled.tag", false});
}

void NewResult(HWND frame) {
    ResultsDialog(frame, {"untitled.rst", false});
}

void OpenResource(HWND frame) {
    std::string name;
    if (OpenDlg({{"Tags (*.tag)", "*.tag"},
                 {" Results (*.rst)", "*.rst"},
                 {" Facts Base (*.fac)", "*.fac"},
                 {"All files(*.*)", "*.*"}},
                "Open Resource", ".tag", name, 0) != 0)
        return;
    // The kind comes from the file's name and not from the filter picked in the dialog; a name of
    // no known kind opens nothing.
    switch (vs::KindOfResource(name)) {
        case vs::ResourceKind::Tags:
            TagsDialog(frame, {name, true});
            break;
        case vs::ResourceKind::Results:
            ResultsDialog(frame, {name, true});
            break;
        case vs::ResourceKind::Facts:
            FactsBaseDialog(frame, {name, true});
            break;
        case vs::ResourceKind::None:
            break;
    }
}

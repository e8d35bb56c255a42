// "New VORN Resource" and "Open VORN Resource".
#include <windows.h>
#include <commdlg.h>

#include "knowledge/knwfiles.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "model/win32/handover.h"
#include "shell/win32/commands.h"
#include "shell/win32/filedlg.h"

void NewKnowledge(HWND frame) {
    std::string name;
    if (SaveDlg({{"Facts Base Resource (*.fac)", "*.fac"}, {" All Files (*.*)", "*.*"}},
                "Save Facts Base As...", ".fac", name, OFN_OVERWRITEPROMPT) != 0)
        return;
    Knw().KTyp = 0;
    Knw().KnowFileName = name;
    FactsBaseDialog(frame);
}

void NewTag(HWND frame) {
    TagsFileName = "untitled.tag";
    TagType = 0;
    TagsDialog(frame);
}

void NewResult(HWND frame) {
    ResultFileName = "untitled.rst";
    ResType = 0;
    ResultsDialog(frame);
}

void OpenResource(HWND frame) {
    std::string name;
    if (OpenDlg({{"Tags (*.tag)", "*.tag"},
                 {" Results (*.rst)", "*.rst"},
                 {" Facts Base (*.fac)", "*.fac"},
                 {"All files(*.*)", "*.*"}},
                "Open Resource", ".tag", name, 0) != 0)
        return;
    switch (vs::KindOfResource(name)) {
        case vs::ResourceKind::Tags:
            TagsFileName = name;
            TagType = 1;
            TagsDialog(frame);
            break;
        case vs::ResourceKind::Results:
            ResultFileName = name;
            ResType = 1;
            ResultsDialog(frame);
            break;
        case vs::ResourceKind::Facts:
            Knw().KnowFileName = name;
            Knw().KTyp = 1;
            FactsBaseDialog(frame);
            break;
        case vs::ResourceKind::None:
            break;
    }
}

#include "shell/win32/findmarks.h"

#include <string>
#include <vector>

#include "rules/findingplace.h"
#include "shell/win32/app.h"
#include "shell/win32/editor.h"
#include "shell/win32/listbox_lines.h"
#include "shell/win32/richedit.h"

namespace {

std::vector<vs::LocatedFinding> ListedFindings() {
    std::vector<vs::LocatedFinding> all;
    for (HWND w : {hMessage, hDeep}) {
        HWND list = w && IsWindow(w) ? GetWindow(w, GW_CHILD) : nullptr;
        if (!list) continue;
        ListBoxLines box(list);
        std::vector<std::string> lines;
        for (int i = 0, n = box.Count(); i < n; ++i) lines.push_back(box.Text(i));
        for (auto& f : vs::LocateFindings(lines)) all.push_back(std::move(f));
    }
    return all;
}

void Mark(HWND editor, const std::vector<vs::LocatedFinding>& all) {
    HWND ctl = GetWindow(editor, GW_CHILD);
    if (!IsRulesEdit(ctl)) return;
    const std::string title = WindowTitle(editor);
    std::vector<LineFinding> mine;
    for (const auto& f : all)
        if (lstrcmpiA(f.place.rulesFile.c_str(), title.c_str()) == 0)
            mine.push_back({f.place.line, f.text});
    MarkFindings(ctl, mine);
}

}  // namespace

void MarkEditorFindings(HWND only) {
    if (!hMdiC) return;
    const std::vector<vs::LocatedFinding> all = ListedFindings();
    if (only) {
        if (IsEditor(only)) Mark(only, all);
        return;
    }
    for (HWND w = GetWindow(hMdiC, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsEditor(w)) Mark(w, all);
}

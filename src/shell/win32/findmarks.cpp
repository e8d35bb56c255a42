/*
 * Gathers the lines of both message windows that have a place, then hands each coloured editor
 * those whose rules file matches its title. The gathering is done once per call and shared by the
 * editors visited.
 */
#include "shell/win32/findmarks.h"

#include <optional>
#include <string>
#include <vector>

#include "rules/findingplace.h"
#include "shell/win32/app.h"
#include "shell/win32/editor.h"
#include "shell/win32/controls.h"
#include "shell/win32/findingrows.h"
#include "shell/win32/richedit.h"

namespace {

// The rows of the message windows that point into a rules file, each with
// the place it was listed with.
std::vector<vs::ListRow> ListedFindings() {
    std::vector<vs::ListRow> all;
    for (HWND w : {hMessage, hDeep}) {
        // The handle may outlive its window, hence IsWindow before its first child is taken as the
        // list.
        HWND list = w && IsWindow(w) ? GetWindow(w, GW_CHILD) : nullptr;
        const FindingRows* rows = list ? RowsOf(w) : nullptr;
        if (!rows) continue;
        // Line i of the list box pairs with row i; a line beyond the recorded rows gets no place
        // and is skipped.
        std::vector<std::string> lines = ListRows(list);
        for (size_t i = 0; i < lines.size(); ++i)
            if (std::optional<vs::FindingPlace> place = rows->At(i))
                all.push_back({std::move(lines[i]), std::move(place)});
    }
    return all;
}

void Mark(HWND editor, const std::vector<vs::ListRow>& all) {
    HWND ctl = GetWindow(editor, GW_CHILD);
    if (!IsRulesEdit(ctl)) return;
    const std::string title = WindowTitle(editor);
    std::vector<LineFinding> mine;
    for (const auto& f : all)
        if (lstrcmpiA(f.place->rulesFile.c_str(), title.c_str()) == 0)
            mine.push_back({f.place->line, f.text});
    // Reached with an empty list too, when no finding names this editor's file.
    MarkFindings(ctl, mine);
}

}  // namespace

void MarkEditorFindings(HWND only) {
    if (!hMdiC) return;
    const std::vector<vs::ListRow> all = ListedFindings();
    if (only) {
        if (IsEditor(only)) Mark(only, all);
        return;
    }
    // The MDI client's children include windows that are not editors, so each is tested by class.
    for (HWND w = GetWindow(hMdiC, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsEditor(w)) Mark(w, all);
}

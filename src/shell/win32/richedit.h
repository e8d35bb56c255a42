// The coloured text control of an editor window: a RichEdit that paints the
// rule language as it is typed. The colours come from rules/colouring.h; this
// layer only moves text and formats between the control and that code.
// Plain text goes in and out; the control's own undo is replaced by one like
// the plain control's, so that painting leaves no trace in it.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "rules/colouring.h"

// A coloured text control, child `id` of parent; null when RichEdit is
// missing (the caller then makes a plain one).
HWND CreateRulesEdit(HWND parent, int id);
bool IsRulesEdit(HWND ctl);
COLORREF RulesColour(vs::ColourClass cls);
// The colour of the lines that carry a finding.
constexpr COLORREF kFindingBack = RGB(255, 228, 228);

struct LineFinding {
    long long line;  // counted from 0
    std::string message;
};
// Marks those lines (and unmarks the others); the control is left as it was.
void MarkFindings(HWND ctl, const std::vector<LineFinding>& findings);
bool HasFindings(HWND ctl);
// The message of the finding on the caret's line, or empty.
std::string FindingAtCaret(HWND ctl);
// Ctrl+Space lists the names that complete the one at the caret (the
// project's facts, results, local variables, DDE items and the keywords);
// F1 or the mouse resting on a fact shows its help. What they show now:
std::vector<std::string> CompletionItems(HWND ctl);  // empty: no list
std::string FactTip(HWND ctl);                       // empty: no help shown
// Paints the lines now in view that are not painted yet (the window paints
// them itself before it shows them).
void PaintVisibleLines(HWND ctl);

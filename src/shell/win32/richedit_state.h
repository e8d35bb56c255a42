// The state of a coloured text control and the helpers its two files share:
// richedit.cpp (text, colours, undo) and completion.cpp (the names list and
// a fact's help).
#pragma once
#include <windows.h>

#include <richedit.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "codegen/rulenames.h"
#include "rules/colouring.h"

namespace rulesedit {

inline constexpr char kProp[] = "VsRulesEdit";

// The last edit, undone (and then redone) as a whole, as the plain control
// does: the text of the lines it touched before and after it.
struct UndoStep {
    bool has = false;
    LONG start = 0, end = 0;  // control positions of those lines now
    std::string before;
};

// The names list of Ctrl+Space: a popup under the caret while a name is
// being completed from `start` on.
struct Completion {
    HWND list = nullptr;
    LONG start = 0;
    std::vector<vs::RuleName> names;  // the project's, read when the list opens
};

struct RulesEdit {
    WNDPROC orig = nullptr;
    Completion completion;
    HWND tip = nullptr;  // a fact's help, shown on F1 or hover
    vs::LineStates states;
    std::vector<LONG> starts{0};   // per line: the position it starts at
    LONG lineHeight = 10;          // pixels, measured once there are two lines
    std::vector<uint8_t> painted;  // per line: colours applied
    std::map<size_t, std::string> findings;
    // What the painted lines show, text and each character's class, so that
    // an edit formats only the characters whose colour changes.
    struct Shown {
        std::string text;
        std::vector<vs::ColourClass> cls;
    };
    std::unordered_map<size_t, Shown> shown;
    int typedClass = -1;  // the class given to the character being typed
    LONG formatEnd = -1;  // where the last format ended
    // The edit being painted: the characters from editStart to editEnd are
    // new, the others were there before (positions after the edit).
    LONG editStart = 0, editEnd = 0;
    UndoStep undo;
    bool busy = false;  // inside a paint: the messages it sends are not edits
};

inline RulesEdit* StateOf(HWND w) {
    return static_cast<RulesEdit*>(GetPropA(w, kProp));
}

inline LRESULT Orig(HWND w, const RulesEdit& s, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
    return CallWindowProcA(s.orig, w, msg, wp, lp);
}

LONG Length(HWND w, const RulesEdit& s);
// Lines and positions go by the line starts kept in RulesEdit.
size_t LineOfPos(const RulesEdit& s, LONG pos);
// The start of the line after `line`, or the end of the text.
LONG NextStart(const RulesEdit& s, size_t line, LONG length);
// The end of the line's text, before its line end.
LONG TextEnd(const RulesEdit& s, size_t line, LONG length);
// The text of positions [from, to), a line end as CR alone.
std::string Range(HWND w, const RulesEdit& s, LONG from, LONG to);
LONG Caret(HWND w, const RulesEdit& s);
// Runs an editing message, recolours what it changed and keeps its undo.
LRESULT Edit(HWND w, RulesEdit& s, UINT msg, WPARAM wp, LPARAM lp, bool undoing = false);

// completion.cpp
void OpenCompletion(HWND w, RulesEdit& s);
void CloseCompletion(RulesEdit& s);
// Follows the typing: the list narrows, or closes when nothing is left.
void Refilter(HWND w, RulesEdit& s);
// A key while the list is open; false for the keys the text takes.
bool CompletionKey(HWND w, RulesEdit& s, WPARAM key);
void ShowFactTip(HWND w, RulesEdit& s, LONG pos);
void CloseTip(RulesEdit& s);

}  // namespace rulesedit

// The dialog seam: each subsystem opens its dialogs through a typed entry of
// its own (a request in, a result out), which runs the template here; a test
// answers a dialog by its template name, with the request in hand.
#pragma once
#include <windows.h>

#include <any>
#include <functional>
#include <optional>
#include <string>

#include "shell/win32/dlgcolor.h"

// A dialog as a test sees it: its template name (as "Add_Box"), its owner
// and a copy of the request the entry was given.
struct DialogCall {
    std::string name;
    HWND owner;
    std::any request;
};
// A test's stand-in for the dialogs: returns the dialog's result, a value of
// the entry's result type, or nothing for the result of a dialog left at once.
using DialogHook = std::function<std::any(const DialogCall& call)>;
void SetDialogHook(DialogHook hook);
// The hook's answer to that dialog when a hook is set, else nothing.
std::optional<std::any> HookedDialog(const char* name, HWND owner, std::any request);

// A dialog's own state: given to DialogBoxParam, taken at WM_INITDIALOG into
// DWLP_USER and returned for every message after it (null before).
template <class State>
State* DialogState(HWND dlg, UINT msg, LPARAM lp) {
    if (msg == WM_INITDIALOG) SetWindowLongPtrA(dlg, DWLP_USER, lp);
    return reinterpret_cast<State*>(GetWindowLongPtrA(dlg, DWLP_USER));
}

// A typed dialog's procedure: the light gray of every dialog, then, from
// WM_INITDIALOG on, the handlers on its state: OnInit once, OnCommand for
// each WM_COMMAND (its id and notification code), and OnClose, when given,
// for the close box (else the dialog manager makes that an IDCANCEL).
template <class State, void (*OnInit)(HWND, State&), INT_PTR (*OnCommand)(HWND, State&, int, int),
          void (*OnClose)(HWND, State&) = nullptr>
INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    INT_PTR brush;
    if (DlgColor(msg, wp, brush)) return brush;
    State* s = DialogState<State>(dlg, msg, lp);
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            OnInit(dlg, *s);
            return TRUE;
        case WM_COMMAND:
            return OnCommand(dlg, *s, LOWORD(wp), HIWORD(wp));
        case WM_CLOSE:
            if constexpr (OnClose != nullptr) {
                OnClose(dlg, *s);
                return TRUE;
            }
            break;
    }
    return FALSE;
}

// The close box's handler of a dialog that ends there at once, whatever its
// cancel button does.
template <class State>
void EndAtClose(HWND dlg, State&) {
    EndDialog(dlg, 0);
}

// Runs the template of that name modally with state as its DialogState.
void RunDialogTemplate(const char* name, HWND owner, DLGPROC proc, void* state);

// A typed dialog: its state holds the request and the result (either may be
// missing). Runs the template with that state and returns its result; with
// the hook set, the hook gets the request instead and its answer is the
// result.
template <class State>
auto RunDialog(const char* name, HWND owner, DLGPROC proc, State& state) {
    std::any request;
    if constexpr (requires { state.request; }) request = state.request;
    std::optional<std::any> answer = HookedDialog(name, owner, std::move(request));
    if (!answer) RunDialogTemplate(name, owner, proc, &state);
    if constexpr (requires { state.result; }) {
        using Result = decltype(state.result);
        if (!answer) return state.result;
        const Result* r = std::any_cast<Result>(&*answer);
        return r ? *r : Result{};
    }
}

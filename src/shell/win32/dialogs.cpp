/*
 * Puts a replaceable hook in front of the modal dialog templates: HookedDialog answers from it
 * when one is set, and RunDialogTemplate opens the real box.
 */
#include "shell/win32/dialogs.h"

#include "shell/win32/app.h"

namespace {

// The test seam's hook: the one process-wide value here.
DialogHook& TestHook() {
    static DialogHook hook;
    return hook;
}

}  // namespace

void SetDialogHook(DialogHook hook) {
    TestHook() = std::move(hook);
}

std::optional<std::any> HookedDialog(const char* name, HWND owner, std::any request) {
    // No hook gives nullopt, which callers can tell from a hook that answered with an empty any.
    if (!TestHook()) return std::nullopt;
    return TestHook()({name, owner, std::move(request)});
}

void RunDialogTemplate(const char* name, HWND owner, DLGPROC proc, void* state) {
    DialogBoxParamA(hInst, name, owner, proc, LPARAM(state));
}

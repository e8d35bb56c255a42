// The one way the workbench shows a message box, so that tests can answer it.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "core/reporter.h"

using MessageBoxHook =
    std::function<int(HWND owner, const std::string& text, const std::string& caption, UINT type)>;

// With a hook set, it answers instead of the real message box (IDOK, IDYES, ...).
void SetMessageBoxHook(MessageBoxHook hook);
int VsMessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Reporter over VsMessageBox; kOwnerFrame and kOwnerDesktop pick the owner.
class BoxReporter : public vs::Reporter {
public:
    vs::Answer Message(std::string_view text, std::string_view caption, unsigned kind) override;
};

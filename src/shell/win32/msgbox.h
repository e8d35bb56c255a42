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

// A refusal or notice: OK button, no icon.
void Say(HWND owner, const char* text, const char* caption);
// The question before changes are discarded: IDYES, IDNO or IDCANCEL.
int Ask(HWND owner, const char* text, const char* caption);

// Reporter over VsMessageBox, its boxes owned by owner (a dialog that reports
// through it); vs::kOwnerFrame and vs::kOwnerDesktop in a message's kind
// pick the frame or the desktop instead.
class BoxReporter : public vs::Reporter {
  public:
    explicit BoxReporter(HWND owner = nullptr) : owner(owner) {}
    vs::Answer Message(std::string_view text, std::string_view caption, unsigned kind) override;
    HWND owner;
};

// A real frame in a fresh working directory, with the message-box and
// file-dialog seams answered by the test.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "shell/win32/app.h"
#include "shell/win32/filedlg.h"
#include "shell/win32/objects.h"
#include "shell/workspace.h"

struct ShownBox {
    std::string text, caption;
    UINT type;
};

// The dialog of this thread with that title, or null.
HWND ThreadDialog(const std::string& title);
// Runs `action` (a command that shows a modal dialog); once the dialog with
// that title is up, `script` runs inside its modal loop. False when no such
// dialog showed. The script may leave the dialog open (knowledge_driver.h's
// OnDialog is the stricter form).
bool InDialog(const std::string& title, std::function<void(HWND dlg)> script,
              const std::function<void()>& action);
// Every item of the menu, depth first: "popup > item = id", separators as "-".
std::vector<std::string> MenuItems(HMENU menu);
// The lines of a list window (an MDI child whose first child is its list).
std::vector<std::string> ListWindowLines(HWND window);
std::string TitleOf(HWND w);
// The editor windows among the MDI children, the top-most first.
std::vector<HWND> EditorWindows();
// The line (from 0) of the caret in an editor window.
LRESULT CaretLineOf(HWND editor);

class Workbench : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the frame and runs the workspace start-up, as the program does
    // before its About box.
    void Start();
    // Handles every message waiting in the queue.
    static void Pump();
    void Command(int id);
    // A double click on that line of a list window's list.
    static void DoubleClickLine(HWND window, int line);
    std::string Path(const std::string& name) const { return dir + "\\" + name; }
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& path) const;
    // An editor window with that title and text, marked modified or not.
    HWND MakeEditor(const char* title, const char* text, bool modified);

    std::string dir;
    HWND frame = nullptr;
    std::vector<ShownBox> shown;
    std::deque<int> answers;  // IDYES, IDNO, IDCANCEL ...; IDOK when empty
    std::vector<FileDlgRequest> dialogs;
    std::deque<FileDlgAnswer> dialogAnswers;  // cancel when empty
};

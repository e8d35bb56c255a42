// The workbench with the dialogs of the project and system commands answered
// by the test, and helpers to read the list windows and the menu.
#pragma once
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/dat.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "shell/win32/commands.h"
#include "shell/win32/editing.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/objects.h"
#include "shell/workspace.h"
#include "shell/win32/app.h"
#include "shell/win32/controls.h"
#include "shell/win32/editor.h"
#include "shell/win32/resource.h"
#include "workbench.h"

// A command refused with a plain message box, before any file dialog.
struct Refusal {
    int id;
    const char* text;
    const char* caption;
};

struct OpenedDialog {
    std::string name;
    HWND owner;
    std::any request;  // a copy of what the command asked of the dialog
};

class Commands : public Workbench {
  protected:
    void SetUp() override {
        Workbench::SetUp();
        SetDialogHook([this](const DialogCall& call) {
            opened.push_back({call.name, call.owner, call.request});
            if (during) {
                auto run = std::move(during);
                during = nullptr;
                run();
            }
            return std::any{};
        });
    }
    void TearDown() override {
        SetDialogHook(nullptr);
        Workbench::TearDown();
    }

    // The next file dialog returns that path.
    void Choose(const std::string& path) { dialogAnswers.push_back({true, path, 0}); }
    void ChooseAndRun(int id, const std::string& path) {
        Choose(path);
        Command(id);
    }

    static HWND ListOf(vs::WindowRef window) { return GetWindow(HWND(window), GW_CHILD); }
    static std::vector<std::string> Lines(vs::WindowRef window) { return ListRows(ListOf(window)); }
    static void Select(vs::WindowRef window, int line) {
        SendMessageA(ListOf(window), LB_SETCURSEL, WPARAM(line), 0);
    }
    // A double click on that line, as the list reports it to its window.
    void DoubleClick(vs::WindowRef window, int line) {
        Select(window, line);
        SendMessageA(HWND(window), WM_COMMAND, MAKEWPARAM(0, LBN_DBLCLK), LPARAM(ListOf(window)));
        Pump();
    }
    void ExpectRefusal(const Refusal& r) {
        shown.clear();
        dialogs.clear();
        Command(r.id);
        ASSERT_EQ(shown.size(), 1u) << r.id;
        EXPECT_EQ(shown[0].text, r.text) << r.id;
        EXPECT_EQ(shown[0].caption, r.caption) << r.id;
        EXPECT_EQ(shown[0].type, UINT(MB_OK)) << r.id;
        EXPECT_TRUE(dialogs.empty()) << r.id;
    }
    bool Grayed(int id) const {
        return (GetMenuState(GetMenu(frame), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }

    void WriteVrn(const std::string& name, const vs::VrnFile& f) const {
        vs::Bytes b = vs::EncodeVrn(f);
        WriteFile(name, std::string(b.begin(), b.end()));
    }
    void WriteLse(const std::string& name, const vs::LseFile& f) const {
        vs::Bytes b = vs::EncodeLse(f);
        WriteFile(name, std::string(b.begin(), b.end()));
    }
    static vs::LseFile WithFacts(std::initializer_list<const char*> names) {
        vs::LseFile f;
        for (const char* n : names) {
            vs::Dat d;
            d.Name = n;
            f.Facts.push_back(d);
        }
        return f;
    }

    // The request of the dialog opened at that place, of the type its entry takes.
    template <class Request>
    const Request& RequestOf(size_t i) const {
        return std::any_cast<const Request&>(opened.at(i).request);
    }

    std::vector<OpenedDialog> opened;
    std::function<void()> during;  // runs once, while the next dialog is open
};

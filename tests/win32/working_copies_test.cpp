// The working copies of the results list and of a system's local variables and
// initial facts, through the commands and the real Add Resource dialog: the
// stored files change only when the project or system is saved, and only with
// a copy written for that object in this run.
#include <windows.h>

#include <filesystem>
#include <functional>

#include "core/fixed.h"
#include "knowledge/win32/knowledge_ids.h"
#include "knowledge_driver.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "shell/win32/app.h"
#include "shell/win32/resource.h"
#include "shell/win32/dialogs.h"
#include "workbench.h"

namespace {

using Names = std::vector<std::string>;

class WorkingCopies : public Workbench {
  protected:
    void TearDown() override {
        EXPECT_EQ(UndrivenDialogs(), std::vector<std::string>{});
        Workbench::TearDown();
    }

    void Choose(const std::string& path) { dialogAnswers.push_back({true, path, 0}); }
    void WriteNames(const std::string& name, const Names& names) const {
        vs::Bytes b = vs::WriteNameRecords(names);
        WriteFile(name, std::string(b.begin(), b.end()));
    }
    Names NamesIn(const std::string& name) const {
        std::string s = ReadFile(Path(name));
        return vs::ReadNameRecords(vs::Bytes(s.begin(), s.end()));
    }
    // A project listing the result files, with its results list next to it.
    void WriteProject(const std::string& vrn, const Names& results) const {
        vs::VrnFile f;
        f.ResAux = Path(vrn.substr(0, vrn.size() - 4) + ".aux");
        for (const auto& r : results) f.Results.push_back(Path(r));
        f.ResNum = int32_t(results.size());
        vs::Bytes b = vs::EncodeVrn(f);
        WriteFile(vrn, std::string(b.begin(), b.end()));
    }
    void OpenProject(const std::string& vrn) {
        Choose(Path(vrn));
        Command(IDM_OPENVORN);
        ASSERT_EQ(Project().VORNState, 1);
    }
    void OpenSystem(const std::string& lse) {
        Choose(Path(lse));
        Command(IDM_OPENENGINE);
        ASSERT_EQ(Systems().EngineState, 1);
    }
    void Select(vs::WindowRef window, int line) {
        SendMessageA(GetWindow(HWND(window), GW_CHILD), LB_SETCURSEL, WPARAM(line), 0);
    }
    void DoubleClick(vs::WindowRef window, int line) {
        Select(window, line);
        HWND list = GetWindow(HWND(window), GW_CHILD);
        SendMessageA(HWND(window), WM_COMMAND, MAKEWPARAM(0, LBN_DBLCLK), LPARAM(list));
        Pump();
    }
    // The Add Resource dialog ends without its "Ok" after showing what it
    // takes for the current results list.
    void EndAddBoxWithout(bool cancel, const Names& current) {
        OnDialog("Add Resource", [=](HWND dlg) {
            EXPECT_EQ(Rows(dlg, IDC_AD_SYSTEM), current);
            if (cancel)
                Click(dlg, IDCANCEL);
            else
                SendMessageA(dlg, WM_CLOSE, 0, 0);
        });
    }
};

// Lines of the opened project p.vrn: 2 "Results", 3 r1.rst, 4 r2.rst.
TEST_F(WorkingCopies, RemovingAResultAndClosingWithNoKeepsTheStoredList) {
    struct Case {
        const char* what;
        int line;
        int answer;
        Names listed, names;  // in the project file and the results list afterwards
    };
    const Case cases[] = {
        {"result item, No", 3, IDNO, {"r1.rst", "r2.rst"}, {"A", "B", "C", "D"}},
        {"results title, No", 2, IDNO, {"r1.rst", "r2.rst"}, {"A", "B", "C", "D"}},
        {"result item, Yes", 3, IDYES, {"r2.rst"}, {"B", "D"}},
        {"results title, Yes", 2, IDYES, {}, {}},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteNames("r1.rst", {"A", "C"});
        WriteNames("r2.rst", {"C", "D"});
        WriteNames("p.aux", {"A", "B", "C", "D"});
        WriteProject("p.vrn", {"r1.rst", "r2.rst"});
        const std::string aux = ReadFile(Path("p.aux")), vrn = ReadFile(Path("p.vrn"));
        OpenProject("p.vrn");

        Select(Project().GetHwnd(), c.line);
        Command(IDM_REMOVE);
        EXPECT_EQ(ReadFile(Path("p.aux")), aux);
        shown.clear();
        answers.push_back(c.answer);
        Command(IDM_CLOSEVORN);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Close VORN Project");
        EXPECT_EQ(Project().VORNState, 0);

        if (c.answer == IDNO) {
            EXPECT_EQ(ReadFile(Path("p.aux")), aux);  // byte for byte
            EXPECT_EQ(ReadFile(Path("p.vrn")), vrn);
        }
        std::string b = ReadFile(Path("p.vrn"));
        vs::VrnFile f = vs::DecodeVrn(vs::Bytes(b.begin(), b.end()));
        Names listed;
        for (const auto& r : f.Results) listed.push_back(r.substr(r.rfind('\\') + 1));
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(f.ResAux, Path("p.aux"));
        EXPECT_EQ(NamesIn("p.aux"), c.names);
    }
}

// temp\p.aux is left by an earlier run; the dialog shows the stored list, and
// only what its "Ok" writes reaches p.aux.
TEST_F(WorkingCopies, StaleResultsCopyNeverReplacesTheStoredList) {
    std::filesystem::create_directories(Path("temp"));
    WriteNames("temp\\p.aux", {"X", "Y"});
    const std::string stale = ReadFile(Path("temp\\p.aux"));
    WriteNames("r1.rst", {"A", "B", "C"});
    WriteNames("p.aux", {"A", "B"});
    WriteProject("p.vrn", {"r1.rst"});
    const std::string aux = ReadFile(Path("p.aux"));
    Start();
    OpenProject("p.vrn");

    const std::pair<const char*, std::function<void()>> steps[] = {
        {"saved at once", [] {}},
        {"Add Result closed by the close box",
         [&] {
             EndAddBoxWithout(false, {"A", "B"});
             Choose(Path("r1.rst"));
             Command(IDM_ADDRESULT);
         }},
        {"Add Result cancelled",
         [&] {
             EndAddBoxWithout(true, {"A", "B"});
             Choose(Path("r1.rst"));
             Command(IDM_ADDRESULT);
         }},
        {"result line double-clicked, closed by the close box",
         [&] {
             EndAddBoxWithout(false, {"A", "B"});
             DoubleClick(Project().GetHwnd(), 3);
         }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        Command(IDM_SAVEVORN);
        EXPECT_EQ(ReadFile(Path("p.aux")), aux);
        EXPECT_EQ(ReadFile(Path("temp\\p.aux")), stale);
        EXPECT_EQ(Project().VORNmod, 0);
    }

    // What "Ok" writes is stored.
    OnDialog("Add Resource", [](HWND dlg) {
        SelectRows(dlg, IDC_AD_RESOURCE, 0, 0);
        Click(dlg, IDC_AD_ADD);
        Click(dlg, IDOK);
    });
    DoubleClick(Project().GetHwnd(), 3);
    Command(IDM_SAVEVORN);
    EXPECT_EQ(NamesIn("p.aux"), (Names{"A", "B", "C"}));
    EXPECT_FALSE(std::filesystem::exists(Path("temp\\p.aux")));
}

// Another project of the same base name wrote temp\p.aux earlier in this run
// and was closed without saving.
TEST_F(WorkingCopies, ResultsCopyOfAnotherProjectIsNotStoredForThisOne) {
    for (const char* d : {"one", "two"}) {
        std::filesystem::create_directories(Path(d));
        WriteNames(std::string(d) + "\\p.aux", {"A"});
        WriteProject(std::string(d) + "\\p.vrn", {"r.rst"});
    }
    WriteNames("r.rst", {"A", "B"});
    const std::string two = ReadFile(Path("two\\p.aux"));
    Start();

    OpenProject("one\\p.vrn");
    OnDialog("Add Resource", [](HWND dlg) {
        SelectRows(dlg, IDC_AD_RESOURCE, 0, 0);
        Click(dlg, IDC_AD_ADD);
        Click(dlg, IDOK);
    });
    DoubleClick(Project().GetHwnd(), 3);
    ASSERT_EQ(NamesIn("temp\\p.aux"), (Names{"A", "B"}));
    answers.push_back(IDNO);
    Command(IDM_CLOSEVORN);
    ASSERT_EQ(Project().VORNState, 0);

    OpenProject("two\\p.vrn");
    EndAddBoxWithout(false, {"A"});
    DoubleClick(Project().GetHwnd(), 3);
    Command(IDM_SAVEVORN);
    EXPECT_EQ(ReadFile(Path("two\\p.aux")), two);
    EXPECT_EQ(NamesIn("one\\p.aux"), (Names{"A"}));
}

// The local variables and initial facts dialogs are not in the workbench yet
// and write nothing: the copies under the system's name are stale ones.
TEST_F(WorkingCopies, StaleSystemCopiesNeverReplaceTheStoredFiles) {
    struct Case {
        const char* what;
        bool otherSystemFirst;  // one\s.lse wrote its copies in this run, closed with No
    };
    const Case cases[] = {{"left by an earlier run", false},
                          {"written by another system of the same base name", true}};
    // The Local Vars and Init Facts dialogs are answered here, left at once.
    SetDialogHook([](const DialogCall&) { return std::any{}; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(Path("temp"));
        for (const char* d : {"one", "two"}) {
            std::filesystem::create_directories(Path(d));
            vs::LseFile f;
            vs::Dat fact;
            fact.Name = "Temp";
            f.Facts.push_back(fact);
            f.VarName = Path(std::string(d) + "\\s.var");
            f.InitName = Path(std::string(d) + "\\s.ikw");
            vs::Bytes b = vs::EncodeLse(f);
            WriteFile(std::string(d) + "\\s.lse", std::string(b.begin(), b.end()));
            WriteFile(std::string(d) + "\\s.var", "stored var");
            WriteFile(std::string(d) + "\\s.ikw", "stored ikw");
        }
        if (frame == nullptr) Start();
        if (c.otherSystemFirst) {
            OpenSystem("one\\s.lse");
            vs::VSSYSTEMS& s = Systems();
            // The writes below stand in for the dialogs' confirming buttons.
            Command(IDM_ADDLOCALVAR);
            WriteFile("temp\\s.var", "var of one");
            s.VarCopyWritten();
            Choose(Path("io.dde"));
            Command(IDM_KNOWVALUE);
            WriteFile("temp\\s.ikw", "ikw of one");
            s.InitCopyWritten();
            s.Engmod = 1;
            answers.push_back(IDNO);
            Command(IDM_CLOSEENGINE);
            ASSERT_EQ(Systems().EngineState, 0);
        } else {
            WriteFile("temp\\s.var", "stale var");
            WriteFile("temp\\s.ikw", "stale ikw");
        }
        const std::string var = ReadFile(Path("temp\\s.var")), ikw = ReadFile(Path("temp\\s.ikw"));

        OpenSystem("two\\s.lse");
        Command(IDM_ADDLOCALVAR);
        EXPECT_EQ(Systems().OldVarName, Path("two\\s.var"));
        DoubleClick(Systems().GetHwnd(), 5);  // the local variables line
        EXPECT_EQ(Systems().OldVarName, Path("two\\s.var"));
        Choose(Path("io.dde"));
        Command(IDM_KNOWVALUE);
        EXPECT_EQ(Systems().OldInitName, Path("two\\s.ikw"));
        Command(IDM_SAVEENGINE);
        EXPECT_EQ(ReadFile(Path("two\\s.var")), "stored var");
        EXPECT_EQ(ReadFile(Path("two\\s.ikw")), "stored ikw");
        EXPECT_EQ(ReadFile(Path("one\\s.var")), "stored var");
        EXPECT_EQ(ReadFile(Path("temp\\s.var")), var);
        EXPECT_EQ(ReadFile(Path("temp\\s.ikw")), ikw);
        Command(IDM_CLOSEENGINE);
        ASSERT_EQ(Systems().EngineState, 0);
    }
}

}  // namespace

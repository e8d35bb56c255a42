// The Compile Tools dialog over "toolfile.tol" and the settings in memory.
#include <windows.h>
#include <commdlg.h>

#include "codegen/toolfile.h"
#include "codegen/win32/build_ids.h"
#include "knowledge_fixture.h"
#include "shell/win32/resource.h"
#include "shell/workspace.h"

namespace {

class ToolBox : public KnowledgeBench {
  protected:
    void WriteTools(const vs::ToolSettings& t) const {
        WriteFile("toolfile.tol", AsText(vs::EncodeToolFile(t)));
    }
    vs::ToolSettings ReadTools() const {
        vs::ToolSettings t;
        vs::DecodeToolFile(AsBytes(ReadFile(Path("toolfile.tol"))), t);
        return t;
    }
    std::vector<std::string> Listed(HWND dlg) const {
        std::vector<std::string> rows;
        HWND combo = GetDlgItem(dlg, IDC_TB_UTILITY);
        for (LRESULT i = 0, n = SendMessageA(combo, CB_GETCOUNT, 0, 0); i < n; ++i) {
            char buf[300] = {};
            SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
            rows.push_back(buf);
        }
        return rows;
    }
    void Tools(const std::function<void(HWND)>& script) {
        OnDialog("Compile Tools", script);
        Command(IDM_TOOLS);
    }
    static vs::ToolSettings Plant() {
        return {"C:\\vorn",
                "C:\\VS\\VORNBCC.EXE",
                "C:\\bc45\\include",
                "C:\\bc45\\bin",
                {"C:\\VS\\VORNBCC.EXE", "C:\\tools\\other.exe"}};
    }
};

TEST_F(ToolBox, OpensOnTheFileAndItsList) {
    WriteTools(Plant());
    Tools([&](HWND dlg) {
        EXPECT_EQ(Text(dlg, IDC_TB_PATH), "C:\\vorn");
        EXPECT_EQ(Text(dlg, IDC_TB_UTILITY), "C:\\VS\\VORNBCC.EXE");
        EXPECT_EQ(Text(dlg, IDC_TB_INCLUDE), "C:\\bc45\\include");
        EXPECT_EQ(Text(dlg, IDC_TB_TOOLPATH), "C:\\bc45\\bin");
        EXPECT_EQ(Listed(dlg), Plant().Utilities);
        EXPECT_TRUE(LightGray(dlg));
        EXPECT_EQ(Owner(dlg), frame);
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(vs::Ws().Tools.Com, "C:\\VS\\VORNBCC.EXE");  // the opening read stays
}

// Four fields only: an empty list; OK with a program not in the list makes it
// the utility and stores the list unchanged.
TEST_F(ToolBox, OkStoresTheFieldsAndTheListUnchanged) {
    vs::ToolSettings four = Plant();
    four.Utilities.clear();
    WriteTools(four);
    Tools([&](HWND dlg) {
        EXPECT_EQ(Listed(dlg), std::vector<std::string>{});
        Type(dlg, IDC_TB_UTILITY, "D:\\new\\cc.exe");
        Type(dlg, IDC_TB_INCLUDE, "");
        Click(dlg, IDOK);
    });
    vs::ToolSettings want = four;
    want.Com = "D:\\new\\cc.exe";
    want.P_Com = "";
    vs::ToolSettings onDisk = ReadTools();
    EXPECT_EQ(onDisk.Com, want.Com);
    EXPECT_EQ(onDisk.P_Com, "");
    EXPECT_EQ(onDisk.Utilities, std::vector<std::string>{});
    EXPECT_EQ(ReadFile(Path("toolfile.tol")).size(), 4u * vs::kPathField);
    EXPECT_EQ(vs::Ws().Tools.Com, want.Com);
    EXPECT_EQ(vs::Ws().Tools.Path, want.Path);
}

// Remove deletes the first entry the field's text begins, case ignored.
TEST_F(ToolBox, RemoveMatchesAPrefixWithoutCase) {
    WriteTools(Plant());
    Tools([&](HWND dlg) {
        Type(dlg, IDC_TB_UTILITY, "c:\\vs");
        Click(dlg, IDC_TB_REMOVE);
        EXPECT_EQ(Listed(dlg), std::vector<std::string>{"C:\\tools\\other.exe"});
        EXPECT_EQ(Text(dlg, IDC_TB_UTILITY), "");
        Type(dlg, IDC_TB_UTILITY, "x:\\none");
        Click(dlg, IDC_TB_REMOVE);  // nothing begins so: all stays
        EXPECT_EQ(Listed(dlg), std::vector<std::string>{"C:\\tools\\other.exe"});
        EXPECT_EQ(Text(dlg, IDC_TB_UTILITY), "x:\\none");
        Click(dlg, IDOK);
    });
    EXPECT_EQ(ReadTools().Utilities, std::vector<std::string>{"C:\\tools\\other.exe"});
}

TEST_F(ToolBox, AddCompilerAppendsAndLeavesTheField) {
    WriteTools(Plant());
    dialogAnswers.push_back({true, "C:\\bc45\\bin\\bcc32.exe", 0});
    Tools([&](HWND dlg) {
        Click(dlg, IDC_TB_ADD);
        EXPECT_EQ(Text(dlg, IDC_TB_UTILITY), "C:\\VS\\VORNBCC.EXE");
        Click(dlg, IDOK);
    });
    ASSERT_EQ(dialogs.size(), 1u);
    ExpectAsked(dialogs[0], {false,
                             {{" Compilers Files (*.exe)", "*.exe"}, {"All Files (*.*)", "*.*"}},
                             "Add Compiler File",
                             ".exe",
                             OFN_CREATEPROMPT});
    std::vector<std::string> want = Plant().Utilities;
    want.push_back("C:\\bc45\\bin\\bcc32.exe");
    EXPECT_EQ(ReadTools().Utilities, want);
}

// A file that does not open: the fields show memory, the utility starts empty
// and OK stores it so. A file that cannot be written is said, and memory
// changes all the same.
TEST_F(ToolBox, MissingFileAndFailedWrite) {
    vs::Ws().Tools = Plant();
    CreateDirectoryA(Path("toolfile.tol").c_str(), nullptr);  // neither read nor written
    Tools([&](HWND dlg) {
        EXPECT_EQ(Text(dlg, IDC_TB_PATH), "C:\\vorn");
        EXPECT_EQ(Text(dlg, IDC_TB_UTILITY), "");
        EXPECT_EQ(Listed(dlg), std::vector<std::string>{});
        Type(dlg, IDC_TB_PATH, "C:\\elsewhere");
        Click(dlg, IDOK);
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Creation Tool file error");
    EXPECT_EQ(shown[0].caption, "Compile Tools");
    EXPECT_EQ(vs::Ws().Tools.Path, "C:\\elsewhere");
    EXPECT_EQ(vs::Ws().Tools.Com, "");
}

// OK warns about a utility that does not exist and keeps it all the same; an
// existing one, or a bare name the program start finds, is not warned about.
TEST_F(ToolBox, OkWarnsAboutAUtilityThatDoesNotExistAndKeepsIt) {
    WriteFile("vornbcc.exe", "MZ");
    struct Case {
        std::string com;
        bool warned;
    } cases[] = {{Path("vornbcc.exe"), false},         {Path("vornbcc"), false},  {"cmd", false},
                 {Path("nowhere\\vornbcc.exe"), true}, {"no-such-utility", true}, {dir, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.com);
        shown.clear();
        WriteTools(Plant());
        Tools([&](HWND dlg) {
            Type(dlg, IDC_TB_UTILITY, c.com.c_str());
            Click(dlg, IDOK);
        });
        EXPECT_EQ(vs::Ws().Tools.Com, c.com);
        EXPECT_EQ(ReadTools().Com, c.com);
        if (!c.warned) {
            EXPECT_TRUE(shown.empty()) << shown[0].text;
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "The compiler utility " + c.com +
                                     " does not exist: Compile will not be able to start it.");
        EXPECT_EQ(shown[0].caption, "Compile Tools");
        EXPECT_EQ(shown[0].type, UINT(MB_OK | MB_ICONWARNING));
    }
}

}  // namespace

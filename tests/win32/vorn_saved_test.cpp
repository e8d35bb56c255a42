// A project with a system made and saved in the real workbench under Wine,
// in a folder that the native suite reads back with `vorn check` and `vorn
// show` (their lines must be the workbench's own): the files, the lines of
// the project and system windows, and the lines of the "Debug Errors" list.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/renumber.h"
#include "rules/win32/rules_ids.h"
#include "shell/win32/app.h"
#include "shell/win32/controls.h"
#include "shell/win32/resource.h"
#include "workbench.h"

namespace {

// The folder as Wine names it: the root of the file system is drive Z:.
std::string WinePath(std::string unix) {
    std::replace(unix.begin(), unix.end(), '/', '\\');
    return "Z:" + unix;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    for (const auto& l : lines) f << l << '\n';
}

std::vector<std::string> ListLines(HWND list) {
    return ListRows(list);
}

class SavedForVorn : public Workbench {};

}  // namespace

TEST_F(SavedForVorn, ProjectWithASystemSavedInTheWorkbench) {
    const std::string out = WinePath(VS_WINE_SAVED);
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    ASSERT_TRUE(std::filesystem::create_directories(out));
    auto at = [&](const char* name) { return out + "\\" + name; };
    Start();

    // The rules file and its index, as the rule editor leaves them.
    const std::string rules =
        "Rule 1\r\nIf a If b Then c EndIf\r\nEndRule\r\n"
        "Rule 2\r\nIf a Then b EndIf\r\nEndRule\r\n"
        "Rule 3\r\nThen x EndIfOr\r\nEndRule\r\n";
    std::ofstream(at("boiler.rul"), std::ios::binary) << rules;
    {
        vs::MemoryRulesText win(rules);
        vs::VectorLines list;
        vs::RulesState st;
        st.RuleSize = at("boiler.siz");
        vs::ScriptedReporter rep;
        vs::ReNumRules(win, list, 1, st, rep);
    }

    // New System, Add Rules, Save As.
    Command(IDM_NEWENGINE);
    dialogAnswers.push_back({true, at("boiler.rul"), 0});
    Command(IDM_ADDRULES);
    dialogAnswers.push_back({true, at("boiler.lse"), 0});
    Command(IDM_SAVEASENGINE);
    ASSERT_EQ(Systems().EngineName, at("boiler.lse"));
    ASSERT_EQ(Systems().Engmod, 0);

    // New VORN, Add System, Save As.
    Command(IDM_NEWVORN);
    dialogAnswers.push_back({true, at("boiler.lse"), 0});
    Command(IDM_ADDENGINE);
    dialogAnswers.push_back({true, at("plant.vrn"), 0});
    Command(IDM_SAVEASVORN);
    ASSERT_EQ(Project().VORNName, at("plant.vrn"));
    ASSERT_EQ(Project().VORNmod, 0);
    ASSERT_TRUE(shown.empty()) << shown.front().text;

    // "&Debug", Ok.
    auto pressOk = [](HWND dlg) {
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_DB_OK, BN_CLICKED),
                     LPARAM(GetDlgItem(dlg, IDC_DB_OK)));
    };
    ASSERT_TRUE(InDialog("Debug", pressOk, [&] { Command(IDM_DEBUG); }))
        << "no Debug dialog showed";
    ASSERT_NE(hMessage, nullptr);
    std::vector<std::string> debug = ListLines(GetWindow(hMessage, GW_CHILD));
    ASSERT_GE(debug.size(), 4u);
    EXPECT_EQ(debug[0], at("boiler.rul"));

    WriteLines(at("debug.lines"), debug);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Debug Finalitzat");
    shown.clear();

    // The windows as Open shows the saved files (a section added in the
    // window is titled "System" until the project is opened again).
    ASSERT_EQ(Project().VORNmod, 0);
    Command(IDM_CLOSEVORN);
    dialogAnswers.push_back({true, at("plant.vrn"), 0});
    Command(IDM_OPENVORN);
    ASSERT_EQ(Project().VORNState, 1);
    WriteLines(at("project.lines"), Project().hwndList->All());
    Command(IDM_CLOSEENGINE);
    dialogAnswers.push_back({true, at("boiler.lse"), 0});
    Command(IDM_OPENENGINE);
    ASSERT_EQ(Systems().EngineState, 1);
    WriteLines(at("system.lines"), Systems().hwndList->All());
    EXPECT_TRUE(shown.empty()) << shown.front().text;
}

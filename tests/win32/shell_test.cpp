// The frame as the user meets it: menu bar, start-up, command routing.
#include <filesystem>

#include "codegen/toolfile.h"
#include "shell/win32/app.h"
#include "shell/win32/controls.h"
#include "shell/win32/mdi.h"
#include "shell/win32/resource.h"
#include "workbench.h"

// MenuItems flattens the bar depth first, so one comparison covers order, nesting, text and
// command id. A command reads "path > text = id", a popup has no id, and a separator is "-". Add
// VORN Main sits two popups deep and so comes out as "VORN &Project > Add VORN Item > Add VORN
// Main = 137".
TEST_F(Workbench, MenuHoldsEveryCommandInOrder) {
    Start();
    HMENU bar = GetMenu(frame);
    // This counts the top row alone: eight popups plus "&Debug" and "Deep Check", which are
    // commands placed directly on the bar.
    ASSERT_EQ(GetMenuItemCount(bar), 10);
    std::vector<std::string> items = MenuItems(bar);
    const std::vector<std::string> expected = {
        "VORN &Project",
        "VORN &Project > New VORN = 100",
        "VORN &Project > Open VORN = 101",
        "VORN &Project > Save VORN = 102",
        "VORN &Project > Save VORN as ... = 103",
        "VORN &Project > Close VORN = 104",
        "VORN &Project > -",
        "VORN &Project > Set Value History Length = 106",
        "VORN &Project > Add VORN Item",
        "VORN &Project > Add VORN Item > Add VORN Main = 137",
        "VORN &Project > Add VORN Item > Add VORN System = 138",
        "VORN &Project > Add VORN Item > Add VORN Extern = 139",
        "VORN &Project > Add VORN Item > Add DDE = 141",
        "VORN &Project > Add VORN Item > Add Results = 107",
        "VORN &Project > Remove VORN Item = 140",
        "VORN &Project > -",
        "VORN &Project > Exit VornStudio = 105",
        "VORN &Systems",
        "VORN &Systems > New VORN System = 110",
        "VORN &Systems > Open VORN System = 115",
        "VORN &Systems > Save VORN System = 120",
        "VORN &Systems > Save VORN System As ...  = 121",
        "VORN &Systems > Close VORN System  = 122",
        "VORN &Systems > -",
        "VORN &Systems > Rules = 112",
        "VORN &Systems > Add Resource",
        "VORN &Systems > Add Resource > System Local Vars = 129",
        "VORN &Systems > Add Resource > System Header = 128",
        "VORN &Systems > Add Resource > Opposites = 127",
        "VORN &Systems > Add Resource > Facts = 108",
        "VORN &Systems > Add Resource > Rules = 111",
        "VORN &Systems > Remove = 109",
        "VORN &Systems > -",
        "VORN &Systems > &Init Facts Base = 150",
        "DD&E Comunication",
        "DD&E Comunication > New Item = 130",
        "DD&E Comunication > Load Item = 131",
        "&Debug = 132",
        "Deep Check = 160",
        "&Compile ",
        "&Compile  > Tools = 124",
        "&Compile  > Compile = 126",
        "&Compile  > -",
        "&Compile  > Execute = 151",
        "&Compile  > Test Cases = 161",
        "&Edit",
        "&Edit > &Undo\tCtrl+Z = 142",
        "&Edit > &Cut\tCtrl+X = 143",
        "&Edit > &Copy\tCtrl+C = 144",
        "&Edit > &Paste\tCtrl+V = 145",
        "&Edit > -",
        "&Edit > &New File = 136",
        "&Edit > &Open File = 146",
        "&Edit > &Save File = 147",
        "&Edit > S&ave File As = 148",
        "&Edit > C&lose File = 149",
        "&Edit > -",
        "&Edit > Plain &Editor = 162",
        "&Resource",
        "&Resource > New VORN Resource",
        "&Resource > New VORN Resource > Tags = 118",
        "&Resource > New VORN Resource > Results = 119",
        "&Resource > New VORN Resource > Facts Base = 125",
        "&Resource > Open VORN Resource = 117",
        "&Windows",
        "&Windows > Cascade = 114",
        "&Windows > Tile Horitzontal = 113",
        "&Windows > Tile Vertical = 116",
        "&Windows > Arrange Icon = 123",
        "&Help",
        "&Help > Contents = 135",
        "&Help > Index = 133",
        "&Help > -",
        "&Help > About VornStudio = 134",
    };
    // Texts must match to the character, with ampersands, tabs and trailing spaces, as in
    // "&Compile ".
    EXPECT_EQ(items, expected);
    char title[64];
    GetWindowTextA(frame, title, sizeof title);
    EXPECT_STREQ(title, "VornStudio 2.0a");
}

// Each group is gray before a project, system or file is open. Most items are found by command id,
// which GetMenuState also looks up inside the popups; the others are found by their place.
TEST_F(Workbench, StartUpGraysEveryGroup) {
    Start();
    HMENU bar = GetMenu(frame);
    for (int id : {IDM_REMOVE, IDM_SAVEVORN, IDM_CLOSEVORN, IDM_COMPILE, IDM_SAVEENGINE,
                   IDM_RESREMOVE, IDM_SAVEFILE, IDM_KNOWVALUE})
        EXPECT_TRUE(GetMenuState(bar, id, MF_BYCOMMAND) & MF_GRAYED) << id;
    // Positions count from 0 along the bar: Project 0, Systems 1, DDE 2, "&Debug" 3, "Deep Check"
    // 4. A new bar entry to the left of these shifts both numbers.
    EXPECT_TRUE(GetMenuState(bar, 3, MF_BYPOSITION) & MF_GRAYED) << "&Debug";
    EXPECT_TRUE(GetMenuState(bar, 4, MF_BYPOSITION) & MF_GRAYED) << "Deep Check";
    // A popup has no command id to look up, so its place is used. Separators count too: five
    // commands take 0 to 4, the separator 5, the history length 6, and this popup 7.
    EXPECT_TRUE(GetMenuState(GetSubMenu(bar, 0), 7, MF_BYPOSITION) & MF_GRAYED) << "Add VORN Item";
    // GetMenuState gives -1 for an id it cannot find, and that value has the gray bit set, so
    // these two checks also fail when the command is missing from the menu.
    EXPECT_FALSE(GetMenuState(bar, IDM_NEWVORN, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(bar, IDM_EXECUTE, MF_BYCOMMAND) & MF_GRAYED);
}

// The tool file has to be in the folder before Start, because it is read during start-up.
TEST_F(Workbench, StartUpReadsTheToolFile) {
    // The first four values differ from one another, so fields swapped in encoding or reading show
    // up in the checks below. The fifth stays empty.
    vs::ToolSettings t{
        "C:\\vorn", "C:\\vorn\\vornbcc.exe", "C:\\bc45\\include", "C:\\bc45\\bin", {}};
    vs::Bytes b = vs::EncodeToolFile(t);
    // Building the string from a range keeps zero bytes, where a C string would end at the first
    // one.
    WriteFile("toolfile.tol", std::string(b.begin(), b.end()));
    Start();
    // Start is passed no folder; the only link to this one is the current directory, which SetUp
    // has set to it.
    EXPECT_EQ(vs::Ws().WorkPath, dir);
    EXPECT_EQ(vs::Ws().Tools.Path, "C:\\vorn");
    EXPECT_EQ(vs::Ws().Tools.Com, "C:\\vorn\\vornbcc.exe");
    EXPECT_EQ(vs::Ws().Tools.P_Com, "C:\\bc45\\include");
    EXPECT_EQ(vs::Ws().Tools.Tool_P, "C:\\bc45\\bin");
    EXPECT_TRUE(std::filesystem::is_directory(Path("temp")));
}

// A missing tool file is an ordinary first start: the settings stay empty and the temp folder is
// still made.
TEST_F(Workbench, StartUpWithoutToolFileKeepsSettingsEmpty) {
    Start();
    EXPECT_EQ(vs::Ws().Tools.Path, "");
    EXPECT_EQ(vs::Ws().Tools.Com, "");
    EXPECT_TRUE(std::filesystem::is_directory(Path("temp")));
}

// The folder is already there when the start-up wants to make it. That must neither stop the start
// nor empty the folder.
TEST_F(Workbench, StartUpKeepsALeftoverTempDirectory) {
    std::filesystem::create_directory(Path("temp"));
    WriteFile("temp\\old.aux", "kept");
    Start();
    EXPECT_EQ(ReadFile(Path("temp\\old.aux")), "kept");
}

// The project is named before its window is made, while the system and main file are named
// afterwards, so the rows come both from filling a new window and from updating an open one.
TEST_F(Workbench, ProjectWindowListsTheProject) {
    Start();
    vs::VSPROJECT& pro = Project();
    pro.NamePro("untitled.vrn");
    // Zero means success. The handle and list read below exist only once this has worked, hence
    // the assert.
    ASSERT_EQ(pro.CreatePro(), 0);
    HWND w = HWND(pro.GetHwnd());
    char cls[32], title[64];
    GetClassNameA(w, cls, sizeof cls);
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ(cls, "Projec");
    EXPECT_STREQ(title, "VORN Project");
    // The system is named before the main file on purpose for the check below: "Main" still comes
    // first in the list, so rows follow the order of the sections and not of the calls.
    pro.NameSys("C:\\p\\a.lse");
    pro.NameMain("C:\\p\\main.cpp");
    HWND list = GetWindow(w, GW_CHILD);
    std::vector<std::string> lines = ListRows(list);
    // A row without a leading tab is a section heading, and a row with one is an entry of the
    // heading above it.
    EXPECT_EQ(lines, (std::vector<std::string>{"VORNName", "\tuntitled.vrn", "Main",
                                               "\tC:\\p\\main.cpp", "System", "\tC:\\p\\a.lse"}));
    // A list box refuses an insert past its end, as the model expects.
    EXPECT_EQ(pro.hwndList->Insert(99, "x"), -1);
}

// Two situations must end in the same message: no child window to ask, and an editor in which
// nothing has been typed.
TEST_F(Workbench, UndoWithNothingToUndoSaysSo) {
    Start();
    Command(IDM_UNDO);  // no child window at all
    MakeEditor("untitled", "", false);
    Command(IDM_UNDO);
    // One box for each command. The hook records it in shown and, with no answer queued, replies
    // OK, so nothing waits for a user.
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& box : shown) {
        EXPECT_EQ(box.text, "Nothing to undo.");
        EXPECT_EQ(box.caption, "Undo notification");
    }
}

// MDI numbers its children upwards from IDC_FIRSTCHILD in the order they are made, so "one" has
// that id and "two" the next.
TEST_F(Workbench, ChildIdsFromTheWindowsMenuActivateTheChild) {
    Start();
    HWND first = MakeEditor("one", "", false);
    MakeEditor("two", "", false);
    // The newest child is the active one. Without this check the test could pass although the
    // command changed nothing.
    ASSERT_NE(GetMdi(), first);
    Command(IDC_FIRSTCHILD);
    EXPECT_EQ(GetMdi(), first);
}

// GrayMenu and EnableMenu on the real frame menu, with and without a
// maximized child in front of the menu bar.
#include <map>
#include <set>

#include "shell/win32/app.h"
#include "shell/win32/mdi.h"
#include "shell/win32/menu.h"
#include "workbench.h"

namespace {

using States = std::map<std::string, bool>;  // item path -> grayed

// The gray state of every item, popups included, keyed by
// "popup#position > item#position=id".
void Collect(HMENU m, const std::string& path, States& out) {
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
        char text[128] = "";
        GetMenuStringA(m, i, text, sizeof text, MF_BYPOSITION);
        std::string key = path + text + "#" + std::to_string(i);
        if (path.empty() && !text[0]) key = "#bar" + std::to_string(i);  // a child's system menu
        if (UINT id = GetMenuItemID(m, i); id != UINT(-1)) key += "=" + std::to_string(id);
        out[key] = (GetMenuState(m, i, MF_BYPOSITION) & MF_GRAYED) != 0;
        if (HMENU sub = GetSubMenu(m, i)) Collect(sub, key + " > ", out);
    }
}

// Keys whose state differs between two snapshots.
std::set<std::string> Changed(const States& a, const States& b) {
    std::set<std::string> out;
    for (const auto& [k, v] : a)
        if (!b.count(k) || b.at(k) != v) out.insert(k);
    return out;
}

// A bar position as the key shows it, shifted when a child is maximized.
std::string Bar(const char* text, int pos, int shift) {
    return std::string(text) + "#" + std::to_string(pos + shift);
}

}  // namespace

class MenuGroups : public Workbench {
  protected:
    States Snapshot() const {
        States s;
        Collect(GetMenu(frame), "", s);
        return s;
    }

    // Each group enables exactly its own items and grays them back; numbers
    // outside 1 to 8 change nothing.
    void CheckEveryGroup(int shift) {
        const std::string p = Bar("VORN &Project", 0, shift) + " > ";
        const std::string s = Bar("VORN &Systems", 1, shift) + " > ";
        const std::string e = Bar("&Edit", 6, shift) + " > ";
        const std::map<int, std::set<std::string>> groups = {
            {1, {p + "Remove VORN Item#8=140"}},
            {2, {p + "Add VORN Item#7"}},
            {3, {p + "Save VORN#2=102", p + "Save VORN as ...#3=103", p + "Close VORN#4=104"}},
            {4,
             {Bar("&Debug", 3, shift) + "=132", Bar("Deep Check", 4, shift) + "=160",
              Bar("&Compile ", 5, shift) + " > Compile#1=126"}},
            {5,
             {s + "Save VORN System#2=120", s + "Save VORN System As ... #3=121",
              s + "Close VORN System #4=122", s + "Add Resource#7"}},
            {6, {s + "Remove#8=109"}},
            {7, {e + "&Save File#7=147", e + "S&ave File As#8=148", e + "C&lose File#9=149"}},
            {8, {s + "&Init Facts Base#10=150"}},
            {0, {}},
            {9, {}},
        };
        const States grayed = Snapshot();
        for (const auto& [g, items] : groups) {
            SCOPED_TRACE(g);
            EnableMenu(frame, g);
            EXPECT_EQ(Changed(grayed, Snapshot()), items);
            GrayMenu(frame, g);
            EXPECT_EQ(Changed(grayed, Snapshot()), std::set<std::string>{});
        }
    }
};

TEST_F(MenuGroups, EachGroupSwitchesExactlyItsItems) {
    Start();
    HWND editor = MakeEditor("a.cpp", "", false);
    ASSERT_FALSE(IsZoomed(editor));
    GrayMenu(frame, kMenuTextFile);  // as at start-up: every group gray
    CheckEveryGroup(0);
}

TEST_F(MenuGroups, AMaximizedChildShiftsTheMenuBarByOne) {
    Start();
    HWND editor = MakeEditor("a.cpp", "", false);
    SendMessageA(hMdiC, WM_MDIMAXIMIZE, WPARAM(editor), 0);
    Pump();
    ASSERT_TRUE(IsZoomed(editor));
    ASSERT_GT(GetMenuItemCount(GetMenu(frame)), 10);  // the child's system menu stands first
    GrayMenu(frame, kMenuTextFile);
    CheckEveryGroup(1);
}

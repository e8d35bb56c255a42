#include "shell/win32/menu.h"

#include "shell/win32/mdi.h"
#include "shell/win32/resource.h"

namespace {

// While the top-most child is maximized its system menu stands first in the
// menu bar, so every bar position moves up by one.
int BarShift() {
    HWND top = GetMdi();
    if (!top) return 0;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    return GetWindowPlacement(top, &wp) && wp.showCmd == SW_SHOWMAXIMIZED ? 1 : 0;
}

struct Group {
    int bar;        // menu bar position of the popup (or of the item itself)
    int ids[3];     // items switched by id inside that popup
    int popupPos;   // a sub-popup switched by position, or -1
    int barItems;   // bar items switched from that position on (Debug, Deep Check)
    int bar2, id2;  // a second popup and item (group 4), or -1
};

const Group kGroups[8] = {
    {0, {IDM_REMOVE}, -1, 0, -1, 0},
    {0, {}, 7, 0, -1, 0},
    {0, {IDM_SAVEVORN, IDM_SAVEASVORN, IDM_CLOSEVORN}, -1, 0, -1, 0},
    {3, {}, -1, 2, 5, IDM_COMPILE},
    {1, {IDM_SAVEENGINE, IDM_SAVEASENGINE, IDM_CLOSEENGINE}, 7, 0, -1, 0},
    {1, {IDM_RESREMOVE}, -1, 0, -1, 0},
    {6, {IDM_SAVEFILE, IDM_SAVEASFILE, IDM_CLOSEFILE}, -1, 0, -1, 0},
    {1, {IDM_KNOWVALUE}, -1, 0, -1, 0},
};

void Switch(HWND frame, int group, UINT state, bool redraw = true) {
    HMENU bar = GetMenu(frame);
    if (bar && group >= 1 && group <= 8) {
        const Group& g = kGroups[group - 1];
        int shift = BarShift();
        HMENU popup = GetSubMenu(bar, g.bar + shift);
        for (int i = 0; i < g.barItems; ++i)
            EnableMenuItem(bar, g.bar + shift + i, MF_BYPOSITION | state);
        for (int id : g.ids)
            if (id && popup) EnableMenuItem(popup, id, MF_BYCOMMAND | state);
        if (g.popupPos >= 0 && popup) EnableMenuItem(popup, g.popupPos, MF_BYPOSITION | state);
        if (g.bar2 >= 0) {
            HMENU p2 = GetSubMenu(bar, g.bar2 + shift);
            if (p2) EnableMenuItem(p2, g.id2, MF_BYCOMMAND | state);
        }
    }
    if (redraw) DrawMenuBar(frame);
}

}  // namespace

void GrayMenu(HWND frame, int group) {
    Switch(frame, group, MF_GRAYED);
}
void GrayMenus(HWND frame, int first, int last) {
    for (int g = first; g <= last; ++g) Switch(frame, g, MF_GRAYED, false);
    DrawMenuBar(frame);
}
void EnableMenu(HWND frame, int group) {
    Switch(frame, group, MF_ENABLED);
}

// The toolbar "Buttons": eight owner-drawn picture buttons that send the
// frame the same commands as the menu.
#pragma once
#include <windows.h>

#include <span>

struct ToolButton {
    int id;       // the button's control id
    int x;        // left edge in the toolbar
    int up;       // bitmap of the button at rest
    int pressed;  // bitmap while it is held down
    int command;  // menu command id sent to the frame
};
std::span<const ToolButton> ToolButtons();
// The tooltips of the buttons, each the text of its command's menu item;
// made when the pointer first comes over the toolbar. Null when the common
// controls cannot be had.
HWND ToolbarTips(HWND toolbar);

constexpr int kToolButtonSize = 25;
constexpr int kToolPictureSize = 64;

LRESULT CALLBACK ToolbarWndProc(HWND, UINT, WPARAM, LPARAM);

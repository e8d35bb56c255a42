// The eight menu groups: items grayed together as the workspace changes.
#pragma once
#include <windows.h>

// The groups, numbered from 1 as the switches below take them.
enum MenuGroup {
    kMenuProjectItems = 1,  // Remove VORN Item: the project lists an item
    kMenuAddProjectItem,    // the Add VORN Item popup
    kMenuProjectFile,       // Save, Save As and Close VORN
    kMenuCheckAndCompile,   // Debug, Deep Check and Compile
    kMenuSystemFile,        // Save, Save As and Close System, the Add Resource popup
    kMenuSystemItems,       // Remove: the system lists an item
    kMenuTextFile,          // Save, Save As and Close File: a text is open
    kMenuInitFacts,         // Init Facts Base: the system has facts
};

void GrayMenu(HWND frame, int group);
// Grays the groups first to last in order, redrawing the menu bar once.
void GrayMenus(HWND frame, int first, int last);
void EnableMenu(HWND frame, int group);
